/*
 * Decides, from the normal and relative velocity a contact starts with, whether a one-way platform
 * lets the other body through.
 */
#include "platform/physics/PlatformEffector2D.h"

#include <cmath>

#include "platform/Entity.h"

namespace engine {
namespace {
// Faster than this along the surface direction counts as coming up through from the passable side.
constexpr float kPassSpeed = 0.01f;
}

Vector2 PlatformEffector2D::surfaceNormal() const {
    float deg = rotationalOffset + (entity() ? entity()->transform().eulerAngles().z : 0.0f);
    float rad = deg * Mathf::Deg2Rad;
    return {-std::sin(rad), std::cos(rad)};
}

bool PlatformEffector2D::ShouldPass(Vector2 normal, Vector2 relativeVelocity, int otherLayer) const {
    if (!useOneWay) return false;
    if (useColliderMask && !((colliderMask >> (otherLayer & 31)) & 1)) return false;
    Vector2 up = surfaceNormal();
    float arc = Mathf::Clamp(surfaceArc, 0.0f, 360.0f);
    float cosHalf = std::cos(arc * 0.5f * Mathf::Deg2Rad);
    // With surfaceArc 180, cosHalf is about 0, so normals up to 90 degrees from up stay solid; the
    // small slack keeps rounding from letting an exactly sideways normal pass.
    if (Vector2::Dot(normal.normalized(), up) < cosHalf - 1e-3f) return true;
    return Vector2::Dot(relativeVelocity, up) > kPassSpeed;
}

}  // namespace engine
