#pragma once
// Vector outlines for the painter: move / line / quadratic / cubic segments in picture pixels, plus
// circles, ellipses, rounded rectangles and polygons. Flattened to line segments after the painter's
// transform, so curves stay smooth at any scale.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace engine {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Matrix2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Degrees; with the painter's y-down pictures a positive angle turns clockwise on screen.
    static Matrix2D Rotate(float degrees);
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after o: (this * o)(p) = this(o(p)).
    Matrix2D operator*(const Matrix2D& o) const;
    Matrix2D Inverse() const;
    // The average length scale (square root of the area scale), for widths and tolerances.
    float meanScale() const;
};

enum class FillRule : uint8_t { NonZero, EvenOdd };

// A flattened sub-path: `count` points from `start` in the shared point list.
struct PathContour {
    int start = 0;
    int count = 0;
    bool closed = false;
};

class Path {
public:
    Path& MoveTo(Vector2 p);
    Path& LineTo(Vector2 p);
    Path& QuadTo(Vector2 control, Vector2 p);
    Path& CubicTo(Vector2 c1, Vector2 c2, Vector2 p);
    Path& Close();

    Path& AddPolygon(const Vector2* points, int count, bool closed = true);
    Path& AddPolygon(const std::vector<Vector2>& points, bool closed = true) {
        return AddPolygon(points.data(), static_cast<int>(points.size()), closed);
    }
    Path& AddRect(const Rect& r);
    Path& AddRoundedRect(const Rect& r, float radius);
    Path& AddCircle(Vector2 centre, float radius) { return AddEllipse(centre, {radius, radius}); }
    // rotation in degrees, about the centre.
    Path& AddEllipse(Vector2 centre, Vector2 radii, float rotation = 0);

    void Clear();
    bool empty() const { return verbs_.empty(); }

    // Appends the flattened sub-paths, transformed, to `points` / `contours`; `tolerance` is the largest
    // distance between the curve and its segments, in output units.
    void Flatten(const Matrix2D& m, float tolerance, std::vector<Vector2>& points,
                 std::vector<PathContour>& contours) const;

private:
    enum class Verb : uint8_t { Move, Line, Quad, Cubic, Close };
    void EnsureStarted();
    std::vector<Verb> verbs_;
    std::vector<Vector2> pts_;
    bool open_ = false;
};

}  // namespace engine
