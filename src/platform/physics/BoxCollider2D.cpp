/*
 * Emits one box polygon centred on the offset. The size test is negated so that a NaN side is
 * refused along with zero and negative ones.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/Debug.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& b) const {
    if (!(size_.x > 0 && size_.y > 0)) {
        Debug::LogWarningf("{}: box size ({}, {}) must be positive; no shape", DescribeComponent(this), size_.x,
                           size_.y);
        return;
    }
    b.AddBox(offset(), size_);
}

}  // namespace engine
