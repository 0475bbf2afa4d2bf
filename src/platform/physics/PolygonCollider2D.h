#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// A solid outline; concave outlines are split into convex pieces of at most 8 points.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    // An outline that cannot be used is reported and the previous one kept; a self-crossing one is
    // reported and replaced by its convex hull. Returns whether the points were taken as given.
    bool SetPoints(std::vector<Vector2> points);
    int pieceCount() const { return static_cast<int>(pieces_.size()); }

protected:
    void BuildShapes(ShapeBuilder& b) const override;

private:
    std::vector<Vector2> points_;
    std::vector<std::vector<Vector2>> pieces_;
};

}  // namespace engine
