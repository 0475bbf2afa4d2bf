#include "perks/SlotMachineManager.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "core/GameManager.h"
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

void SlotMachineManager::Bind() {
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    // The live ones win: a character made again (a revive, a new map) replaces the one cached.
    if (Player::Instance) player = Player::Instance;
    if (RunContext* r = RunContext::Find(scene())) run = r;
}

void SlotMachineManager::OnEnable() {
    Bind();
    if (gameManager) gameManager->gameState = GameState::Pausing;
    if (player) player->StopShoot();
}

void SlotMachineManager::OnDisable() {
    engine::Time::timeScale = 1;
}

template <typename Effect>
void SlotMachineManager::TakeUnique(int index, const char* description, Effect&& effect,
                                    bool rechooseBullet) {
    Bind();
    RandomPosOnly = index * kCardSpacing;
    perkId = index;
    Post(EventID::UpdateDescriptions, description);
    if (player) effect(*player);
    if (rechooseBullet) Post(EventID::SetUpBulletType);
    Post(EventID::UpdatePerksPosRandom, RandomPosOnly);
    Post(EventID::UpdateActivePerks, perkId);
    CloseSlotMachine();
}

void SlotMachineManager::CrossShot() {
    TakeUnique(
        0, "CrossShot: 4 additional bullets Cross Enemy", [](Player& p) { p.isCrossShot = true; }, true);
}
void SlotMachineManager::DoubleBarrel() {
    TakeUnique(1, "Double Barrel: Shoot two parallel bullets", [](Player& p) { p.isDoubleBarrel = true; });
}
void SlotMachineManager::VerticalShot() {
    TakeUnique(2, "Vertical Shot: shot two direction up and down",
               [](Player& p) { p.isVerticalShot = true; });
}
void SlotMachineManager::BackShot() {
    TakeUnique(3, "Back Shots: Shot from the back", [](Player& p) { p.isBackShot = true; });
}
void SlotMachineManager::MultipleShot() {
    TakeUnique(4, "Multiple Shot: Shoot 2 bullets in short time", [](Player& p) { p.isMultipleShot = true; });
}
void SlotMachineManager::FireShot() {
    TakeUnique(5, "Fire Shot: deal fire damage every second", [](Player& p) { p.isFireShot = true; });
}
void SlotMachineManager::PoisonShot() {
    TakeUnique(6, "Poison Shot: Deal Poison damage every second", [](Player& p) { p.isPoisonShot = true; });
}
void SlotMachineManager::SideWinderShot() {
    TakeUnique(7, "SideWinders Shot: two additional small bullet", [](Player& p) { p.SideWinderShotPerk(); });
}
void SlotMachineManager::FlamethrowerS() {
    TakeUnique(8, "Flamethrowers: jet of fire", [](Player& p) { p.isFlamethrower = true; });
}
void SlotMachineManager::IceShots() {
    TakeUnique(9, "Ice Shot", [](Player& p) { p.IceShotsPerk(); });
}
void SlotMachineManager::DeathBlastt() {
    TakeUnique(10, "Death Blast explode", [](Player& p) { p.DeathBlastBuff(); });
}
void SlotMachineManager::DeathIceExplode() {
    TakeUnique(11, "Death Iced Explode", [](Player& p) { p.DeathIceCount += 1; });
}
void SlotMachineManager::BouncyWalls() {
    TakeUnique(
        12, "Bouncy Walls: Bounce between walls", [](Player& p) { p.BouncyWallsBuff(); }, true);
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
        player->speedUpCount += 1;
        // The speed lives on the movement, which the next map builds afresh: only the count carries over.
        if (PlayerMovement* m = player->movement) {
            if (player->speedUpCount == 1)
                Raise(m->moveSpeed, 0.2f);
            else if (player->speedUpCount <= 3)
                Raise(m->moveSpeed, 0.1f);
        }
    }
    CloseSlotMachine();
}

void SlotMachineManager::MaxHpUp() {
    Bind();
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
    if (player) player->combatMedicCounter += 1;
    Post(EventID::HealFx);
    CloseSlotMachine();
}

void SlotMachineManager::GunHeart() {
    Bind();
    if (player && player->gunHeartCount <= 5) {
        player->gunHeartCount += 1;
        player->GunHeartBuff();
        player->HealPerkBarAdd();
    }
    CloseSlotMachine();
}

void SlotMachineManager::Berserk() {
    Bind();
    if (player) {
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
        player->fastLearnerCount += 1;
        if (run) {
            if (player->fastLearnerCount == 1)
                Raise(run->stats.expAmount, 0.2f);
            else if (player->fastLearnerCount <= 3)
                Raise(run->stats.expAmount, 0.1f);
        }
    }
    CloseSlotMachine();
}

void SlotMachineManager::BigAttackSpeedUp() {
    Bind();
    if (player) {
        player->bigAttackSpeedUpCount += 1;
        if (player->bigAttackSpeedUpCount <= 1) Post(EventID::SetUpBigAttackSpeedPlayer);
    }
    CloseSlotMachine();
}

void SlotMachineManager::SmallAttackSpeedUp() {
    Bind();
    if (player) {
        player->smallAttackSpeedUpCount += 1;
        if (player->smallAttackSpeedUpCount <= 2) Post(EventID::SetUpSmallAttackSpeedPlayer);
    }
    CloseSlotMachine();
}

void SlotMachineManager::BigAttackUp() {
    Bind();
    if (player) {
        player->bigAttackUpCount += 1;
        if (player->bigAttackUpCount <= 3 && run) DamageModel::RaiseBaseDamage(run->stats, 0.3f);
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
        player->smallCritUpCount += 1;
        if (player->smallCritUpCount <= 10) player->smallCritChance += 0.1f;
    }
    Post(EventID::UpdateActivePerks, 16);
    CloseSlotMachine();
}

void SlotMachineManager::CheckFastShot() {
    Bind();
    if (player) {
        player->fastShotCount += 1;
        if (run) {
            if (player->fastShotCount == 1) {
                Raise(run->stats.speedPlayerBullet, 0.3f);
                DamageModel::RaiseBaseDamage(run->stats, 0.1f);
            } else if (player->fastShotCount <= 3) {
                Raise(run->stats.speedPlayerBullet, 0.15f);
                DamageModel::RaiseBaseDamage(run->stats, 0.05f);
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

void SlotMachineManager::CloseSlotMachine() {
    Bind();
    if (player) {
        Player& p = *player;
        if (p.combatMedicCounter > 0) {
            // The medic's heal may go past the maximum, and then the maximum follows it.
            p.playerCurrentHealth += p.playerHealth * p.hpRegenPercent;
            if (p.playerCurrentHealth > p.playerHealth) p.playerHealth = p.playerCurrentHealth;
        } else {
            p.playerCurrentHealth =
                std::min(p.playerCurrentHealth + p.playerHealth * 10 / 100, p.playerHealth);
        }
        p.HealPerkBarAdd();
    }
    engine::Time::timeScale = 1;
    if (audioManager) audioManager->SoundPlayOneShot(4);
    StartRoutine(CloseRoutine());
}

engine::Routine SlotMachineManager::CloseRoutine() {
    co_await engine::WaitRealSeconds(0.7f);
    Post(EventID::Moveable);
    Bind();
    if (gameManager) gameManager->gameState = GameState::Win;
    // The routine runs on the panel itself, so every step after the panel goes away is done first.
    if (!slotMachineC) slotMachineC = entity()->GetComponent<SlotMachineController>();
    if (slotMachineC) slotMachineC->ResetSpin();
    engine::Entity* banner = run ? run->banner.get() : nullptr;
    entity()->SetActive(false);  // the panel: this manager lives on it
    // Turning the banner on lets its own component decide whether it shows.
    if (banner) banner->SetActive(true);
}
