/*
 * Cycles while enabled: wait timeShot, stop and aim the walker, wind up, fire numBullet shots, let
 * the animation finish and walk on. E14Shoott starts a further such loop on demand.
 */
#include "enemies/shooters/WalkerShotString.h"

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void WalkerShotString::OnEnable() {
    if (started_) E14ShotCo = StartRoutine(E14Shoot());
}

void WalkerShotString::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    E14ShotCo = StartRoutine(E14Shoot());
}

void WalkerShotString::OnDisable() {
    StopRoutine(E14ShotCo);
}

void WalkerShotString::E14Shoott() {
    E14ShotCo = StartRoutine(E14Shoot());
}

engine::Routine WalkerShotString::E14Shoot() {
    for (;;) {
        co_await engine::WaitSeconds(timeShot);
        engine::TrackEntryPtr windUp =
            kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimShoot);
        co_await engine::WaitSeconds(kWindUp);
        // With numBullet at 0 or below nothing is fired, though the walker still aims and
        // recovers.
        for (int i = 0; i < numBullet; ++i) {
            kit::Straight(kit::Launch(bullet, transform()->position(), transform()->rotation(), enemy));
            // The wait follows the last shot too: three shots take 0.3 s, each sounding 0.1 s
            // after its launch.
            co_await engine::WaitSeconds(kShotInterval);
            kit::PlayShotSound(audioManager);
        }
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
    }
}
