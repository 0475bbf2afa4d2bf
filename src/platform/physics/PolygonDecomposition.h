#pragma once
// Splits a simple polygon (either winding, concave allowed) into convex pieces of at most
// maxVertices points, as Box2D wants them: ear clipping, then merging neighbours while they stay convex.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

struct PolygonDecomposition {
    std::vector<std::vector<Vector2>> pieces;  // counter-clockwise
    std::string error;                         // set when the outline cannot be used as given
};

// Duplicate and collinear points are dropped first. A self-intersecting outline is refused with an
// error and its convex hull is returned instead, so the caller still has a shape.
PolygonDecomposition DecomposePolygon(const std::vector<Vector2>& outline, int maxVertices = 8);

// Convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

}  // namespace engine
