/*
 * Repeats the walker's aimed shot while enabled. Aim stops the walker and starts the wind-up, the
 * shot leaves 0.3 s into it, and Recover sets the walker going once the animation has finished.
 * Disabling stops the routine; enabling again starts from the first wait.
 */
#include "enemies/shooters/WalkerAimedShot.h"

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void WalkerAimedShot::OnEnable() {
    // Shown again after the shot holder was hidden: the cycle starts over.
    if (started_) ShotECo = StartRoutine(StartShootBullet());
}

void WalkerAimedShot::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    ShotECo = StartRoutine(StartShootBullet());
}

void WalkerAimedShot::OnDisable() {
    StopRoutine(ShotECo);
}

engine::Routine WalkerAimedShot::StartShootBullet() {
    for (;;) {
        co_await engine::WaitSeconds(timeShot);
        kit::PlayShotSound(audioManager);
        if (!kit::IsPlaying(gameManager)) continue;
        engine::TrackEntryPtr windUp =
            kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimShoot);
        co_await engine::WaitSeconds(kWindUp);
        // The rotation still comes from Aim, so the shot heads for where the character was when
        // the wind-up began.
        engine::Entity* shot = kit::Launch(bullet, transform()->position(), transform()->rotation(), enemy);
        kit::Straight(shot);
        // Doubled before the launch sets the velocity, so this flight is the faster one.
        kit::ScaleSpeed(shot, kSpeedFactor);
        co_await engine::WaitSeconds(kAfterShot);
        // Waiting for the wind-up to finish keeps Recover's looping walk animation from cutting it
        // off.
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
    }
}
