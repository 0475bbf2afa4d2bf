// The banner's screen space: shown over its backing only when online and loaded, hidden elsewhere.
#include <gtest/gtest.h>

#include "services/AdsFixture.h"
#include "services/HiddenBanner.h"
#include "services/ShowBanner.h"

namespace ads_test {
namespace {

// Checks two screen components that set the banner's state as their screen becomes active: one
// shows banner and backing together when the network is reachable and a banner is loaded, the
// other hides both. The tests therefore prepare network, load state and banner first, and activate
// the screen last.
constexpr int kBanner = static_cast<int>(AdFormat::Banner);

class AdsBannerTest : public AdsFixture {};

TEST_F(AdsBannerTest, AScreenWithABannerShowsItOnlyWhenOnlineAndLoaded) {
    struct Case {
        engine::NetworkReachability network;
        bool loaded;
        bool shown;
    };
    // Either kind of connection will do, but connection and loaded banner are both needed; the
    // last two rows each take one away.
    const Case cases[] = {
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
        {engine::NetworkReachability::ReachableViaCarrierData, true, true},
        {engine::NetworkReachability::NotReachable, true, false},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, false, false},
    };
    SpawnReady();
    engine::Entity* screen = scene().CreateEntity("Screen");
    engine::Entity* panel = screen->CreateChild("panelBlack");
    auto* holder = screen->AddComponent<ShowBanner>();
    holder->panelBlack = panel->ref();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << engine::ToString(c.network) << (c.loaded ? " loaded" : " not loaded"));
        // Switched off first, so that the activation below is a real change and the component
        // decides afresh for each case.
        screen->SetActive(false);
        reachability->Set(c.network);
        if (c.loaded)
            player->Loaded(AdFormat::Banner);
        else
            player->LoadFailed(AdFormat::Banner);
        // Starting from a visible banner makes the last two cases prove that it is actively
        // hidden, not just never shown.
        player->showing[kBanner] = true;  // left on screen by the screen before
        screen->SetActive(true);
        EXPECT_EQ(player->showing[kBanner], c.shown);
        EXPECT_EQ(panel->activeSelf(), c.shown);
    }
}

TEST_F(AdsBannerTest, AScreenWithoutABannerHidesItAndItsBacking) {
    SpawnReady();
    adlink->ShowBannerAdsAdlink();
    ASSERT_TRUE(player->showing[kBanner]);
    engine::Entity* screen = scene().CreateEntity("Shop");
    engine::Entity* bg = screen->CreateChild("bg");
    // The component is added while the screen is inactive, so its backing is assigned before the
    // activation that uses it.
    screen->SetActive(false);
    screen->AddComponent<HiddenBanner>()->bg = bg->ref();
    screen->SetActive(true);
    EXPECT_FALSE(player->showing[kBanner]);
    EXPECT_FALSE(bg->activeSelf());
}

}  // namespace
}  // namespace ads_test
