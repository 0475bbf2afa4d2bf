/*
 * Drives a boss-like walker with two endless routines that run side by side, E16Shoot for its
 * attacks and SpawnChild for its minions. Start looks up the parts and launches both; after that
 * OnEnable and OnDisable restart and stop them through the stored handles. An attack cycle waits,
 * aims, lets the wind-up play for a moment, fires one of two volleys, and sends the walker back to
 * its patrol once the wind-up track has ended.
 */
#include "enemies/shooters/BigWalkerMarkedShots.h"

#include "enemies/feedback/CombatFeel.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"
#include "platform/ObjectPool.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/physics/Physics2D.h"

namespace kit = EnemyShotKit;

void BigWalkerMarkedShots::OnEnable() {
    // Until Start has looked up the parts there is nothing to shoot with, and Start launches the
    // routines itself; without this return a first enable ahead of Start would leave two of each
    // running.
    if (!started_) return;
    E16ShootCo = StartRoutine(E16Shoot());
    spawnChildCo = StartRoutine(SpawnChild());
}

void BigWalkerMarkedShots::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    E16ShootCo = StartRoutine(E16Shoot());
    spawnChildCo = StartRoutine(SpawnChild());
}

void BigWalkerMarkedShots::OnDisable() {
    StopRoutine(E16ShootCo);
    StopRoutine(spawnChildCo);
}

void BigWalkerMarkedShots::E16Shoott() {
    E16ShootCo = StartRoutine(E16Shoot());
}

// Gives null both for an index past the end of the list and for a reference whose entity is gone,
// so callers need just one test.
engine::Entity* BigWalkerMarkedShots::Muzzle(size_t i) const {
    return i < posBullets.size() ? posBullets[i].get() : nullptr;
}

bool BigWalkerMarkedShots::HasMarkMuzzles() {
    for (size_t i = 0; i < kMarks; ++i)
        if (!Muzzle(i)) {
            // The flag limits the error to one per component; later cycles skip the marks
            // silently.
            if (!warnedMuzzles_)
                engine::Debug::LogErrorf("{}: the ground marks need {} muzzles in posBullets, found {}",
                                         engine::DescribeComponent(this), kMarks, posBullets.size());
            warnedMuzzles_ = true;
            return false;
        }
    return true;
}

engine::Routine BigWalkerMarkedShots::E16Shoot() {
    for (;;) {
        // The roll is scaled to 0..1 to compare with kSpreadChance: 37 becomes 0.37 and picks the
        // spread, 80 becomes 0.8 and picks the marks.
        const float chance = engine::Random::Range(0.0f, 100.0f) / 100;
        co_await engine::WaitSeconds(timeShot);
        // The wait above comes before this test, so a game that isn't playing costs one check per
        // timeShot instead of spinning the loop.
        if (!kit::IsPlaying(gameManager)) continue;
        engine::TrackEntryPtr windUp =
            kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimIdle);
        co_await engine::WaitSeconds(kWindUp);
        kit::PlayShotSound(audioManager);
        CombatFeel::BossAttack();
        if (chance <= kSpreadChance)
            ShotType1();
        else if (HasMarkMuzzles())
            StartRoutine(ShotType2Delay());
        // ShotType2Delay was started, not awaited, so its marks and big shots may still be under
        // way when the walker recovers.
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimRun);
    }
}

void BigWalkerMarkedShots::ShotType1() {
    for (const engine::EntityRef& ref : posBullets) {
        engine::Entity* muzzle = ref.get();
        if (!muzzle) continue;
        engine::Entity* shot =
            kit::Launch(bullet, muzzle->transform().position(), muzzle->transform().rotation(), enemy);
        kit::Straight(shot);
        // The factor lasts for this use only: a shot resting at speed 4 flies at 8, and
        // EnemyBullet divides it back when the shot is disabled.
        kit::ScaleSpeed(shot, kSpeedFactor);
    }
}

// Marks are placed 0.1 s apart, at about 0.1, 0.2 and 0.3 s; after another 0.3 s, at about 0.6 s,
// the big shots leave together.
engine::Routine BigWalkerMarkedShots::ShotType2Delay() {
    engine::ObjectPool& pool = engine::ObjectPool::Of(*scene());
    for (size_t i = 0; i < kMarks; ++i) {
        engine::Entity* mark = pool.Take(xMark);
        co_await engine::WaitSeconds(kMarkDelay);
        engine::Entity* muzzle = Muzzle(i);
        if (!mark || !muzzle) continue;
        const engine::Vector3 from = muzzle->transform().position();
        const engine::Vector3 facing = muzzle->transform().right();
        engine::RaycastHit2D hit = engine::Physics2D::Raycast(engine::Vector2(from), engine::Vector2(facing),
                                                              kMarkRayLength, groundLayer);
        // A ray that meets no ground leaves the mark where the pool put it, at the origin.
        if (hit) mark->transform().SetPosition({hit.point.x, hit.point.y, 0});
    }
    co_await engine::WaitSeconds(kBigShotDelay);
    for (size_t i = 0; i < kMarks; ++i) {
        // Looked up again because a muzzle can vanish during the waits. The shot uses the muzzle's
        // present position and rotation, not those its mark was placed with.
        engine::Entity* muzzle = Muzzle(i);
        if (!muzzle) continue;
        engine::Entity* shot =
            kit::Launch(bulletBig, muzzle->transform().position(), muzzle->transform().rotation(), enemy);
        kit::Straight(shot);
        kit::ScaleSpeed(shot, kSpeedFactor);
    }
}

// The first minion comes after 15 s. Five pauses of 0.5 s follow the five takes, so a full round
// lasts about 17.5 s.
engine::Routine BigWalkerMarkedShots::SpawnChild() {
    for (;;) {
        co_await engine::WaitSeconds(kChildEvery);
        for (int i = 0; i < kChildren; ++i) {
            engine::ObjectPool::Of(*scene()).Take(child, transform()->position());
            co_await engine::WaitSeconds(kChildInterval);
        }
    }
}
