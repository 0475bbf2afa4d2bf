/*
 * Applies the chosen perk to the live run and closes the roll. Each perk operation calls Bind to
 * refresh the run's objects, changes the player, the movement or the run's stats, posts events
 * where others must follow, and ends in CloseSlotMachine. The unique perks share TakeUnique, while
 * the repeatable ones mostly keep a count on the player that decides how much a further pick adds.
 * CloseSlotMachine heals at once and starts CloseRoutine, which hands control back and switches
 * the panel off after a short real-time wait.
 */
#include "perks/SlotMachineManager.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Tuning.h"
#include "perks/PerkCatalog.h"
#include "perks/PerkEffects.h"
#include "perks/SlotMachineController.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"
#include "services/AudioManager.h"

using Observer::EventDispatcher;

namespace {

void Post(EventID id) {
    EventDispatcher::Instance().PostEvent(id);
}
void Post(EventID id, const Observer::EventParam& p) {
    EventDispatcher::Instance().PostEvent(id, p);
}

// Adds a fraction of the current value (the perks compound).
void Raise(float& value, float fraction) {
    // Repeated raises multiply: 10 raised twice by 0.1 becomes 11 and then 12.1, not 12.
    value += value * fraction;
}

}  // namespace

void SlotMachineManager::Awake() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
}

void SlotMachineManager::Start() {
    Bind();
    if (!slotMachineC) slotMachineC = entity()->GetComponent<SlotMachineController>();
}

// Called at the start of every operation and again after the closing wait, since the cached
// pointers may be unset or belong to an earlier character. When no live Player or RunContext is
// found, the cached one is kept.
void SlotMachineManager::Bind() {
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    // The live ones win: a character made again (a revive, a new map) replaces the one cached.
    if (Player::Instance) player = Player::Instance;
    if (RunContext* r = RunContext::Find(scene())) run = r;
}

void SlotMachineManager::OnEnable() {
    Bind();
    // A lost run keeps its state, because CloseRoutine reads Lose to tell that it must not hand
    // control back.
    if (gameManager && gameManager->gameState != GameState::Lose) gameManager->gameState = GameState::Pausing;
    if (player) player->StopShoot();
}

void SlotMachineManager::OnDisable() {
    // Covers a panel switched off by any route, so the game is not left at a changed time scale.
    engine::Time::timeScale = 1;
}

// The index must match the card's place on the reel, because both the description and the recorded
// position are derived from it. Without a player the effect is skipped, but the events are still
// posted and the roll still closes.
template <typename Effect>
void SlotMachineManager::TakeUnique(int index, Effect&& effect,
                                    bool rechooseBullet) {
    Bind();
    // Gives the same number as the controller's itemPos entry when the spacing is the default:
    // index 4 becomes 4 * kCardSpacing. The controller's ownership test compares these values
    // exactly.
    RandomPosOnly = index * kCardSpacing;
    perkId = index;
    Post(EventID::UpdateDescriptions, std::string(UniqueDescription(index)));
    if (player) effect(*player);
    // Posted after the effect, so that listeners choosing the bullet type already see the new perk
    // on the player.
    if (rechooseBullet) Post(EventID::SetUpBulletType);
    Post(EventID::UpdatePerksPosRandom, RandomPosOnly);
    Post(EventID::UpdateActivePerks, perkId);
    CloseSlotMachine();
}

void SlotMachineManager::CrossShot() {
    TakeUnique(0, [](Player& p) { p.isCrossShot = true; }, true);
}
void SlotMachineManager::DoubleBarrel() {
    TakeUnique(1, [](Player& p) { p.isDoubleBarrel = true; });
}
void SlotMachineManager::VerticalShot() {
    TakeUnique(2, [](Player& p) { p.isVerticalShot = true; });
}
void SlotMachineManager::BackShot() {
    TakeUnique(3, [](Player& p) { p.isBackShot = true; });
}
void SlotMachineManager::MultipleShot() {
    TakeUnique(4, [](Player& p) { p.isMultipleShot = true; });
}
void SlotMachineManager::FireShot() {
    TakeUnique(5, [](Player& p) { p.isFireShot = true; });
}
void SlotMachineManager::PoisonShot() {
    TakeUnique(6, [](Player& p) { p.isPoisonShot = true; });
}
void SlotMachineManager::SideWinderShot() {
    TakeUnique(7, [](Player& p) { p.SideWinderShotPerk(); });
}
void SlotMachineManager::FlamethrowerS() {
    TakeUnique(8, [](Player& p) { p.isFlamethrower = true; });
}
void SlotMachineManager::IceShots() {
    TakeUnique(9, [](Player& p) { p.IceShotsPerk(); });
}
void SlotMachineManager::DeathBlastt() {
    TakeUnique(10, [](Player& p) { p.DeathBlastBuff(); });
}
void SlotMachineManager::DeathIceExplode() {
    // A count rather than a flag, unlike most of the shots above, so taking it again adds to it.
    TakeUnique(11, [](Player& p) { p.DeathIceCount += 1; });
}
void SlotMachineManager::BouncyWalls() {
    TakeUnique(12, [](Player& p) { p.BouncyWallsBuff(); }, true);
}

void SlotMachineManager::HealPerk() {
    Bind();
    if (player) PerkEffects::Heal(*player);
    Post(EventID::UpdateActivePerks, 16);
    Post(EventID::HealPerkFx);
    CloseSlotMachine();
}

void SlotMachineManager::TitanShield() {
    Bind();
    if (player) player->TitanShield = true;
    CloseSlotMachine();
}

void SlotMachineManager::LifeSteal() {
    Bind();
    if (player) player->isLifeSteal = true;
    CloseSlotMachine();
}

void SlotMachineManager::Adrenaline() {
    Bind();
    if (player) player->isAdrenaline = true;
    Post(EventID::UpdateActivePerks, 14);
    Post(EventID::HealFx);
    CloseSlotMachine();
}

void SlotMachineManager::PlayerSpeedUp() {
    Bind();
    if (player) {
        // The count rises even when there is no movement to change now, and it goes on rising past
        // the cap, where the speed itself stays put.
        player->speedUpCount += 1;
        // The speed lives on the movement, which the next map builds afresh; the character raises it
        // again from the count at every map start.
        const PerkTuning& t = Tuning::Perks();
        if (PlayerMovement* m = player->movement) {
            // With a cap of 3, the first pick adds speedUpFirst, the second and third add
            // speedUpNext to the speed already raised, and a fourth adds nothing.
            if (player->speedUpCount == 1)
                Raise(m->moveSpeed, t.speedUpFirst);
            else if (player->speedUpCount <= t.speedUpCap)
                Raise(m->moveSpeed, t.speedUpNext);
        }
    }
    CloseSlotMachine();
}

void SlotMachineManager::MaxHpUp() {
    Bind();
    // Applied before the closing step, whose heal is a share of playerHealth and so works from the
    // values this leaves behind.
    if (player) PerkEffects::MaxHpUp(*player);
    Post(EventID::UpdateActivePerks, 13);
    CloseSlotMachine();
}

void SlotMachineManager::BandAid() {
    Bind();
    if (player) PerkEffects::BandAid(*player);
    Post(EventID::UpdateActivePerks, 15);
    Post(EventID::HealFx);
    CloseSlotMachine();
}

void SlotMachineManager::HeavyArmor() {
    Bind();
    if (player) PerkEffects::HeavyArmor(*player);
    CloseSlotMachine();
}

void SlotMachineManager::CombatMedic() {
    Bind();
    // CloseSlotMachine tests this counter, so the medic's heal already replaces the ordinary one
    // on the closing of this very roll.
    if (player) player->combatMedicCounter += 1;
    Post(EventID::HealFx);
    CloseSlotMachine();
}

void SlotMachineManager::GunHeart() {
    Bind();
    // Here the count itself stops at the cap: with a cap of 3, a fourth pick changes neither the
    // count nor the buff and goes straight to the closing heal.
    if (player && player->gunHeartCount < Tuning::Perks().gunHeartCap) {
        player->gunHeartCount += 1;
        player->GunHeartBuff();
        player->HealPerkBarAdd();
    }
    CloseSlotMachine();
}

void SlotMachineManager::Berserk() {
    Bind();
    if (player) {
        // Raised before the effect runs, so PerkEffects::Berserk sees a count that includes this
        // pick.
        player->berserkCount += 1;
        PerkEffects::Berserk(*player);
    }
    CloseSlotMachine();
}

void SlotMachineManager::DodgeMaster() {
    Bind();
    if (player) player->dodgeMasterCount += 1;
    CloseSlotMachine();
}

void SlotMachineManager::JetPack() {
    Bind();
    if (player) player->isJetpack = true;
    CloseSlotMachine();
}

void SlotMachineManager::FastLearner() {
    Bind();
    if (player) {
        // Counted even without a run context, since the count is what later maps are raised from.
        player->fastLearnerCount += 1;
        // This map's grant; the run controller raises every later map's from the count.
        const PerkTuning& t = Tuning::Perks();
        if (run) {
            if (player->fastLearnerCount == 1)
                Raise(run->stats.expAmount, t.fastLearnerFirst);
            else if (player->fastLearnerCount <= t.fastLearnerCap)
                Raise(run->stats.expAmount, t.fastLearnerNext);
        }
    }
    CloseSlotMachine();
}

void SlotMachineManager::BigAttackSpeedUp() {
    Bind();
    if (player) {
        player->bigAttackSpeedUpCount += 1;
        // The event is posted only while the count is within the cap; picks beyond it are still
        // counted but ask for no further change. SmallAttackSpeedUp works the same way with its
        // own cap.
        if (player->bigAttackSpeedUpCount <= Tuning::Perks().bigAttackSpeedCap) Post(EventID::SetUpBigAttackSpeedPlayer);
    }
    CloseSlotMachine();
}

void SlotMachineManager::SmallAttackSpeedUp() {
    Bind();
    if (player) {
        player->smallAttackSpeedUpCount += 1;
        if (player->smallAttackSpeedUpCount <= Tuning::Perks().smallAttackSpeedCap) Post(EventID::SetUpSmallAttackSpeedPlayer);
    }
    CloseSlotMachine();
}

void SlotMachineManager::BigAttackUp() {
    Bind();
    if (player) {
        player->bigAttackUpCount += 1;
        const PerkTuning& t = Tuning::Perks();
        // Unlike the speed and experience perks, each pick within the cap adds the same fraction.
        // Without a run context the pick is counted but no damage is raised.
        if (player->bigAttackUpCount <= t.bigAttackUpCap && run) DamageModel::RaiseBaseDamage(run->stats, t.bigAttackUp);
    }
    CloseSlotMachine();
}

void SlotMachineManager::SmallAttackUp() {
    Bind();
    if (player) PerkEffects::SmallAttackUp(*player, run);
    CloseSlotMachine();
}

void SlotMachineManager::BigCritUp() {
    Bind();
    if (player) PerkEffects::BigCritUp(*player);
    Post(EventID::UpdateActivePerks, 17);
    CloseSlotMachine();
}

void SlotMachineManager::SmallCritUp() {
    Bind();
    if (player) {
        const PerkTuning& t = Tuning::Perks();
        player->smallCritUpCount += 1;
        // Adds a fixed amount rather than a share of the current chance: two picks within the cap
        // add exactly twice smallCritChance.
        if (player->smallCritUpCount <= t.smallCritCap) player->smallCritChance += t.smallCritChance;
    }
    Post(EventID::UpdateActivePerks, 16);
    CloseSlotMachine();
}

void SlotMachineManager::CheckFastShot() {
    Bind();
    if (player) {
        player->fastShotCount += 1;
        const PerkTuning& t = Tuning::Perks();
        if (run) {
            // Each pick raises bullet speed and base damage together, by the First figures once
            // and by the Next figures up to the cap. With a cap of 2, the third pick changes
            // neither.
            if (player->fastShotCount == 1) {
                Raise(run->stats.speedPlayerBullet, t.fastShotBulletFirst);
                DamageModel::RaiseBaseDamage(run->stats, t.fastShotDamageFirst);
            } else if (player->fastShotCount <= t.fastShotCap) {
                Raise(run->stats.speedPlayerBullet, t.fastShotBulletNext);
                DamageModel::RaiseBaseDamage(run->stats, t.fastShotDamageNext);
            }
        }
    }
    CloseSlotMachine();
}

void SlotMachineManager::BuckShot() {
    Bind();
    if (player) player->isBuckShot = true;
    CloseSlotMachine();
}

void SlotMachineManager::TripleJumpActive() {
    Bind();
    if (player) player->TripleJumpBuff();
    CloseSlotMachine();
}

void SlotMachineManager::BulletTime() {
    Bind();
    if (player) player->BulletTimePerk();
    CloseSlotMachine();
}

void SlotMachineManager::FreezeShot() {
    Bind();
    if (player) player->FreezeShotPerk();
    CloseSlotMachine();
}

void SlotMachineManager::Revenge() {
    Bind();
    if (player) player->isRevenge = true;
    CloseSlotMachine();
}

void SlotMachineManager::isChainShott() {
    Bind();
    if (player) player->ChainShotBuff();
    CloseSlotMachine();
}

void SlotMachineManager::FocusShot() {
    Bind();
    if (player) player->FocusShotBuff();
    CloseSlotMachine();
}

void SlotMachineManager::ZapStun() {
    Bind();
    if (player) player->ZapBuff();
    CloseSlotMachine();
}

void SlotMachineManager::WallGrab() {
    Bind();
    if (player) player->canGrabWall = true;
    CloseSlotMachine();
}

// Meant to run once per roll, which the controller's TryChoose provides for: a second call would
// heal again and start another closing routine. The perk must be applied first, because the heal
// reads the counter and health it may have changed.
void SlotMachineManager::CloseSlotMachine() {
    Bind();
    if (player) {
        Player& p = *player;
        if (p.combatMedicCounter > 0) {
            // The medic's heal may go past the maximum, and then the maximum follows it.
            p.playerCurrentHealth += p.playerHealth * p.hpRegenPercent;
            // With a maximum of 100, health at 95 and hpRegenPercent at 0.1, health becomes 105
            // and the maximum rises to 105 with it. The value is used as a fraction, not divided
            // by 100 as the ordinary heal's percentage is.
            if (p.playerCurrentHealth > p.playerHealth) p.playerHealth = p.playerCurrentHealth;
        } else {
            // The ordinary heal stops at the maximum: 95 of 100 with a 10 percent heal gives 100,
            // not 105.
            p.playerCurrentHealth = std::min(
                p.playerCurrentHealth + p.playerHealth * Tuning::Perks().rollCloseHealPercent / 100, p.playerHealth);
        }
        p.HealPerkBarAdd();
    }
    // The clock is restored before the panel goes, so scaled time runs during the closing wait
    // while the game state is still unchanged.
    engine::Time::timeScale = 1;
    if (audioManager) audioManager->SoundPlayOneShot(4);
    StartRoutine(CloseRoutine());
}

engine::Routine SlotMachineManager::CloseRoutine() {
    // Waits in real time, so its length does not depend on the time scale.
    co_await engine::WaitRealSeconds(0.7f);
    // The wait spans many frames in which the character or run may have been replaced, so the
    // pointers are refreshed before use.
    Bind();
    // A character killed (by contact) while the roll was up stays dead: the defeat screen has the run.
    const bool lost = gameManager && gameManager->gameState == GameState::Lose;
    // A lost run skips only the release of the character and the change to Win; the reels are
    // still reset and the panel still closes.
    if (!lost) {
        Post(EventID::Moveable);
        if (gameManager) gameManager->gameState = GameState::Win;
    }
    // The routine runs on the panel itself, so every step after the panel goes away is done first.
    if (!slotMachineC) slotMachineC = entity()->GetComponent<SlotMachineController>();
    // Brings the strips back to the first card while the panel is still on, so the next roll
    // starts scrolling from there.
    if (slotMachineC) slotMachineC->ResetSpin();
    // Fetched into a local before the panel is switched off, so the last step needs nothing more
    // from this component. Without a run context there is no banner to turn on.
    engine::Entity* banner = run ? run->banner.get() : nullptr;
    entity()->SetActive(false);  // the panel: this manager lives on it
    // Turning the banner on lets its own component decide whether it shows.
    if (banner) banner->SetActive(true);
}
