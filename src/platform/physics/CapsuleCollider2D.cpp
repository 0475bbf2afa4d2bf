/*
 * Keeps a size and a direction and turns them into a box with a circle at each end, or into one
 * circle when there is no straight part left.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <algorithm>

#include "platform/Debug.h"

namespace engine {

void CapsuleCollider2D::SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
    direction_ = d;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(ShapeBuilder& b) const {
    if (!(size_.x > 0 && size_.y > 0)) {
        Debug::LogWarningf("{}: capsule size ({}, {}) must be positive; no shape", DescribeComponent(this),
                           size_.x, size_.y);
        return;
    }
    // The local frame's scale stretches the capsule, so work in scaled units and keep the caps round.
    const Affine2& m = b.map();
    // The map's columns are the images of the local x and y axes, so their lengths are the scales
    // per axis whatever the rotation.
    float sx = Vector2(m.a, m.b).magnitude();
    float sy = Vector2(m.c, m.d).magnitude();
    if (sx < 1e-6f || sy < 1e-6f) return;
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float w = size_.x * sx, h = size_.y * sy;
    float across = vertical ? w : h, along = vertical ? h : w;
    float r = across * 0.5f;
    float half = std::max(0.0f, along * 0.5f - r);
    // Back to local units for the builder.
    Vector2 c = offset();
    if (half <= 0) {
        // AddCircle multiplies by the larger axis scale, so dividing by it here gives exactly r. A
        // vertical capsule of size (1, 2) at scale (2, 1) has w = h = 2, r = 1 and half = 0: one
        // circle of local radius 0.5.
        b.AddCircle(c, r / std::max(sx, sy));
        return;
    }
    Vector2 axisLocal = vertical ? Vector2(0, half / sy) : Vector2(half / sx, 0);
    b.AddCircle(c + axisLocal, r / std::max(sx, sy));
    b.AddCircle(c - axisLocal, r / std::max(sx, sy));
    Vector2 boxSize = vertical ? Vector2(size_.x, 2 * half / sy) : Vector2(2 * half / sx, size_.y);
    b.AddBox(c, boxSize);
}

}  // namespace engine
