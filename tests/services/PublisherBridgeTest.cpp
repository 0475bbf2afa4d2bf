// The publisher bridge: analytics names, remote configuration from the local file, the store link,
// cross promotion, and the process-wide bridges.
#include <gtest/gtest.h>

#include <fstream>

#include "core/GameServices.h"
#include "platform/services/FileRemoteConfig.h"
#include "services/AdsFixture.h"

namespace ads_test {
namespace {

class PublisherBridgeTest : public AdsFixture {};

TEST_F(PublisherBridgeTest, WaveAndDeathEventsUseTwoDigitNumbers) {
    struct Case {
        int wave, level;
        const char* start;
        const char* death;
    };
    // Numbers are padded to at least two digits and never cut: 3 becomes 03 and 104 stays whole.
    // The sign is not counted as a digit, so -1 becomes -01.
    const Case cases[] = {
        {0, 0, "Wave_00_Level_00", "Die_in_Wave_00_Level_00"},
        {3, 12, "Wave_03_Level_12", "Die_in_Wave_03_Level_12"},
        {104, 7, "Wave_104_Level_07", "Die_in_Wave_104_Level_07"},
        {-1, 2, "Wave_-01_Level_02", "Die_in_Wave_-01_Level_02"},
    };
    SpawnReady();
    for (const Case& c : cases) {
        trelmo->LogEvent(TrelmoBridge::WaveEventName(c.wave, c.level));
        trelmo->LogEvent(TrelmoBridge::DieInWaveEventName(c.wave, c.level));
    }
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.push_back(c.start);
        expected.push_back(c.death);
    }
    // Compares the whole list, so order and count matter too: an extra event logged during
    // start-up would fail here.
    EXPECT_EQ(analytics->Names(), expected);
    // The parameters must be an empty JSON object; a null value is not equal to one.
    for (auto& e : analytics->events) EXPECT_EQ(e.params, nlohmann::json::object()) << e.name;
}

TEST_F(PublisherBridgeTest, ConfigValuesComeFromTheLocalFileAsText) {
    const auto file = std::filesystem::path(dataDir()) / "remote_config.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // configuration object is made.
    std::ofstream(file) << R"({"TimeShowAds": 30, "welcome": "Hello", "promo": true})";
    services->SetRemoteConfig(std::make_unique<engine::FileRemoteConfig>(file));
    SpawnReady();
    // Values that are not strings come back as their JSON text: the number 30 as "30" and true as
    // "true". A key that is not in the file gives an empty string, with no error to tell it apart.
    EXPECT_EQ(trelmo->GetConfig("TimeShowAds"), "30");
    EXPECT_EQ(trelmo->GetConfig("welcome"), "Hello");
    EXPECT_EQ(trelmo->GetConfig("promo"), "true");
    EXPECT_EQ(trelmo->GetConfig("absent"), "");
}

TEST_F(PublisherBridgeTest, AMissingOrBrokenConfigFileGivesEmptyValues) {
    const auto file = std::filesystem::path(dataDir()) / "remote_config.json";
    SpawnReady();
    for (const char* text : {"", "{\"welcome\": \"Hel"}) {
        SCOPED_TRACE(text);
        // An empty text writes nothing, so that round must come before the one that leaves a file
        // behind.
        if (*text) std::ofstream(file) << text;
        // A new object for each round, so nothing read in the round before can answer this one.
        // Here the configuration is replaced after the bridges are up, and GetConfig must follow
        // it.
        services->SetRemoteConfig(std::make_unique<engine::FileRemoteConfig>(file));
        EXPECT_EQ(trelmo->GetConfig("welcome"), "");
    }
}

TEST_F(PublisherBridgeTest, RateGameOpensTheConfiguredStorePage) {
    SpawnReady();
    trelmo->RateGame();
    EXPECT_EQ(store->opened, std::vector<std::string>{ValidSettings().storeUrl});
    // With the address gone the call must only warn: the list of opened pages stays at the one
    // entry from before.
    trelmo->url.clear();
    trelmo->RateGame();
    EXPECT_EQ(store->opened.size(), 1u);
    EXPECT_TRUE(log().Contains("no store page"));
}

TEST_F(PublisherBridgeTest, CrossPromotionSwitchesAndCorners) {
    SpawnReady();
    trelmo->ShowPromotion();
    EXPECT_TRUE(trelmo->Crosspromotion().canShow);
    trelmo->SetCrosspromotionPosition(3);
    EXPECT_EQ(trelmo->promo.position, CrossPromotionPosition::BottomRight);
    // 3 is the last corner. 4 is refused with a warning, and the position set before is kept
    // instead of being clamped or reset.
    trelmo->SetCrosspromotionPosition(4);
    EXPECT_EQ(trelmo->promo.position, CrossPromotionPosition::BottomRight);
    EXPECT_TRUE(log().Contains("not a corner"));
    trelmo->HidePromotion();
    EXPECT_FALSE(trelmo->promo.canShow);
}

TEST_F(PublisherBridgeTest, TheFirstBridgesSurviveSceneChangesAndLaterCopiesGo) {
    SpawnReady();
    EXPECT_EQ(AdlinkBridge::instance, adlink);
    EXPECT_EQ(TrelmoBridge::instance, trelmo);
    EXPECT_EQ(GameServices::publisherBridge, trelmo);

    // The first bridges were spawned before this scene became the active one, so they have to
    // outlive the change.
    engine::SceneManager::Get().CreateEmptyActive("Next");
    AdlinkBridge* lateAds = AdlinkBridge::Spawn(scene(), ValidSettings());
    // Holds references instead of pointers, because the copies are gone after the frames below and
    // a raw pointer would dangle. An EntityRef then tests as false.
    engine::EntityRef lateAdsEntity = lateAds->entity()->ref();
    engine::EntityRef lateTrelmo = TrelmoBridge::Spawn(scene(), ValidSettings())->entity()->ref();
    StepFrames(2);
    EXPECT_FALSE(lateAdsEntity);
    EXPECT_FALSE(lateTrelmo);
    EXPECT_EQ(AdlinkBridge::instance, adlink);
    EXPECT_EQ(TrelmoBridge::instance, trelmo);
    EXPECT_TRUE(adlink->entity()->activeInHierarchy());
    // The survivor's manager still works; the copy's never asked the service for anything.
    EXPECT_EQ(adlink->adsAdlink.get(), manager);
    EXPECT_TRUE(manager->initialized());
}

}  // namespace
}  // namespace ads_test

TEST(PublisherFrameRateTest, FirstFrameAimsAtSixtyFramesPerSecond) {
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0f / 60.0f;
    engine::App app(o);
    engine::Scene& s = engine::SceneManager::Get().CreateEmptyActive("Test");
    // Added without the settings that Spawn takes, so the frame rate must not depend on them.
    s.CreateEntity("publisher")->AddComponent<TrelmoBridge>();
    // Adding the component changes nothing yet; the rate is set during the first frame.
    EXPECT_EQ(app.targetFrameRate(), -1);
    app.Frame(o.fixedDt);
    EXPECT_EQ(app.targetFrameRate(), 60);
}
