#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/feedback/CombatFeel.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Tuning.h"
#include "platform/Debug.h"
#include "platform/NumberText.h"
#include "platform/ObjectPool.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ProgressBar.h"
#include "player/PlayerAttack.h"
#include "player/PlayerMovement.h"
#include "player/PlayerVelocity.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"
#include "services/GameSettings.h"
#include "services/AudioManager.h"

using engine::Vector2;
using engine::Vector3;
using Observer::Callback;
using Observer::EventDispatcherExtension;

Player* Player::Instance = nullptr;

namespace {

// Shortest text that reads back as the same float ("12", "0.85", "-3").
std::string NumberText(float v) { return engine::ShortestText(v); }

PlayerInfo* RunRecord(GameManager* gm) {
    if (!gm || !gm->playerData || gm->playerData->playerInfos.empty()) return nullptr;
    return &gm->playerData->playerInfos[0];
}

void SetActive(const engine::EntityRef& e, bool on) {
    if (engine::Entity* x = e.get()) x->SetActive(on);
}

}  // namespace

void Player::Awake() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
    if (!Instance) Instance = this;
    EventDispatcherExtension::RegisterListener(this, EventID::UpgradeArmorPercent,
                                               Callback(this, &Player::UpgradeArmorPercent));
    EventDispatcherExtension::RegisterListener(this, EventID::UpgradeHPRegen,
                                               Callback(this, &Player::UpgradeHPRegen));
    EventDispatcherExtension::RegisterListener(this, EventID::UpgradeHpPercent,
                                               Callback(this, &Player::UpgradeHpPercent));
    EventDispatcherExtension::RegisterListener(this, EventID::HealFx, Callback(this, &Player::PlayHealFx));
    EventDispatcherExtension::RegisterListener(this, EventID::HealPerkFx,
                                               Callback(this, &Player::PlayHealPerkFx));
    EventDispatcherExtension::RegisterListener(this, EventID::ReviveAnim,
                                               Callback(this, &Player::ReviveAnim));
}

void Player::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Player::Start() {
    StartRoutine(PartRenderersLater());
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    if (gameManager && gameManager->mapId == 0) playerCurrentHealth = playerHealth;
    if (!run) run = RunContext::Find(scene());
    if (!rb) rb = entity()->GetComponent<engine::Rigidbody2D>();
    if (!body) body = entity()->GetComponent<PlayerVelocity>();
    if (!movement) movement = entity()->GetComponent<PlayerMovement>();
    if (!attack) attack = entity()->GetComponentInChildren<PlayerAttack>(true);
    StartRoutine(PerkCheckLater());
    if (run && run->weaponsData) armorInfos = run->weaponsData->armorInfos;
    if (PlayerInfo* rec = RunRecord(gameManager)) armorPercent = rec->armorPercent;
    StartRoutine(DebugCheckLater());
}

engine::Routine Player::PartRenderersLater() {
    // The rig has placed its limbs by then, so they never show at the origin for a frame.
    co_await engine::WaitSeconds(engine::Time::fixedDeltaTime * 3);
    ActivePartRenderers();
}

engine::Routine Player::PerkCheckLater() {
    co_await engine::WaitSeconds(0.5f);
    if (isTripleJump) jumps = 3;
}

engine::Routine Player::DebugCheckLater() {
    co_await engine::WaitSeconds(0.1f);
    if (immortal) {
        playerHealth = playerCurrentHealth = 999999;
        HealPerkBarAdd();
    }
}

void Player::Update() {
    float dt = engine::Time::deltaTime;
    sinceJump += dt;
    if (!isWallGrab) sinceWallGrab += dt;
    if (!wasWallGrabLastFrame) isWallGrab = false;
    wasWallGrabLastFrame = false;
    // A paused game (time scale 0) stays paused: the slow-down only ever trades 1 for 0.6.
    if (isTimeStop && engine::Time::timeScale > 0) {
        bool steering = movement && (movement->moveDirection.x != 0 || movement->moveDirection.y != 0);
        engine::Time::timeScale = steering ? 1.0f : 0.6f;
    }
}

void Player::FixedUpdate() {
    if (!isGrounded) sinceGrounded += engine::Time::fixedDeltaTime;
    if (!wasGroundedLastFrame) isGrounded = false;
    wasGroundedLastFrame = false;
}

void Player::TouchGround(Vector3 point, Vector3 normal, engine::Rigidbody2D*, engine::Entity* groundEntity) {
    if (sinceJump > 0.2f) currentJumps = jumps;
    if (TouchGroundAction) TouchGroundAction(sinceGrounded, point, normal, groundEntity);
    groundPos = point;
    wasGroundedLastFrame = isGrounded = true;
    sinceGrounded = 0;
}

void Player::TouchWall(Vector2 normal, Vector2 point) {
    if (isGrounded) return;
    Vector3 p{point.x, point.y, 0};
    wallPos = groundPos = p;
    wallNormal = normal;
    Vector3 me = transform()->position();
    wallDistance = Vector2::Distance({me.x, me.y}, point);
    // Just after a jump the wall is remembered but gives nothing back, so a jump next to a wall is not
    // turned into a wall jump at once.
    if (sinceJump < 0.15f) return;
    currentJumps = jumps;
    if (TouchWallAction) TouchWallAction(sinceWallGrab, p, Vector3{normal.x, normal.y, 0});
    sinceWallGrab = 0;
    wasWallGrabLastFrame = isWallGrab = true;
}

void Player::TakeDamage(float dam) {
    const ArmorInfo& armour = armorInfos.at(static_cast<size_t>(DataGame::ArmorIdData()));
    float raw = dam - baseArmor;
    // A shot the armour stops entirely does nothing; it never heals.
    ApplyHit(std::max(0.0f, raw - raw * armour.percentReduceDamShoot), false);
}

void Player::CloseDamage(float dmg) {
    const ArmorInfo& armour = armorInfos.at(static_cast<size_t>(DataGame::ArmorIdData()));
    ApplyHit(std::max(0.0f, dmg - armour.percentReduceDamClose * dmg), true);
}

void Player::ApplyHit(float a, bool contact) {
    float max = playerHealth;
    float cur = playerCurrentHealth;
    const PerkTuning& t = Tuning::Perks();
    if (dodgeMasterCount > 0 && engine::Random::value() <= dodgeMasterCount * t.dodgePerCount) a = 0;
    if (isAdrenaline) {
        if (engine::Random::value() <= t.adrenalineDodge) a = 0;
        if (cur / max < t.adrenalineLowHealth && run) DamageModel::RaiseBaseDamage(run->stats, t.adrenalineDamage);
    }
    if (heavyArmor > 0) a = a - a * heavyArmorPercent;

    float n = engine::Mathf::RoundHalfEven(a);
    if (hpFloat && scene()) {
        engine::ObjectPool& pool = engine::ObjectPool::Of(*scene());
        engine::Entity* text = pool.Take(hpFloat, transform()->position() + Vector3{0, 0.5f, 0});
        if (text) {
            text->SetActive(true);
            pool.GiveBack(text, 0.6f);
        }
    }
    EventDispatcherExtension::PostEvent(this, EventID::FloatingHP, "-" + NumberText(n));
    CombatFeel::CharacterHit(n, max);
    playerCurrentHealth -= n;
    // A pad in the hand feels the hit (when vibration is on).
    GameSettings::Rumble(0.35f, 120);
    if (berserkCount > 0 && run)
        DamageModel::Berserk(run->stats, playerCurrentHealth, playerHealth, berserkCount);

    if (playerCurrentHealth > 0) {
        float ratio = playerCurrentHealth / playerHealth;
        SetBars(ratio);
        engine::Debug::Log("health" + NumberText(ratio));
        return;
    }
    playerCurrentHealth = 0;
    bool playing = gameManager && gameManager->gameState == GameState::Playing;
    // A shot only kills during play; contact kills whatever the state. Either way a body dies once:
    // touches of a dead body change nothing until the revive brings it back.
    if (!contact && !playing) return;
    if (dead_) return;
    dead_ = true;
    if (gameManager) gameManager->gameState = GameState::Lose;
    StartRoutine(DeathRoutine());
    GameSettings::Rumble(0.9f, 450);
    StopShoot();
    engine::Debug::Log("die~~~");
}

void Player::SetBars(float fraction) {
    for (engine::ProgressBar* bar : bars)
        if (bar) bar->SetValue(fraction);
}

void Player::HealPerkBarAdd() {
    SetBars(playerCurrentHealth / playerHealth);
}

void Player::BandAidBuff() {
    if (bandAidCounter > 0) playerCurrentHealth += playerHealth * bandAidPercent;
}

void Player::PlayerLifeSteal() {
    if (!isLifeSteal) return;
    playerCurrentHealth += 1;
    HealPerkBarAdd();
    ShowFx(lifeStealFx);
}

void Player::CheckBerserkBuff() {
    if (!run) return;
    DamageModel::Berserk(run->stats, playerCurrentHealth, playerHealth, berserkCount);
}

void Player::GunHeartBuff() {
    const PerkTuning& t = Tuning::Perks();
    playerHealth += playerHealth * t.gunHeartHealth;
    if (run) DamageModel::RaiseBaseDamage(run->stats, t.gunHeartDamage);
}

void Player::SideWinderShotPerk() {
    isSideWinderShot = true;
    if (run) DamageModel::RaiseBaseDamage(run->stats, Tuning::Perks().sideWinderDamage);
}

void Player::BouncyWallsBuff() {
    isBouncyWalls = true;
    if (gameManager) gameManager->bulletTypes = BulletType::Bounce;
}

void Player::TripleJumpBuff() {
    isTripleJump = true;
    jumps = 3;
}

void Player::ShowFx(engine::ParticleSystem* fx) {
    if (!fx) return;
    fx->entity()->SetActive(true);
    fx->Play();
}

void Player::PlayHealFx() {
    ShowFx(lifeStealFx);
}
void Player::PlayHealPerkFx() {
    ShowFx(HealFx);
}

void Player::OnDeath() {
    StartRoutine(DeathRoutine());
}

engine::Routine Player::DeathRoutine() {
    EventDispatcherExtension::PostEvent(this, EventID::DisableJoystick);
    SetActive(aimRoot, false);
    SetActive(legs, false);
    for (auto& arm : armsRender) SetActive(arm, false);
    if (bodySprite) bodySprite->sprite = Dead;
    if (audioManager) audioManager->SoundPlayOneShot(2);
    co_await engine::WaitSeconds(2.0f);
    if (run) SetActive(run->losePanel, true);
}

void Player::ReviveAnim() {
    dead_ = false;
    EventDispatcherExtension::PostEvent(this, EventID::EnableJoystick);
    if (audioManager) audioManager->SoundPlayOneShot(3);
    EventDispatcherExtension::PostEvent(this, EventID::Moveable);
    SetActive(aimRoot, true);
    SetActive(legs, true);
    for (auto& arm : armsRender) SetActive(arm, true);
    if (bodySprite) bodySprite->sprite = Alive;
}

void Player::StartKnockback(engine::Entity* source) {
    if (!source) return;
    StartRoutine(KnockbackRoutine(source->ref()));
}

engine::Routine Player::KnockbackRoutine(engine::EntityRef source) {
    float elapsed = 0;
    while (elapsed < knockBackDuration) {
        engine::Entity* from = source.get();
        if (!from || !rb) break;
        Vector3 d = transform()->position() - from->transform().position();
        Vector2 dir = Vector2{d.x, d.y}.normalized();
        rb->AddForce(dir * knockbackPower);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime;
    }
}

void Player::SetHPNextLv() {
    StartRoutine(HealthSetupRoutine());
}

engine::Routine Player::HealthSetupRoutine() {
    PlayerInfo* rec = RunRecord(gameManager);
    if (rec) {
        if (gameManager->mapId != 0) playerCurrentHealth = rec->playerCurrentHealth;
        if (rec->playerCurrentHealth > playerHealth) {
            playerHealth = rec->playerCurrentHealth;
            rec->playerHealth = rec->playerCurrentHealth;
        }
    }
    for (engine::ProgressBar* bar : bars) {
        if (!bar) continue;
        // Jump straight to the carried-over health instead of sliding there from the last map's value.
        float speed = bar->transitionSpeed;
        bar->transitionSpeed = 0;
        bar->SetValueImmediate(playerCurrentHealth / playerHealth);
        co_await engine::EndOfFrame();
        bar->transitionSpeed = speed;
    }
}

void Player::savePerk() {
    PlayerInfo* rec = RunRecord(gameManager);
    if (!rec) return;
    rec->playerHealth = playerHealth;
    rec->playerCurrentHealth = playerCurrentHealth;
    if (run) {
        rec->playerBaseDamage = DamageModel::BaseDamage(run->stats);
        rec->expAmount = run->stats.expAmount;
        rec->speedPlayerBullet = run->stats.speedPlayerBullet;
        const auto& waves = run->waveInfos;
        rec->experience = waves.at(static_cast<size_t>(DataGame::WaveIdData()))
                              .ExpToPassLv.at(static_cast<size_t>(DataGame::ExpLevelidData()));
    }
    if (attack) rec->delayAttackSpeedTime = attack->delayShotTime;
    rec->perks() = perks();
}

void Player::CopyPerks(const PlayerInfo& record) {
    perks() = record.perks();
    // The walk speed lives on the movement, made afresh with every map: the perk's raises come back
    // from its count.
    const PerkTuning& t = Tuning::Perks();
    if (PlayerMovement* m = movement ? movement : entity()->GetComponent<PlayerMovement>())
        m->moveSpeed *= PerkTuning::Stepped(speedUpCount, t.speedUpFirst, t.speedUpNext, t.speedUpCap);
}

void Player::ActivePartRenderers() {
    for (engine::LineRenderer* limb : partRenderers) {
        if (!limb) continue;
        limb->SetEnabled(true);
        limb->SetColor(playerColor);
    }
}

void Player::StopShoot() {
    if (attack) attack->StopShoot();
}

void Player::SetDelayShotTime(float seconds) {
    if (attack) attack->delayShotTime = seconds;
}

engine::Entity* Player::LastTarget() const {
    return attack ? attack->lastTargetAim.get() : nullptr;
}
