/*
 * Measures half-extents in world units, from a fixed height or from the camera's actual view.
 */
#include "core/GameUtils.h"

#include "platform/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

Vector2 GameUtils::GetPlayWorldSize() {
    if (!engine::Camera::main()) return {};
    const Vector2 screen = engine::Camera::ScreenSize();
    if (screen.y <= 0) return {};
    // A 1920 x 1080 screen gives 9 * 1920 / 1080 = 16 by 9.
    return {kPlayHalfHeight * screen.x / screen.y, kPlayHalfHeight};
}

Vector2 GameUtils::GetScreenWorldSize() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    Vector2 screen = engine::Camera::ScreenSize();
    Vector3 origin = cam->ScreenToWorldPoint({0, 0, 0});
    Vector3 right = cam->ScreenToWorldPoint({screen.x, 0, 0});
    Vector3 top = cam->ScreenToWorldPoint({0, screen.y, 0});
    // Distances between screen corners are full edges, hence the halving.
    return {Vector2::Distance(origin, right) * 0.5f, Vector2::Distance(origin, top) * 0.5f};
}
