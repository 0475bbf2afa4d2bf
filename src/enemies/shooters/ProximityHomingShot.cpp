/*
 * Repeats a cycle while enabled: wait a second, test a circle around the shooter and, if it
 * overlaps something on the detection layer, aim, fire one homing shot and walk on. Start does the
 * lookups before the first cycle, OnDisable stops the routine, and a later OnEnable begins a fresh
 * one.
 */
#include "enemies/shooters/ProximityHomingShot.h"

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"
#include "platform/physics/Physics2D.h"

namespace kit = EnemyShotKit;

void ProximityHomingShot::OnEnable() {
    if (started_) DetectAndShotCo = StartRoutine(DetectAndShoot());
}

void ProximityHomingShot::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    DetectAndShotCo = StartRoutine(DetectAndShoot());
}

void ProximityHomingShot::OnDisable() {
    StopRoutine(DetectAndShotCo);
}

engine::Routine ProximityHomingShot::DetectAndShoot() {
    for (;;) {
        co_await engine::WaitSeconds(kCheckInterval);
        if (!kit::IsPlaying(gameManager)) continue;
        const engine::Vector3 at = transform()->position();
        // The overlap only decides whether to fire; the aim goes to the character, whatever was
        // found. Continuing leads back to the wait, so the loop cannot spin.
        if (!engine::Physics2D::OverlapCircle(engine::Vector2(at), radius, layer)) continue;
        engine::TrackEntryPtr windUp =
            kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimShoot);
        co_await engine::WaitSeconds(kWindUp);
        kit::PlayShotSound(audioManager);
        kit::Homing(kit::Launch(bullet, transform()->position(), transform()->rotation(), enemy));
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
    }
}
