/*
 * Records outlines as a list of verbs and a list of points, then turns them into polylines. Move
 * and line take one point, quad two, cubic three and close none; Flatten walks both lists in step,
 * so a builder must push exactly that many. open_ says whether there is a sub-path to extend, and
 * the shape helpers go through the basic builders to keep it right. Flatten leaves the path
 * unchanged, so one path can be flattened under several transforms.
 */
#include "platform/render/Path.h"

#include <cmath>

namespace engine {

Matrix2D Matrix2D::Rotate(float degrees) {
    float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix2D Matrix2D::operator*(const Matrix2D& o) const {
    // The offset of o passes through this matrix's linear part before tx and ty are added, which
    // is why Translate * Rotate turns first and moves second.
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
            b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Matrix2D Matrix2D::Inverse() const {
    float det = a * d - b * c;
    // A matrix that flattens the plane has no inverse, so the identity is returned. The test is on
    // area: a uniform scale of 1e-7 also falls under it.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Matrix2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset is derived from the inverted linear part, so r.a to r.d must be set first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The determinant is the area scale: 2 by 8 gives 16 and so a mean of 4. The absolute value covers
// mirrored matrices.
float Matrix2D::meanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

void Path::EnsureStarted() {
    // After Close a new segment starts at the last stored point, not at the closed sub-path's
    // first one. On an empty path it starts at the origin.
    if (!open_) MoveTo(pts_.empty() ? Vector2{} : pts_.back());
}

Path& Path::MoveTo(Vector2 p) {
    verbs_.push_back(Verb::Move);
    pts_.push_back(p);
    open_ = true;
    return *this;
}

Path& Path::LineTo(Vector2 p) {
    EnsureStarted();
    verbs_.push_back(Verb::Line);
    pts_.push_back(p);
    return *this;
}

Path& Path::QuadTo(Vector2 c, Vector2 p) {
    EnsureStarted();
    verbs_.push_back(Verb::Quad);
    pts_.push_back(c);
    pts_.push_back(p);
    return *this;
}

Path& Path::CubicTo(Vector2 c1, Vector2 c2, Vector2 p) {
    EnsureStarted();
    verbs_.push_back(Verb::Cubic);
    pts_.push_back(c1);
    pts_.push_back(c2);
    pts_.push_back(p);
    return *this;
}

Path& Path::Close() {
    // Closing with nothing open adds no verb, so a second Close has no effect.
    if (open_) verbs_.push_back(Verb::Close);
    open_ = false;
    return *this;
}

Path& Path::AddPolygon(const Vector2* points, int count, bool closed) {
    if (count <= 0) return *this;
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i) LineTo(points[i]);
    if (closed) Close();
    // An open polygon ends its sub-path too: a following LineTo starts a new contour at the last
    // point instead of extending this one.
    open_ = false;
    return *this;
}

Path& Path::AddRect(const Rect& r) {
    Vector2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    return AddPolygon(p, 4, true);
}

namespace {
// Control-point distance of a cubic quarter circle.
constexpr float kKappa = 0.5522847498f;
}  // namespace

Path& Path::AddRoundedRect(const Rect& r, float radius) {
    // The corners can't overlap: a 10 by 4 rectangle with radius 5 gets radius 2.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius <= 0) return AddRect(r);
    // Measured from the corner, not from the start of the arc: radius 10 gives about 4.48.
    float k = radius * (1 - kKappa);
    float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    MoveTo({x0 + radius, y0});
    LineTo({x1 - radius, y0});
    CubicTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + radius});
    LineTo({x1, y1 - radius});
    CubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - radius, y1});
    LineTo({x0 + radius, y1});
    CubicTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - radius});
    LineTo({x0, y0 + radius});
    CubicTo({x0, y0 + k}, {x0 + k, y0}, {x0 + radius, y0});
    return Close();
}

Path& Path::AddEllipse(Vector2 o, Vector2 rad, float rotation) {
    Matrix2D m = Matrix2D::Translate(o) * Matrix2D::Rotate(rotation);
    auto P = [&](float x, float y) { return m.Apply({x, y}); };
    float rx = rad.x, ry = rad.y, kx = rx * kKappa, ky = ry * kKappa;
    MoveTo(P(rx, 0));
    CubicTo(P(rx, ky), P(kx, ry), P(0, ry));
    CubicTo(P(-kx, ry), P(-rx, ky), P(-rx, 0));
    CubicTo(P(-rx, -ky), P(-kx, -ry), P(0, -ry));
    CubicTo(P(kx, -ry), P(rx, -ky), P(rx, 0));
    return Close();
}

void Path::Clear() {
    verbs_.clear();
    pts_.clear();
    open_ = false;
}

void Path::Flatten(const Matrix2D& m, float tol, std::vector<Vector2>& out, std::vector<PathContour>& contours) const {
    // The floor keeps the divisions below finite for a zero or negative tolerance.
    tol = std::max(tol, 1e-3f);
    size_t pi = 0;
    PathContour cur;
    bool have = false;
    auto finish = [&](bool closed) {
        if (have && cur.count > 0) {
            cur.closed = closed;
            contours.push_back(cur);
        }
        have = false;
    };
    Vector2 last{};
    for (Verb v : verbs_) {
        switch (v) {
            case Verb::Move: {
                finish(false);
                last = m.Apply(pts_[pi++]);
                // The start counts from the beginning of out, which may already hold points from
                // earlier calls.
                cur = {static_cast<int>(out.size()), 1, false};
                out.push_back(last);
                have = true;
                break;
            }
            case Verb::Line: {
                last = m.Apply(pts_[pi++]);
                out.push_back(last);
                ++cur.count;
                break;
            }
            case Verb::Quad: {
                // The control points are transformed before the curve is split, so the tolerance
                // holds in output units at any scale.
                Vector2 p0 = last, p1 = m.Apply(pts_[pi]), p2 = m.Apply(pts_[pi + 1]);
                pi += 2;
                float dd = (p0 - p1 * 2 + p2).magnitude();
                // n chords stray from a quadratic by at most dd / (4 n²). With dd 16 and a
                // tolerance of 0.25 that takes 4 segments; a straight, evenly spaced curve has dd
                // 0 and is raised to 1.
                int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(dd / (4 * tol)))), 1, 256);
                for (int i = 1; i <= n; ++i) {
                    float t = static_cast<float>(i) / n, u = 1 - t;
                    out.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
                }
                cur.count += n;
                last = p2;
                break;
            }
            case Verb::Cubic: {
                Vector2 p0 = last, p1 = m.Apply(pts_[pi]), p2 = m.Apply(pts_[pi + 1]), p3 = m.Apply(pts_[pi + 2]);
                pi += 3;
                float dd = std::max((p0 - p1 * 2 + p2).magnitude(), (p1 - p2 * 2 + p3).magnitude());
                // For a cubic the bound is 0.75 dd / n², with dd the larger of its two bends: dd
                // 12 and a tolerance of 0.25 give 6 segments.
                int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75f * dd / tol))), 1, 256);
                for (int i = 1; i <= n; ++i) {
                    float t = static_cast<float>(i) / n, u = 1 - t;
                    out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
                }
                cur.count += n;
                last = p3;
                break;
            }
            case Verb::Close:
                // No point is added for the closing edge; the closed flag tells the reader of the
                // contour to join the ends.
                finish(true);
                break;
        }
    }
    finish(false);
}

}  // namespace engine
