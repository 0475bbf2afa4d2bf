#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataGame.h"
#include "core/GameStorage.h"
#include "core/PlayerData.h"
#include "menu/MenuFixture.h"
#include "menu/energy/DateTime.h"
#include "menu/rewards/ClaimRewardBtn.h"
#include "menu/rewards/DailyReward.h"
#include "menu/rewards/RewardsBtn.h"
#include "menu/rewards/RewardsController.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace {

// One mission line over two waves.
Rewards Line(int type, std::vector<int> progress, std::vector<int> target, std::vector<bool> taken = {false, false}) {
    Rewards r;
    r.rewardType = type;
    r.isRecieved = std::move(taken);
    r.DescriptionsRewards = {"first wave", "second wave"};
    r.amountMissions = std::move(progress);
    r.maxAmountMissions = std::move(target);
    r.coins = {type == 0 ? 150 : 0, type == 0 ? 300 : 0};
    r.crystals = {type == 1 ? 20 : 0, type == 1 ? 40 : 0};
    r.energies = {type == 2 ? 10 : 0, type == 2 ? 15 : 0};
    return r;
}

TEST(MissionRule, ClaimableAtItsTargetOnceAndOnlyForCoveredWaves) {
    struct Case {
        Rewards r;
        int wave;
        bool claimable;
    };
    const Case cases[] = {
        {Line(0, {5, 0}, {5, 5}), 0, true},                    // exactly at the target
        {Line(0, {4, 0}, {5, 5}), 0, false},                   // one below
        {Line(0, {9, 0}, {5, 5}), 0, true},                    // past it
        {Line(0, {5, 0}, {5, 5}, {true, false}), 0, false},    // already taken
        {Line(0, {5, 0}, {5, 5}, {true, false}), 1, false},    // another wave keeps its own state
        {Line(0, {5, 5}, {5, 5}, {true, false}), 1, true},
        {Line(0, {5, 5}, {5, 5}), 2, false},                   // past the lists
        {Line(0, {5, 5}, {5, 5}), -1, false},
        {Line(0, {5}, {5, 5}), 1, false},                      // a short list does not cover the wave
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RewardsController::Claimable(cases[i].r, cases[i].wave), cases[i].claimable) << "case " << i;
}

class RewardsMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        DateTime::SetNow(DateTime::FromCivil(2026, 5, 4, 10, 0, 0));
    }
    void TearDown() override {
        DateTime::SetNow(std::nullopt);
        MenuFixture::TearDown();
    }

    // Seven lines: 0 coins (claimable), 1 energy (claimable), 2 crystals (in progress), the rest done
    // in both waves.
    void SetMissions() {
        std::vector<Rewards>& r = hub->playerData->rewards;
        r.clear();
        r.push_back(Line(0, {5, 5}, {5, 5}));
        r.push_back(Line(2, {3, 3}, {3, 3}));
        r.push_back(Line(1, {1, 1}, {4, 4}));
        for (int i = 0; i < 4; ++i) r.push_back(Line(0, {5, 5}, {5, 5}, {true, true}));
    }

    // Opens the mission panel the way the button does and lets its entrance finish.
    RewardsController* OpenMissions() {
        auto* btn = scene().FindObjectOfType<RewardsBtn>();
        EXPECT_NE(btn, nullptr);
        btn->OpenReward();
        StepSeconds(2.5f);
        auto* panel = scene().FindObjectOfType<RewardsController>();
        EXPECT_NE(panel, nullptr);
        return panel;
    }

    static ClaimRewardBtn* Entry(RewardsController* p, size_t i) {
        return p->rectsItems.at(i)->entity()->GetComponent<ClaimRewardBtn>();
    }

    void CloseMissions() {
        menu->CloseRewards();
        StepSeconds(2.5f);
    }

    std::vector<int> coinPosts;
    void WatchCoins() {
        Observer::EventDispatcher::Instance().RegisterListener(
            EventID::UpdateCoinPlusTxt,
            Observer::Callback([this](const Observer::EventParam& p) { coinPosts.push_back(p.AsInt()); }));
    }
};

TEST_F(RewardsMenuTest, PanelShowsTheMissionsOfTheWaveStoredAtThePress) {
    OpenMenu();
    SetMissions();
    DataGame::WaveIdData(1);
    auto* btn = scene().FindObjectOfType<RewardsBtn>();
    ASSERT_NE(btn, nullptr);
    btn->OpenReward();
    DataGame::WaveIdData(0);  // changes after the press do not move the panel
    StepSeconds(2.5f);
    auto* panel = scene().FindObjectOfType<RewardsController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->rectsItems.size(), 7u);
    EXPECT_EQ(Entry(panel, 0)->descriptionReward->text(), "second wave");
    EXPECT_EQ(Entry(panel, 0)->rewardTxt->text(), "300");
    EXPECT_EQ(Entry(panel, 2)->task->text(), "1/4");
    EXPECT_EQ(Entry(panel, 2)->rewardTxt->text(), "40");
    EXPECT_TRUE(Entry(panel, 0)->claimBtn->interactable());
    EXPECT_FALSE(Entry(panel, 2)->claimBtn->interactable());
    EXPECT_TRUE(Entry(panel, 2)->claimBtn->entity()->activeSelf());
    EXPECT_FALSE(Entry(panel, 3)->claimBtn->entity()->activeSelf());  // taken: hidden
    // Entries arrive in a row from the first position.
    EXPECT_FLOAT_EQ(panel->rectsItems[1]->anchoredPosition().x, panel->posXOrigin + RewardsController::kEntryStep);
}

TEST_F(RewardsMenuTest, AClaimPaysOnceSavesAtOnceAndStaysHiddenOnReopening) {
    OpenMenu();
    SetMissions();
    DataGame::EnergyData(25);
    DataGame::CrystalData(0);
    WatchCoins();
    int& saves = Posts(EventID::SavePlayerData);
    RewardsController* panel = OpenMissions();
    const int menuSaves = saves;  // the menu's own save after its start
    ClaimRewardBtn* coinLine = Entry(panel, 0);
    coinLine->claimBtn->onClick.Invoke();
    EXPECT_FALSE(coinLine->claimBtn->entity()->activeSelf());
    EXPECT_EQ(saves, menuSaves + 1);
    EXPECT_EQ(coinPosts, std::vector<int>({150}));
    // A second claim of the same line (a stale action) pays nothing.
    panel->Claim(0, 0);
    EXPECT_EQ(coinPosts, std::vector<int>({150}));
    EXPECT_EQ(saves, menuSaves + 1);
    EXPECT_TRUE(hub->playerData->rewards[0].isRecieved[0]);

    // The energy line may lift the meter past its maximum, and the meter keeps it.
    Entry(panel, 1)->claimBtn->onClick.Invoke();
    EXPECT_EQ(DataGame::EnergyData(), 35);
    EXPECT_EQ(saves, menuSaves + 2);
    StepSeconds(1);
    EXPECT_EQ(menu->energyTxt->text(), "35/25");

    CloseMissions();
    panel = OpenMissions();
    EXPECT_FALSE(Entry(panel, 0)->claimBtn->entity()->activeSelf());
    EXPECT_FALSE(Entry(panel, 1)->claimBtn->entity()->activeSelf());
    StepSeconds(2);
    EXPECT_EQ(DataGame::CoinData(), 150);
    EXPECT_EQ(DataGame::EnergyData(), 35);
}

TEST_F(RewardsMenuTest, MarkerFollowsWhetherAnyMissionWaitsForItsClaim) {
    // The menu start checks the records a tenth of a second in.
    OpenMenu();
    SetMissions();
    StepSeconds(0.2f);
    auto* btn = scene().FindObjectOfType<RewardsBtn>();
    ASSERT_NE(btn, nullptr);
    EXPECT_TRUE(btn->markerShown());

    // One claim leaves another waiting: closing shows the marker again.
    RewardsController* panel = OpenMissions();
    Entry(panel, 0)->claimBtn->onClick.Invoke();
    CloseMissions();
    EXPECT_TRUE(btn->markerShown());
    // The last one claimed: closing leaves it hidden.
    panel = OpenMissions();
    Entry(panel, 1)->claimBtn->onClick.Invoke();
    CloseMissions();
    EXPECT_FALSE(btn->markerShown());
}

TEST_F(RewardsMenuTest, NoMarkerWhenNothingWaits) {
    OpenMenu();
    SetMissions();
    for (Rewards& r : hub->playerData->rewards) r.isRecieved = {true, true};
    StepSeconds(0.2f);
    auto* btn = scene().FindObjectOfType<RewardsBtn>();
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->markerShown());
}

class DailyTest : public RewardsMenuTest {
protected:
    DailyReward* Daily() { return scene().FindObjectOfType<DailyReward>(); }
    static void At(int day, int hour = 10, int minute = 0, int second = 0) {
        DateTime::SetNow(DateTime::FromCivil(2026, 5, day, hour, minute, second));
    }
    // Leaves the game and starts it again straight in the menu.
    void Restart() {
        OpenMenu();
        coinPosts.clear();
        WatchCoins();
    }
};

TEST_F(DailyTest, OneClaimPerDayAcrossARestartAndTheStreakRule) {
    struct Step {
        int day;  // of May
        int due;  // the day number a claim pays, 0 when nothing is due
    };
    const int amounts[] = {100, 150, 200, 300, 400, 500, 1000};
    // Four days in a row, a missed day (back to 1), then seven in a row wrapping to 1.
    const Step steps[] = {{4, 1},  {5, 2},  {6, 3},  {7, 4},  {9, 1},  {10, 2}, {11, 3},
                          {12, 4}, {13, 5}, {14, 6}, {15, 7}, {16, 1}};
    for (const Step s : steps) {
        SCOPED_TRACE(s.day);
        At(s.day);
        Restart();
        DailyReward* d = Daily();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->DueDay(), s.due);
        ASSERT_TRUE(d->Claim());
        EXPECT_EQ(coinPosts, std::vector<int>({amounts[s.due - 1]}));
        EXPECT_FALSE(d->Claim());
        At(s.day, 23, 59, 59);
        Restart();
        EXPECT_EQ(Daily()->DueDay(), 0);
        EXPECT_FALSE(Daily()->Claim());
        EXPECT_TRUE(coinPosts.empty());
    }
}

TEST_F(DailyTest, AClockSetBackGrantsNothingUntilTheDayAfterTheLastClaim) {
    At(20);
    Restart();
    ASSERT_TRUE(Daily()->Claim());
    At(17);
    Restart();
    EXPECT_EQ(Daily()->DueDay(), 0);
    EXPECT_FALSE(Daily()->Claim());
    EXPECT_TRUE(coinPosts.empty());
    At(21, 0, 0, 1);
    Restart();
    EXPECT_EQ(Daily()->DueDay(), 2);
}

TEST_F(DailyTest, CountdownRunsToMidnightAndTheDayTurnsWhileTheMenuIsOpen) {
    At(4, 23, 58, 30);
    Restart();
    DailyReward* d = Daily();
    ASSERT_TRUE(d->Claim());
    StepFrames(1);
    EXPECT_EQ(d->countdownText->text(), "Next reward in 00:01:30");
    EXPECT_FALSE(d->claimButton->interactable());
    DateTime::Advance(90);
    StepFrames(1);
    EXPECT_EQ(d->countdownText->text(), "Reward ready!");
    EXPECT_TRUE(d->claimButton->interactable());
    EXPECT_TRUE(d->notiMarker.get()->activeSelf());
}

TEST_F(DailyTest, ClosingHidesThePanelAndBringsTheMenuBack) {
    Restart();
    int& closes = Posts(EventID::CloseDaily);
    int& shows = Posts(EventID::ClosePAnim);
    menu->OpenDailyReward();
    StepSeconds(1.5f);
    ASSERT_TRUE(menu->DailyRewardPanel.get()->activeSelf());
    Daily()->Close();
    StepFrames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Daily()->notiMarker.get()->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FALSE(menu->DailyRewardPanel.get()->activeSelf());
    EXPECT_EQ(shows, 1);
}

}  // namespace
