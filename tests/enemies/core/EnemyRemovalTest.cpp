// What an enemy leaves behind: children, shards, the boss shower, kill reports, and the parts it
// starts at its first frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/core/BossKillVisual.h"
#include "enemies/core/CheckWalkingEnemyReward.h"
#include "enemies/core/EnemyFixture.h"
#include "platform/SceneManager.h"
#include "platform/ai/PatternEmitter.h"

namespace {

// Removes enemies, by a kill or by switching their entity off, and checks what is left in the
// scene, the hub's counters and the event bus. Switching the entity off is what triggers the
// removal, so coins and the count-off come even without a kill, while stolen life needs a real
// one; the unloading of a scene triggers neither. The last part covers the other end of an enemy's
// life: the first frame, which starts its emitter, and the shot holder that follows the game
// state. Fields are set before StepFrames(1), since that frame reads them.
class EnemyRemovalTest : public EnemyFixture {};

TEST_F(EnemyRemovalTest, ChildrenAppearBesideTheDeadEnemyAtDoubleSpeed) {
    Enemy* e = SpawnEnemy(10, 1, {4, 2, 0});
    e->EnemyCanSpawnEnemy = true;
    e->enemykid = T(kKid);
    e->TakeDamage(10);
    std::vector<Enemy*> kids;
    // The children are found by what they are: active, carrying an Enemy and not named "Enemy" as
    // the spawned parent is.
    for (auto& ent : scene().entities())
        if (ent->activeInHierarchy() && ent->name() != "Enemy")
            if (Enemy* k = ent->GetComponent<Enemy>()) kids.push_back(k);
    ASSERT_EQ(kids.size(), 2u);
    // Sorting by x makes the check independent of the order in which the children were created.
    // They stand 1.5 to each side of the parent's x of 4, at 2.5 and 5.5.
    std::sort(kids.begin(), kids.end(),
              [](Enemy* a, Enemy* b) { return a->transform()->position().x < b->transform()->position().x; });
    EXPECT_EQ(kids[0]->transform()->position(), (engine::Vector3{2.5f, 2, 0}));
    EXPECT_EQ(kids[1]->transform()->position(), (engine::Vector3{5.5f, 2, 0}));
    for (Enemy* k : kids) {
        ASSERT_NE(k->skeletonAnimation, nullptr);
        EXPECT_FLOAT_EQ(k->skeletonAnimation->timeScale, 2);
    }
    // The children count in once their own first frame runs.
    const int before = run->enemiesAmount;
    StepFrames(1);
    EXPECT_EQ(run->enemiesAmount, before + 2);
}

TEST_F(EnemyRemovalTest, ShardCarrierRaisesTheCounterOfItsKind) {
    struct Case {
        TypeShardsDrop kind;
        bool gun;
        size_t index;
    } cases[] = {{TypeShardsDrop::ShotGun, true, 0},
                 {TypeShardsDrop::Ak, true, 1},
                 {TypeShardsDrop::ClothArmor, false, 0},
                 {TypeShardsDrop::SilkArmor, false, 1},
                 {TypeShardsDrop::IronArmor, false, 2}};
    WeaponsData& w = *hub->weaponsData;
    ASSERT_GE(w.shardsGunInfos.size(), 2u);
    ASSERT_GE(w.shardsArmorInfos.size(), 3u);
    // The second flag chooses the hub counter that goes up, shardsAmount1 or shardsAmount2. The
    // counter of the shard's kind goes up either way.
    for (bool second : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.kind) * 10 + second);
            auto counts = [&] {
                std::vector<int> v;
                for (auto& g : w.shardsGunInfos) v.push_back(g.shardsAmount);
                for (auto& a : w.shardsArmorInfos) v.push_back(a.shardsAmount);
                return v;
            };
            std::vector<int> expected = counts();
            // Guns come first in the list and armour follows, so an armour index is moved up by
            // the number of guns: with two guns, IronArmor is entry 2 + 2 = 4. Comparing the whole
            // list also catches a shard that raised a second counter.
            expected[(c.gun ? 0 : w.shardsGunInfos.size()) + c.index] += 1;
            const int first = hub->shardsAmount1, secondCount = hub->shardsAmount2;
            const size_t shardsMade = Made(kShard);
            Enemy* e = SpawnEnemy(10);
            e->SetItemFlags(true, second);
            e->SetItemDrop(c.kind, T(kShard));
            e->TakeDamage(10);
            EXPECT_EQ(counts(), expected);
            EXPECT_EQ(hub->shardsAmount1, first + (second ? 0 : 1));
            EXPECT_EQ(hub->shardsAmount2, secondCount + (second ? 1 : 0));
            EXPECT_EQ(Made(kShard) - shardsMade, 1u);
        }
    // Without a shard the counters stay.
    const int first = hub->shardsAmount1;
    // No item flags are set on this enemy, so its death must leave the shard counter alone.
    SpawnEnemy(10)->TakeDamage(10);
    EXPECT_EQ(hub->shardsAmount1, first);
}

TEST_F(EnemyRemovalTest, BossRemovalShowersOneHundredFiftyVisualsWhereItDied) {
    BossKillVisual* shower = scene().CreateEntity("Level")->AddComponent<BossKillVisual>();
    shower->coin = T(kCoin);
    shower->shards = T(kShard);
    Enemy* boss = SpawnEnemy(10, 1, {6, 3, 0});
    boss->isBoss = true;
    const size_t coinsBefore = Made(kCoin);
    boss->TakeDamage(10);
    ASSERT_EQ(bossKills.size(), 1u);
    // The event carries the place of death. The enemy itself is moved to the parking position when
    // it dies, so its transform could not give that place afterwards.
    EXPECT_EQ(bossKills[0], (engine::Vector3{6, 3, 0}));
    // The shower is counted only after it has had time to finish.
    StepSeconds(3);
    // The shower uses the same coin template as the boss's own drop, so those four have to come
    // off before the sum can be 150.
    const size_t coins = Made(kCoin) - coinsBefore - 4;  // less the boss's own four
    const size_t shards = Made(kShard);
    EXPECT_EQ(coins + shards, 150u);
    // One in nine of 150 is about 17, and the bounds accept 6 to 34 so that ordinary luck does not
    // fail the test.
    EXPECT_GT(shards, 5u);  // about one in nine
    EXPECT_LT(shards, 35u);
    for (auto& ent : scene().entities()) {
        // The shard template has no behaviour, so a shard is still where the shower put it.
        if (ent->name().find("EnemyShard") != std::string::npos) {
            EXPECT_EQ(ent->transform().position(), (engine::Vector3{6, 3, 0}));
        }
    }
}

// The enemy still has its 50 health when it is switched off. It is counted off and pays 10 coins
// as in a kill, but the player's health stays at 50 because life steal belongs to the killing hit.
TEST_F(EnemyRemovalTest, ADeactivationThatIsNoKillStillCountsOffButStealsNoLife) {
    Enemy* e = SpawnEnemy(50);
    const int coins = DataGame::CoinData();
    e->entity()->SetActive(false);
    EXPECT_EQ(enemyAmountPosts, 1);
    EXPECT_EQ(DataGame::CoinData(), coins + 10);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 50);
    // Switching it on and off again must not pay or count a second time.
    e->entity()->SetActive(true);
    e->entity()->SetActive(false);
    EXPECT_EQ(enemyAmountPosts, 1);  // one removal per life
}

// One perk is a count and the other a flag; a single death has to honour both.
TEST_F(EnemyRemovalTest, DeathPerksSpawnTheirExplosions) {
    player->DeathIceCount = 1;
    player->isDeathBlast = true;
    SpawnEnemy(10)->TakeDamage(10);
    EXPECT_EQ(Made(kIceFx), 1u);
    EXPECT_EQ(Made(kBlastFx), 1u);
}

TEST_F(EnemyRemovalTest, KillReportNamesTheEnemyKind) {
    struct Case {
        EnemyType type;
        EventID event;
    } cases[] = {
        {EnemyType::Walking, EventID::CheckKillWalkingEnemy},
        {EnemyType::WalkingAndShot, EventID::CheckKillWalkingShotEnemy},
        {EnemyType::StandShot, EventID::CheckKillStandShotEnemy},
        {EnemyType::Flying, EventID::CheckKillFlyingEnemy},
        {EnemyType::BigWalking, EventID::CheckKillBigWalkingEnemy},
        {EnemyType::BigWalkingShot, EventID::CheckKillBigWalkingShotE},
        {EnemyType::BossWave3, EventID::CheckKillBossWave3},
        {EnemyType::BossWave4, EventID::CheckKillBossWave4},
        {EnemyType::BossWave5, EventID::CheckKillBossWave5},
    };
    std::vector<EventID> seen;
    // All listeners are in place before the first report, so a report under the wrong kind is
    // caught as well: it would be the last entry, or make the total too large.
    for (const Case& c : cases)
        Observer::EventDispatcher::Instance().RegisterListener(
            c.event, Observer::Callback([&seen, id = c.event] { seen.push_back(id); }));
    for (const Case& c : cases) {
        engine::Entity* e = scene().CreateEntity("Reporter");
        // The kind is set before the first frame and reported when the entity is switched off.
        e->AddComponent<CheckWalkingEnemyReward>()->enemyType = c.type;
        StepFrames(1);
        e->SetActive(false);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.event);
    }
    // As many reports as cases means that each removal reported exactly once.
    EXPECT_EQ(seen.size(), std::size(cases));
}

// The holder is an entity of its own that the enemy switches off and on with the game state. The
// change need not come at once, so the test waits 2.1 s after each new state.
TEST_F(EnemyRemovalTest, ShotHolderIsActiveOnlyWhilePlaying) {
    engine::Entity* holder = scene().CreateEntity("Guns");
    engine::Entity* ent = scene().CreateEntity("Enemy");
    Enemy* e = ent->AddComponent<Enemy>();
    e->typeShotHolder = holder->ref();
    StepFrames(1);
    EXPECT_TRUE(holder->activeSelf());
    hub->gameState = GameState::Pausing;
    StepSeconds(2.1f);
    EXPECT_FALSE(holder->activeSelf());
    hub->gameState = GameState::Playing;
    StepSeconds(2.1f);
    EXPECT_TRUE(holder->activeSelf());
}

// The enemy has two emitters and shotTypeIndex 1 picks the second. Only that one may run, and it
// must wait out the start delay of 0.5 s before it fires.
TEST_F(EnemyRemovalTest, FirstFrameStartsTheChosenEmitterAndHandsOutTheBullet) {
    engine::Resources::RegisterTemplate("Test/EnemyBullet", [](engine::Entity&) {});
    engine::Entity* ent = scene().CreateEntity("Shooter");
    std::vector<engine::PatternEmitter*> emitters;
    Enemy* e = ent->AddComponent<Enemy>();
    for (int i = 0; i < 2; ++i) {
        engine::Entity* slot = ent->CreateChild("Shot" + std::to_string(i));
        auto* pe = slot->AddComponent<engine::PatternEmitter>();
        engine::PatternShot shot;
        shot.waitAfter = 0.2f;
        pe->shots = {shot, shot};
        emitters.push_back(pe);
        e->m_goShotCtrlList.push_back(slot->ref());
    }
    e->shotTypeIndex = 1;
    e->shootable = true;
    e->timeDelayStart = 0.5f;
    e->bulletETemplate = T("Test/EnemyBullet");
    // Only emitters listed in patternShots are given the enemy's bullet. The first emitter is left
    // out, so its shots keep a null bullet.
    e->patternShots.push_back(emitters[1]);
    StepFrames(1);
    EXPECT_EQ(e->shotControl, emitters[1]);
    EXPECT_TRUE(emitters[1]->isRunning());
    EXPECT_FALSE(emitters[0]->isRunning());
    for (auto& shot : emitters[1]->shots) EXPECT_EQ(shot.bullet, T("Test/EnemyBullet"));
    EXPECT_EQ(emitters[0]->shots[0].bullet, nullptr);
    EXPECT_EQ(emitters[1]->bulletsFired(), 0);  // still inside its start delay
    // 0.1 s past the start delay, so at least the first shot is out.
    StepSeconds(0.6f);
    EXPECT_GT(emitters[1]->bulletsFired(), 0);
}

// Leaving a scene is no kill. If unloading ran the removal steps, a player would earn 10 coins for
// every enemy left behind.
TEST_F(EnemyRemovalTest, AnUnloadingSceneTakesItsEnemiesWithoutRemovalSteps) {
    SpawnEnemy(10);
    // Both values are read after the spawn, so a difference can come only from the change of
    // scene.
    const int coins = DataGame::CoinData();
    const int posts = enemyAmountPosts;
    engine::SceneManager::Get().CreateEmptyActive("Next");
    StepFrames(1);
    EXPECT_EQ(enemyAmountPosts, posts);
    EXPECT_EQ(DataGame::CoinData(), coins);
}

}  // namespace
