#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// A chain of segments, solid from both sides (borders, thin ground). The points can change at run time.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    // Needs at least two points; otherwise reported and the previous chain kept.
    bool SetPoints(std::vector<Vector2> points);
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

protected:
    void BuildShapes(ShapeBuilder& b) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
