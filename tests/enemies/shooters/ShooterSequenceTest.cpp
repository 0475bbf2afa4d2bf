// The shooters' sequences: muzzle order across bursts, the flying boss's attack cycle, the walking
// boss's side offsets and which of its shots name the boss for reflected damage.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/WalkingBossBarrage.h"
#include "enemies/shooters/FlyerPairedShot.h"
#include "enemies/shooters/FlyingBossAttacks.h"
#include "enemies/shooters/WalkerRotatingBurst.h"
#include "enemies/shooters/ThreeWayWaveShot.h"
#include "enemies/shooters/ShooterFixture.h"
#include "platform/ObjectPool.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/HomingMissile.h"

using engine::Vector3;

namespace {

// Runs the shooters that fire several shots in a set order and checks the order, number, place and
// direction of what they launch. Each test wires a shooter by hand, steps one frame to start it,
// then either waits for its own cycle or calls an attack directly. Shots are gathered through the
// fixture, which reports a shot once when it becomes active, so an earlier attack's shots do not
// count towards the next one. Tests that go through several cases destroy the enemy and step a
// frame between them.
class ShooterSequenceTest : public ShooterFixture {};

// Which muzzle a horizontal shot left from: muzzle i sits at height i + 1.
int MuzzleOf(engine::Entity* shot) {
    // Rounding to the nearest height absorbs small errors, so a shot at 2.0001 still gives muzzle
    // 1.
    return static_cast<int>(std::lround(shot->transform().position().y)) - 1;
}

TEST_F(ShooterSequenceTest, RotatingBurstWalksTheMuzzlesAndCarriesTheOrderIntoTheNextBurst) {
    // Ten shots over three muzzles end on muzzle 0, which leaves count at 10 mod 3 = 1. The next
    // burst therefore opens from muzzle 1 instead of starting over.
    auto* s = Shooter<WalkerRotatingBurst>({0, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    for (int i = 0; i < 3; ++i) {
        engine::Entity* m = scene().CreateEntity("Muzzle");
        m->transform().SetPosition({0, static_cast<float>(i + 1), 0});
        s->posBullets.push_back(m->ref());
    }
    StepFrames(1);

    // Nothing before the wind-up is over.
    EXPECT_TRUE(Collect(s->timeShot + 0.25f).empty());
    // Waits end on frame boundaries, so the burst takes a little longer than 1.8 s.
    std::vector<engine::Entity*> first = Collect(0.05f + 9 * 0.2f + 0.4f);
    ASSERT_EQ(first.size(), 10u);
    std::vector<int> order;
    for (engine::Entity* e : first) order.push_back(MuzzleOf(e));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(s->count, 1);

    std::vector<engine::Entity*> second = Collect(0.5f + s->timeShot + 0.3f);
    // Has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(MuzzleOf(second.front()), 1);
}

TEST_F(ShooterSequenceTest, FlyingBossAttacksInTheOrderFanFanMissilesRain) {
    Character({-6, 0, 0});
    auto* s = Shooter<FlyingBossAttacks>({0, 4, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kHoming);
    s->bulletExplode = Tpl(EnemyBulletTemplates::kExplode);
    // Fifteen positions, from -0.7 to 0.7 in steps of 0.1, matching the 15 shots expected of the
    // rain attack.
    for (int k = 0; k < 15; ++k) {
        s->posx.push_back(-0.7f + 0.1f * static_cast<float>(k));
        s->posy.push_back(0);
    }
    StepFrames(1);

    struct Seen {
        int plain = 0, homing = 0, rain = 0;
    };
    auto attack = [&] {
        s->BossShoott();
        Seen seen;
        // The 3.5 s must outlast the longest attack, otherwise its last shots would be counted
        // with the next one.
        for (engine::Entity* e : Collect(3.5f)) {
            // The name is tested first because the next branch uses HomingMissile without a null
            // check. Fan shots and missiles both come from the homing template, so only isFollow
            // tells them apart.
            if (e->name() == "EBullet/Explode") {
                ++seen.rain;
                // Brings the angle into 0..360, so that -120 and 240 compare as the same
                // direction.
                const float z = std::fmod(e->transform().eulerAngles().z + 360.0f, 360.0f);
                EXPECT_NEAR(z, 240, 0.5f);  // -120 degrees: down and to the left
            } else if (e->GetComponent<HomingMissile>()->isFollow) {
                ++seen.homing;
            } else {
                ++seen.plain;
            }
        }
        return seen;
    };
    struct Expect {
        int plain, homing, rain;
        float typeAfter;
    } cycle[] = {{30, 0, 0, 1}, {30, 0, 0, 2}, {0, 10, 0, 3}, {0, 0, 15, 0}, {30, 0, 0, 1}};
    for (size_t i = 0; i < std::size(cycle); ++i) {
        SCOPED_TRACE(i);
        Seen seen = attack();
        EXPECT_EQ(seen.plain, cycle[i].plain);
        EXPECT_EQ(seen.homing, cycle[i].homing);
        EXPECT_EQ(seen.rain, cycle[i].rain);
        EXPECT_EQ(s->TypeS, cycle[i].typeAfter);
    }
}

TEST_F(ShooterSequenceTest, FlyingBossDoesNotAttackOutsidePlay) {
    auto* s = Shooter<FlyingBossAttacks>({0, 4, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kHoming);
    s->posx.assign(15, 0);
    s->posy.assign(15, 0);
    StepFrames(1);
    hub->gameState = GameState::Pausing;
    s->BossShoott();
    EXPECT_TRUE(Collect(1).empty());
    // A refused attack must not use up its place in the cycle, so the next one in play would still
    // be the first fan.
    EXPECT_EQ(s->TypeS, 0);
}

TEST_F(ShooterSequenceTest, WalkingBossPutsSideShotsBehindItsFacingAndOnlyTheThreeWayNamesIt) {
    struct Case {
        const char* name;
        bool fliped;
        bool five;
        // Only x is compared. Facing left, behind means to the right, so the offsets are positive;
        // facing right they are negative.
        std::vector<float> offsets;  // x of each shot from the boss, in launch order
        bool namesBoss;
    } cases[] = {
        {"three-way facing left", true, false, {0, 0.2f, 0.2f}, true},
        {"three-way facing right", false, false, {0, -0.2f, -0.2f}, true},
        {"five-way facing left", true, true, {0, 0.2f, 0.4f, 0.2f, 0.4f}, false},
        {"five-way facing right", false, true, {0, -0.2f, -0.4f, -0.2f, -0.4f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Shooter<WalkingBossBarrage>({3, 2, 0});
        s->bullet = Tpl(EnemyBulletTemplates::kNormal);
        auto* walker = enemy->entity()->AddComponent<EnemyPatrol>();
        s->enemyPatrol = walker;
        StepFrames(1);
        // Brings the record of seen shots up to date, so that a pooled shot which went inactive
        // since the last case counts as new when it is used again.
        NewShots();
        walker->isFliped = c.fliped;
        if (c.five)
            s->ShotFiveBullet();
        else
            s->ShotThreeBullet();
        // Read straight after the launch with no frame stepped, so the shots have not moved yet
        // and the tolerance can be as tight as 1e-4.
        std::vector<engine::Entity*> shots = NewShots();
        // The loop below indexes c.offsets by shot, so the sizes must agree before it runs.
        ASSERT_EQ(shots.size(), c.offsets.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(shots[i]->transform().position().x - 3, c.offsets[i], 1e-4f) << i;
            auto* ctrl = shots[i]->GetComponent<BulletController>();
            EXPECT_EQ(ctrl->enemy.get() == enemy->entity(), c.namesBoss) << i;
            EXPECT_FLOAT_EQ(ctrl->damage, 30);
        }
        scene().Destroy(enemy->entity());
        StepFrames(1);
    }
}

TEST_F(ShooterSequenceTest, WalkingBossRingAndBounceShotsNameNoShooterAndBounceOffWalls) {
    Character({-5, 0, 0});
    auto* s = Shooter<WalkingBossBarrage>({3, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    s->bulletBounce = Tpl(EnemyBulletTemplates::kBounce);
    // One direction entity per ring shot, a quarter turn apart. The check below expects shot i at
    // i * 90 degrees, so the order of this list matters.
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        engine::Entity* d = scene().CreateEntity("Dir");
        d->transform().SetEulerAngles({0, 0, a});
        s->transforms.push_back(d->ref());
    }
    StepFrames(1);
    NewShots();

    // The routine is started directly, so the test does not depend on when the boss would choose
    // this attack.
    s->StartRoutine(s->ShotCircleDelay());
    std::vector<engine::Entity*> ring = Collect(0.1f);
    ASSERT_EQ(ring.size(), 4u);
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(ring[i]->transform().eulerAngles().z, 90.0f * static_cast<float>(i), 0.5f);
        EXPECT_FALSE(ring[i]->GetComponent<BulletController>()->enemy);
    }

    s->StartRoutine(s->ShotForwardDelay());
    std::vector<engine::Entity*> bounce = Collect(0.5f);
    ASSERT_EQ(bounce.size(), 8u);
    for (engine::Entity* b : bounce) {
        auto* ctrl = b->GetComponent<BulletController>();
        EXPECT_EQ(ctrl->bulletTypes, BulletType::Bounce);
        EXPECT_FALSE(ctrl->enemy);
        // A trigger collider only reports overlaps. The shot has to be solid for the physics to
        // push it back off a wall.
        EXPECT_FALSE(b->GetComponent<engine::Collider2D>()->isTrigger());
        // Aimed at the character, to the boss's left.
        EXPECT_LT(b->GetComponent<engine::Rigidbody2D>()->velocity().x, 0);
    }
}

TEST_F(ShooterSequenceTest, WaveAndPairShootersPlaceTheirShotsAroundTheShooter) {
    Character({-6, 0, 0});
    const Vector3 at{2, 3, 0};
    struct Case {
        const char* name;
        bool wave;
        // The shots must appear within 0.05 s either side of this time: the first Collect stops
        // just short of it and the second runs just past it.
        float firstShotAfter;  // seconds
        std::vector<Vector3> offsets;
    } cases[] = {
        {"wave at its fixed angle", true, 3.3f, {{0, 0, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}},
        {"pair at the character", false, 0.2f, {{0, 0, 0}, {-0.5f, 0.8f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Component* shooter = nullptr;
        if (c.wave) {
            auto* w = Shooter<ThreeWayWaveShot>(at);
            w->bullet = Tpl(EnemyBulletTemplates::kNormal);
            w->posx = {0.3f, -0.3f};
            w->posy = {0.3f, 0.3f};
            shooter = w;
        } else {
            auto* p = Shooter<FlyerPairedShot>(at);
            p->bullet = Tpl(EnemyBulletTemplates::kNormal);
            shooter = p;
        }
        StepFrames(1);
        NewShots();
        // The pair is fired on request, while the wave runs on its own timer. The cast is valid
        // because shooter holds a FlyerPairedShot whenever c.wave is false.
        if (!c.wave) static_cast<FlyerPairedShot*>(shooter)->E7Shoott();
        EXPECT_TRUE(Collect(c.firstShotAfter - 0.05f).empty());
        std::vector<engine::Entity*> shots = Collect(0.1f);
        ASSERT_EQ(shots.size(), c.offsets.size());
        // Offsets from the first shot: shots fired together have moved alike by the time they are seen.
        const Vector3 first = shots[0]->transform().position();
        // The first shot starts at the shooter itself; the 0.2 allows for what it has flown before
        // it is looked at.
        EXPECT_LT((first - at).magnitude(), 0.2f);
        for (size_t i = 1; i < shots.size(); ++i) {
            Vector3 d = shots[i]->transform().position() - first;
            EXPECT_NEAR(d.x, c.offsets[i].x, 0.05f) << i;
            EXPECT_NEAR(d.y, c.offsets[i].y, 0.05f) << i;
        }
        const float facing = std::fmod(shots[0]->transform().eulerAngles().z + 360.0f, 360.0f);
        if (c.wave)
            EXPECT_NEAR(facing, 170, 0.5f);
        else  // down and to the left, at the character
            EXPECT_NEAR(facing, 180 + std::atan2(3.0f, 8.0f) * 180 / 3.14159265f, 0.5f);
        scene().Destroy(enemy->entity());
        StepFrames(1);
    }
}

}  // namespace
