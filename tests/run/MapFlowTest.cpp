/*
 * Checks the way from one map to the next: the exit gate that notices the character, the barrier
 * that opens in front of it, the map controller that loads maps and reloads the run scene, and the
 * spawner that brings in enemies. The pieces talk through the event bus and the shared run state,
 * so a test builds one of them, posts an event or places a body, and steps time to see the result.
 * Maps and enemy templates must be registered before the component that loads them starts.
 */
#include <gtest/gtest.h>

#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "run/MapController.h"
#include "core/MapLayers.h"
#include "run/RunFixture.h"
#include "run/SpawnEnemy.h"
#include "run/TiledMap.h"
#include "run/TestTarget.h"
#include "run/WinGate.h"
#include "run/WinOpen.h"

using run_test::TestTarget;

class MapFlowTest : public RunFixture {
protected:
    WinGate* Gate(engine::Vector2 at) {
        engine::Entity* g = scene().CreateEntity("Gate");
        g->transform().SetPosition({at.x, at.y, 0});
        auto* gate = g->AddComponent<WinGate>();
        // The gate scans a circle of 0.5 around itself. A body from the helper below has radius
        // 0.3, so it is noticed when its centre is less than about 0.8 away.
        gate->ScanRadius = 0.5f;
        // The mask holds one bit per layer, so the layer number is shifted into place and not used
        // directly.
        gate->playerLayerMask = 1 << MapLayers::kPlayer;
        return gate;
    }
    engine::Entity* Body(engine::Vector2 at, bool trigger) {
        engine::Entity* b = scene().CreateEntity("Body");
        b->SetLayer(MapLayers::kPlayer);
        b->transform().SetPosition({at.x, at.y, 0});
        auto* c = b->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.3f);
        c->SetIsTrigger(trigger);
        return b;
    }
};

TEST_F(MapFlowTest, GateTriggersOnTwoPassagesInThreeAndAsksForAnAdOnTheThird) {
    struct Case {
        int before, after;
        bool adAsked;
    };
    // The counter goes from 0 to 1 to 2 and back to 0; the passage that wraps it is the one that
    // asks for an advert.
    for (Case c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 0, true}}) {
        SCOPED_TRACE(c.before);
        TearDown();
        SetUp();
        Begin(0, 1, 1);
        int& wins = Posts(EventID::OnPlayerWin);
        int& rewards = Posts(EventID::CheckRewards);
        hub->countToPlayAds = c.before;
        hub->goldEarn = 0;
        WinGate* gate = Gate({0, 0});
        Body({5, 0}, false);
        StepFrames(2);
        EXPECT_EQ(wins, 0);  // nobody at the gate yet
        Body({0, 0.4f}, false);
        // Lines logged while the level started would spoil the exact counts below.
        log().Clear();
        StepFrames(3);
        EXPECT_TRUE(gate->check);
        // The body stays inside the circle for three frames, yet the win is posted once.
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(hub->countToPlayAds, c.after);
        EXPECT_EQ(hub->goldEarn, DataAssets::Waves()->waveInfos[0].goldEarn);
        EXPECT_EQ(log().Count("winnnnn"), 1);
        // No ad player in the test: the request is refused and the sequence runs at once.
        EXPECT_EQ(log().Count("ads loaded!"), c.adAsked ? 1 : 0);
    }
}

TEST_F(MapFlowTest, ATriggerOnThePlayerLayerDoesNotOpenTheWay) {
    Begin(0, 1, 1);
    WinGate* gate = Gate({0, 0});
    // At 0.2 from the gate the body is well within reach, so being a trigger is the sole reason it
    // is ignored.
    Body({0, 0.2f}, true);
    StepFrames(3);
    EXPECT_FALSE(gate->check);
}

TEST_F(MapFlowTest, BarrierOpensOnceAndOnlyWhenActive) {
    Begin(0, 1, 1);
    engine::Entity* barrier = scene().CreateEntity("WinOpen");
    auto* open = barrier->AddComponent<WinOpen>();
    engine::Entity* wall = barrier->CreateChild("Barrier");
    StepFrames(1);

    barrier->SetActive(false);
    Observer::EventDispatcher::Instance().PostEvent(EventID::GateOpen);
    // An event that arrives while the barrier is inactive is lost: switching the barrier on later
    // does not open it, and the event has to be posted again.
    EXPECT_FALSE(open->opening());
    barrier->SetActive(true);
    Observer::EventDispatcher::Instance().PostEvent(EventID::GateOpen);
    EXPECT_TRUE(open->opening());
    StepSeconds(0.5f);
    // Halfway through, just the height of the wall is changing; its width stays at 1. The barrier
    // entity itself is switched off at the end, within 1.1 seconds.
    EXPECT_GT(wall->transform().localScale().y, 0.05f);
    EXPECT_LT(wall->transform().localScale().y, 0.95f);
    EXPECT_FLOAT_EQ(wall->transform().localScale().x, 1);
    StepSeconds(0.6f);
    EXPECT_FALSE(barrier->activeSelf());
}

TEST_F(MapFlowTest, MapControllerLoadsTheMapByWaveAndLevelAndPlacesTheCharacter) {
    // The wave is counted from zero and shown from one, but the level goes into the name
    // unchanged: wave 0, level 3 gives Wave1/Map3.
    EXPECT_EQ(MapController::MapName(0, 3), "Wave1/Map3");
    const engine::EntityTemplate* arena = TiledMap::LoadTemplate("Test/Arena");
    ASSERT_NE(arena, nullptr);
    // The test arena is registered under the name the controller will ask for, so the load by wave
    // and level finds a map.
    engine::Resources::RegisterTemplate("Wave1/Map3", arena->build);
    auto* mc = scene().CreateEntity("MapController")->AddComponent<MapController>();
    Begin(0, 3, 3);
    ASSERT_TRUE(mc->map);
    EXPECT_EQ(mc->map->name(), "Wave1/Map3");
    EXPECT_TRUE(mc->map->activeInHierarchy());
    const engine::Vector3 want = DataAssets::Waves()->waveInfos[0].playerPos[3];
    EXPECT_EQ(character->entity()->transform().position(), want);
}

TEST_F(MapFlowTest, NextMapSavesCountsTheMapAndReloadsTheRunScene) {
    int reloads = 0;
    // The run scene's builder is replaced by one that merely counts, so the reload can be seen
    // without building a real run.
    engine::SceneManager::Get().Register(MapController::kRunScene, [&reloads](engine::Scene&) { ++reloads; });
    const engine::EntityTemplate* arena = TiledMap::LoadTemplate("Test/Arena");
    ASSERT_NE(arena, nullptr);
    engine::Resources::RegisterTemplate("Wave1/Map1", arena->build);
    scene().CreateEntity("MapController")->AddComponent<MapController>();
    Begin(0, 1, 1);
    int& saves = Posts(EventID::SavePlayerData);
    Observer::EventDispatcher::Instance().PostEvent(EventID::NextMap);
    // The steps come in a fixed order, and each wait ends between two of them: the save by 0.35
    // seconds, the map number by 0.65 and the reload by 0.8. The data must be saved and the map
    // counted before the scene is replaced, since the new run starts from them.
    StepSeconds(0.35f);
    EXPECT_EQ(saves, 1);
    StepSeconds(0.3f);
    EXPECT_EQ(hub->mapId, 2);
    EXPECT_EQ(reloads, 0);
    StepSeconds(0.15f);
    EXPECT_EQ(reloads, 1);
}

TEST_F(MapFlowTest, SpawnerDropsTwoEnemiesAndOnlyTheSecondSettingsReachTheSecond) {
    // The template must be registered before it is loaded for the spawner below.
    TestTarget::Register();
    Begin(0, 1, 1);
    SpawnEnemy* sp = nullptr;
    {
        engine::Scene::Batch batch(scene());  // configured before its creation step, as a map builds it
        engine::Entity* e = scene().CreateEntity("Spawner");
        e->transform().SetPosition({2, 1, 0});
        sp = e->AddComponent<SpawnEnemy>();
        sp->enemySpawn = engine::Resources::Load(TestTarget::kTemplate);
        sp->gate = engine::EntityRef(e->CreateChild("Portal"));
        sp->timeSpawnNext = 1;
    }
    StepFrames(1);
    // The portal is hidden from the first frame, shows up shortly before the first enemy and is
    // hidden again once the second is out.
    EXPECT_FALSE(sp->gate->activeSelf());
    StepSeconds(0.3f);
    EXPECT_TRUE(sp->gate->activeSelf());
    StepSeconds(0.3f);
    ASSERT_TRUE(sp->enemy1);
    EXPECT_FALSE(sp->enemy2);
    EXPECT_EQ(sp->enemy1->transform().position(), engine::Vector3(2, 1, 0));
    // With a gap of 1 second set above, the second enemy is out by about 2 seconds after the
    // start, while the first was there by 0.6.
    StepSeconds(1.4f);
    ASSERT_TRUE(sp->enemy2);
    EXPECT_FALSE(sp->gate->activeSelf());
    EXPECT_EQ(GameController::Instance, controller);
    EXPECT_EQ(sp->enemy1->GetComponent<TestTarget>()->started(), true);
    EXPECT_TRUE(sp->enemy1->activeInHierarchy());
    EXPECT_EQ(controller->run().enemiesAmount, 2);  // each counts itself in at its first frame
}
