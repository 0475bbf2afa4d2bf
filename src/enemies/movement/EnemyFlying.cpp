/*
 * Moves the flyer in FixedUpdate and tests for contact in Update. Reaching a waypoint starts
 * DelayT, which fires the attacks and later advances index, the value FixedUpdate steers by. The
 * freeze and ice reactions work on speed alone, so they hold back the movement but not a waypoint
 * sequence already running.
 */
#include "enemies/movement/EnemyFlying.h"

#include "enemies/movement/ContactDamage.h"
#include "enemies/movement/SpeedReaction.h"
#include "enemies/movement/WaypointPath.h"
#include "enemies/shooters/FlyerPairedShot.h"
#include "enemies/shooters/FlyingBossAttacks.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "core/RunContext.h"

using engine::Vector3;

void EnemyFlying::GeneratePos() {
    WaypointPath::Generate(posList, transform()->position(), MinRandom, MaxRandom);
}

void EnemyFlying::Awake() {
    // Done in Awake so that the waypoints exist before the first movement step.
    GeneratePos();
}

void EnemyFlying::Start() {
    run = RunContext::Find(scene());
    player = Player::Instance;
    _lastPosition = transform()->position() - transform()->up();
    // Taken once here and handed to the reactions as the normal speed, so a speed set before Start
    // is the one they work with.
    speedOrigin = speed;
    originPos = transform()->position();
}

void EnemyFlying::FixedUpdate() {
    if (posList.empty()) return;
    if (index < 0 || index >= static_cast<int>(posList.size())) index = 0;
    Vector3 w = posList[static_cast<size_t>(index)];
    Vector3 next = Vector3::MoveTowards(transform()->position(), w, speed * engine::Time::fixedDeltaTime);
    next.z = 0;
    transform()->SetPosition(next);
    // MoveTowards returns the waypoint itself when it is within one step, so the comparison can
    // hold; with z forced to 0, the waypoints need z 0 as well. The flyer rests there for many
    // steps, and once keeps each of them from starting another sequence.
    if (next == w && !once) {
        once = true;
        StartRoutine(DelayT());
    }
}

void EnemyFlying::Update() {
    Vector3 pos = transform()->position();
    ContactDamage::Check(*this, pos, pos - _lastPosition, kContactDistance, ScanRadius, playerLayerMask,
                         false, TimeDealDamageRate, nextTimeDealDamage);
}

engine::Routine EnemyFlying::DelayT() {
    if (bulletBoss6) bulletBoss6->BossShoott();
    if (buletShotE7) buletShotE7->E7Shoott();
    co_await engine::WaitSeconds(kShotWaitSeconds);
    // The flyer leaves on the next fixed step, while once stays set for kLeaveSeconds more. If it
    // reaches the next point within that time, it waits there and fires when the flag clears.
    index = index + 1 < static_cast<int>(posList.size()) ? index + 1 : 0;
    co_await engine::WaitSeconds(kLeaveSeconds);
    once = false;
}

void EnemyFlying::TryDoDamage(const engine::RaycastHit2D& hit) {
    // Shares nextTimeDealDamage with the cast in Update, so the two together hit once per window.
    ContactDamage::Try(*this, hit, false, TimeDealDamageRate, nextTimeDealDamage);
}

void EnemyFlying::FreezeFor(float t) {
    // Stops at once; the routine only has to bring the speed back after t seconds.
    speed = 0;
    StartRoutine(FrezzedA(t));
}

void EnemyFlying::FreezeShotActive() {
    StartRoutine(FreezeShotA());
}

void EnemyFlying::IceShotsActive() {
    StartRoutine(IceShotsA());
}

engine::Routine EnemyFlying::FreezeShotA() {
    return SpeedReaction::Stop(speed, speedOrigin, SpeedReaction::kFreezeSeconds);
}

engine::Routine EnemyFlying::IceShotsA() {
    // Without a RunContext only the visual effect is skipped; the slowdown still runs.
    if (run) SpeedReaction::ShowEffect(run->effects.fireEffect, transform()->position());
    co_await SpeedReaction::Slow(speed, speedOrigin);
}

engine::Routine EnemyFlying::FrezzedA(float t) {
    return SpeedReaction::RestoreAfter(speed, speedOrigin, t);
}
