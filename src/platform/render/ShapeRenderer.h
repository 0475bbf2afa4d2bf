#pragma once
// A flat shape in the world: a circle, a box or a polygon (concave allowed), filled and optionally
// outlined, in the entity's frame (local units, transformed by position, rotation and scale).
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

namespace engine {

class ShapeRenderer : public WorldRenderer {
public:
    enum class Shape : uint8_t { Circle, Box, Polygon };

    Shape shape = Shape::Circle;
    float radius = 0.5f;      // circle
    Vector2 size{1, 1};       // box
    Vector2 offset{};         // centre of the circle or box, local
    Color color = Color::white();
    Color outlineColor = Color::clear();
    float outlineWidth = 0;   // world units; 0: none

    // The polygon, local, in order (either winding).
    void SetPoints(std::vector<Vector2> points);
    const std::vector<Vector2>& points() const { return points_; }

    Rect bounds() const override;
    void Draw(const RenderContext& ctx) override;

private:
    void Outline(std::vector<Vector2>& worldOut) const;
    std::vector<Vector2> points_;
    std::vector<int> triangles_;  // indices into points_, made when the points change
    std::vector<Vector2> scratch_;
    std::vector<Vertex> verts_;
    mutable std::vector<Vector2> boundsScratch_;
};

}  // namespace engine
