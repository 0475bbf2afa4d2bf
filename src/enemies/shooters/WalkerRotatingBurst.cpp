/*
 * Cycles while enabled: wait timeShot, check the game state, stop and aim the walker, fire ten
 * shots through the muzzles in turn, pause and walk on. The next muzzle is kept in count, a
 * member, so it outlives the burst and also a disable and enable.
 */
#include "enemies/shooters/WalkerRotatingBurst.h"

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void WalkerRotatingBurst::OnEnable() {
    if (started_) E18ShootCo = StartRoutine(E18Shoot());
}

void WalkerRotatingBurst::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    E18ShootCo = StartRoutine(E18Shoot());
}

void WalkerRotatingBurst::OnDisable() {
    StopRoutine(E18ShootCo);
}

void WalkerRotatingBurst::E18Shoott() {
    E18ShootCo = StartRoutine(E18Shoot());
}

bool WalkerRotatingBurst::HasMuzzles() {
    // The size test comes before the element is read. One missing or unset muzzle cancels the
    // burst, but the walker still aims and recovers.
    for (size_t i = 0; i < kMuzzles; ++i)
        if (i >= posBullets.size() || !posBullets[i]) {
            if (!warnedMuzzles_)
                engine::Debug::LogErrorf("{}: the burst needs {} muzzles in posBullets, found {}",
                                         engine::DescribeComponent(this), kMuzzles, posBullets.size());
            warnedMuzzles_ = true;
            return false;
        }
    return true;
}

engine::Routine WalkerRotatingBurst::E18Shoot() {
    for (;;) {
        co_await engine::WaitSeconds(timeShot);
        if (!kit::IsPlaying(gameManager)) continue;
        kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimIdle);
        co_await engine::WaitSeconds(kWindUp);
        if (HasMuzzles()) {
            for (int i = 0; i < kBurst; ++i) {
                // count is a public field, so it is brought back into 0 to 2 before it is used as
                // an index.
                if (count < 0 || count >= kMuzzles) count = 0;
                engine::Entity* muzzle = posBullets[static_cast<size_t>(count)].get();
                // Looked up again for each shot because the burst spans several waits; a muzzle
                // gone by then loses its shot but still uses up its turn.
                if (muzzle) {
                    engine::Entity* shot = kit::Launch(bullet, muzzle->transform().position(),
                                                       muzzle->transform().rotation(), enemy);
                    kit::Straight(shot);
                    kit::ScaleSpeed(shot, kSpeedFactor);
                }
                if (i == 0) kit::PlayShotSound(audioManager);
                // Ten shots over three muzzles from 0 leave count at 1, so the next burst starts
                // with muzzle 1.
                if (++count >= kMuzzles) count = 0;
                if (i + 1 < kBurst) co_await engine::WaitSeconds(kBurstInterval);
            }
        }
        co_await engine::WaitSeconds(kAfterBurst);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
    }
}
