// The defeat panel with the real character and a rewarded video the test plays by hand: one revive per
// run, paid only by a completed video, healing 80 % of the maximum on top of the current health.
#include <gtest/gtest.h>

#include <memory>

#include "core/DataGame.h"
#include "player/PlayerFixture.h"
#include "run/ui/LoseController.h"
#include "services/AdsFixture.h"

using ads_test::ScriptedAdPlayer;
using engine::AdFormat;

class LoseScreenTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        GameController::Instance = controller;  // the panel finds the run's controller through it
        auto m = engine::ServicesModule::MakeLocal(dataDir());
        auto p = std::make_unique<ScriptedAdPlayer>();
        ads = p.get();
        m->SetAds(std::move(p));
        auto a = std::make_unique<testing_support::RecordingAnalytics>();
        analytics = a.get();
        m->SetAnalytics(std::move(a));
        app().AddModule(std::move(m));
        AdlinkBridge::Spawn(scene(), ads_test::ValidSettings());
        TrelmoBridge::Spawn(scene(), ads_test::ValidSettings());
        StepFrames(1);
        ads->Initialized();
        ads->Loaded(AdFormat::Rewarded);

        SpawnCharacter();
        lose = losePanel->AddComponent<LoseController>();
        revive = scene().CreateEntity("ReviveBtn");
        revive->transform().SetParent(&losePanel->transform());
        revive->transform().SetLocalScale({0, 0, 0});
        home = scene().CreateEntity("HomeBtn");
        home->transform().SetParent(&losePanel->transform());
        home->transform().SetLocalScale({0, 0, 0});
        lose->ReviveBtn = revive->ref();
        lose->homeBtn = home->ref();
        DataGame::WaveIdData(0);
        DataGame::LevelIdData(2);
    }

    // The character at these health values, dead, and the panel up past its opening.
    void TearDown() override {
        if (GameController::Instance == controller) GameController::Instance = nullptr;
        PlayerFixture::TearDown();
    }

    void Die(float max, float current) {
        player->playerHealth = max;
        player->playerCurrentHealth = current;
        hub->gameState = GameState::Lose;
        losePanel->SetActive(true);
        StepSeconds(1.2f);
    }

    // The video is watched to its end (or closed early) and the service reports it.
    void FinishVideo(bool watched) {
        if (watched) ads->RewardReceived();
        ads->Hidden(AdFormat::Rewarded);
        StepFrames(2);
    }

    ScriptedAdPlayer* ads = nullptr;
    testing_support::RecordingAnalytics* analytics = nullptr;
    LoseController* lose = nullptr;
    engine::Entity* revive = nullptr;
    engine::Entity* home = nullptr;
};

TEST_F(LoseScreenTest, ACompletedVideoRevivesOnceWithEightyPercentOnTopAndNoCap) {
    DataGame::IsReviveData(0);
    Die(200, 150);
    EXPECT_FLOAT_EQ(revive->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(home->transform().localScale().x, 1);
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"Die_in_Wave_00_Level_02"});

    lose->Revive();
    lose->Revive();  // a second tap while the first waits asks for nothing more
    StepSeconds(0.35f);
    ASSERT_EQ(ads->shows[static_cast<int>(AdFormat::Rewarded)], 1);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 150) << "nothing is paid before the video ends";
    EXPECT_EQ(DataGame::IsReviveData(), 0);

    FinishVideo(true);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 150 + 200 * 0.8f) << "above the maximum: no cap";
    EXPECT_EQ(DataGame::IsReviveData(), 1);
    EXPECT_EQ(hub->gameState, GameState::Playing);
    EXPECT_FALSE(losePanel->activeSelf());
    const engine::Vector3 start = run->waveInfos[0].playerPos[2];
    EXPECT_NEAR(player->entity()->transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(player->entity()->transform().position().y, start.y, 1e-3f);

    // The next defeat of the run offers no revive.
    ads->Loaded(AdFormat::Rewarded);
    Die(200, 0);
    EXPECT_FLOAT_EQ(revive->transform().localScale().x, 0);
    lose->Revive();
    StepSeconds(0.5f);
    EXPECT_EQ(ads->shows[static_cast<int>(AdFormat::Rewarded)], 1);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 0);
}

TEST_F(LoseScreenTest, AVideoClosedEarlyPaysNothingAndThePlayerMayTryAgain) {
    DataGame::IsReviveData(0);
    Die(100, 0);
    lose->Revive();
    StepSeconds(0.35f);
    FinishVideo(false);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 0);
    EXPECT_EQ(DataGame::IsReviveData(), 0);
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_EQ(hub->gameState, GameState::Lose);

    ads->Loaded(AdFormat::Rewarded);
    lose->Revive();
    StepSeconds(0.35f);
    EXPECT_EQ(ads->shows[static_cast<int>(AdFormat::Rewarded)], 2);
    FinishVideo(true);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 80);
}
