#pragma once
// Scanline coverage of filled polygons for the painter: four sample lines per pixel row, exact
// horizontal coverage along each, so an edge pixel gets the fraction of it that lies inside.
// Handles any number of contours, concave and self-crossing ones, by the non-zero or even-odd rule.
#include <vector>

#include "platform/Math.h"
#include "platform/render/Path.h"

namespace engine {

class Rasterizer {
public:
    static constexpr int kSubRows = 4;

    // Receives each covered row: coverage[i] (0..1) is for pixel x0 + i, for x in [x0, x1].
    using RowFn = void (*)(void* ctx, int y, int x0, int x1, const float* coverage);

    void Clear();
    void AddContour(const Vector2* points, int count);  // implicitly closed
    void AddContours(const std::vector<Vector2>& points, const std::vector<PathContour>& contours);
    bool empty() const { return edges_.empty(); }
    // Bounds of what was added (may reach outside the target).
    float minX() const { return minX_; }
    float minY() const { return minY_; }
    float maxX() const { return maxX_; }
    float maxY() const { return maxY_; }

    // Covers the target of width x height pixels (origin top-left, y down).
    void Render(FillRule rule, int width, int height, RowFn fn, void* ctx);

private:
    struct Edge {
        float x0, y0, y1, dxdy;
        int dir;
    };
    struct Crossing {
        float x;
        int dir;
    };
    void AddEdge(Vector2 a, Vector2 b);
    void Span(float xa, float xb, float w, int width, int& lo, int& hi);

    std::vector<Edge> edges_;
    std::vector<int> active_;
    std::vector<Crossing> crossings_;
    std::vector<float> diff_, cover_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

}  // namespace engine
