// The ad manager: set-up order, load retries with back-off, and the close and reward callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "services/AdsFixture.h"

namespace ads_test {
namespace {

// The tests play the ad service's part by hand: they fire the player's callbacks for
// initialisation, loads, displays, closes and rewards, step frames, then check load counts,
// pending flags and which caller's action ran. An interstitial's close is only flagged by its
// callback and handled in the next frame update, which also requests the next load, whereas a
// failed load schedules a retry by time. Load counts are sampled just before the event under test,
// so each check measures only the loads that event caused.
constexpr int kInter = static_cast<int>(AdFormat::Interstitial);
constexpr int kReward = static_cast<int>(AdFormat::Rewarded);

class AdsAdlinkManagerTest : public AdsFixture {};

TEST_F(AdsAdlinkManagerTest, InitialisesThenLoadsEachFormatTheBannerHalfASecondLater) {
    adlink = AdlinkBridge::Spawn(scene(), ValidSettings());
    StepFrames(1);
    // The callback being set shows that start-up got as far as waiting for the service; firing it
    // below is what releases the first loads.
    ASSERT_TRUE(player->onInit);
    EXPECT_TRUE(player->loads.empty());  // nothing loads before the service is up

    const float initAt = engine::Time::unscaledTime;
    player->Initialized();
    EXPECT_EQ(player->LoadsOf(AdFormat::Interstitial), 1);
    EXPECT_EQ(player->LoadsOf(AdFormat::Rewarded), 1);
    EXPECT_EQ(player->LoadsOf(AdFormat::Banner), 0);
    StepSeconds(0.4f);
    EXPECT_EQ(player->LoadsOf(AdFormat::Banner), 0);
    StepSeconds(0.2f);
    ASSERT_EQ(player->LoadsOf(AdFormat::Banner), 1);
    // The count asserted above guarantees that the list is not empty, and the banner, loading
    // last, is its final entry.
    EXPECT_NEAR(player->loads.back().at - initAt, 0.5f, 0.11f);

    player->Loaded(AdFormat::Banner);
    EXPECT_TRUE(adlink->availableBanner());
    EXPECT_TRUE(log().Contains("Banner Loaded:00112233445566ff"));
}

TEST_F(AdsAdlinkManagerTest, LoadFailuresRetryWithDoublingDelaysCappedAt64Seconds) {
    SpawnReady();
    // The delay doubles from 2 s and reaches the cap at the sixth failure; the seventh would be
    // 128 s and stays at 64.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
        SCOPED_TRACE(engine::ToString(f));
        for (size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(testing::Message() << "failure " << i + 1);
            const int loadsBefore = player->LoadsOf(f);
            // Due times are on the unscaled clock, so the failure has to be stamped with the same
            // one for the difference to be the delay.
            const float failedAt = engine::Time::unscaledTime;
            player->LoadFailed(f);
            ASSERT_TRUE(manager->loadScheduled(f));
            EXPECT_NEAR(manager->loadScheduledAt(f) - failedAt, expected[i], 1e-3f);
            // The load happens when it is due, not before.
            StepSeconds(expected[i] - 0.2f);
            EXPECT_EQ(player->LoadsOf(f), loadsBefore);
            // The two steps bracket the due time: for a 2 s delay the count is checked at 1.8 s,
            // then at 2.1 s.
            StepSeconds(0.3f);
            EXPECT_EQ(player->LoadsOf(f), loadsBefore + 1);
            EXPECT_FALSE(manager->loadScheduled(f));
        }
        // A successful load starts the back-off again from 2 s.
        player->Loaded(f);
        const float failedAt = engine::Time::unscaledTime;
        player->LoadFailed(f);
        EXPECT_NEAR(manager->loadScheduledAt(f) - failedAt, 2.0f, 1e-3f);
        // Lets the pending retry fire, so no load of this format is left scheduled when the next
        // format's turn begins.
        StepSeconds(2.1f);
    }
    EXPECT_TRUE(log().Contains("Banner failed to load with error code: 204 no fill"));
    EXPECT_TRUE(log().Contains("Load Banner Fail:00112233445566ff"));
    // The banner is the last format in the loop and its last report was a failure, which has to
    // cancel the availability that its earlier successful load gave.
    EXPECT_FALSE(manager->isAvailableBanner());
}

TEST_F(AdsAdlinkManagerTest, RetriesGoOnWhileTheGameIsPaused) {
    SpawnReady();
    // Scaled time stands still from here, so a retry counted on it would never come due.
    engine::Time::timeScale = 0;
    const int before = player->LoadsOf(AdFormat::Rewarded);
    player->LoadFailed(AdFormat::Rewarded);
    StepSeconds(2.1f);
    EXPECT_EQ(player->LoadsOf(AdFormat::Rewarded), before + 1);
}

TEST_F(AdsAdlinkManagerTest, InterstitialCloseRunsOnceInTheNextFrameUpdateAndLoadsTheNext) {
    SpawnReady();
    int closes = 0;
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++closes; }));
    EXPECT_TRUE(log().Contains("Showing"));
    const int loadsBefore = player->LoadsOf(AdFormat::Interstitial);

    player->Hidden(AdFormat::Interstitial);  // reported from outside the frame loop
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(manager->interClosedFlag);
    StepFrames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(manager->interClosedFlag);
    EXPECT_EQ(player->LoadsOf(AdFormat::Interstitial), loadsBefore + 1);
    // Further frames would run the action again if the close flag or the stored action outlived
    // its handling.
    StepFrames(3);
    EXPECT_EQ(closes, 1);
}

TEST_F(AdsAdlinkManagerTest, ARefusedRequestNeverRunsItsCloseAction) {
    SpawnReady();
    int first = 0, refused = 0;
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++first; }));
    // While the first is on screen no other is ready; the caller goes on at once and must not be
    // called again when the first one closes.
    EXPECT_FALSE(manager->ShowInterstitial([&] { ++refused; }));
    player->Hidden(AdFormat::Interstitial);
    StepFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(refused, 0);
}

TEST_F(AdsAdlinkManagerTest, ACloseNotYetHandledIsNotLostToTheNextAd) {
    SpawnReady();
    int first = 0, second = 0;
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++first; }));
    player->Hidden(AdFormat::Interstitial);
    // Another one was ready at once and is asked for before the frame update handles the close.
    player->Loaded(AdFormat::Interstitial);
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++second; }));
    // Two shows now share one pending close. It belongs to the first, so the second's action has
    // to wait for its own; a single overwritten slot would give 0 and 1 here.
    StepFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    player->Hidden(AdFormat::Interstitial);
    StepFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// An interstitial that never showed counts as closed, so whoever waits for its close goes on; a video
// that never showed runs neither outcome but tells its caller it was unavailable.
TEST_F(AdsAdlinkManagerTest, AFailedDisplayCountsAsClosedOrUnavailableAndLoadsTheNextAd) {
    SpawnReady();
    int interCloses = 0, completed = 0, failed = 0, unavailable = 0;
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++interCloses; }));
    const int interLoads = player->LoadsOf(AdFormat::Interstitial);
    player->DisplayFailed(AdFormat::Interstitial);
    EXPECT_EQ(interCloses, 0) << "the close runs in the frame update";
    StepFrames(2);
    EXPECT_EQ(interCloses, 1);
    EXPECT_EQ(player->LoadsOf(AdFormat::Interstitial), interLoads + 1);

    ASSERT_TRUE(manager->ShowReward([&] { ++completed; }, [&] { ++failed; }, [&] { ++unavailable; }));
    const int rewardLoads = player->LoadsOf(AdFormat::Rewarded);
    player->DisplayFailed(AdFormat::Rewarded);
    StepFrames(2);
    // Both counters only ever go up, so a sum of zero proves that neither outcome ran.
    EXPECT_EQ(completed + failed, 0);
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(player->LoadsOf(AdFormat::Rewarded), rewardLoads + 1);
}

TEST_F(AdsAdlinkManagerTest, ARewardedVideoRunsExactlyOneOutcomeWhenItCloses) {
    struct Case {
        const char* name;
        bool rewardBeforeClose;
        bool rewardAfterClose;
        int completed;
        int failed;
    };
    // The order matters: the late reward of the second case comes just before a video closed
    // early, where a reward left over would turn the expected failure into a completion.
    const Case cases[] = {
        {"watched to the end", true, false, 1, 0},
        // Its late reward must not carry over to the next video, closed early.
        {"reward reported only after the close", false, true, 0, 1},
        {"closed early", false, false, 0, 1},
    };
    // One manager serves all the cases, so that state leaking from one video into the next shows
    // up.
    SpawnReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case used up its video; reporting a new load makes the next show possible.
        player->Loaded(AdFormat::Rewarded);
        int completed = 0, failed = 0;
        ASSERT_TRUE(manager->ShowReward([&] { ++completed; }, [&] { ++failed; }));
        const int loadsBefore = player->LoadsOf(AdFormat::Rewarded);
        if (c.rewardBeforeClose) player->RewardReceived();
        player->Hidden(AdFormat::Rewarded);
        if (c.rewardAfterClose) player->RewardReceived();
        StepFrames(2);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(player->LoadsOf(AdFormat::Rewarded), loadsBefore + 1);
        EXPECT_FALSE(manager->rewardClosedFlag);
    }
}

TEST_F(AdsAdlinkManagerTest, AThrowingActionIsLoggedAndTheAdCycleGoesOn) {
    SpawnReady();
    ASSERT_TRUE(manager->ShowReward([] { throw std::runtime_error("boom"); }, {}));
    const int loadsBefore = player->LoadsOf(AdFormat::Rewarded);
    player->RewardReceived();
    player->Hidden(AdFormat::Rewarded);
    // No frame is stepped: unlike an interstitial's action, the reward's has already run by the
    // time the close callback returns. Its exception must be caught there, or the load that
    // follows would be skipped.
    EXPECT_TRUE(log().Contains("boom"));
    EXPECT_EQ(player->LoadsOf(AdFormat::Rewarded), loadsBefore + 1);
}

TEST_F(AdsAdlinkManagerTest, NotReadyRequestsAreRefusedWithALogLine) {
    SpawnReady();
    // Clears readiness for every format at once, so both requests below are refused, each with its
    // own log line.
    player->ready = {};
    int runs = 0;
    EXPECT_FALSE(manager->ShowInterstitial([&] { ++runs; }));
    EXPECT_FALSE(manager->ShowReward([&] { ++runs; }, [&] { ++runs; }));
    EXPECT_EQ(log().Count("Ad not ready"), 2);
    EXPECT_EQ(player->shows[kInter] + player->shows[kReward], 0);
}

TEST_F(AdsAdlinkManagerTest, AnUnconfiguredManagerShowsNothing) {
    AdsSettings bad = ValidSettings();
    bad.adUnitIdReward = "not-an-id";
    adlink = AdlinkBridge::Spawn(scene(), bad);
    StepFrames(2);
    // With one malformed ad unit id the service is never started, so its initialisation callback
    // stays unset, and a request through the bridge is refused.
    EXPECT_FALSE(player->onInit);
    EXPECT_TRUE(log().Contains("no ads will be shown"));
    EXPECT_FALSE(adlink->ShowRewarAdsAdlink({}, {}));
}

}  // namespace
}  // namespace ads_test
