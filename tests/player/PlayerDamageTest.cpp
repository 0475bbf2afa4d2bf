// Damage intake of the character's body: rounding, armour, dodge, adrenaline and berserk, and what
// happens when health reaches zero.
#include <stdexcept>

#include "core/DataGame.h"
#include "player/PlayerFixture.h"

namespace {

// Sends shots and contact hits into a spawned player and checks the health, floating text, base
// damage and game state that come out. A shot passes the flat armour, the equipped armour's share
// and the heavy armour in that order, while contact damage uses its own share and skips the flat
// part. OneArmour must run before a hit, as it fills the armour list and selects its entry.
// Health, perks and base damage are written by hand so each result can be worked out from them.
struct ShotCase {
    const char* name;
    float dam, baseArmor, shootReduce;
    int heavyArmor;
    float heavyPercent;
    float healthAfter;
    const char* text;
};

class PlayerDamageTest : public PlayerFixture {};

TEST_F(PlayerDamageTest, ShotDamageGoesThroughArmourThenRoundsHalvesToEven) {
    // Order matters: 25 less 5 is 20, halved to 10, whereas halving first would give 7.5. With
    // heavy armour at 0.5 as well, 10 becomes 5. For the rounding rows, 2.5 becomes 2 and 3.5
    // becomes 4. A shot below the flat armour stops at zero instead of going negative.
    const ShotCase cases[] = {
        {"half rounds down to even", 7.5f, 5, 0, 0, 0, 98, "-2"},
        {"half rounds up to even", 8.5f, 5, 0, 0, 0, 96, "-4"},
        {"weaker than the flat armour does nothing, never heals", 3, 5, 0, 0, 0, 100, "-0"},
        {"weaker than the flat armour with an armour share", 4, 5, 0.5f, 0, 0, 100, "-0"},
        {"equipped armour share after the flat armour", 25, 5, 0.5f, 0, 0, 90, "-10"},
        {"heavy armour last", 25, 5, 0, 1, 0.25f, 85, "-15"},
        {"both reductions stack", 25, 5, 0.5f, 1, 0.5f, 95, "-5"},
    };
    SpawnCharacter();
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        OneArmour(c.shootReduce, 0);
        player->baseArmor = c.baseArmor;
        player->heavyArmor = c.heavyArmor;
        player->heavyArmorPercent = c.heavyPercent;
        player->playerHealth = 100;
        player->playerCurrentHealth = 100;
        // The list keeps growing across hits, so it is emptied to leave just this row's text.
        FloatingTexts().clear();
        player->TakeDamage(c.dam);
        EXPECT_FLOAT_EQ(player->playerCurrentHealth, c.healthAfter);
        ASSERT_EQ(FloatingTexts().size(), 1u);
        EXPECT_EQ(FloatingTexts()[0], c.text);
    }
}

TEST_F(PlayerDamageTest, ContactDamageSkipsTheFlatArmourAndUsesTheCloseShare) {
    SpawnCharacter();
    // The two shares differ so a mix-up shows: 10 x (1 - 0.3) takes 7, while the shot share would
    // take only 1.
    OneArmour(0.9f, 0.3f);
    player->playerCurrentHealth = 100;
    player->CloseDamage(10);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 93);
}

TEST_F(PlayerDamageTest, DodgedHitStillShowsZeroAndRunsBerserk) {
    SpawnCharacter();
    OneArmour(0, 0);
    player->dodgeMasterCount = 10;  // every hit dodged
    player->berserkCount = 1;
    // Starts away from 100 so that the berserk result cannot be mistaken for an untouched value.
    DamageModel::SetBaseDamage(run->stats, 250);
    player->playerCurrentHealth = 100;
    player->TakeDamage(40);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 100);
    ASSERT_EQ(FloatingTexts().size(), 1u);
    EXPECT_EQ(FloatingTexts().back(), "-0");
    // At full health the berserk formula leaves only its constant.
    EXPECT_FLOAT_EQ(run->stats.baseDamage(), 100);
}

TEST_F(PlayerDamageTest, AdrenalineRaisesDamageBelowThirtyPercentBeforeBerserkRecomputesIt) {
    SpawnCharacter();
    OneArmour(0, 0);
    // Dodging both hits keeps health at 20, so the low-health condition holds for each of them:
    // 100 x 1.2 x 1.2 = 144.
    player->dodgeMasterCount = 10;
    player->isAdrenaline = true;
    player->playerCurrentHealth = 20;
    DamageModel::SetBaseDamage(run->stats, 100);
    player->TakeDamage(30);
    player->TakeDamage(30);
    EXPECT_FLOAT_EQ(run->stats.baseDamage(), 144) << "compounds on every hit, dodged or not";

    DamageModel::SetBaseDamage(run->stats, 100);
    player->berserkCount = 1;
    player->TakeDamage(30);
    // Adrenaline first (x1.2), then berserk: 120 x (1 - 0.2) x 1 + 100.
    EXPECT_FLOAT_EQ(run->stats.baseDamage(), 196);
}

TEST_F(PlayerDamageTest, ShotEmptyingHealthOutsidePlayLeavesZeroWithoutDeathButContactKills) {
    SpawnCharacter();
    OneArmour(0, 0);
    hub->gameState = GameState::Win;
    // Far less than the hit, so health must stop at 0 rather than reach -47.
    player->playerCurrentHealth = 3;
    player->TakeDamage(50);
    EXPECT_EQ(player->playerCurrentHealth, 0);
    EXPECT_EQ(hub->gameState, GameState::Win);
    EXPECT_FALSE(log().Contains("die~~~"));

    // Health is already 0 here, yet a contact hit still runs the death and replaces the won state
    // with a lost one.
    player->CloseDamage(10);
    EXPECT_EQ(player->playerCurrentHealth, 0);
    EXPECT_EQ(hub->gameState, GameState::Lose);
    // A dead body dies once: further touches neither run the death nor play its sound again.
    player->CloseDamage(10);
    player->CloseDamage(10);
    EXPECT_EQ(log().Count("die~~~"), 1);
    EXPECT_TRUE(player->dead());

    // Revived, it can die again.
    hub->gameState = GameState::Playing;
    // Health is restored before the revive, and the next hit of 30 exceeds it, so a second death
    // sound proves the dead state was cleared.
    player->playerCurrentHealth = 20;
    player->ReviveAnim();
    player->CloseDamage(30);
    EXPECT_EQ(log().Count("die~~~"), 2);
}

TEST_F(PlayerDamageTest, EquippedArmourOutsideTheListFailsBeforeAnyChange) {
    SpawnCharacter();
    OneArmour(0, 0);
    // The list holds one entry, at index 0, so index 3 is out of range.
    DataGame::ArmorIdData(3);
    player->playerCurrentHealth = 50;
    EXPECT_THROW(player->TakeDamage(20), std::out_of_range);
    EXPECT_THROW(player->CloseDamage(20), std::out_of_range);
    // The armour lookup has to come before health is reduced; otherwise a failed hit would still
    // cost health.
    EXPECT_EQ(player->playerCurrentHealth, 50);
}

TEST_F(PlayerDamageTest, LifeStealAddsExactlyOneEvenAboveMaximum) {
    SpawnCharacter();
    player->playerCurrentHealth = 100;
    player->PlayerLifeSteal();
    EXPECT_EQ(player->playerCurrentHealth, 100) << "only with the perk";
    player->isLifeSteal = true;
    player->PlayerLifeSteal();
    player->PlayerLifeSteal();
    EXPECT_EQ(player->playerCurrentHealth, 102);
}

}  // namespace
