// The advert panel over the in-game ad player: what the player sees and what its taps do, end to end
// through the ad manager's callbacks.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiText.h"
#include "services/AdPanel.h"
#include "services/AdlinkBridge.h"
#include "services/AdsAdlinkManager.h"
#include "services/AdsSettings.h"
#include "services/TrelmoBridge.h"
#include "support/LayoutCheck.h"

namespace {

using engine::AdFormat;

// Runs the panel, both bridges and the ad manager over the local ad player with short timings, so
// whole adverts play out in a few seconds. Step lengths in the tests are chosen around these
// timings: an interstitial lasts 5 s and can be closed after 1 s, a rewarded video lasts 3 s and
// can be closed at once. A change here shifts what the tests must wait for.
class AdsPanelTest : public test_ui::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::LocalAdSettings s;
        s.loadSeconds = 0.1f;
        s.interstitialSeconds = 5;
        s.interstitialCloseAfter = 1;
        s.rewardedSeconds = 3;
        s.rewardedCloseAfter = 0;
        app().AddModule(engine::ServicesModule::MakeLocal(dataDir(), s));

        AdsSettings settings;
        settings.adServiceKey = std::string(AdsSettings::kServiceKeyLength, 'k');
        settings.adUnitIdInter = settings.adUnitIdReward = settings.bannerAdUnitID = "0123456789abcdef";
        AdlinkBridge::Spawn(scene(), settings);
        TrelmoBridge::Spawn(scene(), settings);
        panel = AdPanel::Spawn(scene());
        // A game button under the advert, to prove the advert takes the touches.
        gameButton = MakeButton("Play", {0, 0}, {600, 600});
        gameButton->onClick.AddListener([this] { ++gameClicks; });
        // Far more than the 0.1 s load needs; the check below stops a test from starting without
        // both full-screen formats loaded.
        StepFrames(60);  // initialised and loaded
        manager = AdlinkBridge::instance->adsAdlink.get();
        ASSERT_TRUE(manager && manager->isAvailableInter() && manager->isAvailableVideo());
    }

    // Worked out from the current layout at each call, so it stays right after the screen size
    // changes.
    engine::Vector2 CloseButtonPoint() const {
        return panel->closeButton()->entity()->GetComponent<engine::RectTransform>()->screenRect().center();
    }

    AdPanel* panel = nullptr;
    AdsAdlinkManager* manager = nullptr;
    engine::Button* gameButton = nullptr;
    int gameClicks = 0;
};

TEST_F(AdsPanelTest, AnInterstitialClosesOnATapAndTheGameBeneathGetsNothing) {
    int closes = 0;
    // Asks the manager directly, as the bridge's ShowInterAdsAdlink would refuse an interstitial
    // this early in the game under its minimum interval.
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++closes; }));
    StepFrames(1);
    ASSERT_TRUE(panel->advertShown());
    EXPECT_FALSE(panel->closeButton()->entity()->activeSelf());  // not skippable in its first second
    EXPECT_EQ(panel->status()->text(), "Close in 1 s") << "counts to the close button, not past it";

    // Lands where the game button lies under the advert, so gameClicks staying at 0 shows that the
    // touch did not fall through.
    Tap(Screen({0, 0}));
    StepFrames(2);
    EXPECT_FALSE(panel->advertShown());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(gameClicks, 0);
    StepFrames(30);
    EXPECT_TRUE(manager->isAvailableInter());  // the next one loaded
}

TEST_F(AdsPanelTest, AnInterstitialClosesByItselfAfterItsTime) {
    int closes = 0;
    ASSERT_TRUE(manager->ShowInterstitial([&] { ++closes; }));
    // Just past the 1 s after which the close button appears.
    StepSeconds(1.1f);
    EXPECT_TRUE(panel->closeButton()->entity()->activeSelf());
    EXPECT_EQ(panel->status()->text(), "Tap X to close");
    // 1.1 s and 4.0 s make 5.1 s, just past the interstitial's 5 s, with no tap made.
    StepSeconds(4.0f);
    StepFrames(2);
    EXPECT_FALSE(panel->advertShown());
    EXPECT_EQ(closes, 1);
}

TEST_F(AdsPanelTest, ARewardedVideoGrantsOnlyWhenWatchedToTheEnd) {
    int completed = 0, failed = 0;
    ASSERT_TRUE(manager->ShowReward([&] { ++completed; }, [&] { ++failed; }));
    StepFrames(1);
    ASSERT_TRUE(panel->closeButton()->entity()->activeSelf());
    EXPECT_NE(panel->status()->text().find("forfeits"), std::string::npos);
    // Closing before the 3 s are up takes the failed path, and completed must not run as well.
    Tap(CloseButtonPoint());
    StepFrames(2);
    EXPECT_FALSE(panel->advertShown());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);

    // Gives the next video time to load, since the first was used up by its show.
    StepFrames(30);
    ASSERT_TRUE(manager->ShowReward([&] { ++completed; }, [&] { ++failed; }));
    StepSeconds(3.1f);
    StepFrames(2);
    EXPECT_EQ(completed, 1);
    // Still 1 from the first video: a video watched to its end runs completed alone.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdsPanelTest, TheBannerSitsAtTheBottomCentreAndIsDrawn) {
    engine::OffscreenRenderer renderer(480, 270);
    engine::Renderer::SetCurrent(&renderer);
    // Matches the renderer's size, so a screen unit is one pixel of the captured image.
    SetScreen(480, 270);
    AdlinkBridge::instance->ShowBannerAdsAdlink();
    StepFrames(1);
    ASSERT_TRUE(panel->bannerShown());
    const engine::Rect r =
        panel->bannerButton()->entity()->GetComponent<engine::RectTransform>()->screenRect();
    const float k = canvas->scaleFactor();
    // The layout width is in canvas units, so it is scaled to pixels before comparing. The centre
    // is half of 480, and y is 0 because screen y counts up from the bottom edge.
    EXPECT_NEAR(r.width, manager->bannerLayout.width * k, 0.5f);
    EXPECT_NEAR(r.center().x, 240, 0.5f);
    EXPECT_NEAR(r.y, 0, 0.5f);

    // Cleared to black so that light in the sampled pixel can only come from the interface.
    renderer.BeginFrame(engine::Color::black());
    engine::UiSystem::current()->Render();
    const engine::Image img = renderer.Capture();
    // Image rows count down from the top while screen y counts up, so the row is flipped. A banner
    // 50 pixels high would have its middle at y 25, which is row 270 - 1 - 25 = 244.
    const int bannerRow = img.height() - 1 - static_cast<int>(r.y + r.height / 2);
    const engine::Color lit = img.GetPixel(static_cast<int>(r.center().x), bannerRow);
    EXPECT_GT(lit.r + lit.g + lit.b, 0.1f);  // something is drawn over the black
    // The renderer is local to this test, so it must not stay current after the test returns.
    engine::Renderer::SetCurrent(nullptr);
}


// Drawn at each size (SHARDFALL_LAYOUT_SHOTS=<folder> saves the pictures), checked as the run's panels are.
TEST_F(AdsPanelTest, BothAdvertsFitAtPhoneAndDesktopSizes) {
    engine::RenderModule* screen = testing_support::AttachOffscreenScreen(app(), screenW, screenH);
    for (bool rewarded : {false, true}) {
        const std::string name = rewarded ? "rewarded-ad" : "ad";
        ASSERT_TRUE(rewarded ? manager->ShowReward([] {}, [] {}) : manager->ShowInterstitial([] {}));
        // Past the interstitial's 1 s wait but well short of either advert's end (5 s and 3 s), so
        // the advert is still up for all three sizes.
        StepSeconds(1.5f);  // the close button is up
        for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2340, 1080}}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            testing_support::SetScreenSize(w, h);
            StepFrames(1);
            for (const std::string& p :
                 testing_support::LayoutProblems(scene(), name, testing_support::LayoutRules::Panels()))
                ADD_FAILURE() << p;
            if (const char* dir = std::getenv("SHARDFALL_LAYOUT_SHOTS")) {
                screen->RequestScreenshot(fmt::format("{}/{}-{}x{}.png", dir, name, w, h));
                // The picture is only requested above; a frame has to run before the size changes
                // again.
                StepFrames(1);
            }
        }
        // Back to the fixture's size, with a frame for the layout to follow, so that the tap lands
        // on the button's new place.
        testing_support::SetScreenSize(screenW, screenH);
        StepFrames(1);
        Tap(CloseButtonPoint());
        StepSeconds(3);
    }
}

}  // namespace
