/*
 * Opens the real upgrade panel inside the menu fixture and checks that a paid pick takes its price
 * once, runs a timed series of rolls and raises one stat. A test sets a balance through DataGame,
 * presses a button on the controller and steps time past the pick. Results are then read from
 * stored levels, the player record in the hub and the posted events. The chosen stat is random, so
 * tests either learn it from the event or compare the sum of all levels.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../MenuFixture.h"
#include "core/DataGame.h"
#include "core/GameStorage.h"
#include "menu/upgrade/UpgradeController.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// With the slack below, a finished pick is stepped for about 1.87 s: 1.6 s nominal plus up to one
// 1/60 s frame of overrun on each of the 16 waits.
constexpr float kPickTime = 1.6f;  // 15 rolls 0.1 s apart, then 0.1 s
// Each of the 16 waits ends on a frame boundary.
constexpr float kPickSlack = 16.0f / 60.0f;

class UpgradeTest : public MenuFixture {
protected:
    // The menu has to exist before its panel can be opened, and the controller is fetched after
    // the panel has had 0.6 s and one more frame. A failed ASSERT here stops the test body from
    // running, so tests use menu and up without null checks.
    void SetUp() override {
        MenuFixture::SetUp();
        OpenMenu();
        ASSERT_NE(menu, nullptr);
        menu->OpenUpgrade();
        StepSeconds(0.6f);
        StepFrames(1);
        up = menu->UpgradePanel->GetComponent<UpgradeController>();
        ASSERT_NE(up, nullptr);
    }

    // The fallback of -1 keeps a missing key from passing for a real level, since an untouched
    // stat reads 1.
    static int Level(int stat) { return GameStorage::Prefs().GetInt(DataGame::LevelUpgradeKey(stat), -1); }
    // The array order is the stat index used by the level keys and tile texts, for example 0
    // regeneration, 4 jump, 9 health pool. Reordering it would compare the wrong field. The index
    // must be 0 to 9.
    float Percent(int stat) const {
        const PlayerInfo& r = *hub->playerInfo;
        const float f[] = {r.hpRegenPercent, r.armorPercent,     r.reflectPercent, r.dmgCritPercent, r.jumpPercent,
                           r.attackSpdPercent, r.speedPercent, r.dmgPercent,     r.critPercent,    r.hpPercent};
        return f[stat];
    }
    // Shows how many levels a pick added without knowing which stat it hit. With nothing bought
    // the sum is 10.
    int LevelSum() const {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += Level(i);
        return n;
    }

    UpgradeController* up = nullptr;
};

TEST_F(UpgradeTest, PricesAreTakenOnceFromExactlyThePrice) {
    struct Case {
        bool premium;
        int balance, left, levels;
    };
    // Each price is tried one below, exactly met and exceeded: 4000 coins leave 500 and add one
    // level, 650 crystals leave 150 and add three.
    const Case cases[] = {{false, 3499, 3499, 0}, {false, 3500, 0, 1}, {false, 4000, 500, 1},
                          {true, 499, 499, 0},    {true, 500, 0, 3},   {true, 650, 150, 3}};
    int& coinPosts = Posts(EventID::UpdateCoinMinusTxt);
    int& crystalPosts = Posts(EventID::UpdateCrystalTxt);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.premium ? "crystals " : "coins ") << c.balance);
        coinPosts = crystalPosts = 0;
        // Levels pile up from case to case in the same menu, so the gain is measured against this
        // starting sum.
        const int before = LevelSum();
        if (c.premium) {
            DataGame::CrystalData(c.balance);
            up->OnUpgradePremiumBtnPress();
        } else {
            DataGame::CoinData(c.balance);
            up->OnUpgradeBtnPress();
        }
        EXPECT_EQ(up->picking(), c.levels > 0);
        // Refused presses are stepped through as well, so a late charge or level would still show.
        StepSeconds(kPickTime + kPickSlack);
        EXPECT_EQ(c.premium ? DataGame::CrystalData() : DataGame::CoinData(), c.left);
        EXPECT_GE(DataGame::CrystalData(), 0);
        EXPECT_EQ(coinPosts, !c.premium && c.levels ? 1 : 0);
        EXPECT_EQ(crystalPosts, c.premium && c.levels ? 1 : 0);
        EXPECT_EQ(LevelSum() - before, c.levels);
    }
}

TEST_F(UpgradeTest, APickRunsFifteenRollsAndRaisesTheStatUnderTheFrame) {
    DataGame::CoinData(3500);
    int chosen = -1;
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::UpgradePlayer, Observer::Callback([&chosen](const Observer::EventParam& p) { chosen = p.AsInt(); }));
    up->OnUpgradeBtnPress();
    EXPECT_FALSE(up->btnUpgrade->IsInteractable());
    EXPECT_FALSE(up->btnUpgradePre->IsInteractable());
    EXPECT_FALSE(up->backButton->IsInteractable()) << "the panel cannot be left while the frame runs";
    // Stops at 1.55 s, before the nominal end. Frame rounding can only lengthen the waits, so the
    // pick must still be running and the event not yet posted.
    StepSeconds(kPickTime - 0.05f);
    EXPECT_TRUE(up->picking());
    EXPECT_EQ(chosen, -1);
    StepSeconds(0.05f + kPickSlack);
    EXPECT_FALSE(up->picking());
    EXPECT_EQ(up->rolls(), 15);
    // Fatal on purpose: chosen indexes the arrays below, and -1 cast to size_t would be a huge
    // index.
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(chosen, up->randChoosen);
    EXPECT_TRUE(up->btnUpgrade->IsInteractable());
    EXPECT_TRUE(up->backButton->IsInteractable());
    const engine::Transform* tile = up->btnsTransforms[static_cast<size_t>(chosen)]->transform();
    EXPECT_EQ(up->borderRandom->transform()->parent(), tile);
    EXPECT_EQ(up->borderRandom->transform()->GetSiblingIndex(), 0) << "the frame sits under the tile's content";
    EXPECT_EQ(up->borderRandom->size(), up->btnsTransforms[static_cast<size_t>(chosen)]->size());
    EXPECT_TRUE(up->upgradePartical->activeSelf());
    EXPECT_EQ(up->upgradePartical->transform().parent(), tile);
    // Starting level 1 plus the one level a coin pick gives; the matching percentage grows from 0
    // by 0.01.
    EXPECT_EQ(Level(chosen), 2);
    EXPECT_FLOAT_EQ(Percent(chosen), 0.01f);
    EXPECT_EQ(up->icons[static_cast<size_t>(chosen)]->sprite().texture,
              up->spritesChose[static_cast<size_t>(chosen)].texture);
    // Without this the comparison above would also hold if both textures were null.
    EXPECT_NE(up->spritesChose[static_cast<size_t>(chosen)].texture, nullptr);
    EXPECT_EQ(up->textPercents[static_cast<size_t>(chosen)]->text(), up->TileText(chosen));
}

TEST_F(UpgradeTest, EveryStatCanBeChosen) {
    // The fixed seed makes the sequence of picks the same on each run.
    engine::Random::InitState(20261223);
    std::set<int> seen;
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::UpgradePlayerPremium,
        Observer::Callback([&seen](const Observer::EventParam& p) { seen.insert(p.AsInt()); }));
    for (int i = 0; i < 60 && seen.size() < 10; ++i) {
        // Refilled to the exact price before each pick, as the previous one left nothing.
        DataGame::CrystalData(500);
        up->OnUpgradePremiumBtnPress();
        StepSeconds(kPickTime + kPickSlack);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Levels go 1, 4, 7 and so on: a stat hit twice stands at 7, and (7 - 1) % 3 is 0.
    for (int s : seen) EXPECT_EQ((Level(s) - 1) % 3, 0) << "a premium pick adds three levels to stat " << s;
}

TEST_F(UpgradeTest, TileTextsShowLabelPercentageAndLevel) {
    PlayerInfo& r = *hub->playerInfo;
    r.jumpPercent = 0.01f;
    // Neither 0.1 nor 0.01 is exact in a float, yet the tile must read 0.12, while the 0.123 below
    // keeps its third digit.
    r.hpPercent = 0.1f + 0.01f + 0.01f;
    r.hpRegenPercent = 0.123f;
    GameStorage::Prefs().SetInt(DataGame::LevelUpgradeKey(4), 2);
    struct Case {
        int stat;
        const char* text;
    };
    const Case cases[] = {{4, "Jump Power <br> <color=#ffffff> 0.01 </color> - Lv. 2"},
                          {9, "Health Pool <br> <color=#ffffff> 0.12 </color> - Lv. 1"},
                          {0, "HP Regeneration <br> <color=#ffffff> 0.123 </color> - Lv. 1"},
                          {1, "Armor<br> <color=#ffffff> 0 </color> - Lv. 1"}};
    for (const Case& c : cases) EXPECT_EQ(up->TileText(c.stat), c.text);
}

TEST_F(UpgradeTest, HidingThePanelMidPickStillGrantsWhatWasPaidFor) {
    DataGame::CoinData(7000);
    int& raised = Posts(EventID::UpgradePlayer);
    up->OnUpgradeBtnPress();
    StepSeconds(0.5f);
    menu->CloseUpgrade();  // what the bus close would do; the back button is locked meanwhile
    // Only 1.5 s have passed since the press, less than a full pick, so the level counted below
    // was granted by the closing and not by the normal end.
    StepSeconds(1.0f);
    ASSERT_FALSE(menu->UpgradePanel->activeSelf());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(DataGame::CoinData(), 3500);
    EXPECT_EQ(LevelSum(), 11);
    // Opened again, the panel takes the next pick at once.
    menu->OpenUpgrade();
    StepSeconds(0.6f);
    EXPECT_TRUE(up->btnUpgrade->IsInteractable());
    up->OnUpgradeBtnPress();
    StepSeconds(kPickTime + kPickSlack);
    EXPECT_EQ(raised, 2);
    // 7000 coins pay for exactly two picks, so an empty balance shows that the interrupted one was
    // charged once.
    EXPECT_EQ(DataGame::CoinData(), 0);
}

}  // namespace
