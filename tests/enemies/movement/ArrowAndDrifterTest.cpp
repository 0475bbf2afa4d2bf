// The off-screen arrow on the edge of the camera's view, and the drifter's wander box.
#include <algorithm>
#include <cmath>

#include "enemies/movement/CheckEnemyVisible.h"
#include "enemies/movement/MovementFixture.h"
#include "enemies/movement/PingPong.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"

namespace movement_test {
namespace {

// Fixture for the off-screen arrow: it builds the main camera ten units in front of the scene and
// keeps the world rectangle it sees. The tests place enemies relative to the edges of that
// rectangle, not at fixed coordinates.
class ArrowTest : public MovementFixture {
protected:
    void SetUp() override {
        MovementFixture::SetUp();
        engine::Entity* ce = scene().CreateEntity("Main Camera");
        ce->SetTag("MainCamera");
        ce->transform().SetPosition({0, 0, -10});
        cam = ce->AddComponent<engine::Camera>();
        // The camera gets one frame before its rectangle is read. The copy in view is taken once,
        // so a test that moves the camera has to read it again.
        StepFrames(1);
        view = cam->camera2D().worldRect();
    }

    engine::Camera* cam = nullptr;
    engine::Rect view;
};

TEST_F(ArrowTest, ArrowShowsOnTheScreenEdgeOnlyWhileTheEnemyIsOutOfView) {
    engine::Entity* enemy = EnemyAt({view.xMax() + 3, 0, 0});
    auto* look = enemy->AddComponent<engine::ShapeRenderer>();
    look->shape = engine::ShapeRenderer::Shape::Box;
    look->size = {1, 1};
    engine::Entity* arrow = enemy->CreateChild("Arrow");
    auto* arrowLook = arrow->AddComponent<engine::ShapeRenderer>();
    arrow->AddComponent<CheckEnemyVisible>();
    StepFrames(2);
    EXPECT_FLOAT_EQ(arrowLook->alpha(), 1);
    EXPECT_NEAR(arrow->transform().position().x, view.xMax(), 0.01f) << "on the right edge";
    EXPECT_NEAR(arrow->transform().position().y, 0, 0.01f);
    EXPECT_NEAR(std::fmod(arrow->transform().eulerAngles().z + 360, 360), 0, 0.5f) << "points right";

    struct Row {
        float x;  // the enemy's centre; its box is one unit wide
        float alpha;
    };
    // The box reaches half a unit to each side of its centre. At 0.45 past the edge its left side
    // is still 0.05 inside the view, so the arrow stays hidden; at 0.55 it is 0.05 outside and the
    // arrow shows. The last row checks that the arrow hides again.
    for (Row r : {Row{view.xMax() + 0.45f, 0}, Row{view.xMax() + 0.55f, 1}, Row{0, 0}}) {
        enemy->transform().SetPosition({r.x, 0, 0});
        StepFrames(1);
        EXPECT_FLOAT_EQ(arrowLook->alpha(), r.alpha) << "enemy at x " << r.x;
    }
}

class DrifterTest : public MovementFixture {};

TEST_F(DrifterTest, DriftsBetweenNewPointsInsideItsBox) {
    engine::Entity* e = EnemyAt({3, 2, 0});
    auto* drift = e->AddComponent<PingPong>();
    // Around the start point (3, 2) this allows x from 1 to 5 and y from 0 to 4.
    drift->max = 2;
    drift->time = 0.5f;
    drift->distant = 0.1f;
    int legs = 0;
    engine::Vector3 dest = drift->newPos;
    for (int i = 0; i < 60 * 6; ++i) {
        StepFrames(1);
        engine::Vector3 p = e->transform().position();
        EXPECT_LE(std::fabs(p.x - 3), 2 + 1e-4f);
        EXPECT_LE(std::fabs(p.y - 2), 2 + 1e-4f);
        // A leg is counted when the target changes, not on arrival, and dest then follows the new
        // target.
        if (!(drift->newPos == dest)) {
            ++legs;
            dest = drift->newPos;
        }
    }
    EXPECT_GE(legs, 6) << "a new point about every half second";
    // No frame runs between the two calls, so a changed target can only come from switching the
    // entity off and on.
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_FALSE(drift->newPos == dest) << "activation picks a new point";
}

}  // namespace
}  // namespace movement_test
