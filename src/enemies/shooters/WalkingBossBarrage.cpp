/*
 * Cycles through wait, aim, wind-up, one randomly chosen attack and recovery. The two spreads
 * launch at once inside the cycle, while the ring and the bouncing volley run as routines of their
 * own, so their short waits overlap the cycle's wait for the shoot track. Start fills the
 * references before the first cycle, and started_ stops OnEnable from beginning one earlier.
 */
#include "enemies/shooters/WalkingBossBarrage.h"

#include "enemies/feedback/CombatFeel.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"
#include "platform/Random.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/physics/Collider2D.h"
#include "player/bullets/BulletController.h"

namespace kit = EnemyShotKit;
using engine::Vector3;

void WalkingBossBarrage::OnEnable() {
    if (started_) BossShotCo = StartRoutine(StartBossShootBullet());
}

void WalkingBossBarrage::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindWalker(*this);
    started_ = true;
    BossShotCo = StartRoutine(StartBossShootBullet());
}

void WalkingBossBarrage::OnDisable() {
    StopRoutine(BossShotCo);
}

// Supplies only the sign of the spreads' x offsets; a missing enemyPatrol counts as not flipped
// and gives -1.
float WalkingBossBarrage::Side() const {
    return enemyPatrol && enemyPatrol->isFliped ? 1.0f : -1.0f;
}

engine::Routine WalkingBossBarrage::StartBossShootBullet() {
    for (;;) {
        const float chance = engine::Random::Range(0.0f, 100.0f) / 100;
        co_await engine::WaitSeconds(timeShot);
        if (!kit::IsPlaying(gameManager)) continue;
        engine::TrackEntryPtr windUp =
            kit::Aim(*transform(), enemyPatrol, player, skeletonAnimation, kit::kAnimShoot);
        co_await engine::WaitSeconds(kWindUp);
        CombatFeel::BossAttack();
        // The limits are cumulative: 30% five-way, 20% three-way, 20% ring and the remaining 30%
        // bouncing shots. A roll of 45 gives 0.45, which fails 0.3 but passes 0.5, so three shots
        // go out.
        if (chance <= kFiveWayChance)
            ShotFiveBullet();
        else if (chance <= kThreeWayChance)
            ShotThreeBullet();
        else if (chance <= kCircleChance)
            StartRoutine(ShotCircleDelay());
        else
            StartRoutine(ShotForwardDelay());
        co_await engine::WaitForTrackComplete(windUp);
        kit::Recover(enemyPatrol, skeletonAnimation, kit::kAnimWalk);
    }
}

void WalkingBossBarrage::ShotThreeBullet() {
    const Vector3 at = transform()->position();
    const engine::Quaternion rot = transform()->rotation();
    const Vector3 near(kNear * Side(), 0, 0);
    kit::Straight(kit::Launch(bullet, at, rot, enemy));
    // The pair shares one start point and takes mirrored arguments; with isFliped set, near is
    // +0.2 on x.
    kit::Custom(kit::Launch(bullet, at + near, rot, enemy), 0.2f, -0.2f);
    kit::Custom(kit::Launch(bullet, at + near, rot, enemy), -0.2f, 0.2f);
}

void WalkingBossBarrage::ShotFiveBullet() {
    const Vector3 at = transform()->position();
    const engine::Quaternion rot = transform()->rotation();
    const Vector3 near(kNear * Side(), 0, 0);
    const Vector3 far(kFar * Side(), 0, 0);
    // The wide spreads send no reflected damage back to the boss.
    kit::Straight(kit::Launch(bullet, at, rot, enemy, false));
    kit::Custom(kit::Launch(bullet, at + near, rot, enemy, false), 0.2f, -0.2f);
    kit::Custom(kit::Launch(bullet, at + far, rot, enemy, false), 0.3f, -0.3f);
    kit::Custom(kit::Launch(bullet, at + near, rot, enemy, false), -0.2f, 0.2f);
    kit::Custom(kit::Launch(bullet, at + far, rot, enemy, false), -0.3f, 0.3f);
}

engine::Routine WalkingBossBarrage::ShotCircleDelay() {
    for (const engine::EntityRef& ref : transforms) {
        engine::Entity* dir = ref.get();
        // An entity that no longer resolves is skipped without using up an interval.
        if (!dir) continue;
        kit::Custom(kit::Launch(bullet, transform()->position(), dir->transform().rotation(), enemy, false),
                    0, 0);
        co_await engine::WaitSeconds(kRingInterval);
    }
}

engine::Routine WalkingBossBarrage::ShotForwardDelay() {
    for (int i = 0; i < kBounceShots; ++i) {
        engine::Entity* shot =
            kit::Launch(bulletBounce, transform()->position(), transform()->rotation(), enemy, false);
        if (shot) {
            // Aiming happens per shot, so the volley follows a character who moves while it is
            // running.
            kit::PointAt(shot->transform(), player);
            if (auto* ctrl = shot->GetComponent<BulletController>()) ctrl->bulletTypes = BulletType::Bounce;
            // A trigger collider would only report overlaps; a solid one lets physics bounce the
            // shot.
            if (auto* col = shot->GetComponent<engine::Collider2D>()) col->SetIsTrigger(false);
            kit::Custom(shot, 0, 0);
        }
        // No wait follows the last shot: eight shots take 7 x 0.05 = 0.35 s.
        if (i + 1 < kBounceShots) co_await engine::WaitSeconds(kBounceInterval);
    }
}
