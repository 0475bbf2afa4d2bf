/*
 * Steers a hovering enemy round a ring of waypoints and fires at each stop. FixedUpdate checks
 * contact damage and then moves; when the move lands on the waypoint it starts the DelayT routine,
 * which charges, fires and advances index. Both use once, which keeps a second sequence from
 * starting while one runs. Freeze and ice hits act only through speed, which their routines later
 * set back from speedOrigin.
 */
#include "enemies/movement/EnemyMovementHV.h"

#include "enemies/core/Enemy.h"
#include "enemies/movement/ContactDamage.h"
#include "enemies/movement/SpeedReaction.h"
#include "enemies/movement/WaypointPath.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "player/Player.h"
#include "core/RunContext.h"
#include "services/AudioManager.h"

using engine::Vector3;

void EnemyMovementHV::GeneratePos() {
    WaypointPath::Generate(posList1, transform()->position(), MinRandom, MaxRandom);
}

void EnemyMovementHV::Awake() {
    GeneratePos();
    audioManager = AudioManager::Instance;
}

void EnemyMovementHV::Start() {
    run = RunContext::Find(scene());
    player = Player::Instance;
    if (!rb2D) rb2D = entity()->GetComponent<engine::Rigidbody2D>();
    // A falling or pushed body would carry the hoverer off the waypoint its firing waits for.
    if (rb2D && rb2D->bodyType() == engine::RigidbodyType2D::Dynamic)
        rb2D->SetBodyType(engine::RigidbodyType2D::Kinematic);
    if (!enemy) enemy = entity()->GetComponent<Enemy>();
    // The hit reactions restore this value, so it must be taken while speed still holds its set-up
    // value.
    speedOrigin = speed;
}

void EnemyMovementHV::FixedUpdate() {
    Vector3 pos = transform()->position();
    ContactDamage::Check(*this, pos + Vector3{0, kContactLift, 0}, pos - _lastPosition, kContactDistance,
                         ScanRadius, playerLayerMask, false, TimeDealDamageRate, nextTimeDealDamage);
    move();
}

void EnemyMovementHV::move() {
    if (posList1.empty()) return;
    if (index < 0 || index >= static_cast<int>(posList1.size())) index = 0;
    Vector3 w = posList1[static_cast<size_t>(index)];
    // The entity is moved by hand; a velocity left on the body would carry it off between steps.
    if (rb2D) rb2D->SetVelocity({0, 0});
    Vector3 next = Vector3::MoveTowards(transform()->position(), w, speed * engine::Time::fixedDeltaTime);
    next.z = 0;
    transform()->SetPosition(next);
    // MoveTowards ends exactly on w when it is within one step, so equality marks arrival; z was
    // zeroed above, so the waypoint must lie at z 0 too. The position keeps matching during the
    // charge, and once blocks a restart.
    if (next == w && !once) {
        once = true;
        StartRoutine(DelayT());
    }
}

engine::Routine EnemyMovementHV::DelayT() {
    if (accumulationFx) {
        accumulationFx->entity()->SetActive(true);
        accumulationFx->Play();
    }
    co_await engine::WaitSeconds(kChargeSeconds);
    if (audioManager) audioManager->SoundPlayOneShot(kShotSound);
    if (enemy && enemy->shotControl) enemy->shotControl->StartPattern(0);
    // Advanced before the fire wait, so the glide resumes while the pattern still runs; with five
    // waypoints index 4 wraps to 0. An early arrival waits there until once is cleared.
    index = index + 1 < static_cast<int>(posList1.size()) ? index + 1 : 0;
    co_await engine::WaitSeconds(kFireSeconds);
    if (enemy && enemy->shotControl) enemy->shotControl->StopPattern();
    once = false;
}

void EnemyMovementHV::TryDoDamage(const engine::RaycastHit2D& hit) {
    ContactDamage::Try(*this, hit, false, TimeDealDamageRate, nextTimeDealDamage);
}

void EnemyMovementHV::FreezeFor(float t) {
    // Speed drops here, and FrezzedA only waits and restores: a speed of 3 is 0 for t seconds,
    // then 3 again.
    speed = 0;
    StartRoutine(FrezzedA(t));
}

void EnemyMovementHV::FreezeShotActive() {
    StartRoutine(FreezeShotA());
}

void EnemyMovementHV::IceShotsActive() {
    StartRoutine(IceShotsA());
}

engine::Routine EnemyMovementHV::FreezeShotA() {
    return SpeedReaction::Stop(speed, speedOrigin, SpeedReaction::kFreezeSeconds);
}

engine::Routine EnemyMovementHV::IceShotsA() {
    if (!run) {
        engine::Debug::Log("null gamecontroller");
        co_return;
    }
    SpeedReaction::ShowEffect(run->effects.iceEffect, transform()->position());
    co_await SpeedReaction::Slow(speed, speedOrigin);
}

engine::Routine EnemyMovementHV::FrezzedA(float t) {
    return SpeedReaction::RestoreAfter(speed, speedOrigin, t);
}
