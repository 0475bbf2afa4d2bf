/*
 * Walks an enemy by writing a signed speed into its body's horizontal velocity. FixedUpdate runs
 * the floor patrol first, then probes for an edge, checks contact damage and finally applies the
 * pacing mode, so an edge found in one step turns the walker in the next. A turn at an edge, wall
 * or pacing limit goes through Turn, which flips walkSpeed, walkSpeedOrigin and the facing
 * together. Pauses and hit reactions zero or scale walkSpeed, and a saved speed is put back later.
 */
#include "enemies/movement/EnemyPatrol.h"

#include <cmath>

#include "core/GameManager.h"
#include "enemies/movement/ContactDamage.h"
#include "enemies/movement/SpeedReaction.h"
#include "platform/Time.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "core/RunContext.h"

using engine::Vector2;
using engine::Vector3;

void EnemyPatrol::Start() {
    mustPatrol = true;
    if (!rb2D) rb2D = entity()->GetComponent<engine::Rigidbody2D>();
    _lastPosition = transform()->position() - transform()->up();
    player = Player::Instance;
    gameManager = GameManager::Instance;
    run = RunContext::Find(scene());
    walkSpeedOrigin = walkSpeed;
    walkSpeedOrigin2 = walkSpeed;
    originPos = transform()->position();
    if (walkSpeed >= kFastWalk && skeletonAnimation) skeletonAnimation->timeScale = kFastAnimation;
    if (!enemyTrf) enemyTrf = entity()->ref();
    scaleOrigin = enemyTrf->transform().localScale();
}

void EnemyPatrol::FixedUpdate() {
    GameManager* gm = gameManager ? gameManager : GameManager::Instance;
    if (mustPatrol && gm && gm->gameState == GameState::Playing) Patrol();
    if (mustPatrol) {
        engine::Entity* probe = groundCheck.get();
        Vector3 at = probe ? probe->transform().position() : transform()->position();
        mustTurn = engine::Physics2D::OverlapCircle(at, kGroundProbeRadius, groundLayer) == nullptr;
    }
    Vector3 pos = transform()->position();
    Vector3 dir = pos - _lastPosition;
    ContactDamage::Check(*this, pos, dir, kContactDistance, ScanRadius, playerLayerMask, true,
                         TimeDealDamageRate, nextTimeDealDamage);
    MoveAroundAndShoot();
}

void EnemyPatrol::Patrol() {
    Vector3 pos = transform()->position();
    engine::RaycastHit2D floor =
        engine::Physics2D::Raycast(pos, Vector2{0, -1}, kFloorRayLength, groundLayer);
    // Without floor under the ray the walker keeps its velocity and does not turn, so a fall does
    // not flip it each step when the edge probe finds nothing either.
    if (!floor || !isPatrol) return;
    if (mustTurn || (bodyCollider && bodyCollider->IsTouchingLayers(groundLayer))) Flip();
    ApplyWalkVelocity();
}

void EnemyPatrol::Flip() {
    // A walker standing still (frozen, zapped or stopped by its shooter) has no direction to turn from;
    // it turns once it walks again.
    if (walkSpeed == 0) return;
    Turn(walkSpeed);
}

// With originPos.x 10 and rangeMoveAround 5 it turns at 15 going right and at 9 going left; a
// speed of 0 meets neither test.
void EnemyPatrol::MoveAroundAndShoot() {
    if (!isMoveAroundNShot) return;
    float x = transform()->position().x;
    float w = walkSpeed;
    // Only a walker heading further out turns: one already coming back (after a push past the limit)
    // keeps going, instead of turning on the spot every step.
    if ((x >= originPos.x + rangeMoveAround && w > 0) || (x <= originPos.x - kLeftPaceRange && w < 0))
        Turn(w);
    ApplyWalkVelocity();
}

// Example: a walker of 100 is slowed to 50. Turn(50) gives walkSpeed -50, walkSpeedOrigin -100 and
// a left facing, so the end of the slow-down writes -100.
void EnemyPatrol::Turn(float w) {
    walkSpeed = -w;
    // The saved speed keeps its size and only follows the new direction, so a walker that turns while
    // slowed or stopped gets its full speed back when the effect ends.
    float saved = std::fabs(walkSpeedOrigin);
    walkSpeedOrigin = w > 0 ? -saved : saved;
    SetFacing(w > 0);
}

// The x scale is set from scaleOrigin rather than negated, so repeating a call for the same side
// changes nothing. isFliped is updated even without a visual, because ContinueWalking reads it.
void EnemyPatrol::SetFacing(bool left) {
    if (engine::Entity* visual = enemyTrf.get()) {
        Vector3 s = visual->transform().localScale();
        visual->transform().SetLocalScale({left ? -scaleOrigin.x : scaleOrigin.x, s.y, s.z});
    }
    isFliped = left;
}

void EnemyPatrol::ApplyWalkVelocity() {
    if (!rb2D) return;
    rb2D->SetVelocity({walkSpeed * engine::Time::fixedDeltaTime, rb2D->velocity().y});
}

void EnemyPatrol::TryDoDamage(const engine::RaycastHit2D& hit) {
    ContactDamage::Try(*this, hit, true, TimeDealDamageRate, nextTimeDealDamage);
}

// The saved speed takes the sign of the current heading, so a pending freeze or ice routine
// restores that direction. At 0 there is no heading to read, and the saved sign stays.
void EnemyPatrol::StopWalking() {
    if (walkSpeed != 0) {
        float saved = std::fabs(walkSpeedOrigin);
        walkSpeedOrigin = walkSpeed < 0 ? -saved : saved;
    }
    walkSpeed = 0;
}

// Returns to the starting speed even if a slow-down was running, in the direction last recorded in
// isFliped.
void EnemyPatrol::ContinueWalking() {
    walkSpeed = isFliped ? -walkSpeedOrigin2 : walkSpeedOrigin2;
}

// Mirrors the visual alone, relative to its current scale: walkSpeed and isFliped stay as they
// are, and a second call undoes the first.
void EnemyPatrol::FlipedE() {
    if (engine::Entity* visual = enemyTrf.get()) {
        Vector3 s = visual->transform().localScale();
        visual->transform().SetLocalScale({-s.x, s.y, s.z});
    }
}

// Takes the facing from walkSpeed, with 0 counting as right, so a left walker must be walking
// again before this is called.
void EnemyPatrol::FlipBackOrigin() {
    if (engine::Entity* visual = enemyTrf.get()) {
        Vector3 s = visual->transform().localScale();
        visual->transform().SetLocalScale(
            {walkSpeed < 0 ? -scaleOrigin.x : scaleOrigin.x, scaleOrigin.y, s.z});
    }
}

void EnemyPatrol::FreezeFor(float t) {
    StartRoutine(FrezzedA(t));
}

void EnemyPatrol::FreezeShotActive() {
    if (entity()->activeInHierarchy()) StartRoutine(FreezeShotA());
}

void EnemyPatrol::IceShotsActive() {
    if (entity()->activeInHierarchy()) StartRoutine(IceShotsA());
}

engine::Routine EnemyPatrol::FreezeShotA() {
    return SpeedReaction::Stop(walkSpeed, walkSpeedOrigin, SpeedReaction::kFreezeSeconds);
}

engine::Routine EnemyPatrol::IceShotsA() {
    if (run) SpeedReaction::ShowEffect(run->effects.fireEffect, transform()->position());
    co_await SpeedReaction::Slow(walkSpeed, walkSpeedOrigin);
}

engine::Routine EnemyPatrol::FrezzedA(float t) {
    return SpeedReaction::Stop(walkSpeed, walkSpeedOrigin, t);
}
