/*
 * Calls the perk methods of SlotMachineManager directly, without tapping cards, and checks what
 * they change. Results are spread over the character's own fields, the run stats in the controller
 * and the run record in the hub, which carries perks from map to map. Repeatable perks count their
 * takes and stop adding at a cap, while unique ones are recorded with position, icon and
 * description. Taking a perk also heals the character and closes the roll after a delay, so health
 * checks include that closing heal. The last test checks the perk tables without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/GameManager.h"
#include "perks/PerkCatalog.h"
#include "perks/PerkFixture.h"
#include "platform/Time.h"
#include "player/PlayerMovement.h"

namespace {

using Op = void (SlotMachineManager::*)();

class SlotMachineManagerTest : public PerkFixture {
protected:
    // A new character and run values, for one more case in the same test.
    void Fresh() {
        // A frame passes so that the old character is gone before the new one is spawned. The run
        // stats outlive the character, so they are put back to the values the fixture starts with.
        scene().Destroy(player->entity());
        StepFrames(1);
        SpawnCharacter();
        DamageModel::SetBaseDamage(controller->run().stats, 100);
        controller->run().stats.expAmount = 50;
        controller->run().stats.speedPlayerBullet = 10;
    }

    float walk = 0;  // the template's walking speed

    void Take(Op op, int times = 1) {
        // Through a reference: the sanitizer build mis-reads a member on the left of ->*.
        SlotMachineManager& m = *manager;
        for (int i = 0; i < times; ++i) std::invoke(op, m);
    }
};

// Each capped perk taken one more time than it counts: the value stops at the cap's compounding.
TEST_F(SlotMachineManagerTest, CappedPerksStopAfterTheirLastTake) {
    struct Case {
        const char* name;
        Op op;
        int takes;
        // Read through this at the time of the check, because Fresh replaces the character for
        // each case. A pointer stored while the table is built would be left dangling.
        std::function<float()> value;
        float expected;
        // Most counts go one past the last take that had an effect, so four takes with three
        // raises count 4. GunHeart is different: seven takes leave its count at 6.
        std::function<int()> count;
        int expectedCount;
    };
    // MaxHpUp, for example, goes 100, 120, 132, 145.2, and its fourth take changes just the count.
    const Case cases[] = {
        {"MaxHpUp", &SlotMachineManager::MaxHpUp, 4, [this] { return player->playerHealth; },
         100 * 1.2f * 1.1f * 1.1f, [this] { return player->maxHpUpCount; }, 4},
        {"GunHeart", &SlotMachineManager::GunHeart, 7, [this] { return player->playerHealth; },
         100 * std::pow(1.1f, 6.0f), [this] { return player->gunHeartCount; }, 6},
        {"BigAttackUp", &SlotMachineManager::BigAttackUp, 4, [this] { return controller->run().stats.baseDamage(); },
         100 * std::pow(1.3f, 3.0f), [this] { return player->bigAttackUpCount; }, 4},
        {"SmallAttackUp", &SlotMachineManager::SmallAttackUp, 11, [this] { return controller->run().stats.baseDamage(); },
         100 * std::pow(1.1f, 10.0f), [this] { return player->smallAttackUpCount; }, 11},
        {"BigCritUp", &SlotMachineManager::BigCritUp, 4, [this] { return player->bigCritChance; }, 0.9f,
         [this] { return player->bigCritUpCount; }, 4},
        {"SmallCritUp", &SlotMachineManager::SmallCritUp, 11, [this] { return player->smallCritChance; },
         1.0f, [this] { return player->smallCritUpCount; }, 11},
        {"HeavyArmor", &SlotMachineManager::HeavyArmor, 4, [this] { return player->heavyArmorPercent; }, 0.6f,
         [this] { return player->heavyArmor; }, 4},
        {"BandAid", &SlotMachineManager::BandAid, 4, [this] { return player->bandAidPercent; }, 0.2f,
         [this] { return player->bandAidCounter; }, 4},
        {"FastLearner", &SlotMachineManager::FastLearner, 4, [this] { return controller->run().stats.expAmount; },
         50 * 1.2f * 1.1f * 1.1f, [this] { return player->fastLearnerCount; }, 4},
        {"CheckFastShot", &SlotMachineManager::CheckFastShot, 4,
         [this] { return controller->run().stats.speedPlayerBullet; }, 10 * 1.3f * 1.15f * 1.15f,
         [this] { return player->fastShotCount; }, 4},
        {"PlayerSpeedUp", &SlotMachineManager::PlayerSpeedUp, 4,
         [this] { return player->movement->moveSpeed / walk; }, 1.2f * 1.1f * 1.1f,
         [this] { return player->speedUpCount; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Measured on the new character before any take, as the PlayerSpeedUp row divides by it.
        walk = player->movement->moveSpeed;
        Take(c.op, c.takes);
        // The tolerance scales with the value, about 0.0145 for 145.2, to absorb rounding from
        // repeated multiplication.
        EXPECT_NEAR(c.value(), c.expected, c.expected * 1e-4f);
        EXPECT_EQ(c.count(), c.expectedCount);
    }
}

TEST_F(SlotMachineManagerTest, AttackSpeedPerksAskTheAttackOnlyUpToTheirCaps) {
    int& big = Posts(EventID::SetUpBigAttackSpeedPlayer);
    int& small = Posts(EventID::SetUpSmallAttackSpeedPlayer);
    Take(&SlotMachineManager::BigAttackSpeedUp, 2);
    Take(&SlotMachineManager::SmallAttackSpeedUp, 3);
    // The big perk asks once and the small one twice; the extra take of each raises its count
    // without posting the event.
    EXPECT_EQ(big, 1);
    EXPECT_EQ(small, 2);
    EXPECT_EQ(player->bigAttackSpeedUpCount, 2);
    EXPECT_EQ(player->smallAttackSpeedUpCount, 3);
}

TEST_F(SlotMachineManagerTest, UniquePerksAreRecordedWithPositionDescriptionAndIcon) {
    int& rechoose = Posts(EventID::SetUpBulletType);
    Take(&SlotMachineManager::CrossShot);
    Take(&SlotMachineManager::DeathIceExplode);
    Take(&SlotMachineManager::BouncyWalls);
    EXPECT_TRUE(player->isCrossShot);
    EXPECT_EQ(player->DeathIceCount, 1);
    EXPECT_TRUE(player->isBouncyWalls);
    EXPECT_EQ(hub->bulletTypes, BulletType::Bounce);
    EXPECT_EQ(rechoose, 2);  // cross shot and bouncy walls change the bullet
    // Positions are the perk ids times 670: 11 gives 7370 and 12 gives 8040. The three lists keep
    // the order in which the perks were taken.
    EXPECT_EQ(record().itemsPosRandom, (std::vector<int>{0, 7370, 8040}));
    EXPECT_EQ(record().activePerksId, (std::vector<int>{0, 11, 12}));
    EXPECT_EQ(record().descriptionsPerksId,
              (std::vector<std::string>{"CrossShot: 4 additional bullets Cross Enemy", "Death Iced Explode",
                                        "Bouncy Walls: Bounce between walls"}));
}

TEST_F(SlotMachineManagerTest, HealAndSmallCritShareOneIcon) {
    Take(&SlotMachineManager::SmallCritUp);
    Take(&SlotMachineManager::HealPerk);
    Take(&SlotMachineManager::MaxHpUp);
    Take(&SlotMachineManager::SmallCritUp);
    // Icon 16 comes from the first small crit and is not added again by the heal or the second
    // crit; 13 belongs to MaxHpUp. Repeatable perks leave no position or description, so they
    // never block a card from being drawn.
    EXPECT_EQ(record().activePerksId, (std::vector<int>{16, 13}));
    EXPECT_TRUE(record().itemsPosRandom.empty());
    EXPECT_TRUE(record().descriptionsPerksId.empty());
}

TEST_F(SlotMachineManagerTest, ClosingHealDependsOnCombatMedic) {
    struct Case {
        int medic;
        float regen, current, max;
        float expectedCurrent, expectedMax;
    };
    const Case cases[] = {
        {0, 0, 100, 100, 100, 100},      // full health stays at the maximum
        {0, 0.05f, 50, 100, 60, 100},    // 10 % of the maximum
        {0, 0, 95, 100, 100, 100},       // capped
        {1, 0.05f, 95, 100, 100, 100},   // the medic heals by the regeneration upgrade
        {1, 0.05f, 100, 100, 105, 105},  // and lifts the maximum with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "medic " << c.medic << " at " << c.current << "/" << c.max);
        // All inputs are set again for each case, so the heal of one case does not carry into the
        // next.
        player->combatMedicCounter = c.medic;
        player->hpRegenPercent = c.regen;
        player->playerHealth = c.max;
        player->playerCurrentHealth = c.current;
        // This perk leaves health alone, so what changes is the closing heal. From 50 of 100 it
        // gives 60, and the regeneration of 0.05 plays no part without the medic.
        Take(&SlotMachineManager::DodgeMaster);
        EXPECT_FLOAT_EQ(player->playerCurrentHealth, c.expectedCurrent);
        EXPECT_FLOAT_EQ(player->playerHealth, c.expectedMax);
    }
}

TEST_F(SlotMachineManagerTest, ClosingLeavesTheRunInWinAfterSevenTenthsOfRealTime) {
    int& moveable = Posts(EventID::Moveable);
    OpenRoll();
    EXPECT_EQ(hub->gameState, GameState::Pausing);
    // A slowed game must not stretch the closing: taking the perk puts the scale back to 1 at
    // once.
    engine::Time::timeScale = 0.3f;
    Take(&SlotMachineManager::JetPack);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // The checks at 0.6 s and 0.75 s enclose the 0.7 s delay, and the character gets its movement
    // back only when the roll is gone.
    StepSeconds(0.6f);
    EXPECT_TRUE(roll->entity()->activeSelf());
    EXPECT_EQ(moveable, 0);
    StepSeconds(0.15f);
    EXPECT_FALSE(roll->entity()->activeSelf());
    EXPECT_EQ(moveable, 1);
    EXPECT_EQ(hub->gameState, GameState::Win);
    EXPECT_TRUE(player->isJetpack);
}

// The walk speed lives on the movement, which every map makes afresh: the new map's character gets the
// raises back from the count (twice taken: +20 %, then +10 %).
TEST_F(SlotMachineManagerTest, SpeedUpCarriesOverToTheNextMap) {
    walk = player->movement->moveSpeed;
    Take(&SlotMachineManager::PlayerSpeedUp);
    Take(&SlotMachineManager::PlayerSpeedUp);
    Take(&SlotMachineManager::BigAttackUp);
    EXPECT_FLOAT_EQ(player->movement->moveSpeed, walk * 1.2f * 1.1f);
    // Has to run before the character is destroyed, since its counts would be lost with it.
    // CopyPerks reads them back from the record further down.
    player->savePerk();
    // The next map: a new character from the template, given the run record.
    hub->mapId = 1;
    scene().Destroy(player->entity());
    StepFrames(1);
    SpawnCharacter();
    player->CopyPerks(record());
    EXPECT_EQ(player->speedUpCount, 2);
    EXPECT_EQ(player->bigAttackUpCount, 1);
    // 1.2 x 1.1 applied once to the template speed; applying the raises a second time would give
    // about 1.74 times.
    EXPECT_FLOAT_EQ(player->movement->moveSpeed, walk * 1.2f * 1.1f);
    EXPECT_FLOAT_EQ(record().playerBaseDamage, 130);
}

// Contact damage kills whatever the state; a death while the roll is up must not turn into a win when
// the chosen card closes the roll.
TEST_F(SlotMachineManagerTest, ACharacterKilledDuringTheRollStaysDefeated) {
    OneArmour(0, 0);
    roll->entity()->SetActive(true);
    ASSERT_EQ(hub->gameState, GameState::Pausing);
    // 50 more than the character has left, so the hit is fatal while the game is paused by the
    // roll.
    player->CloseDamage(player->playerCurrentHealth + 50);
    ASSERT_EQ(hub->gameState, GameState::Lose);
    Take(&SlotMachineManager::TitanShield);
    // Outlasts the 0.7 s closing, the moment at which the state would otherwise change to Win.
    StepSeconds(1.0f);
    EXPECT_FALSE(roll->entity()->activeSelf());
    EXPECT_EQ(hub->gameState, GameState::Lose);
    EXPECT_FALSE(player->movement->isMoveable);
}

// The berserk formula throws away every damage bonus at full health; it must only run for a character
// that has the perk.
TEST_F(SlotMachineManagerTest, HealKeepsBaseDamageWithoutBerserk) {
    Take(&SlotMachineManager::BigAttackUp);
    player->playerCurrentHealth = 40;
    Take(&SlotMachineManager::HealPerk);
    // 100 x 1.3 from the big attack perk, left unchanged by the heal.
    EXPECT_FLOAT_EQ(controller->run().stats.baseDamage(), 130);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 90);  // +40, then the closing +10

    Take(&SlotMachineManager::Berserk);  // at 90 of 100: 130 x 0.1 x 1 + 100
    // 113 belongs to 90 health. At full health the same formula gives 130 x 0 x 1 + 100 = 100, and
    // the attack bonus would be gone.
    EXPECT_NEAR(controller->run().stats.baseDamage(), 113, 1e-3);
}

TEST(PerkCatalogTest, EveryRepeatablePerkSitsOnACardAndTheFirstCardsDiffer) {
    // Both tallies are indexed by perk id: one for all cards, one for the first eight of each
    // reel.
    std::vector<int> seen(kPerkCount, 0);
    std::vector<int> early(kPerkCount, 0);
    for (int r = 0; r < kReelCount; ++r)
        for (int k = 0; k < kReelCards; ++k) {
            const PerkId id = RepeatFace(r, k);
            EXPECT_FALSE(IsUnique(id)) << "reel " << r << " card " << k;
            ++seen[static_cast<int>(id)];
            // Eight cards are in play at the low experience levels. If no perk appears twice among
            // these 24 faces, the three reels show different perks wherever they stop.
            if (k < 8) ++early[static_cast<int>(id)];
        }
    // Ids from kUniquePerkCount upward are the repeatable perks; one without a card could never be
    // offered as a second face.
    for (int i = kUniquePerkCount; i < kPerkCount; ++i) EXPECT_GE(seen[i], 1) << Perk(i).name;
    for (int i = 0; i < kPerkCount; ++i) EXPECT_LE(early[i], 1) << Perk(i).name;
    for (int i = 0; i < kPerkCount; ++i) {
        // The table must be in id order, because a perk's id serves as its index and, times the
        // spacing, as its place on the strip.
        EXPECT_EQ(static_cast<int>(Perk(i).id), i);
        EXPECT_NE(Perk(i).apply, nullptr);
    }
}

}  // namespace
