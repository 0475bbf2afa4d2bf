/*
 * Checks the JSON report of a data folder that a real hub has written. A readable file appears
 * under its own name; an unreadable one is null there, with the reason under "error". The second
 * test also compares the folder's listing before and after, since inspecting must leave the folder
 * as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/HubFixture.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "app/Inspect.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

class InspectTest : public HubFixture {
protected:
    // Collects names only: it notices a file added, removed or renamed, but not one whose contents
    // changed.
    std::set<std::string> Listing() {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(dataDir())) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(InspectTest, ShowsPreferencesAndDecodedSaveFiles) {
    GameManager* hub = SpawnHub();
    DataGame::CoinData(1234);
    DataGame::NextEnergyTimeData("2024-05-01 12:00:00");
    GameStorage::Prefs().SetFloat("TimeShowAds", 45.5f);
    hub->playerData->playerInfos[0].playerHealth = 612;
    // The report is built from the folder, so the health set in memory has to be saved before it
    // can appear there.
    Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);

    Json out = Json::parse(InspectDataFolder(dataDir()));
    EXPECT_EQ(out["preferences"]["coin"], 1234);
    EXPECT_EQ(out["preferences"]["nextenergytime"], "2024-05-01 12:00:00");
    // 45.5 is exact in binary, so the stored float compares equal to the double.
    EXPECT_EQ(out["preferences"]["TimeShowAds"], 45.5);
    EXPECT_EQ(out["preferences"]["_FirstTime"], 1);
    EXPECT_EQ(out["PlayerData.json"]["playerInfos"][0]["playerHealth"], 612);
    EXPECT_TRUE(out["WeaponsData.json"].is_null());
    EXPECT_NE(out["error"]["WeaponsData.json"].get<std::string>().find("no such file"), std::string::npos);
    EXPECT_FALSE(out["error"].contains("PlayerData.json"));
}

TEST_F(InspectTest, SaysWhyAFileCannotBeReadAndTouchesNothing) {
    SpawnHub();
    Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
    // Written after the hub has started and saved, so neither step can replace the broken text.
    WriteBytes(DataFile("WeaponsData.json"), "not json");
    fs::remove(DataFile("save.key"));  // the key that encrypted the player file is gone, both copies
    fs::remove(DataFile("save.key.bak"));
    Restart();                         // let go of the open store before looking
    // Taken after the restart, so files touched while the store closes are not blamed on the
    // inspection.
    const auto before = Listing();

    Json out = Json::parse(InspectDataFolder(dataDir()));
    EXPECT_TRUE(out["PlayerData.json"].is_null());
    EXPECT_NE(out["error"]["PlayerData.json"].get<std::string>().find("save.key"), std::string::npos)
        << out["error"]["PlayerData.json"];
    EXPECT_TRUE(out["WeaponsData.json"].is_null());
    EXPECT_NE(out["error"]["WeaponsData.json"].get<std::string>().find("not valid JSON"), std::string::npos);
    EXPECT_EQ(Listing(), before);  // no key made, nothing set aside

    Json none = Json::parse(InspectDataFolder(dataDir() + "/missing"));
    EXPECT_TRUE(none["error"].contains("dataFolder"));
    EXPECT_FALSE(fs::exists(dataDir() + "/missing"));
}

}  // namespace
