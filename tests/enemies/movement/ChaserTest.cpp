// The path chaser on a map with a wall between it and the character: the grid built from the map, the
// chase around the wall, and a failed plan that keeps the path in use.
#include <algorithm>

#include "enemies/movement/MovementFixture.h"
#include "enemies/movement/PathGridSetup.h"
#include "enemies/movement/TargetPathCustom.h"
#include "platform/ai/PathFinder.h"
#include "platform/ai/Seeker.h"
#include "platform/physics/EdgeCollider2D.h"
#include "core/RunContext.h"
#include "run/MapDetail.h"

namespace movement_test {
namespace {

class ChaserTest : public MovementFixture {
protected:
    void SetUp() override {
        MovementFixture::SetUp();
        engine::Entity* map = scene().CreateEntity("Map");
        auto* detail = map->AddComponent<MapDetail>();
        engine::Entity* conf = map->CreateChild("Confiner");
        auto* edge = conf->AddComponent<engine::EdgeCollider2D>();
        edge->SetPoints({{-10, -6}, {10, -6}, {10, 6}, {-10, 6}, {-10, -6}});
        edge->SetEnabled(false);
        detail->confiner = edge;
        RunContext::Of(scene()).confiner = edge;  // what the map hands the run at its creation step
        Block("Wall", {0, -1.5f}, {1, 9});  // from the bottom up to y = 3, open above
    }

    TargetPathCustom* Chaser(engine::Vector3 at) {
        engine::Entity* e = EnemyAt(at);
        auto* rb = e->AddComponent<engine::Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetDrag(1.5f);
        rb->SetFreezeRotation(true);
        e->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        e->AddComponent<engine::Seeker>();
        auto* chaser = e->AddComponent<TargetPathCustom>();
        // On grid cells of half a unit a waypoint counts as reached this close; the default 3 would
        // skip the corner points and push the chaser into the wall.
        chaser->nextWaypointDistance = 0.6f;
        return chaser;
    }
};

TEST_F(ChaserTest, GridFromTheMapBlocksTheWallAndCoversTheBounds) {
    ASSERT_TRUE(PathGridSetup::EnsureGrid(scene()));
    const engine::PathGrid& g = engine::PathFinder::Of(scene()).grid();
    EXPECT_FLOAT_EQ(g.origin().x, -10);
    EXPECT_FLOAT_EQ(g.origin().y, -6);
    EXPECT_EQ(g.width(), 40);
    EXPECT_EQ(g.height(), 24);
    auto walkable = [&](engine::Vector2 p) {
        engine::GridCell c = g.ClampedCellAt(p);
        return g.IsWalkable(c.x, c.y);
    };
    EXPECT_FALSE(walkable({0, 0})) << "inside the wall";
    EXPECT_FALSE(walkable({0.6f, 0})) << "within the clearance of its face";
    EXPECT_TRUE(walkable({-5, -3}));
    EXPECT_TRUE(walkable({0, 5})) << "the gap above the wall";
}

TEST_F(ChaserTest, WithoutAMapThereIsNoGridAndAWarning) {
    scene().Destroy(scene().Find("Map"));
    StepFrames(1);
    EXPECT_FALSE(PathGridSetup::EnsureGrid(scene()));
    EXPECT_TRUE(log().Contains("Path grid: no map bounds"));
}

TEST_F(ChaserTest, ChasesAroundTheWallToTheCharacter) {
    Character({5, -3, 0});
    TargetPathCustom* chaser = Chaser({-5, -3, 0});
    float highest = -10;
    bool reached = false;
    for (int i = 0; i < 60 * 25 && !reached; ++i) {
        StepFrames(1);
        engine::Vector3 p = chaser->transform()->position();
        highest = std::max(highest, p.y);
        reached = engine::Vector3::Distance(p, player->transform()->position()) < 1.5f;
    }
    EXPECT_TRUE(reached) << "ended at " << chaser->transform()->position().x << ", "
                         << chaser->transform()->position().y;
    EXPECT_GT(highest, 3) << "went over the wall";
    EXPECT_FALSE(chaser->path.empty());
}

TEST_F(ChaserTest, FailedPlanKeepsThePreviousPath) {
    Character({5, -3, 0});
    TargetPathCustom* chaser = Chaser({-5, -3, 0});
    StepSeconds(0.3f);
    ASSERT_FALSE(chaser->path.empty());
    std::vector<engine::Vector3> before = chaser->path;
    chaser->currentWaypoint = 1;
    engine::PathResult failed;
    failed.error = true;
    chaser->OnPathComplete(failed);
    EXPECT_EQ(chaser->path, before);
    EXPECT_EQ(chaser->currentWaypoint, 1);
}

}  // namespace
}  // namespace movement_test
