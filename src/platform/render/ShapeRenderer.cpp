/*
 * Turns a circle, box or polygon given in local units into world points, then into screen pixels,
 * and fills and outlines it through the renderer. SetPoints cuts a polygon into triangles in local
 * space, and the stored indices serve later draws whatever the transform. Outline makes the world
 * points for both bounds and Draw in the order of points_, which is what lets those indices
 * address its output. A circle whose two axes come out equally long skips Outline in Draw and is
 * drawn as a circle.
 */
#include "platform/render/ShapeRenderer.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {
// Twice the signed area of triangle o, a, b: positive when the path turns left at a. For (0,0),
// (1,0), (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so it also blocks an
// ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple polygon into triangles (indices), counter-clockwise.
void Triangulate(const std::vector<Vector2>& pts, std::vector<int>& out) {
    out.clear();
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;
    float area = 0;
    // Shoelace sum, twice the signed area; a negative value means the points run clockwise.
    for (int i = 0; i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
    std::vector<int> idx(static_cast<size_t>(n));
    // Clockwise input is walked backwards, so below a positive Cross means a convex corner for
    // either winding.
    for (int i = 0; i < n; ++i) idx[i] = area >= 0 ? i : n - 1 - i;
    int guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            // Zero is skipped too: a corner on a straight line would give a triangle without area.
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(pts[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: give up on the rest
    }
    // The last three corners are the final triangle, so a fully clipped polygon of n points yields
    // n - 2. If clipping stopped early, more than three remain and nothing is added for them.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
}
}  // namespace

void ShapeRenderer::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Triangulate(points_, triangles_);
}

// Replaces out with the shape's corners in world space. The offset moves circles and boxes but not
// polygon points, and a circle becomes 32 points, which turn into an ellipse under uneven scale.
void ShapeRenderer::Outline(std::vector<Vector2>& out) const {
    out.clear();
    const Matrix4& m = transform()->localToWorldMatrix();
    auto add = [&](Vector2 p) {
        Vector3 w = m.MultiplyPoint({p.x, p.y, 0});
        out.push_back({w.x, w.y});
    };
    switch (shape) {
        case Shape::Circle: {
            for (int i = 0; i < 32; ++i) {
                float a = 2 * Mathf::PI * static_cast<float>(i) / 32.0f;
                add(offset + Vector2{std::cos(a), std::sin(a)} * radius);
            }
            break;
        }
        case Shape::Box: {
            Vector2 h = size * 0.5f;
            add(offset + Vector2{-h.x, -h.y});
            add(offset + Vector2{h.x, -h.y});
            add(offset + Vector2{h.x, h.y});
            add(offset + Vector2{-h.x, h.y});
            break;
        }
        case Shape::Polygon:
            for (const Vector2& p : points_) add(p);
            break;
    }
}

Rect ShapeRenderer::bounds() const {
    // A buffer separate from scratch_, so asking for bounds leaves the points of Draw alone.
    std::vector<Vector2>& pts = boundsScratch_;
    Outline(pts);
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vector2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Half the outline width is added on each side: an untransformed 1 x 1 box at the origin with
    // outlineWidth 0.2 gives {-0.6, -0.6, 1.2, 1.2}.
    float pad = outlineWidth * 0.5f;
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

void ShapeRenderer::Draw(const RenderContext& ctx) {
    Color fill = color * materialColor, rim = outlineColor * materialColor;
    const float ppu = ctx.camera.pixelsPerUnit();
    auto toScreen = [&](Vector2 w) {
        Vector3 s = ctx.camera.WorldToScreenPoint(w);
        return Vector2{s.x, s.y};
    };
    const Matrix4& m = transform()->localToWorldMatrix();
    if (shape == Shape::Circle) {
        Vector3 c = m.MultiplyPoint({offset.x, offset.y, 0});
        Vector3 ex = m.MultiplyVector({radius, 0, 0}), ey = m.MultiplyVector({0, radius, 0});
        float lx = Vector2(ex).magnitude(), ly = Vector2(ey).magnitude();
        // The tolerance is relative to the longer axis, so it works at any scale. Unequal axes, or
        // both zero, go on to the point outline below.
        if (std::fabs(lx - ly) < 1e-4f * std::max(lx, ly)) {
            Vector2 sc = toScreen(c);
            if (fill.a > 0) ctx.renderer.FillCircle(sc, lx * ppu, fill);
            if (rim.a > 0 && outlineWidth > 0) ctx.renderer.DrawCircle(sc, lx * ppu, rim, outlineWidth * ppu);
            return;
        }
    }
    Outline(scratch_);
    for (Vector2& p : scratch_) p = toScreen(p);
    if (fill.a > 0) {
        if (shape == Shape::Polygon && points_.size() > 3) {
            verts_.clear();
            // Each index picks the screen point made from the same entry of points_.
            for (int i : triangles_) verts_.push_back({scratch_[static_cast<size_t>(i)], fill, {}});
            if (!verts_.empty()) ctx.renderer.DrawTriangles(verts_.data(), static_cast<int>(verts_.size()));
        } else {
            ctx.renderer.FillConvexPolygon(scratch_.data(), static_cast<int>(scratch_.size()), fill);
        }
    }
    if (rim.a > 0 && outlineWidth > 0) {
        LineStyle st;
        // The width follows the camera's pixels per unit but not the entity's scale, matching the
        // padding in bounds.
        st.startWidth = st.endWidth = outlineWidth * ppu;
        st.startColor = st.endColor = rim;
        st.loop = true;
        ctx.renderer.DrawPolyline(scratch_.data(), static_cast<int>(scratch_.size()), st);
    }
}

}  // namespace engine
