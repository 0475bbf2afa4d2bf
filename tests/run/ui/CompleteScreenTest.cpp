// The wave completion panel: its texts, the wave's reward lines paid into the stored currencies, and
// the stored wave moved on when its routine ends.
#include <gtest/gtest.h>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "run/ui/CompleteController.h"
#include "run/ui/RunScreensFixture.h"

class CompleteScreenTest : public RunScreensFixture {
protected:
    CompleteController* panel() { return Screen<CompleteController>(); }

    // Reward line i pays i+1 coins, 10*(i+1) crystals and 100*(i+1) energy for the wave.
    void SetRewards(int wave) {
        auto& lines = hub->playerData->rewards;
        ASSERT_GE(lines.size(), 7u);
        const auto w = static_cast<size_t>(wave);
        for (size_t i = 0; i < lines.size(); ++i) {
            Rewards& r = lines[i];
            ASSERT_GT(r.coins.size(), w);
            r.coins[w] = static_cast<int>(i + 1);
            r.crystals[w] = static_cast<int>(10 * (i + 1));
            r.energies[w] = static_cast<int>(100 * (i + 1));
            r.isRecieved[w] = false;
            r.maxAmountMissions[w] = 5;
            r.amountMissions[w] = 5;  // met
        }
    }
};

TEST_F(CompleteScreenTest, ShowsWorldStageAndAmountsPaysTheLinesAndMovesTheWaveOn) {
    BeginMap(2);
    // A wave of five maps whose first two maps drop the silk-armour and rifle shards.
    controller->run().waveInfos[2].EnemyAmount = {3, 3, 3, 3, 3};
    controller->run().waveInfos[2].imgType = {3, 1};
    hub->shardsAmount1 = 4;
    hub->shardsAmount2 = 2;
    hub->goldEarn = 75;
    SetRewards(2);
    auto& lines = hub->playerData->rewards;
    lines[3].amountMissions[2] = 4;  // one map short: not earned
    lines[4].isRecieved[2] = true;   // claimed in the menu already
    // Kill missions: entry 2 is the flying-enemy kill count, not wave 2, and none were made.
    lines[5].amountMissions[2] = 0;
    lines[6].amountMissions[2] = 0;
    lines[5].isRecieved[2] = lines[6].isRecieved[2] = false;
    DataGame::CoinData(100);
    DataGame::CrystalData(5);
    DataGame::EnergyData(0);
    int& weaponSaves = Posts(EventID::SaveWeaponData);
    int& playerSaves = Posts(EventID::SavePlayerData);

    Observer::EventDispatcher::Instance().PostEvent(EventID::CompleteWave);
    StepFrames(1);
    CompleteController* cc = panel();
    EXPECT_EQ(cc->worldText->text(), "Wave 3");
    EXPECT_EQ(cc->stageText->text(), "Stage 5/5");
    EXPECT_EQ(weaponSaves, 1);

    StepSeconds(0.15f);
    EXPECT_EQ(cc->border1Txt->text(), "x4");
    EXPECT_EQ(cc->border2Txt->text(), "x2");
    EXPECT_EQ(cc->border3Txt->text(), "+75");
    EXPECT_EQ(cc->images[0]->sprite().texture, cc->sprites[3].texture);
    EXPECT_EQ(cc->images[1]->sprite().texture, cc->sprites[1].texture);
    // Only the met and unclaimed progress lines 0, 1 and 2 pay: 1+2+3.
    EXPECT_EQ(DataGame::CoinData(), 100 + 6);
    EXPECT_EQ(DataGame::CrystalData(), 5 + 60);
    EXPECT_EQ(DataGame::EnergyData(), 600);
    const bool received[] = {true, true, true, false, true, false, false};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i].isRecieved[2], received[i]) << i;
    EXPECT_EQ(lines[5].amountMissions[2], 0) << "the kill mission is left to be earned and claimed";
    EXPECT_EQ(playerSaves, 1);
    EXPECT_FALSE(cc->btnClose->activeSelf());
    EXPECT_EQ(DataGame::WaveIdData(), 2);

    DataGame::LevelIdData(5);  // the last gate leaves the level id at the map count
    StepSeconds(0.8f);
    EXPECT_TRUE(cc->btnClose->activeSelf());
    EXPECT_EQ(DataGame::WaveIdData(), 3);
    EXPECT_EQ(DataGame::LevelIdData(), 0) << "a restart now would resume the next wave at map 5";
    for (const engine::EntityRef& g : cc->giftsT) EXPECT_NEAR(g->transform().localEulerAngles().z, 0, 1e-3f);
    StepSeconds(1.5f);
    EXPECT_EQ(cc->worldText->rectTransform()->anchoredPosition().x, 0);
    EXPECT_EQ(cc->worldText->alpha(), 1);
}

TEST_F(CompleteScreenTest, TheLastWaveStaysTheStoredWave) {
    const int last = static_cast<int>(DataAssets::Waves()->waveInfos.size()) - 1;
    BeginMap(last);
    Observer::EventDispatcher::Instance().PostEvent(EventID::CompleteWave);
    StepSeconds(1.0f);
    ASSERT_TRUE(panel()->finished());
    EXPECT_EQ(DataGame::WaveIdData(), last) << "a wave id past the table leaves the next run nothing to load";
    EXPECT_TRUE(log().Contains("was the last one"));
}
