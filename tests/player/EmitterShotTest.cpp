// The shot emitters' timing and attack-speed listeners, the chain shot's range, the flamethrower's
// damage and the death explosions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/EventDispatcher.h"
#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "player/AttackFixture.h"
#include "player/PlayerAttack.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/ChainShot.h"
#include "player/bullets/IceExplode.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/EmitterSetup.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerBackShot.h"
#include "player/emitters/PlayerNormalShot.h"
#include "player/emitters/VerticalShotBullet.h"

// Times volleys and counts bullets for the shot emitters, then checks the chain shot, the
// flamethrower and the death explosions on their own. The emitters wait for the delay held in the
// shared record, and a PlayerAttack is what shortens that delay when an attack-speed event is
// posted, so tests of those events create one first. Volleys are observed through an event and
// bullets through the pool's created and free counts. Damage comes from either the saved record or
// the live run stats, depending on the weapon.
class EmitterTest : public AttackFixture {
protected:
    void SetUp() override {
        AttackFixture::SetUp();
        // The delay expectations start from this value: a big perk gives 0.4 x 0.7 = 0.28 and a
        // small one 0.4 x 0.9 = 0.36.
        record->delayAttackSpeedTime = 0.4f;
        bullet = engine::Resources::FindTemplate("PBullet/BulletNormal0");
    }
    template <typename T>
    T* Emitter(const char* name) {
        engine::Entity* e = scene().CreateEntity(name);
        // Switched off before the component is added, so the emitter first becomes active when a
        // test turns it on.
        e->SetActive(false);
        return e->AddComponent<T>();
    }
    // The attack applies the attack-speed posts; the emitters only read the delay.
    PlayerAttack* Attack() {
        auto* a = scene().CreateEntity("Attack")->AddComponent<PlayerAttack>();
        // One frame lets the attack start up before a test posts events to it.
        StepFrames(1);
        return a;
    }
    // Counts as one activation but fires nothing, because no time passes between on and off.
    void Pulse(engine::Component* c) {
        c->entity()->SetActive(true);
        c->entity()->SetActive(false);
    }
    const engine::EntityTemplate* bullet = nullptr;
};

TEST_F(EmitterTest, MainGunWaitsTheFullDelayThenFiresEveryDelay) {
    std::vector<float> shots;
    // The main gun posts this event with each volley, so the recorded times are the volley times.
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::PlaySubBulletFx, Observer::Callback([&] { shots.push_back(engine::Time::time); }));
    Attack();
    auto* gun = Emitter<PlayerNormalShot>("Gun");
    gun->normalBullet = bullet;
    StepFrames(1);
    float start = engine::Time::time;
    gun->entity()->SetActive(true);
    // Room for volleys at about 0.4, 0.8 and 1.2 s; a fourth would come near 1.6 s.
    StepSeconds(1.3f);
    // Each wait begins on the frame the previous volley fired, so a volley may land up to a frame late.
    const float frame = frameDt + 1e-4f;
    ASSERT_EQ(shots.size(), 3u);
    float previous = start;
    for (float t : shots) {
        EXPECT_GE(t - previous, 0.4f - 1e-4f);
        EXPECT_LE(t - previous, 0.4f + frame);
        previous = t;
    }

    // A Big Attack Speed perk with the gun activated once: 0.28 s from the next wait on.
    Observer::EventDispatcher::Instance().PostEvent(EventID::SetUpBigAttackSpeedPlayer);
    EXPECT_FLOAT_EQ(record->delayAttackSpeedTime, 0.28f);
    size_t before = shots.size();
    // The wait already running ends near 1.6 s after the start, then volleys follow near 1.88 and
    // 2.16 s, so three fit before 2.3 s.
    StepSeconds(1.0f);
    ASSERT_GE(shots.size(), before + 3);
    // Measured between the second and third new volleys, because the first may still have waited
    // the old 0.4 s.
    EXPECT_GE(shots[before + 2] - shots[before + 1], 0.28f - 1e-4f);
    EXPECT_LE(shots[before + 2] - shots[before + 1], 0.28f + frame);

    // Switched off, it fires no more.
    gun->entity()->SetActive(false);
    size_t off = shots.size();
    StepSeconds(1.0f);
    EXPECT_EQ(shots.size(), off);
}

// One attack-speed post takes its share off the delay once, whichever emitters are on and however often
// they were switched on (a roll, a revive); and each emitter answers a revenge post with one bullet.
TEST_F(EmitterTest, AttackSpeedPostsCountOnceAndRevengeOncePerEmitter) {
    // The three counts say how often each emitter is switched on before the post.
    struct Case {
        const char* name;
        int normal, back, vertical;
        EventID post;
        float expected;
    } cases[] = {
        {"main once, big", 1, 0, 0, EventID::SetUpBigAttackSpeedPlayer, 0.4f * 0.7f},
        {"main and back once, big", 1, 1, 0, EventID::SetUpBigAttackSpeedPlayer, 0.4f * 0.7f},
        {"main three times, big", 3, 0, 0, EventID::SetUpBigAttackSpeedPlayer, 0.4f * 0.7f},
        {"all three twice, small", 2, 2, 2, EventID::SetUpSmallAttackSpeedPlayer, 0.4f * 0.9f},
    };
    auto& pool = engine::ObjectPool::Of(scene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bus per case: registrations live as long as the bus.
        Observer::EventDispatcher::Instance().ClearAllListener();
        record->delayAttackSpeedTime = 0.4f;
        PlayerAttack* attack = Attack();
        attack->delayShotTime = 0.4f;
        auto* normal = Emitter<PlayerNormalShot>("Normal");
        normal->normalBullet = bullet;
        auto* back = Emitter<PlayerBackShot>("Back");
        auto* vertical = Emitter<VerticalShotBullet>("Vertical");
        for (int i = 0; i < c.normal; ++i) Pulse(normal);
        for (int i = 0; i < c.back; ++i) Pulse(back);
        for (int i = 0; i < c.vertical; ++i) Pulse(vertical);
        // Were the share taken once per activation, three activations would leave 0.4 x 0.7 x 0.7
        // x 0.7, about 0.137, instead of 0.28.
        Observer::EventDispatcher::Instance().PostEvent(c.post);
        EXPECT_NEAR(record->delayAttackSpeedTime, c.expected, 1e-6f);
        EXPECT_NEAR(attack->delayShotTime, c.expected, 1e-6f) << "the map's end saves this one";
        // Bullets in use are those the pool has created less those lying free, so a reused bullet
        // counts as well as a new one.
        auto out = [&] { return pool.CreatedCount(normal->normalBullet) - pool.FreeCount(normal->normalBullet); };
        // Taken before the post, so bullets still out from an earlier case do not count.
        const size_t flying = out();
        Observer::EventDispatcher::Instance().PostEvent(EventID::RevengeShot);
        EXPECT_EQ(out() - flying, 1u) << "one revenge bullet per emitter";
        for (engine::Component* e : std::initializer_list<engine::Component*>{normal, back, vertical, attack})
            scene().Destroy(e->entity());
        StepFrames(1);
    }
}

TEST_F(EmitterTest, DoubleBarrelFiresTwoBulletsPerVolley) {
    UseBody();
    auto& pool = engine::ObjectPool::Of(scene());
    for (bool doubleBarrel : {false, true}) {
        SCOPED_TRACE(doubleBarrel);
        body.isDoubleBarrel = doubleBarrel;
        // Each case uses its own template, so the second count does not include the first case's
        // bullet.
        const char* path = doubleBarrel ? "PBullet/BulletNormal2" : "PBullet/BulletNormal1";
        auto* gun = Emitter<PlayerNormalShot>("Gun");
        gun->normalBullet = engine::Resources::FindTemplate(path);
        // The second barrel is present in both cases, so only the flag can decide whether it
        // fires.
        scene().CreateEntity("SecondBarrel", gun->entity())->transform().SetLocalPosition({0, 0.3f, 0});
        gun->entity()->SetActive(true);
        // With a 0.4 s delay the first volley falls inside this time and the next, near 0.8 s,
        // does not.
        StepSeconds(0.5f);  // one volley
        EXPECT_EQ(pool.CreatedCount(gun->normalBullet), doubleBarrel ? 2u : 1u);
        scene().Destroy(gun->entity());
        StepFrames(1);
    }
}

// Both ends of the range count: 2.0 and 5.0 are accepted, while 1.9 and 5.1 are not.
TEST_F(EmitterTest, ChainShotPicksTheLastTargetBetweenTwoAndFiveUnits) {
    engine::Entity* chainEntity = scene().CreateEntity("Chain");
    auto* chain = chainEntity->AddComponent<ChainShot>();
    StepFrames(1);
    struct Case {
        float distance;
        bool inRange;
    } cases[] = {{1.9f, false}, {2.0f, true}, {5.0f, true}, {5.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        run->targetEnemies.clear();
        engine::Entity* t = Marker("T", {c.distance, 0});
        run->targetEnemies.push_back(t->ref());
        EXPECT_EQ(chain->FindTarget(), c.inRange ? t : nullptr);
        scene().Destroy(t);
        StepFrames(1);
    }
    // Several in range: the last in list order wins.
    engine::Entity* a = Marker("A", {0, 3});
    engine::Entity* b = Marker("B", {-4, 0});
    engine::Entity* tooFar = Marker("Far", {9, 0});
    // A is nearer at 3 units than B at 4, yet B wins by coming later. The last entry, at 9 units,
    // is out of range and does not displace it.
    run->targetEnemies = {a->ref(), b->ref(), tooFar->ref()};
    EXPECT_EQ(chain->FindTarget(), b);

    // Firing: one bullet with the live base damage when a target is in range, none otherwise.
    ASSERT_NE(hub->bullet, nullptr);
    auto& pool = engine::ObjectPool::Of(scene());
    DamageModel::SetBaseDamage(run->stats, 123);
    chain->FireFrom({0, -1.5f, 0});
    // A source 1.5 below the origin leaves the chain at height 0, not at the source's own height.
    EXPECT_FLOAT_EQ(chainEntity->transform().position().y, 0);
    StepSeconds(0.05f);
    ASSERT_EQ(pool.CreatedCount(hub->bullet), 1u);
    run->targetEnemies = {tooFar->ref()};
    chain->FireFrom({0, -1.5f, 0});
    StepSeconds(0.05f);
    EXPECT_EQ(pool.CreatedCount(hub->bullet), 1u);
    // With no bullet free, the single created one is still out, so the unchanged count above
    // cannot hide a reuse.
    EXPECT_EQ(pool.FreeCount(hub->bullet), 0u);
    // The holder may have other children, so only those with a bullet controller are checked.
    for (const auto& child : bulletHolder->transform().children())
        if (auto* ctrl = child->entity()->GetComponent<BulletController>()) {
            EXPECT_FLOAT_EQ(ctrl->damage, 123);
        }
}

TEST_F(EmitterTest, FlamethrowerBurnsWithTheSavedBaseDamage) {
    record->playerBaseDamage = 50;
    // The live value differs from the saved one on purpose: it would give 300 x 0.4 = 120, not 20.
    DamageModel::SetBaseDamage(run->stats, 300);
    engine::Entity* e = scene().CreateEntity("Flame");
    auto* flame = e->AddComponent<Flamethrower>();
    StepFrames(1);
    EXPECT_FLOAT_EQ(flame->damage, 20);  // constructor default until the saved value is read
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(flame->damage, 50 * 0.4f);
    // Reading the record again would raise the damage to 200 x 0.4 = 80.
    record->playerBaseDamage = 200;
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(flame->damage, 20);  // read once, at the start
}

TEST_F(EmitterTest, DeathExplosionsFreezeByTheDeathIceCount) {
    UseBody();
    DamageModel::SetBaseDamage(run->stats, 100);
    // Each point of the ice count adds half a second of freeze up to one second, so 5 gives the
    // same as 2. The blast does not freeze even with a count of 2.
    struct Case {
        const char* tpl;
        int deathIce;
        float freeze;  // 0: no freeze
    } cases[] = {{PlayerBulletTemplates::kIceExplode, 1, 0.5f},
                 {PlayerBulletTemplates::kIceExplode, 2, 1.0f},
                 {PlayerBulletTemplates::kIceExplode, 5, 1.0f},
                 {PlayerBulletTemplates::kBlastExplode, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deathIce);
        body.DeathIceCount = c.deathIce;
        ShotTarget* target = Target("Enemy", {3.5f, 2});
        engine::Entity* boom = engine::Instantiate(c.tpl, {3, 2, 0});
        StepSeconds(0.3f);
        ASSERT_FALSE(target->damages.empty());
        // The explosion deals 0.7 of the live base damage: 100 x 0.7 = 70.
        EXPECT_FLOAT_EQ(target->damages[0], 70);
        if (c.freeze == 0) {
            EXPECT_TRUE(target->freezes.empty());
        } else {
            ASSERT_FALSE(target->freezes.empty());
            for (float f : target->freezes) EXPECT_FLOAT_EQ(f, c.freeze);
        }
        // Gone 0.7 s after it appeared, destroyed 0.2 s later.
        engine::EntityRef ref = boom->ref();
        // Now 0.8 s after it appeared: past the switch-off at 0.7 s but short of the destruction
        // at 0.9 s.
        StepSeconds(0.5f);
        ASSERT_TRUE(ref);
        EXPECT_FALSE(boom->activeSelf());
        // At 1.1 s the entity must be gone.
        StepSeconds(0.3f);
        EXPECT_FALSE(ref);
        scene().Destroy(target->entity());
        StepFrames(1);
    }
}

TEST_F(EmitterTest, FlameBurnsEveryEnemyInItTogetherThenRests) {
    record->playerBaseDamage = 50;
    engine::Entity* e = scene().CreateEntity("Flame");
    e->transform().SetPosition({0, 0, 0});
    EmitterSetup::BuildFlame(*e->AddComponent<Flamethrower>());
    ShotTarget* a = Target("A", {1, 0}, {0.6f, 0.6f});
    ShotTarget* b = Target("B", {2.5f, 0}, {0.6f, 0.6f});
    ShotTarget* outside = Target("Outside", {6, 0}, {0.6f, 0.6f});
    // Stands between A and B on the enemy layer but without the enemy tag, so it shows that the
    // layer alone is not enough to be burned.
    engine::Entity* prop = Box("Prop", {1.8f, 0.2f}, {0.3f, 0.3f}, "Untagged", kEnemyLayer);
    ShotTarget* untagged = prop->AddComponent<ShotTarget>();
    StepSeconds(1.2f);
    ASSERT_FALSE(a->flames.empty());
    // Equal counts show that a burn reaches both enemies rather than taking turns.
    EXPECT_EQ(a->flames.size(), b->flames.size());
    // One burn per rest of 0.2 s (plus up to a frame) over the second after the damage was read.
    EXPECT_GE(a->flames.size(), 4u);
    EXPECT_LE(a->flames.size(), 6u);
    EXPECT_FLOAT_EQ(a->flames.back(), 20);
    EXPECT_TRUE(outside->flames.empty());
    EXPECT_TRUE(untagged->flames.empty());
}
