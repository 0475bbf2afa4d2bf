/*
 * Splits an outline into convex pieces once, when it is set, and later hands the stored pieces,
 * shifted by the offset, to the shape builder.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/Debug.h"
#include "platform/physics/PolygonDecomposition.h"

namespace engine {

bool PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    PolygonDecomposition d = DecomposePolygon(points, 8);
    if (d.pieces.empty()) {
        Debug::LogWarningf("{}: polygon of {} points {}; previous outline kept", DescribeComponent(this),
                           points.size(), d.error);
        return false;
    }
    // Pieces together with an error mean a crossing outline: points_ keeps it as given, pieces_
    // holds its hull, and the result is false.
    if (!d.error.empty()) Debug::LogWarningf("{}: polygon {}", DescribeComponent(this), d.error);
    points_ = std::move(points);
    pieces_ = std::move(d.pieces);
    ShapeChanged();
    return d.error.empty();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& b) const {
    std::vector<Vector2> shifted;
    for (const auto& piece : pieces_) {
        shifted.assign(piece.begin(), piece.end());
        for (Vector2& v : shifted) v += offset();
        b.AddPolygon(shifted.data(), static_cast<int>(shifted.size()));
    }
}

}  // namespace engine
