#pragma once
// Writes the player and weapon records to "/PlayerData.json" and "/WeaponsData.json" in the data folder
// (encrypted by the save kit) when the bus asks, and reads them back at start-up. Lives on the hub's
// second child for the whole process.
//
// At load every list the file holds is restored (the run record, the mission lines, the guns, armours
// and shard counters), each only when it is well formed and has the configured shape; a list that does
// not fit keeps its configured contents, and the journal and the log say which and why. A file that
// exists but cannot be read, or holds nothing or another record, is kept aside (never overwritten by
// the next save) and the last good backup is used when there is one; what replaced it is written back
// at once, and the menu's notice says so.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/WeaponsData.h"
#include "platform/Component.h"
#include "platform/persist/SaveKit.h"

class SaveGameControl : public engine::Component {
public:
    static constexpr const char* kPlayerFile = "/PlayerData.json";
    static constexpr const char* kWeaponFile = "/WeaponsData.json";

    // One list of a save file besides the one its record type holds: parsed on its own, so a fault in
    // it names itself and leaves the rest of the file usable.
    template <typename T>
    struct ListRead {
        std::optional<std::vector<T>> list;
        std::string problem;  // why list is empty-handed ("not in the file", or the parse fault)
    };
    struct PlayerFile {
        PlayerDataTemp temp;
        ListRead<Rewards> rewards;
    };
    struct WeaponFile {
        WeaponDataTemp temp;
        ListRead<ArmorInfo> armorInfos;
        ListRead<ShardGun> shardsGunInfos;
        ListRead<ShardArmor> shardsArmorInfos;
    };

    std::shared_ptr<PlayerData> playerData;                // the hub's asset
    const std::vector<PlayerInfo>* playerInfos = nullptr;  // mirror of the player list in force
    std::shared_ptr<WeaponsData> weaponsData;              // the hub's asset
    const std::vector<WeaponInfo>* weaponInfos = nullptr;  // mirror of the weapon list in force
    std::string fullPath;
    std::string PathWeapon;
    bool encrypt = true;
    std::string logText;  // journal of save and load steps, kept in memory only

    void RegisterSave();
    void SaveGameValues();
    void SaveWeaponValues();
    void LoadGameValues();
    void LoadWeaponValues();
    void DataWasSaved(engine::SaveResult result, const std::string& message);
    void WeaponDataWasSaved(engine::SaveResult result, const std::string& message);
    void DataWasLoaded(const PlayerFile* data, engine::SaveResult result, const std::string& message);
    void WeaponDataWasLoaded(const WeaponFile* data, engine::SaveResult result, const std::string& message);
    void Clear();
    void Clear2();

    void Awake() override;
    void Start() override;

private:
    template <typename Record>
    engine::SaveResult Write(const std::string& path, const Record& record, std::string& message);
    template <typename File>
    engine::SaveResult ReadFile(const std::string& path, bool backup, std::optional<File>& out,
                                std::string& message);
    template <typename File>
    std::optional<File> Recover(const std::string& path, const std::string& why);
    void ApplyPlayerFile(const PlayerFile& file);
    void ApplyWeaponFile(const WeaponFile& file);
    template <typename T>
    void Restore(const char* file, const char* name, std::vector<T>& target, const ListRead<T>& read,
                 const std::string& shapeProblem);
    void SavedNote(engine::SaveResult result, const std::string& message, const std::string& path);
    void Note(const std::string& line);
    void Warn(const std::string& path, const std::string& line);
    void RefreshHub();

    std::vector<PlayerInfo> emptyPlayerInfos_;
    std::vector<WeaponInfo> emptyWeaponInfos_;
};
