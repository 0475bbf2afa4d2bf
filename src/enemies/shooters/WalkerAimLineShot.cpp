/*
 * Cycles while enabled: wait timeShot, stop and turn the walker's shooter, show the aiming line,
 * wind up, fire one double-speed shot, then walk on and hide the line. Start and OnEnable both
 * begin the cycle from its first wait, and OnDisable stops it wherever it stands.
 */
#include "enemies/shooters/WalkerAimLineShot.h"

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void WalkerAimLineShot::OnEnable() {
    // Before the first Start the lookups are not done; Start begins the routine itself, so
    // starting one here too would leave two running.
    if (!started_) return;
    // Hidden mid-aim last time: the line must not come back up with the shooter.
    if (engine::Entity* line = lineGO.get(); line && line != entity()) line->SetActive(false);
    ShotECo = StartRoutine(StartShootBullet());
}

void WalkerAimLineShot::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    if (engine::Entity* line = lineGO.get()) line->SetActive(false);
    started_ = true;
    ShotECo = StartRoutine(StartShootBullet());
}

void WalkerAimLineShot::OnDisable() {
    StopRoutine(ShotECo);
}

engine::Routine WalkerAimLineShot::StartShootBullet() {
    for (;;) {
        co_await engine::WaitSeconds(timeShot);
        kit::PlayShotSound(audioManager);
        if (!kit::IsPlaying(gameManager)) continue;
        kit::TurnToCharacter(*transform(), enemyPatrol, player);
        if (engine::Entity* line = lineGO.get()) line->SetActive(true);
        // Copied after TurnToCharacter so that the line gets the new aim. Neither is turned again
        // here before the launch, 0.3 s later.
        if (engine::Entity* t = lineTrf.get()) t->transform().SetRotation(transform()->rotation());
        engine::TrackEntryPtr windUp = kit::PlayOnce(skeletonAnimation, kit::kAnimShoot);
        co_await engine::WaitSeconds(kWindUp);
        engine::Entity* shot = kit::Launch(bullet, transform()->position(), transform()->rotation(), enemy);
        kit::Straight(shot);
        kit::ScaleSpeed(shot, kSpeedFactor);
        co_await engine::WaitSeconds(kAfterShot);
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
        if (engine::Entity* line = lineGO.get()) line->SetActive(false);
    }
}
