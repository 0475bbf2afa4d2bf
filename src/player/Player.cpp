/*
 * Keeps the character's health, contacts and perks for one run scene. Both damage intakes take off
 * armour and meet in ApplyHit, which lowers health, updates the bars and starts the death routine
 * at zero. Ground and wall contacts are latched by flags that FixedUpdate and Update clear, so a
 * contact must be reported again to last. Health and perk fields go out to the first run record
 * through savePerk and come back through CopyPerks and HealthSetupRoutine. Start fills in
 * collaborators that were not assigned beforehand, and work that must wait for other set-up runs
 * as timed routines.
 */
#include "player/Player.h"

#include <cmath>
#include <string>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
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
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "services/AudioManager.h"

using engine::Vector2;
using engine::Vector3;
using Observer::Callback;
using Observer::EventDispatcherExtension;

// Taken by the first player to wake and released only when that same object is destroyed, so a
// duplicate neither replaces it nor clears it.
Player* Player::Instance = nullptr;

namespace {

// Shortest text that reads back as the same float ("12", "0.85", "-3").
std::string NumberText(float v) { return engine::ShortestText(v); }

// Null when there is no manager, no data or an empty list, so callers test it before use. The
// pointer aims into the list itself: fetch it afresh instead of keeping it while the list may
// change.
PlayerInfo* RunRecord(GameManager* gm) {
    if (!gm || !gm->playerData || gm->playerData->playerInfos.empty()) return nullptr;
    return &gm->playerData->playerInfos[0];
}

// The 26 flags and 21 counters, one to one, in either direction.
template <typename A, typename B>
void CopyPerkBlock(A& to, const B& from) {
    // A perk field added to the player and the record must be added here too, or it is lost both
    // on saving and on loading.
    to.canGrabWall = from.canGrabWall;
    to.TitanShield = from.TitanShield;
    to.isLifeSteal = from.isLifeSteal;
    to.isAdrenaline = from.isAdrenaline;
    to.isTimeStop = from.isTimeStop;
    to.isJetpack = from.isJetpack;
    to.isPoisonShot = from.isPoisonShot;
    to.isFireShot = from.isFireShot;
    to.isBackShot = from.isBackShot;
    to.isMultipleShot = from.isMultipleShot;
    to.isVerticalShot = from.isVerticalShot;
    to.isBuckShot = from.isBuckShot;
    to.isDoubleBarrel = from.isDoubleBarrel;
    to.isFlamethrower = from.isFlamethrower;
    to.isTripleJump = from.isTripleJump;
    to.isBulletTime = from.isBulletTime;
    to.isIceShots = from.isIceShots;
    to.isFreezeShot = from.isFreezeShot;
    to.isBouncyWalls = from.isBouncyWalls;
    to.isSideWinderShot = from.isSideWinderShot;
    to.isRevenge = from.isRevenge;
    to.isChainShot = from.isChainShot;
    to.isFocusShot = from.isFocusShot;
    to.isCrossShot = from.isCrossShot;
    to.isZap = from.isZap;
    to.isDeathBlast = from.isDeathBlast;
    to.speedUpCount = from.speedUpCount;
    to.maxHpUpCount = from.maxHpUpCount;
    to.bandAidCounter = from.bandAidCounter;
    to.bandAidPercent = from.bandAidPercent;
    to.combatMedicCounter = from.combatMedicCounter;
    to.heavyArmor = from.heavyArmor;
    to.heavyArmorPercent = from.heavyArmorPercent;
    to.gunHeartCount = from.gunHeartCount;
    to.berserkCount = from.berserkCount;
    to.dodgeMasterCount = from.dodgeMasterCount;
    to.fastLearnerCount = from.fastLearnerCount;
    to.fastShotCount = from.fastShotCount;
    to.DeathIceCount = from.DeathIceCount;
    to.bigAttackSpeedUpCount = from.bigAttackSpeedUpCount;
    to.smallAttackSpeedUpCount = from.smallAttackSpeedUpCount;
    to.bigAttackUpCount = from.bigAttackUpCount;
    to.smallAttackUpCount = from.smallAttackUpCount;
    to.bigCritUpCount = from.bigCritUpCount;
    to.bigCritChance = from.bigCritChance;
    to.smallCritUpCount = from.smallCritUpCount;
    to.smallCritChance = from.smallCritChance;
}

// A reference that resolves to nothing is skipped, so callers can pass body parts that were never
// assigned.
void SetActive(const engine::EntityRef& e, bool on) {
    if (engine::Entity* x = e.get()) x->SetActive(on);
}

}  // namespace

void Player::Awake() {
    // Either singleton may still be null here, depending on which component wakes first; Start
    // asks again for the ones that are.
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
    // Only map 0 begins at full health. On later maps current health is left alone here and comes
    // from the run record in HealthSetupRoutine.
    if (gameManager && gameManager->mapId == 0) playerCurrentHealth = playerHealth;
    if (!gameController) gameController = GameController::Instance;
    if (!rb) rb = entity()->GetComponent<engine::Rigidbody2D>();
    if (!body) body = entity()->GetComponent<PlayerVelocity>();
    if (!movement) movement = entity()->GetComponent<PlayerMovement>();
    if (!attack) attack = entity()->GetComponentInChildren<PlayerAttack>(true);
    StartRoutine(PerkCheckLater());
    if (gameController && gameController->weaponsData) armorInfos = gameController->weaponsData->armorInfos;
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
    // The flag is read after the wait, so a perk copied in by CopyPerks during the first half
    // second still raises the jump count.
    if (isTripleJump) jumps = 3;
}

engine::Routine Player::DebugCheckLater() {
    co_await engine::WaitSeconds(0.1f);
    if (immortal) {
        // Runs after Start has set the normal health, so these values win. Both figures are equal,
        // which makes the bars show full.
        playerHealth = playerCurrentHealth = 999999;
        HealPerkBarAdd();
    }
}

void Player::Update() {
    float dt = engine::Time::deltaTime;
    sinceJump += dt;
    // Begins at infinity and stays there until TouchWall first resets it to 0, so the first grab
    // reports an endless time since the last one.
    if (!isWallGrab) sinceWallGrab += dt;
    // TouchWall raises both flags. The next Update keeps the grab and clears the marker; an Update
    // after that with no new contact in between ends the grab.
    if (!wasWallGrabLastFrame) isWallGrab = false;
    wasWallGrabLastFrame = false;
    // A paused game (time scale 0) stays paused: the slow-down only ever trades 1 for 0.6.
    if (isTimeStop && engine::Time::timeScale > 0) {
        bool steering = movement && (movement->moveDirection.x != 0 || movement->moveDirection.y != 0);
        // Written every frame while the perk is held, so any other non-zero time scale set
        // elsewhere is replaced on the next Update.
        engine::Time::timeScale = steering ? 1.0f : 0.6f;
    }
}

void Player::FixedUpdate() {
    // Time is added before the latch below is tested, so the step that drops isGrounded adds
    // nothing; counting starts one step later.
    if (!isGrounded) sinceGrounded += engine::Time::fixedDeltaTime;
    if (!wasGroundedLastFrame) isGrounded = false;
    wasGroundedLastFrame = false;
}

void Player::TouchGround(Vector3 point, Vector3 normal, engine::Rigidbody2D*, engine::Entity* groundEntity) {
    // The ground may still be touching just after take-off. Without the 0.2 s guard that contact
    // would hand back the jump just spent.
    if (sinceJump > 0.2f) currentJumps = jumps;
    // Called before the fields below change, so the listener receives the time spent in the air,
    // not 0, and can still read the previous groundPos.
    if (TouchGroundAction) TouchGroundAction(sinceGrounded, point, normal, groundEntity);
    groundPos = point;
    wasGroundedLastFrame = isGrounded = true;
    sinceGrounded = 0;
}

void Player::TouchWall(Vector2 normal, Vector2 point) {
    // Ground wins over walls: while the player stands, a wall next to them is not recorded and
    // starts no grab.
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
    // Receives the time since the previous grab, so it has to run before the reset on the next
    // line.
    if (TouchWallAction) TouchWallAction(sinceWallGrab, p, Vector3{normal.x, normal.y, 0});
    sinceWallGrab = 0;
    wasWallGrabLastFrame = isWallGrab = true;
}

void Player::TakeDamage(float dam) {
    // The lookup throws if the armour id lies outside the list, so Start must have filled
    // armorInfos before the first hit.
    const ArmorInfo& armour = armorInfos.at(static_cast<size_t>(DataGame::ArmorIdData()));
    float raw = dam - baseArmor;
    // The flat armour comes off first and the percentage applies to the rest: a shot of 25 with
    // baseArmor 5 and a reduction of 0.1 gives 20 - 2 = 18.
    ApplyHit(raw - raw * armour.percentReduceDamShoot, false);
}

void Player::CloseDamage(float dmg) {
    const ArmorInfo& armour = armorInfos.at(static_cast<size_t>(DataGame::ArmorIdData()));
    // Contact skips the flat armour: 25 with a reduction of 0.1 gives 22.5, which ApplyHit then
    // rounds.
    ApplyHit(dmg - armour.percentReduceDamClose * dmg, true);
}

// The order matters: the dodge rolls can cancel the hit, heavy armour scales what is left, and
// rounding comes last so that the number shown is the number subtracted.
void Player::ApplyHit(float a, bool contact) {
    float max = playerHealth;
    float cur = playerCurrentHealth;
    // Each count adds a tenth to the chance, so 2 means about 20%. A dodged hit does not return
    // early; it goes on through the rest of the method as 0.
    if (dodgeMasterCount > 0 && engine::Random::value() <= dodgeMasterCount / 10.0f) a = 0;
    if (isAdrenaline) {
        // A separate roll from the dodge above. With a dodge count of 2 and this perk, a hit lands
        // about 0.8 * 0.8 = 64% of the time.
        if (engine::Random::value() <= 0.2f) a = 0;
        // Uses the health from before this hit, so the hit that takes the player from 35% to 25%
        // does not trigger the bonus, but the next one does.
        if (cur / max < 0.3f && gameController)
            gameController->baseDamage += gameController->baseDamage * 0.2f;
    }
    // Works on the damage already reduced by armour: 20 with a percent of 0.25 becomes 15.
    if (heavyArmor > 0) a = a - a * heavyArmorPercent;

    // Hits cost whole points, with halves going to the even neighbour: 22.5 becomes 22 and 23.5
    // becomes 24.
    float n = engine::Mathf::RoundHalfEven(a);
    if (hpFloat && scene()) {
        engine::ObjectPool& pool = engine::ObjectPool::Of(*scene());
        engine::Entity* text = pool.Take(hpFloat, transform()->position() + Vector3{0, 0.5f, 0});
        if (text) {
            text->SetActive(true);
            // The text goes back to the pool after its short showing, so do not keep this pointer
            // for later use.
            pool.GiveBack(text, 0.6f);
        }
    }
    EventDispatcherExtension::PostEvent(this, EventID::FloatingHP, "-" + NumberText(n));
    playerCurrentHealth -= n;
    // Uses the health left after the hit. With base damage 100, 40 of 100 health and a count of 1,
    // the result is 100 * 0.6 + 100 = 160.
    if (berserkCount > 0 && gameController)
        gameController->baseDamage =
            gameController->baseDamage * (1 - playerCurrentHealth / playerHealth) * berserkCount + 100;

    if (playerCurrentHealth > 0) {
        float ratio = playerCurrentHealth / playerHealth;
        SetBars(ratio);
        engine::Debug::Log("health" + NumberText(ratio));
        return;
    }
    // Excess damage is dropped: 10 health and a hit of 25 end at 0, not -15.
    playerCurrentHealth = 0;
    bool playing = gameManager && gameManager->gameState == GameState::Playing;
    // A shot only kills during play; contact always does, and again on every further touch.
    if (!contact && !playing) return;
    // Set before the routine starts, so later shots stop at the test above instead of starting
    // another death.
    if (gameManager) gameManager->gameState = GameState::Lose;
    StartRoutine(DeathRoutine());
    StopShoot();
    engine::Debug::Log("die~~~");
}

// Takes a share of maximum health, not points. Empty slots in the list are skipped.
void Player::SetBars(float fraction) {
    for (engine::ProgressBar* bar : bars)
        if (bar) bar->SetValue(fraction);
}

void Player::HealPerkBarAdd() {
    SetBars(playerCurrentHealth / playerHealth);
}

void Player::BandAidBuff() {
    // Nothing caps the sum at playerHealth, and the bars are not touched; HealPerkBarAdd shows the
    // new value. With a maximum of 100 and a percent of 0.1 this adds 10.
    if (bandAidCounter > 0) playerCurrentHealth += playerHealth * bandAidPercent;
}

void Player::PlayerLifeSteal() {
    if (!isLifeSteal) return;
    playerCurrentHealth += 1;
    HealPerkBarAdd();
    ShowFx(lifeStealFx);
}

void Player::CheckBerserkBuff() {
    if (!gameController) return;
    // The same formula as in ApplyHit, so change both together. There is no test of the count
    // here: at 0 the product vanishes and base damage becomes 100, so call this only with the perk
    // held.
    gameController->baseDamage =
        gameController->baseDamage * (1 - playerCurrentHealth / playerHealth) * berserkCount + 100;
}

void Player::GunHeartBuff() {
    // Only the maximum grows, so a full bar is no longer full: 100 of 100 becomes 100 of 110.
    playerHealth += playerHealth * 10 / 100;
    if (gameController) gameController->baseDamage += gameController->baseDamage * 10 / 100;
}

void Player::SideWinderShotPerk() {
    isSideWinderShot = true;
    // Two shares of 0.2 make 40%, so 100 becomes 140. Setting the flag twice is harmless but the
    // damage stacks, so call this once per perk taken.
    if (gameController) gameController->baseDamage += gameController->baseDamage * 0.2f * 2;
}

void Player::BouncyWallsBuff() {
    isBouncyWalls = true;
    // This changes only the shared setting. The emitters get the bouncing bullet when
    // PlayerAttack::SetupBulletType next runs.
    if (gameManager) gameManager->bulletTypes = BulletType::Bounce;
}

void Player::TripleJumpBuff() {
    isTripleJump = true;
    // Raises the limit at once; currentJumps follows at the next ground or wall contact that
    // refills it.
    jumps = 3;
}

void Player::ShowFx(engine::ParticleSystem* fx) {
    if (!fx) return;
    // The effect's entity may be parked inactive, so it is switched on before playing.
    fx->entity()->SetActive(true);
    fx->Play();
}

// The HealFx event plays the life-steal particles; the field called HealFx belongs to the
// HealPerkFx event below.
void Player::PlayHealFx() {
    ShowFx(lifeStealFx);
}
void Player::PlayHealPerkFx() {
    ShowFx(HealFx);
}

void Player::OnDeath() {
    StartRoutine(DeathRoutine());
}

// Shared by ApplyHit and OnDeath. Any part hidden or changed here needs its counterpart in
// ReviveAnim, or it stays that way after a revive.
engine::Routine Player::DeathRoutine() {
    EventDispatcherExtension::PostEvent(this, EventID::DisableJoystick);
    SetActive(aimRoot, false);
    SetActive(legs, false);
    for (auto& arm : armsRender) SetActive(arm, false);
    if (bodySprite) bodySprite->sprite = Dead;
    if (audioManager) audioManager->SoundPlayOneShot(2);
    co_await engine::WaitSeconds(2.0f);
    if (gameController) SetActive(gameController->LosePanel, true);
}

// Restores only controls and looks. Health and the game state are not changed here, so whoever
// triggers the revive must set them.
void Player::ReviveAnim() {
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
    // Passes a reference instead of the raw pointer, because the routine goes on over many frames
    // and the source may be destroyed meanwhile.
    StartRoutine(KnockbackRoutine(source->ref()));
}

engine::Routine Player::KnockbackRoutine(engine::EntityRef source) {
    float elapsed = 0;
    while (elapsed < knockBackDuration) {
        // Resolved again each frame; when the source is gone the push simply ends early.
        engine::Entity* from = source.get();
        if (!from || !rb) break;
        Vector3 d = transform()->position() - from->transform().position();
        // Points from the source to the player and is renewed each frame as they move. An offset
        // of (3, 4) gives (0.6, 0.8), so distance does not change the strength.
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
        // Healing has no cap, so the saved health can exceed the maximum. The maximum then rises
        // to match: 120 of 100 becomes 120 of 120, and the bars read exactly full.
        if (rec->playerCurrentHealth > playerHealth) {
            playerHealth = rec->playerCurrentHealth;
            rec->playerHealth = rec->playerCurrentHealth;
        }
    }
    // The bars are handled one after another with a wait in each pass, so the list must not change
    // while this routine runs.
    for (engine::ProgressBar* bar : bars) {
        if (!bar) continue;
        // Jump straight to the carried-over health instead of sliding there from the last map's value.
        float speed = bar->transitionSpeed;
        bar->transitionSpeed = 0;
        bar->SetValueImmediate(playerCurrentHealth / playerHealth);
        // The zero speed has to last until the frame is done; only then is the bar's own speed put
        // back.
        co_await engine::EndOfFrame();
        bar->transitionSpeed = speed;
    }
}

void Player::savePerk() {
    // Values whose owner is absent are not written, so the record keeps what it had for them.
    PlayerInfo* rec = RunRecord(gameManager);
    if (!rec) return;
    rec->playerHealth = playerHealth;
    rec->playerCurrentHealth = playerCurrentHealth;
    if (gameController) {
        rec->playerBaseDamage = gameController->baseDamage;
        rec->expAmount = gameController->expAmount;
        rec->speedPlayerBullet = gameController->speedPlayerBullet;
        const auto& waves = gameController->waveInfos;
        // Stores the experience needed for the current level of the current wave. Both lookups
        // throw on an id outside their table.
        rec->experience = waves.at(static_cast<size_t>(DataGame::WaveIdData()))
                              .ExpToPassLv.at(static_cast<size_t>(DataGame::ExpLevelidData()));
    }
    if (attack) rec->delayAttackSpeedTime = attack->delayShotTime;
    if (LevelSystem::Instance) rec->currentEXP = LevelSystem::Instance->currentExp;
    CopyPerkBlock(*rec, *this);
}

// Brings back the perk fields only, not health or shot delay. A restored triple jump reaches the
// jump count through PerkCheckLater.
void Player::CopyPerks(const PlayerInfo& record) {
    CopyPerkBlock(*this, record);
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

// Null when there is no attack component, and also when the remembered target no longer resolves,
// so callers must test it.
engine::Entity* Player::LastTarget() const {
    return attack ? attack->lastTargetAim.get() : nullptr;
}
