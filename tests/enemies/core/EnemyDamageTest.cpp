// Shot and flame intake of an enemy: the hit lock, rounding, crits, damage over time and death.
#include <gtest/gtest.h>

#include "enemies/core/EnemyFixture.h"
#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/EnemyPatrol.h"
#include "platform/Time.h"
#include "player/bullets/ChainShot.h"

namespace {

// Puts one enemy at a time through TakeDamage and TakeFlameDamage and reads the outcome from its
// health, from the numbers the fixture collects off the event bus and from counts of pooled
// objects. A processed shot sets takeDamOnce, and until that lock ends further hits vanish, so the
// tests either step 0.12 s between hits or clear the flag by hand. Poison, burn, flashes and
// slowed movers move on only while a test steps time. Perk flags live on the shared player, so
// loops over cases set them again for each case.
class EnemyDamageTest : public EnemyFixture {};

// Both crit values are 1, so a processed hit of 10 becomes 10 * (1 + 1) = 20 and health goes from
// 1000 to 980. A second hit that got through in part would show as another "-20" or as a health of
// 960.
TEST_F(EnemyDamageTest, SecondHitInsideTheLockIsDroppedWhole) {
    Enemy* e = SpawnEnemy(1000);
    e->baseCritChance = 1;  // a processed hit would also crit
    e->damCritPercent = 1;
    e->TakeDamage(10);
    e->TakeDamage(10);
    EXPECT_FLOAT_EQ(e->currentEnemyHealth, 980);
    EXPECT_EQ(texts, (std::vector<std::string>{"-20"}));
    // 0.12 s outlasts the lock, so the third hit costs another 20.
    StepSeconds(0.12f);
    e->TakeDamage(10);
    EXPECT_FLOAT_EQ(e->currentEnemyHealth, 960);
    EXPECT_EQ(texts.size(), 2u);
}

// Ties go to the even neighbour: 2.5 removes 2 and leaves 58, while 3.5 removes 4 and leaves 56.
// The text and the health must use the same rounded number, and a hit rounded down to nothing
// still prints "-0".
TEST_F(EnemyDamageTest, HitsAreRoundedHalfToEvenAndShowTheRoundedNumber) {
    struct Case {
        float dam;
        const char* text;
        float healthAfter;
    } cases[] = {{0.4f, "-0", 60}, {2.5f, "-2", 58}, {3.5f, "-4", 56}, {12.6f, "-13", 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dam);
        texts.clear();
        // A fresh enemy has full health and no lock, and spawning it also points FillAlpha at the
        // new puppet.
        Enemy* e = SpawnEnemy(60);
        auto* bar = e->bars[0].get();
        e->TakeDamage(c.dam);
        EXPECT_EQ(texts, (std::vector<std::string>{c.text}));
        EXPECT_FLOAT_EQ(e->currentEnemyHealth, c.healthAfter);
        // Even a hit that removes nothing sets the bar and flashes.
        EXPECT_FLOAT_EQ(bar->value(), c.healthAfter / 60);
        EXPECT_FLOAT_EQ(FillAlpha(), 0.7f);
        StepSeconds(0.15f);
        EXPECT_FLOAT_EQ(FillAlpha(), 0);
    }
}

// Damage equal to the health must kill, so the death check has to include zero. The removal is
// then checked step by step: the enemy is parked, counted off, paid for and dropped from the
// target list.
TEST_F(EnemyDamageTest, HealthOfExactlyZeroIsDeathWithEveryRemovalStep) {
    Enemy* e = SpawnEnemy(60, 1, {3, 1, 0});
    const int coinsBefore = DataGame::CoinData();
    EXPECT_EQ(run->enemiesAmount, 1);
    ASSERT_EQ(run->targetEnemies.size(), 1u);
    e->TakeDamage(60);
    EXPECT_FALSE(e->entity()->activeSelf());
    EXPECT_FALSE(e->alive());
    EXPECT_EQ(e->transform()->position(), Enemy::kParkingPosition);
    EXPECT_EQ(enemyAmountPosts, 1);
    // Four coin objects appear but the balance grows by 10: the visible coins and the credited
    // amount are separate things.
    EXPECT_EQ(Made(kCoin), 4u);
    EXPECT_EQ(Made(kDeathFx), 1u);
    EXPECT_EQ(DataGame::CoinData(), coinsBefore + 10);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 51);  // life steal
    EXPECT_TRUE(run->targetEnemies.empty());
    EXPECT_TRUE(e->takeDamOnce);  // a killed enemy keeps its lock
    // Nothing reaches a dead enemy, whatever the lock says.
    e->takeDamOnce = false;
    // With the lock cleared by hand, only the enemy's being dead can turn these hits away. A
    // second removal would show as another post or another point of stolen life.
    e->TakeDamage(60);
    e->TakeFlameDamage(60);
    EXPECT_EQ(enemyAmountPosts, 1);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 51);
}

// The factors multiply instead of adding up: 1.5 for the enemy's own crit, 2 for the big one and
// 1.5 for the small one. All three together turn 100 into 100 * 1.5 * 2 * 1.5 = 450, where adding
// the bonuses would give 300.
TEST_F(EnemyDamageTest, CritsMultiplyInOrderEnemyBigSmall) {
    // Chances of 1 always trigger, 0 never does.
    struct Case {
        float enemyChance;
        int bigCount;
        int smallCount;
        const char* text;
    } cases[] = {
        {0, 0, 0, "-100"}, {1, 0, 0, "-150"}, {0, 1, 0, "-200"}, {0, 0, 1, "-150"},
        {1, 1, 0, "-300"}, {1, 1, 1, "-450"}, {0, 1, 1, "-300"},
    };
    // Both chances stay at 1, so the upgrade counts alone decide: a count of 0 keeps that crit off
    // whatever its chance.
    player->bigCritChance = 1;
    player->smallCritChance = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        texts.clear();
        Enemy* e = SpawnEnemy(10000);
        e->baseCritChance = c.enemyChance;
        e->damCritPercent = 0.5f;
        player->bigCritUpCount = c.bigCount;
        player->smallCritUpCount = c.smallCount;
        e->TakeDamage(100);
        EXPECT_EQ(texts, (std::vector<std::string>{c.text}));
    }
}

// With a chance of 0.1, 400 hits should give about 40 crits, with a standard deviation of 6. The
// bounds accept 21 to 63, wide enough for ordinary luck but too narrow for a chance that is halved
// or doubled.
TEST_F(EnemyDamageTest, EnemyCritTriggersAtItsChance) {
    // Even 400 crits of 150 remove only 60000, so the enemy can't die halfway through.
    Enemy* e = SpawnEnemy(1000000);
    e->baseCritChance = 0.1f;
    e->damCritPercent = 0.5f;
    int crits = 0;
    const int hits = 400;
    for (int i = 0; i < hits; ++i) {
        texts.clear();
        // No time passes in this loop, so the lock would drop every hit after the first, and
        // texts.at(0) would then throw on the empty list.
        e->takeDamOnce = false;
        e->TakeDamage(100);
        crits += texts.at(0) == "-150";
    }
    EXPECT_GT(crits, hits * 5 / 100);
    EXPECT_LT(crits, hits * 16 / 100);
}

// Each hit starts its own poison and burn, and a later hit neither restarts nor replaces the
// earlier ones. Two hits therefore cost 2 * 100 at once and 2 * (5 * 35 + 4 * 20) = 510 over time.
TEST_F(EnemyDamageTest, PoisonAndBurnTickSideBySideWithoutNumbers) {
    player->isPoisonShot = true;
    player->isFireShot = true;
    Enemy* e = SpawnEnemy(10000);
    const float t0 = engine::Time::time;
    e->TakeDamage(100);  // poison 35 per second for 5 s, burn 20 per half second for 2 s
    StepSeconds(0.2f);
    e->TakeDamage(100);  // a second pair of routines on top
    ASSERT_EQ(texts.size(), 2u);
    float expected = 10000 - 200;
    // Ticks land at 0.5 s steps of each hit; sample between them.
    struct Sample {
        // At 1.1 s the first hit has burned at 0.5 and 1.0 and poisoned at 1.0, while the second,
        // made at 0.2, has burned once at 0.7: 40 + 20 + 35 = 95.
        float at;
        float lost;
    } samples[] = {{0.6f, 20},
                   {1.1f, 40 + 20 + 35},
                   {1.3f, 40 + 40 + 35 + 35},
                   {2.4f, 80 + 80 + 70 + 70},
                   {5.3f, 80 + 80 + 175 + 175},
                   {7, 80 + 80 + 175 + 175}};
    for (const Sample& s : samples) {
        // The step is worked out from the time of the first hit, so frame rounding in one step
        // does not build up in the next.
        StepSeconds(t0 + s.at - engine::Time::time);
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(e->currentEnemyHealth, expected - s.lost, 0.01f);
    }
    // Still only the two direct hits: damage over time posts no numbers.
    EXPECT_EQ(texts.size(), 2u);
    // One poison cloud per tick stays on the enemy; the flames are handed back.
    size_t clouds = 0;
    // The puppet and the bar are children as well, so only pooled and active ones count as clouds.
    // Two hits with five poison ticks each make ten.
    for (engine::Transform* ch : e->transform()->children())
        clouds += engine::ObjectPool::Of(scene()).IsPooled(ch->entity()) && ch->entity()->activeSelf();
    EXPECT_EQ(Made(kPoisonFx), 10u);
    EXPECT_EQ(clouds, 10u);
    EXPECT_EQ(engine::ObjectPool::Of(scene()).FreeCount(T(kFireFx)), Made(kFireFx));
}

// A kill from a timed tick must go through the same removal as a shot: one post, four coin
// objects, 10 coins and one point of life.
TEST_F(EnemyDamageTest, KillByDamageOverTimeStillDoesEveryRemovalStep) {
    struct Case {
        bool poison;
        // Just past the first tick, which comes at 1 s for poison and at 0.5 s for burn.
        float killedBy;  // seconds after the hit
    } cases[] = {{true, 1.05f}, {false, 0.55f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poison ? "poison" : "burn");
        player->isPoisonShot = c.poison;
        player->isFireShot = !c.poison;
        enemyAmountPosts = 0;
        const float healthBefore = player->playerCurrentHealth;
        const int coins = DataGame::CoinData();
        const size_t coinsMade = Made(kCoin);
        // A hit of 100 leaves 1 health; the first tick (35 or 20) kills.
        Enemy* e = SpawnEnemy(101);
        e->TakeDamage(100);
        ASSERT_TRUE(e->alive());
        StepSeconds(c.killedBy);
        EXPECT_FALSE(e->alive());
        EXPECT_EQ(enemyAmountPosts, 1);
        EXPECT_EQ(Made(kCoin) - coinsMade, 4u);
        EXPECT_EQ(DataGame::CoinData(), coins + 10);
        EXPECT_FLOAT_EQ(player->playerCurrentHealth, healthBefore + 1);
        // Long enough for the whole effect to have run out, so a routine that survived the death
        // would have had time to post again.
        StepSeconds(5);
        EXPECT_EQ(enemyAmountPosts, 1);  // later ticks do not run
    }
}

TEST_F(EnemyDamageTest, FlashesOncePerBarAndNeverWithoutBars) {
    Enemy* two = SpawnEnemy(100, 2);
    two->TakeDamage(10);
    EXPECT_FLOAT_EQ(two->bars[0]->value(), 0.9f);
    EXPECT_FLOAT_EQ(two->bars[1]->value(), 0.9f);
    EXPECT_FLOAT_EQ(FillAlpha(), 0.7f);
    EXPECT_EQ(puppet->GetMaterialColor(engine::MaterialOverrides::kFillColor),
              (engine::Color{0.8f, 0, 0, 1}));
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(FillAlpha(), 0);

    // The new enemy brings its own puppet. Has is asked here because FillAlpha returns 0 both for
    // a faded flash and for one that never started.
    Enemy* none = SpawnEnemy(100, 0);
    none->TakeDamage(10);
    EXPECT_FLOAT_EQ(none->currentEnemyHealth, 90);
    EXPECT_FALSE(puppet->player().material().Has(engine::MaterialOverrides::kFillAlpha));
}

// The lock works one way: a shot shuts out flames for a while, but a flame never shuts out a shot.
// Otherwise a steady flame would swallow the bullets that arrive with it.
TEST_F(EnemyDamageTest, FlameRespectsTheLockButNeverSetsIt) {
    Enemy* e = SpawnEnemy(100);
    e->TakeDamage(10);  // lock set
    e->TakeFlameDamage(5);
    EXPECT_FLOAT_EQ(e->currentEnemyHealth, 90);
    StepSeconds(0.12f);
    e->TakeFlameDamage(5);
    EXPECT_FALSE(e->takeDamOnce);
    EXPECT_FLOAT_EQ(e->currentEnemyHealth, 85);
    EXPECT_EQ(texts, (std::vector<std::string>{"-10", "-5"}));
    // The logged value is the health left as a fraction, 85 / 100.
    EXPECT_TRUE(log().Contains("health0.85"));
    e->TakeDamage(10);  // a shot right after a flame tick is processed
    EXPECT_FLOAT_EQ(e->currentEnemyHealth, 75);
}

// The zero tick still shows its number but leaves all 10 health. The second flame lands in the
// same frame because the first set no lock.
TEST_F(EnemyDamageTest, FlameCanKillButAZeroTickCannot) {
    Enemy* e = SpawnEnemy(10);
    e->TakeFlameDamage(0);
    EXPECT_TRUE(e->alive());
    EXPECT_EQ(texts, (std::vector<std::string>{"-0"}));
    e->TakeFlameDamage(10);
    EXPECT_FALSE(e->alive());
    EXPECT_EQ(enemyAmountPosts, 1);
}

TEST_F(EnemyDamageTest, FocusShotRewardsHitsWithinHalfASecondOfThePrevious) {
    player->isFocusShot = true;
    Enemy* e = SpawnEnemy(100000);
    struct Step {
        // Time since the previous hit, not since the first. The hit after 0.45 s still gets the
        // extra tenth although 0.75 s have passed since the start, and the unrewarded hit after
        // 0.6 s opens a new window for the one that follows.
        float wait;
        const char* text;
    } steps[] = {{0, "-100"}, {0.3f, "-110"}, {0.45f, "-110"}, {0.6f, "-100"}, {0.2f, "-110"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.wait);
        StepSeconds(s.wait);
        texts.clear();
        e->takeDamOnce = false;
        e->TakeDamage(100);
        EXPECT_EQ(texts, (std::vector<std::string>{s.text}));
    }
    // 0.2 s would be inside the window, so the plain 100 shows that the perk flag is read at the
    // time of the hit.
    player->isFocusShot = false;
    StepSeconds(0.2f);
    texts.clear();
    e->takeDamOnce = false;
    e->TakeDamage(100);
    EXPECT_EQ(texts, (std::vector<std::string>{"-100"}));
}

// Freeze and ice hits reach whichever mover the enemy has, through the mover interface, and each mover
// gets its own speed back when the reaction ends.
TEST_F(EnemyDamageTest, FreezeAndIceHitsReachEveryKindOfMover) {
    struct Mover {
        const char* name;
        // Adds the mover and returns the address of its speed field, so the loop can set and read
        // the speed without knowing the type. The pointer is good only until the entity is
        // destroyed.
        float* (*add)(engine::Entity*);
    } movers[] = {
        {"walker", [](engine::Entity* e) { return &e->AddComponent<EnemyPatrol>()->walkSpeed; }},
        {"horizontal-vertical", [](engine::Entity* e) { return &e->AddComponent<EnemyMovementHV>()->speed; }},
        {"flyer", [](engine::Entity* e) { return &e->AddComponent<EnemyFlying>()->speed; }},
    };
    struct Case {
        bool freeze;
        float speedAfterHit;
        float lasts;
    } cases[] = {{true, 0, 1}, {false, 50, 2}};
    for (const Mover& m : movers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + (c.freeze ? " freeze" : " ice"));
            player->isFreezeShot = c.freeze;
            player->isIceShots = !c.freeze;
            engine::Entity* ent = scene().CreateEntity("Mover");
            // The entity stays inactive while it is put together, so the speed is already 100 when
            // the mover and the enemy start.
            ent->SetActive(false);
            float* speed = m.add(ent);
            *speed = 100;
            Enemy* e = ent->AddComponent<Enemy>();
            ent->SetActive(true);
            StepFrames(1);
            e->TakeDamage(1);
            EXPECT_FLOAT_EQ(*speed, c.speedAfterHit);
            // A freeze stops the mover for 1 s and ice halves 100 to 50 for 2 s; the extra 0.05 s
            // steps past the end of either.
            StepSeconds(c.lasts + 0.05f);
            EXPECT_FLOAT_EQ(*speed, 100);
            scene().Destroy(ent);
            StepFrames(1);
        }
    }
}

// The emitter is placed 1.5 above the enemy at the moment of the hit. Moving the enemy from x 5 to
// x 7 after its first frame shows that the position is not one remembered from the start.
TEST_F(EnemyDamageTest, ChainPerkFiresFromAboveTheHitEnemyButNotFromAKilledOne) {
    player->isChainShot = true;
    engine::Entity* ent = scene().CreateEntity("Enemy");
    ent->transform().SetPosition({5, 2, 0});
    engine::Entity* chainEntity = ent->CreateChild("Chain");
    auto* chain = chainEntity->AddComponent<ChainShot>();
    Enemy* e = ent->AddComponent<Enemy>();
    e->EnemyHealth = 20;
    StepFrames(1);
    // The first frame has found the chain emitter on the child; the test never assigns it.
    ASSERT_EQ(e->chainShot, chain);
    ent->transform().SetPosition({7, 2, 0});
    e->TakeDamage(5);
    EXPECT_EQ(chainEntity->transform().position(), (engine::Vector3{7, 3.5f, 0}));
    ent->transform().SetPosition({9, 2, 0});
    StepSeconds(0.12f);
    e->TakeDamage(50);  // the kill deactivates the emitter with the enemy
    EXPECT_NE(chainEntity->transform().position(), (engine::Vector3{9, 3.5f, 0}));
}

// No frame has run since the enemy was added, so the hit must leave no trace. A lock set here
// would also cost the enemy its first real hit.
TEST_F(EnemyDamageTest, HitBeforeTheFirstFrameIsDropped) {
    engine::Entity* ent = scene().CreateEntity("Early");
    Enemy* e = ent->AddComponent<Enemy>();
    e->TakeDamage(10);
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(e->takeDamOnce);
}

// The bonus is scaled, 0.5 * 1.2 = 0.6, and the chance is added to, 0.1 + 0.05 = 0.15. Swapping
// the two rules would give 0.7 and 0.105.
TEST_F(EnemyDamageTest, CritUpgradesRaiseBonusRelativelyAndChanceAbsolutely) {
    Enemy* e = SpawnEnemy();
    e->damCritPercent = 0.5f;
    e->baseCritChance = 0.1f;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.PostEvent(EventID::UpgradeDmgCrit, 0.2f);
    bus.PostEvent(EventID::UpgradeCrit, 0.05f);
    EXPECT_FLOAT_EQ(e->damCritPercent, 0.6f);
    EXPECT_FLOAT_EQ(e->baseCritChance, 0.15f);
}

}  // namespace
