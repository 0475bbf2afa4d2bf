/*
 * Runs an endless coroutine that waits timeShot, aims, winds up for 0.3 s, launches two homing
 * shots and goes back to walking once the shoot track completes. Start looks up the references
 * first, and started_ holds OnEnable back until that is done, so the first cycle comes from Start
 * and later ones from re-enabling.
 */
#include "enemies/shooters/WalkerTwinMissiles.h"

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void WalkerTwinMissiles::OnEnable() {
    if (started_) E15ShotCo = StartRoutine(E15Shoot());
}

void WalkerTwinMissiles::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    E15ShotCo = StartRoutine(E15Shoot());
}

void WalkerTwinMissiles::OnDisable() {
    StopRoutine(E15ShotCo);
}

void WalkerTwinMissiles::E15Shoott() {
    E15ShotCo = StartRoutine(E15Shoot());
}

engine::Routine WalkerTwinMissiles::E15Shoot() {
    for (;;) {
        co_await engine::WaitSeconds(timeShot);
        // The wait comes first, so skipping a cycle still suspends the loop for timeShot.
        if (!kit::IsPlaying(gameManager)) continue;
        engine::TrackEntryPtr windUp =
            kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimShoot);
        co_await engine::WaitSeconds(kWindUp);
        kit::PlayShotSound(audioManager);
        const engine::Vector3 at = transform()->position();
        const engine::Quaternion rot = transform()->rotation();
        kit::Homing(kit::Launch(bullet, at, rot, enemy));
        kit::Homing(kit::Launch(bullet, at + engine::Vector3(0, kSecondAbove, 0), rot, enemy));
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
    }
}
