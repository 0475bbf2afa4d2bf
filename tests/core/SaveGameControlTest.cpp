/*
 * Exercises saving and restoring of the player and weapon records through real files in the
 * fixture's data folder. A hub is spawned, its records are changed in memory, and save events
 * write them out; the files are then decoded, damaged or blocked, and Restart followed by another
 * SpawnHub loads them again. Results are read from the hub's records, from the files, and from the
 * save component's logText, a journal whose exact wording the tests depend on. Damage has to be
 * done before the second SpawnHub, because spawning is what triggers the load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HubFixture.h"
#include "core/DataAssets.h"
#include "core/EventDispatcher.h"
#include "platform/Resources.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Observer::EventDispatcher;

namespace {

// Restart keeps the files in the data folder, so a second SpawnHub finds what the first one saved.
// Hub pointers taken before a Restart must be fetched again from SpawnHub.
class SaveGameControlTest : public HubFixture {
protected:
    // Handlers run inside PostEvent: the tests read the saved file right after this call, without
    // stepping a frame.
    void Post(EventID id) { EventDispatcher::Instance().PostEvent(id); }

    // A played state in every list of both records, saved to both files.
    void PlayAndSave(GameManager* hub, float health = 777) {
        PlayerData& p = *hub->playerData;
        p.playerInfos[0].playerHealth = health;
        p.playerInfos[0].activePerksId = {3, 9};
        p.rewards[5].amountMissions[0] = 12;
        p.rewards[2].isRecieved[1] = true;
        WeaponsData& w = *hub->weaponsData;
        w.weaponInfos[2].isCrafted = true;
        w.armorInfos[1].isCrafted = true;
        w.armorInfos[1].levelArmor = 3;
        w.shardsGunInfos[0].shardsAmount = 7;
        w.shardsArmorInfos[2].shardsAmount = 4;
        // Each record has its own event and its own file, so both must be posted to save the whole
        // state.
        Post(EventID::SavePlayerData);
        Post(EventID::SaveWeaponData);
    }

    // The configured asset as shipped, for comparing a list that must not have been restored.
    static Json Configured(const char* file, const char* list) {
        // The player parser needs the number of waves, because the rewards hold lists with one
        // entry per wave.
        auto waves = DataAssets::ParseWaveData(*engine::Resources::LoadDataFile(DataAssets::kWaveDataFile));
        if (std::string(file) == DataAssets::kPlayerDataFile)
            return WriteRecord(DataAssets::ParsePlayerData(*engine::Resources::LoadDataFile(file),
                                                           waves.waveInfos.size()))[list];
        // Both branches pass through WriteRecord, so the result has the same JSON form as a live
        // record written by a test and the two can be compared directly. A name other than the
        // player file is parsed as weapon data.
        return WriteRecord(DataAssets::ParseWeaponsData(*engine::Resources::LoadDataFile(file)))[list];
    }

    // Finds files whose name starts with the save's name plus ".unreadable-", whatever follows;
    // rfind with position 0 can match only at the start.
    std::vector<fs::path> AsideFiles(const char* name) {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dataDir()))
            if (e.path().filename().string().rfind(std::string(name) + ".unreadable-", 0) == 0)
                out.push_back(e.path());
        return out;
    }
};

TEST_F(SaveGameControlTest, FreshInstallRunsOnConfiguredDataAndTheFirstSaveWritesIt) {
    GameManager* hub = SpawnHub();
    SaveGameControl* save = hub->saveGame;
    ASSERT_NE(save, nullptr);
    const std::string playerPath = dataDir() + "/PlayerData.json";
    EXPECT_EQ(save->fullPath, playerPath);
    EXPECT_TRUE(log().Contains("Path: " + playerPath));
    EXPECT_NE(
        save->logText.find("\nLoad Started (File): " + playerPath + "\nData Was Loaded\nresult: EmptyData"),
        std::string::npos);
    EXPECT_NE(save->logText.find("\nNo Data File Found -> Creating new data..."), std::string::npos);
    EXPECT_TRUE(save->playerInfos->empty());  // the mirror; the asset keeps its configured lists
    EXPECT_EQ(hub->playerData->playerInfos.size(), 1u);
    // Loading alone writes nothing: the configured data stays in memory until a save event.
    EXPECT_FALSE(fs::exists(DataFile("PlayerData.json")));

    hub->playerData->playerInfos[0].playerHealth = 640;
    // Emptied so that the next check can demand the save entry at position 0 instead of somewhere
    // after the load's lines.
    save->logText.clear();
    Post(EventID::SavePlayerData);
    EXPECT_EQ(save->logText.rfind("\nSave Started\nData Was Saved\nresult: Success, message: ", 0), 0u);
    const std::string raw = ReadBytes(DataFile("PlayerData.json"));
    ASSERT_FALSE(raw.empty());
    EXPECT_NE(raw.front(), '{');  // encrypted on disk
    Json doc = Decoded("PlayerData.json");
    // The JSON type keeps insertion order, so comparing this vector pins the order of the keys as
    // well as their names.
    std::vector<std::string> keys;
    for (auto& [k, v] : doc.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"playerInfos", "rewards"}));
    EXPECT_EQ(doc["playerInfos"][0]["playerHealth"], 640);
    EXPECT_EQ(doc["rewards"].size(), 7u);

    Post(EventID::SaveWeaponData);
    keys.clear();
    Json weapons = Decoded("WeaponsData.json");
    for (auto& [k, v] : weapons.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"weaponInfos", "armorInfos", "shardsGunInfos", "shardsArmorInfos"}));

    save->Clear();
    EXPECT_FALSE(fs::exists(DataFile("PlayerData.json")));
    EXPECT_TRUE(save->logText.ends_with("\nClear"));
}

TEST_F(SaveGameControlTest, RestartRestoresEveryListOfBothFiles) {
    PlayAndSave(SpawnHub());
    Restart();
    GameManager* hub = SpawnHub();
    const PlayerData& p = *hub->playerData;
    EXPECT_FLOAT_EQ(p.playerInfos[0].playerHealth, 777);
    EXPECT_EQ(p.playerInfos[0].activePerksId, (std::vector<int>{3, 9}));
    EXPECT_EQ(p.rewards[5].amountMissions[0], 12);
    EXPECT_TRUE(p.rewards[2].isRecieved[1]);
    const WeaponsData& w = *hub->weaponsData;
    EXPECT_TRUE(w.weaponInfos[2].isCrafted);
    EXPECT_TRUE(w.armorInfos[1].isCrafted);
    EXPECT_EQ(w.armorInfos[1].levelArmor, 3);
    EXPECT_EQ(w.shardsGunInfos[0].shardsAmount, 7);
    EXPECT_EQ(w.shardsArmorInfos[2].shardsAmount, 4);
    // After a successful load the component points at the record's own list, unlike on a fresh
    // install, where it sees a separate empty one.
    EXPECT_EQ(hub->saveGame->playerInfos, &p.playerInfos);
    EXPECT_FALSE(log().Contains("not restored"));
}

TEST_F(SaveGameControlTest, ListsThatDoNotFitKeepTheirConfiguredContents) {
    struct Case {
        const char* what;
        const char* file;
        const char* list;  // the list that must stay as configured
        // Edits the decoded document in place. The lambdas capture nothing, which lets them
        // convert to this plain function pointer.
        void (*mutate)(Json&);
        const char* restored;  // a list of the same file that still comes back
        const char* reason;    // part of the journal line
    };
    // Each case breaks one list and names another in the same file, since lists are accepted or
    // refused one by one. For example, erasing index 4 of five coins leaves 4 entries where 5
    // waves need 5, so all of rewards is refused while playerInfos still comes back.
    const Case cases[] = {
        {"a mission line short", "PlayerData.json", "rewards", [](Json& d) { d["rewards"].erase(6); },
         "playerInfos", "6 mission lines, expected 7"},
        {"a per-wave list too short", "PlayerData.json", "rewards",
         [](Json& d) { d["rewards"][3]["coins"].erase(4); }, "playerInfos",
         "rewards[3].coins: 4 entries, one per wave needs 5"},
        {"a counter of the wrong type", "PlayerData.json", "rewards",
         [](Json& d) { d["rewards"][1]["amountMissions"][2] = "x"; }, "playerInfos",
         "rewards[1].amountMissions[2]: expected an integer"},
        {"no run record", "PlayerData.json", "playerInfos", [](Json& d) { d["playerInfos"] = Json::array(); },
         "rewards", "0 entries, the configured list has 1"},
        {"an armour missing", "WeaponsData.json", "armorInfos", [](Json& d) { d["armorInfos"].erase(2); },
         "shardsGunInfos", "2 entries, the configured list has 3"},
        {"shard counters absent", "WeaponsData.json", "shardsGunInfos",
         [](Json& d) { d.erase("shardsGunInfos"); }, "weaponInfos", "not in the file"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Restart();
        // From the second case on, this hub first loads the file the previous case damaged.
        // Refused lists keep their configured entries, so the indexes PlayAndSave uses still
        // exist, and its saves then replace both files.
        PlayAndSave(SpawnHub());
        Json doc = Decoded(k.file);
        // Copied before the mutation, as the state the intact list must come back with.
        const Json played = doc[k.restored];
        k.mutate(doc);
        // Saved through the normal store, so the file itself reads back well and only the shape of
        // one list is wrong.
        ASSERT_EQ(GameStorage::Saves().Save(DataFile(k.file), doc, true), engine::SaveResult::Success);
        Restart();
        GameManager* hub = SpawnHub();
        const bool player = std::string(k.file) == "PlayerData.json";
        Json now = player ? WriteRecord(*hub->playerData) : WriteRecord(*hub->weaponsData);
        EXPECT_EQ(now[k.list], Configured(k.file, k.list));
        EXPECT_EQ(now[k.restored], played);
        const std::string line = std::string(k.list) + " not restored (";
        EXPECT_NE(hub->saveGame->logText.find(line), std::string::npos) << hub->saveGame->logText;
        EXPECT_NE(hub->saveGame->logText.find(k.reason), std::string::npos) << hub->saveGame->logText;
        EXPECT_TRUE(log().Contains(line));
    }
}

TEST_F(SaveGameControlTest, UnreadableFileIsKeptAsideAndTheBackupUsed) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        // Whether a good backup is left beside the damaged file.
        bool backup;
    };
    const Case cases[] = {
        {"garbage, with a backup", "PlayerData.json", "\x01\x02 not a save", true},
        {"JSON of another shape, with a backup", "PlayerData.json", R"({"playerInfos": "oops"})", true},
        {"garbage, no backup", "PlayerData.json", "garbage", false},
        {"weapon file garbage, no backup", "WeaponsData.json", "garbage", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Paths are gathered first because deleting while a directory_iterator runs leaves it
        // unspecified what it still visits. Matching ".json" anywhere in the name also catches
        // backups and kept-aside copies, so no case sees files of the one before.
        std::vector<fs::path> old;
        for (auto& e : fs::directory_iterator(dataDir()))
            if (e.path().filename().string().find(".json") != std::string::npos) old.push_back(e.path());
        for (auto& f : old) fs::remove(f);
        Restart();
        GameManager* hub = SpawnHub();
        PlayAndSave(hub, 600);
        if (k.backup)
            PlayAndSave(hub, 700);  // the backup now holds the 600 state
        else
            fs::remove(DataFile((std::string(k.file) + ".bak").c_str()));
        WriteBytes(DataFile(k.file), k.bytes);

        Restart();
        hub = SpawnHub();
        // A reference into the current hub's component, so it also shows the lines added by the
        // save further down, and holds only while this hub lives.
        const std::string& journal = hub->saveGame->logText;
        auto aside = AsideFiles(k.file);
        // Must hold before aside[0] is used below.
        ASSERT_EQ(aside.size(), 1u) << journal;
        EXPECT_EQ(ReadBytes(aside[0]), k.bytes);
        EXPECT_NE(journal.find("Unreadable save file kept aside as " + aside[0].string()), std::string::npos)
            << journal;
        EXPECT_TRUE(log().Contains("Unreadable save file kept aside as"));
        const bool player = std::string(k.file) == "PlayerData.json";
        if (k.backup) {
            EXPECT_NE(journal.find("Restored from the last good backup"), std::string::npos);
            // 600 was saved first and 700 second, so the damaged file held 700 and the backup 600;
            // the restore goes back one save.
            EXPECT_FLOAT_EQ(hub->playerData->playerInfos[0].playerHealth, 600);
        } else {
            EXPECT_NE(journal.find("No backup to restore from"), std::string::npos);
            EXPECT_NE(journal.find("No Data File Found -> Creating new data..."), std::string::npos);
            // Without a backup the configured values apply: health 500 rather than the saved 600,
            // and the armour PlayAndSave crafted is uncrafted again.
            if (player)
                EXPECT_FLOAT_EQ(hub->playerData->playerInfos[0].playerHealth, 500);
            else
                EXPECT_FALSE(hub->weaponsData->armorInfos[1].isCrafted);
        }
        // The next save writes a good file and leaves the kept copy alone.
        Post(player ? EventID::SavePlayerData : EventID::SaveWeaponData);
        EXPECT_NE(hub->saveGame->logText.find("result: Success"), std::string::npos);
        Decoded(k.file);
        EXPECT_EQ(ReadBytes(aside[0]), k.bytes);
        fs::remove(aside[0]);
    }
}

TEST_F(SaveGameControlTest, TwoSavesInOneFrameLeaveTheSecond) {
    GameManager* hub = SpawnHub();
    hub->playerData->playerInfos[0].playerHealth = 610;
    Post(EventID::SavePlayerData);
    hub->playerData->playerInfos[0].playerHealth = 620;
    Post(EventID::SavePlayerData);
    EXPECT_EQ(Decoded("PlayerData.json")["playerInfos"][0]["playerHealth"], 620);
    // The backup holding 610 shows that the first save really reached the disk and was not merged
    // into the second.
    Json backup;
    ASSERT_EQ(GameStorage::Saves().LoadBackup(DataFile("PlayerData.json"), backup, true),
              engine::SaveResult::Success);
    EXPECT_EQ(backup["playerInfos"][0]["playerHealth"], 610);
}

TEST_F(SaveGameControlTest, FailedWriteIsJournaledAndLeavesTheOldFile) {
    GameManager* hub = SpawnHub();
    Post(EventID::SavePlayerData);
    const std::string before = ReadBytes(DataFile("PlayerData.json"));
    // Returning true makes the write fail at that stage, before the new file takes the old one's
    // place.
    GameStorage::Saves().SetFaultHook(
        [](engine::SafeFile::Stage s) { return s == engine::SafeFile::Stage::BeforeRename; });
    hub->saveGame->logText.clear();
    // A changed value, so that a write which got through would alter the file's bytes.
    hub->playerData->playerInfos[0].playerHealth = 1;
    Post(EventID::SavePlayerData);
    // An empty hook lifts the fault, so later writes work again.
    GameStorage::Saves().SetFaultHook({});
    EXPECT_NE(hub->saveGame->logText.find("\nresult: Error, message: "), std::string::npos);
    EXPECT_TRUE(hub->saveGame->logText.ends_with("\nError saving data"));
    EXPECT_TRUE(log().Contains("Saving " + hub->saveGame->fullPath + " failed"));
    EXPECT_EQ(ReadBytes(DataFile("PlayerData.json")), before);
}

TEST_F(SaveGameControlTest, HubCachesReferToTheLoadedListsWhicheverFirstFrameRunsFirst) {
    PlayAndSave(SpawnHub(), 777);

    // The hub's first frame runs before the load; a later reload is followed too.
    Restart();
    GameManager* hub = SpawnHub();
    // The hub caches raw pointers to the first elements of the lists. A load that replaces a list
    // can move its storage, so the address is compared before the value is read through it.
    EXPECT_EQ(hub->playerInfo, &hub->playerData->playerInfos[0]);
    EXPECT_FLOAT_EQ(hub->playerInfo->playerHealth, 777);
    EXPECT_EQ(hub->MainWeaponInfo, &hub->weaponsData->weaponInfos[0]);
    hub->playerData->playerInfos[0].playerHealth = 888;
    Post(EventID::SavePlayerData);
    // Changed in memory only; seeing 888 again after the load event proves the file was really
    // read.
    hub->playerData->playerInfos[0].playerHealth = 1;
    Post(EventID::LoadPlayerData);
    EXPECT_EQ(hub->playerInfo, &hub->playerData->playerInfos[0]);
    EXPECT_FLOAT_EQ(hub->playerInfo->playerHealth, 888);

    // The load runs first (a save component that started before the hub).
    Restart();
    // The frame stepped here lets this component start and load before any hub exists, which
    // reverses the order tested above.
    scene().CreateEntity("Early save")->AddComponent<SaveGameControl>();
    StepFrames(1);
    hub = SpawnHub();
    EXPECT_EQ(hub->playerInfo, &hub->playerData->playerInfos[0]);
    EXPECT_FLOAT_EQ(hub->playerInfo->playerHealth, 888);
    // PlayAndSave set this at the top of the test and no weapon save followed, so it shows that
    // the weapon file was loaded in this order too.
    EXPECT_TRUE(hub->weaponsData->armorInfos[1].isCrafted);
}

}  // namespace
