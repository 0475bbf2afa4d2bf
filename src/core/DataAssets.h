#pragma once
// The three data assets under assets/data: PlayerData.json, WeaponsData.json and WaveData.json. They are
// read on first use, checked, and shared by everything that holds them (the hub, the save component,
// the run controller, the menu) for as long as the app runs: play edits PlayerData and WeaponsData in
// place, and the save files carry those edits across restarts.
//
// A fault in a file is reported as "<file>: <field>[<index>]...: <what>" (a RecordError) and stops the
// step that needed the asset.
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/WaveData.h"
#include "core/WeaponsData.h"

class DataAssets {
public:
    static constexpr const char* kPlayerDataFile = "PlayerData.json";
    static constexpr const char* kWeaponsDataFile = "WeaponsData.json";
    static constexpr const char* kWaveDataFile = "WaveData.json";
    // The mission lines the game indexes (lines 0 to 6).
    static constexpr size_t kRewardLines = 7;

    // The shared asset of the running app (made again for each new app).
    static std::shared_ptr<PlayerData> Player();
    static std::shared_ptr<WeaponsData> Weapons();
    static std::shared_ptr<WaveData> Waves();

    // Parse and check one file's text. waveCount is the number of waves of the wave table, which every
    // mission line must cover.
    static PlayerData ParsePlayerData(const std::string& text, size_t waveCount);
    static WeaponsData ParseWeaponsData(const std::string& text);
    static WaveData ParseWaveData(const std::string& text);

    // Loads and checks all three files from the asset folder; one line per problem, empty when all is well.
    static std::vector<std::string> CheckAll();

    // Shape checks shared with the save component: why a list does not fit, or empty when it does.
    static std::string RewardsShapeProblem(const std::vector<Rewards>& rewards, size_t lines,
                                           size_t waveCount);
};
