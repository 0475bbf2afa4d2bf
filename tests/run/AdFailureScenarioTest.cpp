// Runs with the game's own local ad player set so that every advert fails to display: nothing may wait
// for an advert that never comes. The exit gate's third passage asks for an interstitial and must still
// let the character through; a revive video that cannot play says so and keeps the revive on offer.
#include <gtest/gtest.h>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/HubFixture.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/GameController.h"
#include "run/MainGameScene.h"
#include "core/MapLayers.h"
#include "run/ArenaRun.h"
#include "run/TestTarget.h"
#include "run/TiledMap.h"
#include "run/ui/LoseController.h"
#include "services/AdlinkBridge.h"
#include "services/AdsAdlinkManager.h"
#include "services/AdsFixture.h"
#include "services/TrelmoBridge.h"

using run_test::TestTarget;

namespace {

class AdFailureScenarioTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        engine::LocalAdSettings ads;
        ads.displayFailRate = 1;
        ads.loadSeconds = 0.1f;
        app().AddModule(engine::ServicesModule::MakeLocal(dataDir(), ads));
        hub = SpawnHub();
        AdlinkBridge::Spawn(scene(), ads_test::ValidSettings());
        TrelmoBridge::Spawn(scene(), ads_test::ValidSettings());
        AdlinkBridge::TimeShowAds(0);  // no minimum interval: every request reaches the ad player
        run_test::UseArenaForMaps({"Wave1/Map1", "Wave1/Map2", "Wave1/Map3"});
        if (HasFatalFailure()) return;

        DataGame::WaveIdData(0);
        DataGame::LevelIdData(1);
        DataGame::ExpLevelidData(0);
        DataGame::IsReviveData(0);
        hub->mapId = 1;
        PlayerInfo& record = *hub->playerInfo;
        record.playerHealth = 150;
        record.playerCurrentHealth = 150;
        record.playerBaseDamage = 100;
        record.delayAttackSpeedTime = 0.3f;
        record.speedPlayerBullet = 12;
        engine::SceneManager::Get().LoadScene("MainGame");
        StepFrames(2);
        ASSERT_NE(GameController::Instance, nullptr);
        ASSERT_NE(Player::Instance, nullptr);
    }

    AdsAdlinkManager* Manager() {
        return AdlinkBridge::instance ? AdlinkBridge::instance->adsAdlink.get() : nullptr;
    }

    // Until the local player has an advert of the format loaded.
    void WaitForAd(bool rewarded) {
        for (int i = 0; i < 60 * 5; ++i) {
            AdsAdlinkManager* m = Manager();
            if (m && (rewarded ? m->isAvailableVideo() : m->isAvailableInter())) return;
            StepFrames(1);
        }
        FAIL() << "no advert loaded";
    }

    GameManager* hub = nullptr;
};

TEST_F(AdFailureScenarioTest, AnInterstitialThatFailsToDisplayStillLetsTheCharacterThroughTheGate) {
    GameController* gc = GameController::Instance;
    for (int i = 0; i < 60 * 8 && gc->run().enemiesAmount != 0; ++i) StepFrames(1);
    ASSERT_EQ(gc->run().enemiesAmount, 0) << "the target was not shot dead";
    StepSeconds(1.2f);
    ASSERT_EQ(hub->gameState, GameState::Win);
    hub->countToPlayAds = 2;  // this passage is the one that asks for an interstitial
    WaitForAd(false);

    Player::Instance->entity()->transform().SetPosition({10.8f, -6.4f, 0});
    engine::Input::SetVirtualAxis("Horizontal", 1);
    for (int i = 0; i < 60 * 4 && DataGame::LevelIdData() == 1; ++i) StepFrames(1);
    engine::Input::SetVirtualAxis("Horizontal", 0);
    EXPECT_TRUE(log().Contains("Interstitial failed to display")) << "the gate did not ask for the advert";
    EXPECT_EQ(DataGame::LevelIdData(), 2) << "the gate waits for a close that never comes";
    EXPECT_EQ(hub->countToPlayAds, 0);
}

TEST_F(AdFailureScenarioTest, AReviveVideoThatCannotPlaySaysSoAndTheReviveStaysOnOffer) {
    StepSeconds(0.5f);
    Player* body = Player::Instance;
    body->CloseDamage(body->playerCurrentHealth + 100);
    ASSERT_EQ(hub->gameState, GameState::Lose);
    LoseController* lose = engine::ActiveScene().FindObjectOfType<LoseController>(true);
    ASSERT_NE(lose, nullptr);
    for (int i = 0; i < 60 * 4 && !lose->entity()->activeInHierarchy(); ++i) StepFrames(1);
    ASSERT_TRUE(lose->entity()->activeInHierarchy()) << "no defeat panel";
    StepSeconds(1.5f);
    engine::Entity* notice = lose->videoNotice.get();
    ASSERT_NE(notice, nullptr);
    auto* reviveButton = lose->ReviveBtn.get()->GetComponent<engine::Button>();
    ASSERT_NE(reviveButton, nullptr);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        WaitForAd(true);
        reviveButton->onClick.Invoke();
        StepSeconds(0.5f);
        EXPECT_EQ(log().Count("Rewarded video failed to display"), attempt);
        EXPECT_TRUE(notice->activeInHierarchy()) << "the player is not told the video is unavailable";
        // The offer stays: the button is up, the revive unspent, the character still down.
        EXPECT_FLOAT_EQ(lose->ReviveBtn.get()->transform().localScale().x, 1);
        EXPECT_EQ(DataGame::IsReviveData(), 0);
        EXPECT_EQ(hub->gameState, GameState::Lose);
        StepSeconds(LoseController::kNoticeSeconds + 0.1f);
        EXPECT_FALSE(notice->activeInHierarchy());
    }
}

}  // namespace
