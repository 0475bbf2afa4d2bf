/*
 * Checks the three-reel perk roll from its opening to the choice of a card: which cards may be
 * drawn, when the reels move, what another spin costs and how the panel closes and resets. A card
 * is known by its position on the strip, its index times 670. A draw leaves three positions in
 * itemPosRandom, and the run record keeps the positions already owned. Tests set the experience
 * level and the owned cards first, then open the roll, because both decide what can be drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "menu/Toast.h"
#include "perks/PerkCard.h"
#include "perks/PerkFixture.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "player/PlayerMovement.h"

namespace {

class PerkRollTest : public PerkFixture {
protected:
    void SetUp() override {
        PerkFixture::SetUp();
        DataGame::WaveIdData(1);  // past the run's first roll unless a test says otherwise
        DataGame::ExpLevelidData(2);
    }

    // Quick spins for tests that draw many times.
    void FastReels() {
        // With the normal timing a roll takes about 4.5 s to stop, so a test of forty draws would
        // step through some 180 s.
        roll->spinRate = 0.02f;
        roll->timeSpin = 0;
    }

    // The perks on the three cards drawn, in reel order.
    std::vector<PerkId> Cards() {
        std::vector<PerkId> out;
        // Reads the perk the card shows now instead of working it out from the position, since a
        // card turned to its second face offers another perk.
        for (auto& ref : roll->chosenBuff) out.push_back(ref.get()->GetComponent<PerkCard>()->perk);
        return out;
    }

    // One more spin of an open roll, as the re-spin button does, paid for.
    void Respin() {
        // 100 covers the price of 20. If the re-spin were refused, the wait below would end at
        // once and the caller would look at the old draw again.
        DataGame::CrystalData(100);
        roll->Reroll();
        StepUntil([&] { return !roll->spinning(); });
    }

    PerkCard* Card(size_t reel) { return roll->chosenBuff.at(reel).get()->GetComponent<PerkCard>(); }
};

TEST_F(PerkRollTest, FirstRollOfARunOffersTheFirstThreeShots) {
    // Wave 0 together with experience level 0 marks the opening roll of a run, whose cards are
    // fixed. SetUp moves both on for the other tests.
    DataGame::WaveIdData(0);
    DataGame::ExpLevelidData(0);
    OpenRoll();
    // Cards 0, 1 and 2 at a spacing of 670, one for each reel in order.
    EXPECT_EQ(roll->itemPosRandom, (std::vector<int>{0, 670, 1340}));
    EXPECT_EQ(Cards(), (std::vector<PerkId>{PerkId::CrossShot, PerkId::DoubleBarrel, PerkId::VerticalShot}));
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(Card(r)->id, static_cast<int>(r));
    EXPECT_EQ(roll->texts[1]->text(), Perk(PerkId::DoubleBarrel).line);
    // Each card sits in its reel's window: the strip's height is the card's position.
    EXPECT_FLOAT_EQ(roll->slotRects[2]->anchoredPosition().y, 1340);
}

TEST_F(PerkRollTest, ReelsStartAndStopOneTenthApartFourSecondsAfterTheLastStart) {
    OpenRoll(false);
    // The unscaled clock ignores timeScale, so the measured times hold whatever the paused game
    // does to it.
    const float t0 = engine::Time::unscaledTime;
    // -1 means not seen yet; the first frame that shows a change fills the entry, and later frames
    // leave it alone.
    float started[3] = {-1, -1, -1}, stopped[3] = {-1, -1, -1};
    // The six second limit ends the loop if a reel never stops.
    while (roll->spinning() && engine::Time::unscaledTime - t0 < 6) {
        StepFrames(1);
        const bool spin[3] = {roll->isSpin1, roll->isSpin2, roll->isSpin3};
        const float t = engine::Time::unscaledTime - t0;
        for (int r = 0; r < 3; ++r) {
            if (spin[r] && started[r] < 0) started[r] = t;
            // A reel that has not started also reads as not spinning, so a stop counts only after
            // a start was seen.
            if (!spin[r] && started[r] >= 0 && stopped[r] < 0) stopped[r] = t;
        }
    }
    // The last reel starts at 0.3 s; four seconds later the first stops at 4.3 s and the others
    // follow 0.1 s apart.
    const float expectStart[3] = {0.1f, 0.2f, 0.3f}, expectStop[3] = {4.3f, 4.4f, 4.5f};
    for (int r = 0; r < 3; ++r) {
        // A change is noticed only once a frame has ended, hence the tolerance of one and a half
        // frames.
        EXPECT_NEAR(started[r], expectStart[r], 1.5f * frameDt) << "reel " << r;
        EXPECT_NEAR(stopped[r], expectStop[r], 1.5f * frameDt) << "reel " << r;
    }
    EXPECT_EQ(hub->gameState, GameState::Pausing);
}

TEST_F(PerkRollTest, CardsInPlayFollowTheExperienceLevel) {
    FastReels();
    struct Case {
        int expLevel;
        int cardsInPlay;
    };
    // Levels 3 and 4 stand on either side of the step from 8 to 13 cards.
    for (const Case c : {Case{0, 8}, Case{3, 8}, Case{4, 13}, Case{7, 13}}) {
        SCOPED_TRACE(testing::Message() << "experience level " << c.expLevel);
        DataGame::ExpLevelidData(c.expLevel);
        // The roll is still open from the previous case. Hiding it makes OpenRoll a real
        // reopening, which takes the new level into account.
        roll->entity()->SetActive(false);
        OpenRoll();
        EXPECT_EQ(roll->numItems, c.cardsInPlay);
        std::set<int> drawn;
        for (int spin = 0; spin < 40; ++spin) {
            drawn.insert(roll->itemPosRandom.begin(), roll->itemPosRandom.end());
            Respin();
        }
        // The last card allowed is at 7 x 670 = 4690 with eight in play and at 12 x 670 = 8040
        // with thirteen.
        EXPECT_LE(*drawn.rbegin(), (c.cardsInPlay - 1) * kCardSpacing);
        if (c.cardsInPlay == 13) {
            // The bound above would also hold if the last card could never come up, so its
            // position has to appear at least once.
            EXPECT_TRUE(drawn.count(8040)) << "bouncy walls never drawn";
        }
    }
}

TEST_F(PerkRollTest, ThreeDifferentCardsNoneAlreadyOwned) {
    FastReels();
    DataGame::ExpLevelidData(5);
    // Cards 0, 1, 3 and 10 are owned. Level 5 has thirteen in play, which leaves nine, enough for
    // three different unique perks.
    record().itemsPosRandom = {0, 670, 2010, 6700};
    OpenRoll();
    for (int spin = 0; spin < 30; ++spin) {
        std::set<int> positions(roll->itemPosRandom.begin(), roll->itemPosRandom.end());
        EXPECT_EQ(positions.size(), 3u);
        for (int owned : record().itemsPosRandom) EXPECT_FALSE(positions.count(owned)) << owned;
        for (PerkId p : Cards()) EXPECT_TRUE(IsUnique(p));
        Respin();
    }
}

TEST_F(PerkRollTest, RespinCostsTwentyCrystalsAndABalanceOfTwentyPays) {
    OpenRoll();
    const std::vector<int> first = roll->itemPosRandom;
    DataGame::CrystalData(19);
    roll->Reroll();
    EXPECT_FALSE(roll->spinning());
    EXPECT_EQ(DataGame::CrystalData(), 19);
    // A refused spin must leave the drawn cards as they were, not merely keep the crystals.
    EXPECT_EQ(roll->itemPosRandom, first);
    Toast* toast = Toast::Of(roll->rerollBtn->entity());
    ASSERT_NE(toast, nullptr) << "the roll says why it did not spin";
    EXPECT_TRUE(toast->showing());
    EXPECT_EQ(toast->title(), "NOT ENOUGH CRYSTALS");
    EXPECT_EQ(toast->body(), "Spinning again costs 20, you have 19");

    DataGame::CrystalData(20);
    roll->Reroll();
    EXPECT_TRUE(roll->spinning());
    // The price is gone as soon as the spin starts, not when the reels stop.
    EXPECT_EQ(DataGame::CrystalData(), 0);
    EXPECT_FALSE(roll->rerollBtn->interactable());
    EXPECT_TRUE(roll->blockSlot->activeSelf());
    StepUntil([&] { return !roll->spinning(); });
    EXPECT_EQ(roll->itemPosRandom.size(), 3u);
    EXPECT_TRUE(roll->rerollBtn->interactable());
    EXPECT_FALSE(roll->blockSlot->activeSelf());
}

// A re-spin of the run's first roll must not sell the same three cards again.
TEST_F(PerkRollTest, RespinOfTheFirstRollDrawsFreely) {
    FastReels();
    DataGame::WaveIdData(0);
    DataGame::ExpLevelidData(0);
    OpenRoll();
    // A free draw may repeat the opening by chance: that ordered triple is one of 8 x 7 x 6 = 336.
    // Up to ten spins are allowed to show a different one.
    bool other = false;
    for (int spin = 0; spin < 10 && !other; ++spin) {
        Respin();
        other = roll->itemPosRandom != std::vector<int>{0, 670, 1340};
    }
    EXPECT_TRUE(other);
}

// Fewer than three unique perks left in play: owned cards show their second faces (repeatable perks),
// still three different perks, and the draw ends.
TEST_F(PerkRollTest, ShortOfUniquePerksTheCardsShowRepeatablePerks) {
    FastReels();
    struct Case {
        std::vector<int> owned;
        int uniqueLeft;
    };
    // At the experience level from SetUp eight cards are in play, 0 to 4690. The first case leaves
    // just the last of them, the second leaves none.
    const Case cases[] = {
        {{0, 670, 1340, 2010, 2680, 3350, 4020}, 1},
        {{0, 670, 1340, 2010, 2680, 3350, 4020, 4690}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uniqueLeft << " unique left");
        record().itemsPosRandom = c.owned;
        roll->entity()->SetActive(false);
        OpenRoll();
        ASSERT_TRUE(roll->showingFaces());
        for (int spin = 0; spin < 20; ++spin) {
            const std::vector<PerkId> cards = Cards();
            ASSERT_EQ(cards.size(), 3u);
            EXPECT_EQ(std::set<PerkId>(cards.begin(), cards.end()).size(), 3u);
            for (PerkId p : cards) {
                if (IsUnique(p)) {
                    // 4690 / 670 is perk 7, the one card missing from the first list.
                    EXPECT_EQ(static_cast<int>(p) * kCardSpacing, 4690);
                }
            }
            Respin();
        }
    }
}

TEST_F(PerkRollTest, ChoosingACardAppliesItsPerkOnceAndTheOthersDropAway) {
    OpenRoll();
    EXPECT_FALSE(player->movement->isMoveable);
    // Card and frame are fetched before the tap because choosing changes the panel's lists:
    // holderB is down to two entries afterwards.
    PerkCard* chosen = Card(1);
    engine::Entity* frame = roll->borders[1]->entity();
    const PerkId perk = chosen->perk;
    chosen->button->onClick.Invoke();
    Card(0)->button->onClick.Invoke();  // a second tap on another card
    EXPECT_EQ(record().itemsPosRandom, (std::vector<int>{static_cast<int>(perk) * kCardSpacing}));
    // The panel is caught while it closes: the two other holders have dropped and the chosen card
    // hangs on its frame, so it does not fall with them.
    StepSeconds(0.6f);
    EXPECT_TRUE(roll->particleCard->entity()->activeSelf());
    EXPECT_FALSE(roll->rerollBtn->entity()->activeSelf());
    ASSERT_EQ(roll->holderB.size(), 2u);
    for (engine::RectTransform* h : roll->holderB) EXPECT_LT(h->anchoredPosition().y, -700);
    EXPECT_EQ(chosen->entity()->parentEntity(), frame);
    // 0.8 s after the tap the roll must have closed, handed the controls back and returned its
    // strips to zero.
    StepSeconds(0.2f);
    EXPECT_FALSE(roll->entity()->activeSelf());
    EXPECT_EQ(hub->gameState, GameState::Win);
    EXPECT_TRUE(player->movement->isMoveable);
    EXPECT_FLOAT_EQ(roll->slotRects[0]->anchoredPosition().y, 0);
}

// A second roll in the same map (the first map's opening roll, then a level-up) starts from a whole
// panel: every card back on its strip, all three holders in place, the re-spin offered again.
TEST_F(PerkRollTest, ASecondRollInTheSameMapShowsAWholePanel) {
    OpenRoll();
    Card(0)->button->onClick.Invoke();
    StepSeconds(1);
    ASSERT_FALSE(roll->entity()->activeSelf());
    // A higher experience level makes the next opening a level-up roll instead of a repeat of the
    // same one.
    DataGame::ExpLevelidData(3);
    OpenRoll();
    EXPECT_EQ(roll->holderB.size(), 3u);
    EXPECT_EQ(roll->borders.size(), 3u);
    for (engine::RectTransform* h : roll->holderB) EXPECT_FLOAT_EQ(h->anchoredPosition().y, 0);
    for (int r = 0; r < 3; ++r)
        for (auto& card : roll->Column(r))
            EXPECT_EQ(card.get()->parentEntity(), roll->slotRects[r]->entity());
    EXPECT_TRUE(roll->rerollBtn->entity()->activeSelf());
    EXPECT_FALSE(roll->particleCard->entity()->activeSelf());
    EXPECT_EQ(roll->chosenBuff.size(), 3u);
    // The perk taken first is not offered again.
    const int owned = record().itemsPosRandom.at(0);
    for (int p : roll->itemPosRandom) EXPECT_NE(p, owned);
}

}  // namespace
