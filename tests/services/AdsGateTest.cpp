// The interstitial gate: the two ad switches, the minimum interval of game time, and what passes no gate.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "core/GameStorage.h"
#include "services/AdsFixture.h"

namespace ads_test {
namespace {

class AdsGateTest : public AdsFixture {};

TEST_F(AdsGateTest, InterstitialsKeepTheMinimumIntervalOfGameTime) {
    SpawnReady();
    int closes = 0;
    auto onClose = [&] { ++closes; };

    // The interval counts from the start of the game, so none comes in the first 45 s.
    RunUntilGameTime(44.5f);
    EXPECT_FALSE(adlink->ShowInterAdsAdlink(onClose));
    EXPECT_EQ(player->shows[0], 0);

    RunUntilGameTime(45.0f);
    ASSERT_TRUE(adlink->ShowInterAdsAdlink(onClose));
    const float shownAt = engine::Time::time;
    EXPECT_FLOAT_EQ(adlink->lastTimeShowAd, shownAt);
    player->Hidden(AdFormat::Interstitial);
    StepFrames(1);
    EXPECT_EQ(closes, 1);
    player->Loaded(AdFormat::Interstitial);

    // 30 s later: refused, and the refusal does not move the interval.
    RunUntilGameTime(shownAt + 30.0f);
    EXPECT_FALSE(adlink->ShowInterAdsAdlink(onClose));
    EXPECT_FLOAT_EQ(adlink->lastTimeShowAd, shownAt);
    RunUntilGameTime(shownAt + 45.0f);
    EXPECT_TRUE(adlink->ShowInterAdsAdlink(onClose));
    EXPECT_EQ(player->shows[0], 2);
}

TEST_F(AdsGateTest, PausedGameTimeDoesNotCountAndTheStoredIntervalApplies) {
    SpawnReady();
    AdlinkBridge::TimeShowAds(10.0f);
    engine::Time::timeScale = 0;
    StepSeconds(20.0f);  // real time passes, game time does not
    EXPECT_FALSE(adlink->ShowInterAdsAdlink({}));
    engine::Time::timeScale = 1;
    RunUntilGameTime(10.0f);
    EXPECT_TRUE(adlink->ShowInterAdsAdlink({}));
}

TEST_F(AdsGateTest, ANotReadyAdIsRefusedWithoutStartingTheInterval) {
    SpawnReady();
    player->ready[static_cast<int>(AdFormat::Interstitial)] = false;
    RunUntilGameTime(50.0f);
    EXPECT_FALSE(adlink->ShowInterAdsAdlink({}));
    EXPECT_TRUE(log().Contains("Ad not ready"));
    EXPECT_FLOAT_EQ(adlink->lastTimeShowAd, 0.0f);
    player->Loaded(AdFormat::Interstitial);
    EXPECT_TRUE(adlink->ShowInterAdsAdlink({}));
}

TEST_F(AdsGateTest, SwitchesStopInterstitialsAndBannersButNotRewardedVideos) {
    struct Case {
        int adlinkCanShow;  // -1: key absent (reads as 1)
        int canShow;
        bool adsAllowed;
    };
    const Case cases[] = {{-1, -1, true}, {1, 1, true},  {0, 1, false},
                          {1, 0, false},  {0, 0, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Adlink_CanShowAd=" << c.adlinkCanShow << " CanShowAd=" << c.canShow);
        GameStorage::Prefs().DeleteAll();
        if (c.adlinkCanShow >= 0) AdlinkBridge::CanShowAd(c.adlinkCanShow);
        if (c.canShow >= 0) TrelmoBridge::CanShowAd(c.canShow);
        if (!adlink) {
            SpawnReady();
            RunUntilGameTime(45.0f);
        }
        adlink->lastTimeShowAd = -1000;  // the interval is not what this case is about
        player->ready = {true, true, true};
        player->showing = {};
        player->shows = {};

        EXPECT_EQ(adlink->ShowInterAdsAdlink({}), c.adsAllowed);
        adlink->ShowBannerAdsAdlink();
        EXPECT_EQ(player->showing[static_cast<int>(AdFormat::Banner)], c.adsAllowed);
        // The manager checks the switches again on its own.
        player->showing = {};
        manager->ShowBanner();
        EXPECT_EQ(player->showing[static_cast<int>(AdFormat::Banner)], c.adsAllowed);
        EXPECT_TRUE(adlink->ShowRewarAdsAdlink({}, {}));
    }
}

TEST_F(AdsGateTest, TheHubReachesTheGateOnlyWhileABridgeIsUp) {
    ASSERT_FALSE(GameServices::showInterstitial);
    SpawnReady();
    RunUntilGameTime(45.0f);
    ASSERT_TRUE(GameServices::showInterstitial);
    EXPECT_TRUE(GameServices::showInterstitial({}));
    engine::Destroy(adlink->entity());
    StepFrames(1);
    EXPECT_EQ(AdlinkBridge::instance, nullptr);
    EXPECT_FALSE(GameServices::showInterstitial);
}

}  // namespace
}  // namespace ads_test
