// What a shot does with what its scan meets: damage, piercing, bouncing on both sides, platforms,
// revenge and reflected damage, and the bullet-time slow-down.
#include <gtest/gtest.h>

#include "core/EventDispatcher.h"
#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/AttackFixture.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"

// Checks what a bullet does on contact, in two ways. Some tests let a bullet fly into targets over
// simulated time; others park it far away and pass a hand-made hit to TryDoDamage, so one contact
// can be examined alone. The outcome depends on the bullet's own fields together with the shared
// hub, record and body, which each test sets before the step that reads them.
class BulletTest : public AttackFixture {
protected:
    engine::Entity* TakeShot(const char* path, engine::Vector2 at) {
        return engine::PoolTake(engine::Resources::FindTemplate(path), {at.x, at.y, 0}, {},
                                &bulletHolder->transform());
    }
    // Fills in only the entity and its collider; the other hit fields keep their defaults.
    static engine::RaycastHit2D HitOn(engine::Entity* e) {
        engine::RaycastHit2D h;
        h.entity = e;
        h.collider = e->GetComponent<engine::Collider2D>();
        return h;
    }
};

TEST_F(BulletTest, PlainShotHurtsOnceAndStopsPiercingShotHurtsOneTargetPerPass) {
    struct Case {
        const char* tpl;
        size_t hitsA, hitsB, hitsC;
    } cases[] = {{"PBullet/BulletNormal0", 1, 0, 0}, {"PBullet/BulletPiercing0", 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tpl);
        // A and B overlap, so a piercing shot is still "inside" when it reaches B; C lies past a gap.
        ShotTarget* a = Target("A", {2, 0});
        ShotTarget* b = Target("B", {2.6f, 0});
        ShotTarget* t = Target("C", {6, 0});
        engine::Entity* shot = TakeShot(c.tpl, {0, 0});
        shot->GetComponent<BulletMovement>()->StartBulletMoveNormal();
        // Long enough for the piercing shot to pass A and B and reach C at x 6.
        StepSeconds(1.2f);
        EXPECT_EQ(a->damages.size(), c.hitsA);
        EXPECT_EQ(b->damages.size(), c.hitsB);
        EXPECT_EQ(t->damages.size(), c.hitsC);
        if (!a->damages.empty()) {
            EXPECT_FLOAT_EQ(a->damages[0], 50);
        }
        // Only the plain shot is checked for being switched off, since the piercing one may still
        // be flying after C.
        if (c.hitsC == 0) {
            EXPECT_FALSE(shot->activeSelf());
        }
        for (ShotTarget* x : {a, b, t}) scene().Destroy(x->entity());
        StepFrames(1);
    }
}

// The hub's type governs the character's bullets and the bullet's own type governs enemy ones.
// With bouncing on, a character bullet survives a wall at bounceNum 0 and 1 but not at 2, while an
// enemy bullet survives at 3 and ends at 4. A surviving bullet adds the wall to its ignore list,
// except at bounceNum 0. Platforms destroy neither kind of character bullet tried here.
TEST_F(BulletTest, WallHitsFollowTheBounceRulesOfEachSide) {
    struct Case {
        const char* name;
        bool enemyBullet;
        BulletType hubType, ownType;
        int bounceNum;
        int ignoredBefore;
        const char* wallTag;
        bool destroyed;
        size_t ignoredAfter;
    } cases[] = {
        {"plain wall", false, BulletType::None, BulletType::None, 0, 0, "Untagged", true, 0},
        {"character bounce before contact", false, BulletType::Bounce, BulletType::None, 0, 0, "Untagged", false, 0},
        {"character bounce remembers first wall", false, BulletType::Bounce, BulletType::None, 1, 0, "Untagged",
         false, 1},
        {"character bounce second wall", false, BulletType::Bounce, BulletType::None, 2, 1, "Untagged", true, 1},
        {"enemy bounce third contact", true, BulletType::None, BulletType::Bounce, 3, 1, "Untagged", false, 2},
        {"enemy bounce fourth contact", true, BulletType::None, BulletType::Bounce, 4, 1, "Untagged", true, 1},
        {"hub bounce is not for enemies", true, BulletType::Bounce, BulletType::None, 2, 1, "Untagged", true, 1},
        {"platform without bounce", false, BulletType::None, BulletType::None, 0, 0, "Platform", false, 0},
        {"platform while bouncing", false, BulletType::Bounce, BulletType::None, 0, 0, "Platform", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Entity* wall = Box("Wall", {0, -20}, {4, 1}, c.wallTag);
        engine::Entity* other = Box("Other", {0, -30}, {4, 1}, "Untagged");
        // Far from both boxes, so the only contact is the one passed in by hand.
        engine::Entity* shot = TakeShot("PBullet/BulletNormal0", {100, 100});
        // The fields are set after this frame, so start-up work in the bullet's first frame cannot
        // overwrite them.
        StepFrames(1);
        auto* ctrl = shot->GetComponent<BulletController>();
        shot->GetComponent<BulletMovement>()->isEnemyBullet = c.enemyBullet;
        hub->bulletTypes = c.hubType;
        ctrl->bulletTypes = c.ownType;
        ctrl->bounceNum = c.bounceNum;
        ctrl->ignoreColliders.clear();
        // An unrelated collider stands in for walls met earlier, so a count going from 1 to 2
        // means the struck wall was added.
        for (int i = 0; i < c.ignoredBefore; ++i)
            ctrl->ignoreColliders.push_back(other->GetComponent<engine::Collider2D>());
        ctrl->TryDoDamage(HitOn(wall));
        EXPECT_EQ(!shot->activeSelf(), c.destroyed);
        EXPECT_EQ(ctrl->ignoreColliders.size(), c.ignoredAfter);
        // Holds only for the enemy bullet's fourth contact: a bouncing bullet that ends must have
        // its count back at zero.
        if (c.destroyed && c.bounceNum > 0 && c.ownType == BulletType::Bounce) {
            EXPECT_EQ(ctrl->bounceNum, 0);
        }
        bool pairIgnored = engine::Physics2D::GetIgnoreCollision(ctrl->collider2D, wall->GetComponent<engine::Collider2D>());
        // A platform is ignored while bouncing is on and collides again otherwise.
        EXPECT_EQ(pairIgnored, std::string(c.wallTag) == "Platform" && c.hubType == BulletType::Bounce);
        engine::PoolGiveBack(shot);
        scene().Destroy(wall);
        scene().Destroy(other);
        StepFrames(1);
    }
    // The last case leaves the hub on Bounce, so it is put back here.
    hub->bulletTypes = BulletType::None;
}

TEST_F(BulletTest, EnemyShotOnTheCharacterSendsRevengeAndAtLeastOneDamageBack) {
    int revengePosts = 0;
    Observer::EventDispatcher::Instance().RegisterListener(EventID::RevengeShot,
                                                           Observer::Callback([&] { ++revengePosts; }));
    // The expected values equal damage times the reflected share, plus one: 20 x 0.5 + 1 = 11, and
    // 20 x 0 + 1 = 1. A shot with no damage still sends 1 back.
    struct Case {
        bool revenge;
        float reflectPercent;
        float damage;
        float reflected;
    } cases[] = {{false, 0, 20, 1}, {true, 0.5f, 20, 11}, {true, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reflectPercent);
        record->isRevenge = c.revenge;
        record->reflectPercent = c.reflectPercent;
        // The listener is registered once for all cases, so its counter starts again here.
        revengePosts = 0;
        ShotTarget* shooter = Target("Shooter", {-10, 0});
        engine::Entity* character = Box("Character", {0, -20}, {1, 2}, "Player", MapLayers::kPlayer);
        // A fresh bullet each time: the reflected damage is fixed at a bullet entity's first frame.
        engine::Entity* shot = engine::Instantiate("PBullet/BulletNormal0", {100, 100, 0});
        auto* ctrl = shot->GetComponent<BulletController>();
        ctrl->damage = c.damage;
        // Reflected damage goes to this entity, which is why the shooter's damage list is the one
        // checked.
        ctrl->enemy = shooter->entity()->ref();
        shot->GetComponent<BulletMovement>()->isEnemyBullet = true;
        StepFrames(1);
        ctrl->TryDoDamage(HitOn(character));
        // Damage comes back even with revenge off; that flag decides only whether the event is
        // posted.
        ASSERT_EQ(shooter->damages.size(), 1u);
        EXPECT_FLOAT_EQ(shooter->damages[0], c.reflected);
        EXPECT_EQ(revengePosts, c.revenge ? 1 : 0);
        // Checked before another frame runs, while the shot can still be asked whether it is due
        // for destruction.
        EXPECT_TRUE(shot->destroyPending());
        scene().Destroy(shooter->entity());
        scene().Destroy(character);
        StepFrames(1);
    }
}

TEST_F(BulletTest, BulletTimeSlowsEachEnemyBulletOnceAndNeverTheCharactersOwn) {
    // A minimal enemy bullet with a known speed of 10, free of gravity, so only the bullet-time
    // perk can change the number.
    engine::Resources::RegisterTemplate("Test/EnemyBullet", [](engine::Entity& e) {
        e.AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        auto* m = e.AddComponent<BulletMovement>();
        m->isEnemyBullet = true;
        m->speed = 10;
    });
    const engine::EntityTemplate* enemyTpl = engine::Resources::FindTemplate("Test/EnemyBullet");
    auto& pool = engine::ObjectPool::Of(scene());

    engine::Entity* before = pool.Take(enemyTpl, {50, 50, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(before->GetComponent<BulletMovement>()->speed, 10);

    UseBody();
    body.isBulletTime = true;
    engine::Entity* after = pool.Take(enemyTpl, {60, 50, 0});
    StepFrames(1);
    // The perk takes a fifth off: 10 x 0.8 = 8.
    EXPECT_FLOAT_EQ(after->GetComponent<BulletMovement>()->speed, 8);
    // Used again from the pool: the slow-down is not applied a second time.
    pool.GiveBack(after);
    engine::Entity* reused = pool.Take(enemyTpl, {60, 50, 0});
    // The reuse check means something only if the pool returns the very same entity.
    ASSERT_EQ(reused, after);
    StepFrames(1);
    // A second slow-down would show as 8 x 0.8 = 6.4.
    EXPECT_FLOAT_EQ(reused->GetComponent<BulletMovement>()->speed, 8);

    // The character's bullet takes its speed from the run's stats and keeps it with the perk on;
    // slowed, it would be 32.
    run->stats.speedPlayerBullet = 40;
    engine::Entity* mine = TakeShot("PBullet/BulletNormal1", {70, 50});
    StepFrames(1);
    EXPECT_FLOAT_EQ(mine->GetComponent<BulletMovement>()->speed, 40);
}
