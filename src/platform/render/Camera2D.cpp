/*
 * Converts points between world and screen in both directions, with viewport coordinates as the
 * middle step.
 */
#include "platform/render/Camera2D.h"

namespace engine {

Rect Camera2D::worldRect() const {
    Vector2 h = halfExtents();
    return {position.x - h.x, position.y - h.y, 2 * h.x, 2 * h.y};
}

// With size 5 and the camera at y 0, a world y of 2.5 gives 2.5 / 10 + 0.5 = 0.75. A view without
// extent yields the centre, 0.5, instead of dividing by zero.
Vector3 Camera2D::WorldToViewportPoint(Vector3 w) const {
    Vector2 h = halfExtents();
    float vx = h.x > 0 ? (w.x - position.x) / (2 * h.x) + 0.5f : 0.5f;
    float vy = h.y > 0 ? (w.y - position.y) / (2 * h.y) + 0.5f : 0.5f;
    return {vx, vy, w.z - position.z};
}

Vector3 Camera2D::ViewportToWorldPoint(Vector3 v) const {
    Vector2 h = halfExtents();
    return {position.x + (v.x - 0.5f) * 2 * h.x, position.y + (v.y - 0.5f) * 2 * h.y, position.z + v.z};
}

Vector3 Camera2D::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Vector3 Camera2D::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

}  // namespace engine
