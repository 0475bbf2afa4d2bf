// Death, revive, the run record hand-over and the health set-up at map start.
#include <map>
#include <string>
#include <type_traits>

#include "core/DataGame.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerAttack.h"
#include "player/PlayerFixture.h"
#include "run/LevelSystem.h"

namespace {

// The perk block of a record, by name, in declaration order.
struct PerkValues {
    // Numbers and flags are both held as double, so fields of different types compare in one map.
    std::map<std::string, double> values;
    // True while the visitor is between the first and last perk fields.
    bool inBlock = false;
    // Called by Visit with each field's name and a reference to it, so the order of the fields
    // decides what falls in the block.
    template <typename T>
    void operator()(const char* name, T& v) {
        // The block opens before the store and closes after it, which keeps both boundary fields
        // in the map.
        if (std::string(name) == "canGrabWall") inBlock = true;
        if (!inBlock) return;
        // Fields that are not numbers or flags are skipped at compile time, since they could not
        // be cast to double.
        if constexpr (std::is_arithmetic_v<T>) values[name] = static_cast<double>(v);
        if (std::string(name) == "smallCritChance") inBlock = false;
    }
};

// The record is not const because the visitor takes its fields by mutable reference.
PerkValues PerksOf(PlayerInfo& r) {
    PerkValues p;
    r.Visit(p);
    return p;
}

class PlayerLifeTest : public PlayerFixture {};

TEST_F(PlayerLifeTest, DeathHidesTheRigAndShowsTheDefeatScreenTwoSecondsLaterReviveUndoesIt) {
    SpawnCharacter();
    OneArmour(0, 0);
    player->playerCurrentHealth = 10;
    player->TakeDamage(100);
    EXPECT_EQ(hub->gameState, GameState::Lose);
    EXPECT_TRUE(log().Contains("die~~~"));
    EXPECT_FALSE(player->aimRoot->activeSelf());
    EXPECT_FALSE(player->legs->activeSelf());
    EXPECT_FALSE(player->armsRender[0]->activeSelf());
    EXPECT_FALSE(player->armsRender[1]->activeSelf());
    EXPECT_EQ(player->bodySprite->sprite.texture, player->Dead.texture);

    // The two waits add up to 2.2 s and fall either side of the two-second delay.
    StepSeconds(1.5f);
    EXPECT_FALSE(losePanel->activeSelf());
    StepSeconds(0.7f);
    EXPECT_TRUE(losePanel->activeSelf());

    // Turned off by hand so that the revive has something to undo.
    player->movement->isMoveable = false;
    // Posted as an event, so this also covers the player's subscription to it.
    Observer::EventDispatcher::Instance().PostEvent(EventID::ReviveAnim);
    EXPECT_TRUE(player->movement->isMoveable) << "revive lets the character move again";
    EXPECT_TRUE(player->aimRoot->activeSelf());
    EXPECT_TRUE(player->legs->activeSelf());
    EXPECT_TRUE(player->armsRender[1]->activeSelf());
    EXPECT_EQ(player->bodySprite->sprite.texture, player->Alive.texture);
}

TEST_F(PlayerLifeTest, SavePerkWritesTheLiveStateAndEveryPerkIntoTheRunRecord) {
    SpawnCharacter();
    PlayerInfo src;
    int i = 0;
    // The fold runs left to right, giving 1, 0, 1, 0 and so on; a copy shifted by one field would
    // flip each flag. The cast needs the decayed type because each f is a reference.
    auto fill = [&](auto&... f) { ((f = static_cast<std::decay_t<decltype(f)>>(++i % 2 ? 1 : 0)), ...); };
    // Flags alternate; counters get distinct values so a shifted copy shows.
    fill(src.canGrabWall, src.TitanShield, src.isLifeSteal, src.isAdrenaline, src.isTimeStop, src.isJetpack,
         src.isPoisonShot, src.isFireShot, src.isBackShot, src.isMultipleShot, src.isVerticalShot,
         src.isBuckShot, src.isDoubleBarrel, src.isFlamethrower, src.isTripleJump, src.isBulletTime,
         src.isIceShots, src.isFreezeShot, src.isBouncyWalls, src.isSideWinderShot, src.isRevenge,
         src.isChainShot, src.isFocusShot, src.isCrossShot, src.isZap, src.isDeathBlast);
    int n = 0;
    // Counts up from 1, so no two of these fields share a value.
    auto count = [&](auto&... f) { ((f = static_cast<std::decay_t<decltype(f)>>(++n)), ...); };
    count(src.speedUpCount, src.maxHpUpCount, src.bandAidCounter, src.bandAidPercent, src.combatMedicCounter,
          src.heavyArmor, src.heavyArmorPercent, src.gunHeartCount, src.berserkCount, src.dodgeMasterCount,
          src.fastLearnerCount, src.fastShotCount, src.DeathIceCount, src.bigAttackSpeedUpCount,
          src.smallAttackSpeedUpCount, src.bigAttackUpCount, src.smallAttackUpCount, src.bigCritUpCount,
          src.bigCritChance, src.smallCritUpCount, src.smallCritChance);
    player->CopyPerks(src);

    // The live values differ from one another, so a value saved into the wrong field shows up.
    player->playerHealth = 140;
    player->playerCurrentHealth = 77;
    DamageModel::SetBaseDamage(run->stats, 321);
    run->stats.expAmount = 64;
    run->stats.speedPlayerBullet = 14;
    player->attack->delayShotTime = 0.35f;
    // Wave 0 and level 1 select the entry of ExpToPassLv that the saved experience must equal.
    DataGame::WaveIdData(0);
    DataGame::ExpLevelidData(1);
    player->savePerk();

    PlayerInfo& rec = hub->playerData->playerInfos[0];
    EXPECT_EQ(rec.playerHealth, 140);
    EXPECT_EQ(rec.playerCurrentHealth, 77);
    EXPECT_EQ(rec.playerBaseDamage, 321);
    EXPECT_EQ(rec.expAmount, 64);
    EXPECT_EQ(rec.speedPlayerBullet, 14);
    EXPECT_FLOAT_EQ(rec.delayAttackSpeedTime, 0.35f);
    EXPECT_EQ(rec.experience, run->waveInfos.at(0).ExpToPassLv.at(1));
    PerkValues want = PerksOf(src), got = PerksOf(rec);
    // 26 flags and 21 counters. A numeric field added inside the block changes this total, which
    // is the reminder to fill it above as well.
    EXPECT_EQ(want.values.size(), 47u);
    // Comparing whole maps covers names and values together, so a perk that was not saved fails
    // here by name.
    EXPECT_EQ(got.values, want.values);
}

TEST_F(PlayerLifeTest, LaterMapTakesHealthFromTheRunRecordAndRaisesTheMaximumToIt) {
    hub->mapId = 2;
    SpawnCharacter();
    PlayerInfo& rec = hub->playerData->playerInfos[0];
    rec.playerCurrentHealth = 130;
    // Below the saved 130, so the maximum has to rise; otherwise current health would exceed it.
    player->playerHealth = 100;
    player->SetHPNextLv();
    // The results are read after a frame has run, not straight after the call.
    StepFrames(1);
    EXPECT_EQ(player->playerCurrentHealth, 130);
    EXPECT_EQ(player->playerHealth, 130);
    // The raised maximum must reach the record too, not just the live player.
    EXPECT_EQ(rec.playerHealth, 130);
}

TEST_F(PlayerLifeTest, FirstMapStartsAtFullHealth) {
    hub->mapId = 0;
    SpawnCharacter();
    EXPECT_EQ(player->playerCurrentHealth, player->playerHealth);
}

}  // namespace
