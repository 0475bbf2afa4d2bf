/*
 * Checks that a following camera stays inside the map, leads its target while it walks and
 * receives its bounds from the run's map shape, and that a collider laid along the screen edge
 * keeps its first outline. The tests call Rig first, then set bounds or move the target, and step
 * frames before reading the camera centre, because the follow happens in the frame update.
 * Positions are compared in world units against the rectangle passed in or the target's own
 * position.
 */
#include <gtest/gtest.h>

#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"
#include "rig/CameraBounds.h"
#include "rig/CameraFollow.h"
#include "run/RunFixture.h"

class RunCameraTest : public RunFixture {
protected:
    void Rig() {
        engine::Entity* cam = scene().CreateEntity("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 3;
        follow = cam->AddComponent<CameraFollow>();
        // With no damping the camera reaches its place within the frames stepped, so the tests can
        // compare positions to 1e-4.
        follow->damping = 0;
        target = scene().CreateEntity("Target");
        follow->target = target->ref();
    }
    engine::Vector2 Centre() const {
        engine::Vector3 p = camera->entity()->transform().position();
        return {p.x, p.y};
    }
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    engine::Entity* target = nullptr;
};

TEST_F(RunCameraTest, ViewStaysInsideTheMapBounds) {
    Rig();
    StepFrames(1);
    // The rectangle is x, y, width, height: -20 + 40 and -5 + 10 give the right edge 20 and the
    // top edge 5 checked below.
    follow->SetBounds(engine::Rect(-20, -5, 40, 10));
    const engine::Vector2 half = camera->camera2D().halfExtents();
    // One target in the middle, one near the lower left corner, one beyond the upper right, and
    // one near the right edge but far below the map. The whole view has to stay inside, not just
    // its centre, hence the half extents in the checks.
    for (engine::Vector2 at : {engine::Vector2{0, 0}, {-19, -4.9f}, {25, 30}, {19.9f, -50}}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        target->transform().SetPosition({at.x, at.y, 0});
        StepFrames(2);
        const engine::Vector2 c = Centre();
        EXPECT_GE(c.x - half.x, -20 - 1e-4f);
        EXPECT_LE(c.x + half.x, 20 + 1e-4f);
        EXPECT_GE(c.y - half.y, -5 - 1e-4f);
        EXPECT_LE(c.y + half.y, 5 + 1e-4f);
    }
}

TEST_F(RunCameraTest, LeadsInTheWalkingDirection) {
    Rig();
    StepFrames(1);
    for (float step : {0.1f, -0.1f}) {
        for (int i = 0; i < 5; ++i) {
            target->transform().Translate({step, 0, 0});
            StepFrames(1);
        }
        // The second pass starts with the lead still pointing right, so its five frames also show
        // the lead changing sides completely.
        EXPECT_NEAR(Centre().x - target->transform().position().x, step > 0 ? follow->lookAhead : -follow->lookAhead,
                    1e-4f);
    }
}

TEST_F(RunCameraTest, ABoundsSmallerThanTheViewCentresIt) {
    Rig();
    StepFrames(1);
    follow->SetBounds(engine::Rect(2, 1, 1, 1));
    target->transform().SetPosition({-30, 9, 0});
    StepFrames(1);
    // The middle of the bounds is 2 + 0.5 and 1 + 0.5; the target far away at -30, 9 has no pull.
    EXPECT_NEAR(Centre().x, 2.5f, 1e-4f);
    EXPECT_NEAR(Centre().y, 1.5f, 1e-4f);
}

TEST_F(RunCameraTest, TakesTheMapShapeOnceShortlyAfterStart) {
    Rig();
    camera->entity()->AddComponent<VCamController>();
    engine::Entity* shapeEntity = scene().CreateEntity("Confiner");
    auto* shape = shapeEntity->AddComponent<engine::EdgeCollider2D>();
    shape->SetPoints({{-8, -4}, {8, -4}, {8, 4}, {-8, 4}, {-8, -4}});
    // The shape is read for its points although the collider is disabled.
    shape->SetEnabled(false);
    controller->run().confiner = shape;
    Begin(0, 1, 1);
    EXPECT_FALSE(follow->hasBounds());
    StepSeconds(0.1f);
    ASSERT_TRUE(follow->hasBounds());
    EXPECT_FLOAT_EQ(follow->bounds().width, 16);
    // The new outline is one unit wide. The width staying at 16, from -8 to 8, shows that the
    // shape is not read a second time.
    shape->SetPoints({{0, 0}, {1, 1}});
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(follow->bounds().width, 16);
}

TEST_F(RunCameraTest, BorderFollowsTheScreenAsItWasAtStart) {
    Rig();
    engine::Entity* border = scene().CreateEntity("Border");
    auto* edge = border->AddComponent<engine::EdgeCollider2D>();
    border->AddComponent<SetUpBorderCam>();
    const engine::Vector3 topRight = camera->ViewportToWorldPoint({1, 1, 0});  // before the camera moves
    StepFrames(1);
    ASSERT_EQ(edge->points().size(), 5u);
    EXPECT_NEAR(edge->points()[0].x, topRight.x, 1e-4f);
    EXPECT_NEAR(edge->points()[0].y, topRight.y, 1e-4f);
    const auto before = edge->points();
    target->transform().SetPosition({30, 0, 0});
    StepFrames(3);
    EXPECT_EQ(edge->points(), before);
}
