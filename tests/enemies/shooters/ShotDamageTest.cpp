// What an enemy shot does to the character and how the shooters time it: the enemy's damage through the
// character's health, the reflected share back to the shooter, the game-state guard, the doubled speed
// that does not compound over pool reuses, the walker turning to shoot, detection, the ground marks and
// the pattern emitter's shots.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/ProximityHomingShot.h"
#include "enemies/shooters/WalkerAimedShot.h"
#include "enemies/shooters/BigWalkerMarkedShots.h"
#include "enemies/shooters/WalkerAimLineShot.h"
#include "enemies/shooters/WalkerShotString.h"
#include "enemies/shooters/EnemyPatternShot.h"
#include "enemies/shooters/ShooterFixture.h"
#include "platform/ObjectPool.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"

using engine::Vector3;

namespace {

// Follows enemy shots from the moment they are timed to their effect on the character, the shooter
// and the scene. Most tests build a shooter, step one frame, then split the wait around the
// expected moment: nothing may appear in the first part and the shots must appear in the second.
// Those windows rest on the shooter's cycle wait plus a wind-up of about 0.3 s, so a change to
// either moves the checks. Further tests cover pool reuse, the ground marks, shots from the
// pattern emitter and the clearing of the map.
class ShotDamageTest : public ShooterFixture {};

TEST_F(ShotDamageTest, WalkerShotHurtsTheCharacterForTheEnemyDamageAndReflectsOne) {
    Character({0, 0, 0});
    auto* s = Shooter<WalkerAimedShot>({4, 0, 0}, 25);
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    StepFrames(1);
    // Taken after the first frame and before any shot, so that the later difference is the
    // reflected share alone.
    const float enemyHealth = enemy->currentEnemyHealth;

    // Cycle wait and wind-up: no shot yet.
    EXPECT_TRUE(Collect(s->timeShot + 0.25f).empty());
    std::vector<engine::Entity*> shots = Collect(0.1f);
    ASSERT_EQ(shots.size(), 1u);
    // At the doubled speed of 8 the 4 units take about half a second, so the hit is well past by
    // now, yet the next shot is not due.
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 1000 - 25);
    // The reflect upgrade is 0: the shooter still gets 1 back.
    EXPECT_FLOAT_EQ(enemy->currentEnemyHealth, enemyHealth - 1);
    EXPECT_FALSE(shots[0]->activeSelf());
}

TEST_F(ShotDamageTest, DoubledShotFliesTwiceAsFastAndAReusedShotStartsFromItsOwnSpeed) {
    auto* s = Shooter<WalkerAimedShot>({0, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    StepFrames(1);
    std::vector<engine::Entity*> shots = Collect(s->timeShot + 0.4f);
    ASSERT_EQ(shots.size(), 1u);
    engine::Entity* shot = shots[0];
    // The velocity is read only after the shot has been stepped, and from the body, so it shows
    // the speed the shot really flies at.
    StepFrames(2);
    const float expected = 2 * EnemyBulletTemplates::kNormalSpeed;
    EXPECT_NEAR(shot->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), expected, 1e-3f);

    // Returned by hand, since nothing here stops the shot. The rest speed must be back as soon as
    // it is in the pool: doubling from 8 would make the next flight 16. The frames before the next
    // launch also let the fixture see it inactive, so its reuse counts as a new shot.
    engine::ObjectPool::Of(scene()).GiveBack(shot);
    EXPECT_FLOAT_EQ(shot->GetComponent<BulletMovement>()->speed, EnemyBulletTemplates::kNormalSpeed);
    // The next cycle reuses the same entity and doubles from the rest speed again, not from 8.
    std::vector<engine::Entity*> again = Collect(s->timeShot + 0.4f);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], shot);
    StepFrames(2);
    EXPECT_NEAR(shot->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), expected, 1e-3f);
}

TEST_F(ShotDamageTest, GameStateGuardHoldsTheGuardedShootersButNotTheStringShooter) {
    struct Case {
        const char* name;
        GameState state;
        bool linear;
        size_t shots;
    } cases[] = {
        {"single shot while playing", GameState::Playing, false, 1},
        {"single shot while paused", GameState::Pausing, false, 0},
        {"single shot after the win", GameState::Win, false, 0},
        {"string while playing", GameState::Playing, true, 3},
        {"string while paused", GameState::Pausing, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->gameState = c.state;
        if (c.linear)
            Shooter<WalkerShotString>({0, 0, 0})->bullet = Tpl(EnemyBulletTemplates::kNormal);
        else
            Shooter<WalkerAimedShot>({0, 0, 0})->bullet = Tpl(EnemyBulletTemplates::kNormal);
        StepFrames(1);
        NewShots();
        // 2 s of cycle wait, 0.3 s of wind-up, then 0.35 s, which is long enough for all three
        // shots of the string but too short for a second cycle of the single shooter.
        EXPECT_EQ(Collect(2 + 0.3f + 0.35f).size(), c.shots);
        scene().Destroy(enemy->entity());
        StepFrames(1);
    }
}

TEST_F(ShotDamageTest, WalkerFacingRightTurnsToShootAtACharacterOnItsLeftAndTurnsBack) {
    Character({-4, 0, 0});
    auto* s = Shooter<WalkerAimedShot>({2, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    engine::Entity* visual = enemy->entity()->CreateChild("Visual");
    auto* walker = enemy->entity()->AddComponent<EnemyPatrol>();
    walker->enemyTrf = visual->ref();
    walker->walkSpeed = 100;
    StepFrames(1);

    // 0.1 s into the wind-up: the walker has stopped and turned, but the shot has not left yet.
    StepSeconds(s->timeShot + 0.1f);
    EXPECT_LT(visual->transform().localScale().x, 0);  // faces the character
    EXPECT_EQ(walker->walkSpeed, 0);
    // Pointing at the character, to the left.
    EXPECT_LT(s->transform()->right().x, -0.9f);
    // Now 0.5 s past the cycle wait, so the shot is gone and the walker must have its old facing
    // and its full speed back.
    StepSeconds(0.4f);
    EXPECT_GT(visual->transform().localScale().x, 0);
    EXPECT_FALSE(walker->isFliped);
    EXPECT_EQ(walker->walkSpeed, 100);
}

TEST_F(ShotDamageTest, AimingLineShowsOnlyWhileTheShooterAims) {
    Character({-4, 0, 0});
    auto* s = Shooter<WalkerAimLineShot>({2, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    engine::Entity* line = s->entity()->CreateChild("Line");
    // Both fields point at the same entity here, so its active state and its direction can be
    // checked on one object.
    s->lineGO = line->ref();
    s->lineTrf = line->ref();
    StepFrames(1);
    EXPECT_FALSE(line->activeSelf());
    StepSeconds(s->timeShot + 0.1f);
    EXPECT_TRUE(line->activeSelf());
    // Character and shooter are at the same height, so the aim is straight left and the x of the
    // right vector is -1.
    EXPECT_NEAR(line->transform().right().x, -1, 0.05f);
    StepSeconds(0.4f);
    EXPECT_FALSE(line->activeSelf());
    // The line must go because the shot was fired, not because the aiming was given up.
    EXPECT_EQ(ActiveShots(), 1);
}

TEST_F(ShotDamageTest, DetectorShootsOnlyWithSomethingOfItsLayerInRangeCheckingEverySecond) {
    struct Case {
        float distance;
        size_t shots;
    } cases[] = {{1.5f, 1}, {3.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Character({0, 0, 0});
        auto* s = Shooter<ProximityHomingShot>({c.distance, 0, 0});
        s->bullet = Tpl(EnemyBulletTemplates::kHoming);
        // A layer mask, not a layer number: the bit for the character's layer is set.
        s->layer = 1 << MapLayers::kPlayer;
        StepFrames(1);
        NewShots();
        // The first look is a second in, the shot 0.3 s later.
        EXPECT_TRUE(Collect(1.2f).empty());
        EXPECT_EQ(Collect(0.2f).size(), c.shots);
        scene().Destroy(enemy->entity());
        // Character() spawns a new character on each pass, so the old one has to go or it would
        // still be there to detect.
        scene().Destroy(player->entity());
        StepFrames(1);
    }
}

TEST_F(ShotDamageTest, GroundMarksLandWhereTheMuzzlesPointThenBigShotsFollow) {
    Floor({0, -3}, {40, 1});  // top at y = -2.5
    auto* s = Shooter<BigWalkerMarkedShots>({0, 2, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    s->bulletBig = Tpl(EnemyBulletTemplates::kBig);
    s->xMark = Tpl(EnemyBulletTemplates::kGroundMark);
    s->groundLayer = 1 << MapLayers::kGround;
    std::vector<float> xs = {-2, 0, 2};
    for (float x : xs) {
        engine::Entity* m = scene().CreateEntity("Muzzle");
        m->transform().SetPosition({x, 2, 0});
        // The muzzle's right vector is its firing direction, so -90 degrees sends it from y = 2
        // down to the floor top at -2.5.
        m->transform().SetEulerAngles({0, 0, -90});  // pointing down
        s->posBullets.push_back(m->ref());
    }
    StepFrames(1);
    s->StartRoutine(s->ShotType2Delay());
    StepSeconds(0.35f);
    std::vector<engine::Entity*> marks;
    // NewShots passes over anything that is not an enemy bullet, so the marks are looked up by
    // name. They are compared with xs by index and must therefore be listed in muzzle order.
    for (const auto& e : scene().entities())
        if (e->name() == "GroundMark") marks.push_back(e.get());
    ASSERT_EQ(marks.size(), 3u);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_NEAR(marks[i]->transform().position().x, xs[i], 1e-3f);
        EXPECT_NEAR(marks[i]->transform().position().y, -2.5f, 1e-3f);
    }
    // The marks are a warning and have to be down before any big shot is in the air.
    EXPECT_EQ(ActiveShots(), 0);
    std::vector<engine::Entity*> big = Collect(0.35f);
    ASSERT_EQ(big.size(), 3u);
    for (engine::Entity* b : big) EXPECT_EQ(b->name(), std::string(EnemyBulletTemplates::kBig));
}

TEST_F(ShotDamageTest, PatternShotsFlyAtThePatternSpeedWithTheEnemyDamage) {
    auto* emitter = Shooter<engine::PatternEmitter>({0, 0, 0}, 17);
    engine::PatternShot ring;
    ring.kind = engine::PatternKind::Ring;
    ring.count = 4;
    ring.speed = 3;
    ring.burstCount = 1;
    // Far longer than the 0.2 s collected below, so a second ring cannot add to the four shots.
    ring.waitAfter = 10;
    emitter->shots = {ring};
    emitter->entity()->AddComponent<EnemyPatternShot>();
    // The emitter is listed on the enemy both as a component and as its entity, along with the
    // bullet template and shootable, all before the first frame is stepped.
    enemy->patternShots = {emitter};
    enemy->m_goShotCtrlList = {emitter->entity()->ref()};
    enemy->bulletETemplate = Tpl(EnemyBulletTemplates::kPattern);
    enemy->shootable = true;
    StepFrames(1);
    std::vector<engine::Entity*> shots = Collect(0.2f);
    ASSERT_EQ(shots.size(), 4u);
    for (engine::Entity* b : shots) {
        auto* ctrl = b->GetComponent<BulletController>();
        EXPECT_FLOAT_EQ(ctrl->damage, 17);
        EXPECT_EQ(ctrl->enemy.get(), enemy->entity());
        // The speed has to come from the pattern's 3 and not from the bullet template.
        EXPECT_NEAR(b->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), 3, 1e-3f);
        EXPECT_EQ(b->transform().parent(), &holder->transform());
    }
}

TEST_F(ShotDamageTest, ClearingTheMapHidesEveryEnemyShot) {
    auto* s = Shooter<WalkerShotString>({0, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    StepFrames(1);
    StepSeconds(s->timeShot + 0.6f);
    // Without a live shot the final loop would have nothing to prove.
    ASSERT_GT(ActiveShots(), 0);
    // The count is set to one so that a single UpdateEnemyAmount call is enough to clear the map.
    controller->run().enemiesAmount = 1;
    controller->UpdateEnemyAmount();
    StepFrames(1);
    for (engine::Transform* t : holder->transform().children())
        EXPECT_FALSE(t->entity()->activeInHierarchy());
}

}  // namespace
