#pragma once
// A thick polyline in the world: points in world space or in the entity's frame, widths and colours
// from the first point to the last (or a colour ramp along the length), round ends and corners made
// of the given number of extra points.
#include <vector>

#include "platform/render/ColorGradient.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

namespace engine {

class LineRenderer : public WorldRenderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::white(), endColor = Color::white();
    // When not empty, replaces the start / end colours along the length.
    ColorGradient colorGradient;
    int numCapVertices = 0;
    int numCornerVertices = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    // Out-of-range indices are ignored (reads give zero).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }

    Rect bounds() const override;
    void Draw(const RenderContext& ctx) override;

private:
    Vector2 WorldPoint(int i) const;
    std::vector<Vector3> positions_;
    std::vector<Vector2> screen_;
    std::vector<Color> colors_;
};

}  // namespace engine
