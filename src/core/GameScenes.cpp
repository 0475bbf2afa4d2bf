#include "core/GameScenes.h"

#include <string>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "platform/Debug.h"

namespace {
GameScenes::Content& Menu() {
    static GameScenes::Content c;
    return c;
}
GameScenes::Content& Run() {
    static GameScenes::Content c;
    return c;
}
}  // namespace

void GameScenes::SetMenuBuilder(Builder build, Preload preload) {
    Menu() = {std::move(build), std::move(preload)};
}

void GameScenes::SetRunBuilder(Builder build, Preload preload) {
    Run() = {std::move(build), std::move(preload)};
}

const GameScenes::Content& GameScenes::MenuContent() { return Menu(); }
const GameScenes::Content& GameScenes::RunContent() { return Run(); }

const char* GameScenes::NextScene() {
    GameManager* hub = GameManager::Instance;
    if (!hub) {
        engine::Debug::LogError("No GameManager to read the interrupted run from; going to the menu");
        return kMenu;
    }
    // Closed during a developer start: the menu puts the player's own wave back.
    if (GameStorage::Prefs().HasKey(kDevStartKey)) return kMenu;
    if (hub->mapId < 1) return kMenu;
    // A level id at or past the wave's map count: the wave's last gate was passed but the game ended before
    // its completion panel settled the wave. There is no such map to resume (the run would stay black);
    // the menu resets the level id and the wave is played again.
    try {
        const auto& waves = DataAssets::Waves()->waveInfos;
        const int wave = DataGame::WaveIdData();
        if (wave >= 0 && static_cast<size_t>(wave) < waves.size()) {
            const auto maps = static_cast<int>(waves[static_cast<size_t>(wave)].ExpInLv.size());
            if (hub->mapId >= maps) {
                engine::Debug::LogWarning("Stored map " + std::to_string(hub->mapId) + " is past the " +
                                          std::to_string(maps) + " maps of wave " + std::to_string(wave + 1) +
                                          "; starting in the menu");
                return kMenu;
            }
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Wave table unreadable while choosing the first scene: ") + e.what());
    }
    return kRun;
}
