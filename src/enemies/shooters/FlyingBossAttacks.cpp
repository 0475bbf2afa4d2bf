/*
 * Runs one boss attack per call. BossShoott makes sure the lookups are done, drops the call unless
 * the game is being played, and starts BossShoot, which picks a pattern by TypeS and starts it as
 * a routine of its own. The selector does not wait for the pattern to end, so the pace of the
 * attacks is set by the caller.
 */
#include "enemies/shooters/FlyingBossAttacks.h"

#include "enemies/feedback/CombatFeel.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"
#include "platform/Random.h"
#include "player/bullets/BulletMovement.h"

namespace kit = EnemyShotKit;

void FlyingBossAttacks::Awake() {
    bulletMovements.reserve(kFanShots);
}

void FlyingBossAttacks::Start() {
    Cache();
}

void FlyingBossAttacks::Cache() {
    if (cached_) return;
    cached_ = true;
    ShooterParts::FindCommon(*this);
}

bool FlyingBossAttacks::HasBends() {
    if (posx.size() >= kFanShots && posy.size() >= kFanShots) return true;
    if (!warnedBends_)
        engine::Debug::LogErrorf("{}: the fan needs {} bends in posx and posy, found {} and {}",
                                 engine::DescribeComponent(this), kFanShots, posx.size(), posy.size());
    warnedBends_ = true;
    return false;
}

void FlyingBossAttacks::BossShoott() {
    // The flight sequence may call before this component's first frame.
    Cache();
    if (!kit::IsPlaying(gameManager)) return;
    CombatFeel::BossAttack();
    StartRoutine(BossShoot());
}

engine::Routine FlyingBossAttacks::BossShoot() {
    // Tested from the highest value down. From 0, successive calls take the fan (to 1), the fan
    // (to 2), the missiles (to 3) and the rain (back to 0).
    if (TypeS >= 3) {
        StartRoutine(ShotType3());
        TypeS = 0;
    } else if (TypeS >= 2) {
        StartRoutine(ShotType2());
        TypeS += 1;
    } else {
        StartRoutine(ShotType1());
        co_await engine::WaitSeconds(0.2f);
        TypeS += 1;
    }
}

engine::Routine FlyingBossAttacks::ShotType1() {
    transform()->SetRotation(engine::Quaternion{});
    co_await engine::WaitSeconds(0.1f);
    // Checked once for both volleys, which index posx and posy up to 14. With shorter lists the
    // fan is skipped, but BossShoot still moves the cycle on.
    if (!HasBends()) co_return;
    const engine::Vector3 at = transform()->position();
    for (int k = 0; k < kFanShots; ++k) {
        engine::Entity* shot = kit::Launch(bullet, at, transform()->rotation(), enemy);
        if (!shot) continue;
        kit::ScaleSpeed(shot, kFanFirstSpeed);
        kit::Custom(shot, posx[static_cast<size_t>(k)], posy[static_cast<size_t>(k)]);
        bulletMovements.emplace_back(shot->GetComponent<BulletMovement>());
    }
    co_await engine::WaitSeconds(0.05f);
    bulletMovements.clear();
    co_await engine::WaitSeconds(0.1f);
    // Sampled again 0.15 s after the first volley, so the second starts from wherever the boss is
    // by then.
    const engine::Vector3 again = transform()->position();
    for (int k = 0; k < kFanShots; ++k) {
        engine::Entity* shot = kit::Launch(bullet, again, transform()->rotation(), enemy);
        kit::ScaleSpeed(shot, kFanSecondSpeed);
        kit::Custom(shot, posx[static_cast<size_t>(k)], posy[static_cast<size_t>(k)]);
    }
    co_await engine::WaitSeconds(0.05f);
    bulletMovements.clear();
}

engine::Routine FlyingBossAttacks::ShotType2() {
    co_await engine::WaitSeconds(0.1f);
    kit::PointAt(*transform(), player);
    for (int i = 0; i < kMissiles; ++i) {
        // The aim is taken once before the loop, while the position is read anew for each missile.
        engine::Entity* shot = kit::Launch(bullet, transform()->position(), transform()->rotation(), enemy);
        kit::Homing(shot);
        kit::ScaleSpeed(shot, kMissileSpeed);
        if (i + 1 < kMissiles) co_await engine::WaitSeconds(0.1f);
    }
}

engine::Routine FlyingBossAttacks::ShotType3() {
    co_await engine::WaitSeconds(0.1f);
    const engine::Quaternion down = engine::Quaternion::Euler(0, 0, kRainAngle);
    for (int i = 0; i < kRainShots; ++i) {
        const float x = engine::Random::Range(rainMinX, rainMaxX);
        engine::Entity* shot = kit::Launch(bulletExplode, {x, rainHeight, 0}, down, enemy);
        kit::ScaleSpeed(shot, kRainSpeed);
        kit::Straight(shot);
        // The cast comes before the division: a drawn 15 waits 0.15 s, where dividing integers
        // would give 0.
        co_await engine::WaitSeconds(static_cast<float>(engine::Random::Range(10, 20)) / 100);
    }
}
