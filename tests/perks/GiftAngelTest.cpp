/*
 * Checks the angel that opens a gift panel when the character touches it, and the second panel
 * whose gifts must be earned with a rewarded video. Gifts are taken by invoking the button of a
 * named child, after which the tests look at the panel, the game state and the FinishAngel posts.
 * In the video tests the test itself plays the ad service: it reports a loaded video, lets the
 * gift be tapped, then reports the reward, the closing or a display failure.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "perks/AngelBuff.h"
#include "perks/PerkFixture.h"
#include "platform/Resources.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/Button.h"
#include "services/AdsFixture.h"

namespace {

class GiftAngelTest : public PerkFixture {
protected:
    // SpawnAngel finds its template by name, so the perk templates are registered before any test
    // body runs.
    void SetUp() override {
        PerkFixture::SetUp();
        RegisterPerkTemplates();
    }

    // The rewarded videos of a scripted ad service, ready to show.
    void Ads() {
        auto m = engine::ServicesModule::MakeLocal(dataDir());
        auto p = std::make_unique<ads_test::ScriptedAdPlayer>();
        // The raw pointer is taken before the move, since ownership passes to the module and then
        // to the app. It lets the test fire ad callbacks and must not be deleted here.
        ads = p.get();
        m->SetAds(std::move(p));
        app().AddModule(std::move(m));
        // The module is in the app before the bridge is spawned, and one frame passes before the
        // player reports that it is initialised and has a video.
        AdlinkBridge::Spawn(scene(), ads_test::ValidSettings());
        StepFrames(1);
        ads->Initialized();
        ads->Loaded(engine::AdFormat::Rewarded);
    }

    engine::Entity* SpawnAngel(const char* tmpl, engine::Vector3 at) {
        engine::Entity* e = engine::Instantiate(engine::Resources::FindTemplate(tmpl), at);
        StepFrames(1);
        return e;
    }

    // Compares names of the holder's direct children and leaves at the first match, so FAIL is
    // reached only when there is none. FAIL ends this helper but not the calling test.
    void Tap(GiftController* panel, const char* gift) {
        for (engine::Transform* t : panel->GHolder->transform().children())
            if (t->entity()->name() == gift)
                return t->entity()->GetComponent<engine::Button>()->onClick.Invoke();
        FAIL() << "no gift " << gift;
    }

    // Stays null until a test calls Ads().
    ads_test::ScriptedAdPlayer* ads = nullptr;
};

TEST_F(GiftAngelTest, TheAngelOpensItsPanelOnTheFirstTouchOnly) {
    // Both counters start before the angel is spawned, because the gate event is posted within its
    // first 0.2 s.
    int& finish = Posts(EventID::FinishAngel);
    int& gate = Posts(EventID::GateOpen);
    engine::Entity* angel = SpawnAngel("Angel", {6, 0, 0});
    StepSeconds(0.2f);
    EXPECT_EQ(hub->gameState, GameState::Win);
    EXPECT_EQ(gate, 1);

    player->entity()->transform().SetPosition({6, 0, 0});
    // The character is placed straight onto the angel, so a few frames are stepped for the touch
    // to be noticed.
    StepFrames(3);
    engine::Entity* panel = panels.gift->entity();
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(log().Contains("Angel"));
    EXPECT_EQ(hub->gameState, GameState::Pausing);

    Tap(panels.gift, "HealPerk");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(hub->gameState, GameState::Win);
    EXPECT_EQ(finish, 1);

    // Out and back in: nothing opens again.
    player->entity()->transform().SetPosition({-6, 0, 0});
    StepFrames(3);
    player->entity()->transform().SetPosition({6, 0, 0});
    StepFrames(3);
    EXPECT_FALSE(panel->activeSelf());
    // The log line is counted as well, which would reveal a panel that opened and closed again
    // between the checks.
    EXPECT_EQ(log().Count("Angel"), 1);

    // The farewell plays to its end and the angel goes.
    StepSeconds(1.2f);
    EXPECT_FALSE(angel->activeSelf());
}

TEST_F(GiftAngelTest, VideoGiftsArriveOnlyWhenTheVideoIsWatchedToTheEnd) {
    Ads();
    int& finish = Posts(EventID::FinishAngel);
    GiftController* panel = panels.giftVideo;
    struct Case {
        bool watched;
        bool granted;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.watched ? "watched" : "closed early");
        // Both cases use the same character, so the perk is cleared to keep one result from
        // leaking into the next.
        player->isLifeSteal = false;
        panel->entity()->SetActive(true);
        StepFrames(1);
        Tap(panel, "LifeSteal");
        // The panel waits for the video: one that cannot play must leave the gifts on offer.
        EXPECT_TRUE(panel->waitingForVideo());
        EXPECT_FALSE(player->isLifeSteal);
        // The reward is reported before the video is hidden. Closing early sends Hidden alone,
        // which must end the wait without a gift.
        if (c.watched) ads->RewardReceived();
        ads->Hidden(engine::AdFormat::Rewarded);
        StepFrames(2);
        EXPECT_EQ(player->isLifeSteal, c.granted);
        EXPECT_FALSE(panel->entity()->activeSelf());
        // The shown video is used up, so the next case needs another one loaded.
        ads->Loaded(engine::AdFormat::Rewarded);
    }
    // One post per case: the angel's visit ends even when the video was closed early and nothing
    // was granted.
    EXPECT_EQ(finish, 2);
}

// A video that cannot play (none ready, or it fails to display) says so and keeps the panel up; the
// player may try again or leave without a gift.
TEST_F(GiftAngelTest, AnUnavailableGiftVideoKeepsTheOfferAndThePlayerMayLeave) {
    Ads();
    int& finish = Posts(EventID::FinishAngel);
    GiftController* panel = panels.giftVideo;
    panel->entity()->SetActive(true);
    StepFrames(1);
    engine::Entity* notice = panel->videoNotice.get();
    ASSERT_NE(notice, nullptr);
    Tap(panel, "LifeSteal");
    ads->DisplayFailed(engine::AdFormat::Rewarded);
    StepFrames(2);
    EXPECT_TRUE(panel->entity()->activeSelf());
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FALSE(player->isLifeSteal);
    // The event that ends the visit must not be posted while the offer still stands; leaving
    // through the skip button posts it below.
    EXPECT_EQ(finish, 0);

    Tap(panel, "LifeSteal");  // none ready now: refused at once
    EXPECT_TRUE(panel->entity()->activeSelf());
    EXPECT_TRUE(notice->activeSelf());
    panel->skipBtn.get()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(panel->entity()->activeSelf());
    EXPECT_FALSE(player->isLifeSteal);
    EXPECT_EQ(finish, 1);
    EXPECT_EQ(hub->gameState, GameState::Win);
}

TEST_F(GiftAngelTest, GiftsShareCountsWithTheRollAndHealShowsItsEffectAtFullHealth) {
    int& healFx = Posts(EventID::HealPerkFx);
    panels.gift->entity()->SetActive(true);
    StepFrames(1);
    Tap(panels.gift, "MaxHpUp");
    EXPECT_FLOAT_EQ(player->playerHealth, 120);
    // Called on the manager directly, this continues from the count the gift left: the first take
    // gives 20 % (100 to 120), the second 10 % (120 to 132).
    manager->MaxHpUp();
    EXPECT_FLOAT_EQ(player->playerHealth, 132);
    EXPECT_EQ(player->maxHpUpCount, 2);

    // Full health leaves nothing to heal, so the effect event below cannot depend on health having
    // gone up.
    player->playerCurrentHealth = player->playerHealth;
    panels.gift->entity()->SetActive(true);
    StepFrames(1);
    Tap(panels.gift, "HealPerk");
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, player->playerHealth);
    EXPECT_EQ(healFx, 1);
    EXPECT_TRUE(log().Contains("reward recieved"));
}

}  // namespace
