/*
 * Emits one circle at the offset; a radius that is zero, negative or NaN fails the negated test
 * and leaves only a warning.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/Debug.h"

namespace engine {

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& b) const {
    if (!(radius_ > 0)) {
        Debug::LogWarningf("{}: radius {} must be positive; no shape", DescribeComponent(this), radius_);
        return;
    }
    b.AddCircle(offset(), radius_);
}

}  // namespace engine
