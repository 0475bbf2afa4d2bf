/*
 * Each call to E7Shoott starts a routine that turns toward the character after 0.1 s, gives up if
 * the game is not being played, and 0.1 s later launches both shots from one sampled pose.
 */
#include "enemies/shooters/FlyerPairedShot.h"

#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void FlyerPairedShot::Start() {
    Cache();
}

void FlyerPairedShot::Cache() {
    if (cached_) return;
    cached_ = true;
    ShooterParts::FindCommon(*this);
    ShooterParts::FindAudio(*this);
}

void FlyerPairedShot::E7Shoott() {
    // The flight sequence may call before this component's first frame.
    Cache();
    StartRoutine(E7Shoot());
}

engine::Routine FlyerPairedShot::E7Shoot() {
    co_await engine::WaitSeconds(kBeforeAim);
    kit::PointAt(*transform(), player);
    if (!kit::IsPlaying(gameManager)) co_return;
    co_await engine::WaitSeconds(kBeforeShot);
    kit::PlayShotSound(audioManager);
    const engine::Vector3 at = transform()->position();
    const engine::Quaternion rot = transform()->rotation();
    kit::Straight(kit::Launch(bullet, at, rot, enemy));
    // The offset is in world axes, not turned with rot: from (3, 2) this shot starts at (2.5,
    // 2.8).
    kit::Straight(kit::Launch(bullet, at + engine::Vector3(-0.5f, 0.8f, 0), rot, enemy));
}
