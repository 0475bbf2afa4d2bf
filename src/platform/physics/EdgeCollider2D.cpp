/*
 * Keeps an open chain of points and emits one edge for each neighbouring pair, so three points
 * give two edges. A new chain is checked whole before it replaces the old one: a single NaN or
 * infinite coordinate rejects it all.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <cmath>

#include "platform/Debug.h"

namespace engine {

bool EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    size_t finite = 0;
    for (const Vector2& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) ++finite;
    if (points.size() < 2 || finite != points.size()) {
        Debug::LogWarningf("{}: an edge chain needs at least 2 finite points (got {}); previous chain kept",
                           DescribeComponent(this), points.size());
        return false;
    }
    points_ = std::move(points);
    ShapeChanged();
    return true;
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& b) const {
    for (size_t i = 0; i + 1 < points_.size(); ++i) b.AddEdge(points_[i] + offset(), points_[i + 1] + offset());
}

}  // namespace engine
