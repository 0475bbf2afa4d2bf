/*
 * Checks that the visible half-size of the main camera is returned in world units, and that it is
 * zero while there is no camera.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameUtils.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/TestApp.h"

using namespace engine;

namespace {
struct GameUtilsTest : testing_support::AppFixture {};
}  // namespace

TEST_F(GameUtilsTest, ScreenWorldSizeIsHalfTheCameraView) {
    EXPECT_EQ(GameUtils::GetScreenWorldSize(), (Vector2{0, 0})) << "no camera yet";
    app().AddModule(std::make_unique<RenderModule>(std::make_unique<OffscreenRenderer>(1600, 900)));
    Entity* camEntity = scene().CreateEntity("Main Camera");
    camEntity->SetTag("MainCamera");
    auto* cam = camEntity->AddComponent<Camera>();
    cam->orthographicSize = 6;
    // Moves the camera off the origin to show that its position does not enter the result. The
    // half-height is 6 and the half-width 6 * 1600 / 900, about 10.67.
    camEntity->transform().SetPosition({30, -4, -10});
    StepFrames(1);
    Vector2 half = GameUtils::GetScreenWorldSize();
    EXPECT_NEAR(half.y, 6.0f, 1e-3);
    EXPECT_NEAR(half.x, 6.0f * 1600.0f / 900.0f, 1e-3);
}
