/*
 * Turns a list of points into a thick line on the screen. Draw takes each point through WorldPoint
 * and the camera, scales the widths from world units to pixels, and hands the polyline to the
 * renderer. The screen_ and colors_ buffers are members so that drawing each frame can reuse their
 * memory.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/render/Camera2D.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0))); }

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) positions_[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return (i >= 0 && i < positionCount()) ? positions_[static_cast<size_t>(i)] : Vector3{};
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { positions_ = points; }

// Does not check i, so callers must stay below positionCount(). Without a transform the point
// counts as a world point.
Vector2 LineRenderer::WorldPoint(int i) const {
    const Vector3& p = positions_[static_cast<size_t>(i)];
    if (useWorldSpace || !transform()) return {p.x, p.y};
    Vector3 w = transform()->TransformPoint(p);
    return {w.x, w.y};
}

Rect LineRenderer::bounds() const {
    if (positions_.empty()) return {};
    Vector2 a = WorldPoint(0);
    float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
    for (int i = 1; i < positionCount(); ++i) {
        Vector2 p = WorldPoint(i);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The line reaches half its width to either side of the points, so the box grows by half the
    // wider end.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

void LineRenderer::Draw(const RenderContext& ctx) {
    const int n = positionCount();
    if (n < 2) return;
    screen_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vector3 s = ctx.camera.WorldToScreenPoint(WorldPoint(i));
        screen_[static_cast<size_t>(i)] = {s.x, s.y};
    }
    const float ppu = ctx.camera.pixelsPerUnit();
    LineStyle st;
    st.startWidth = startWidth * ppu;
    st.endWidth = endWidth * ppu;
    st.startColor = startColor * materialColor;
    st.endColor = endColor * materialColor;
    st.loop = loop;
    st.capVertices = numCapVertices;
    st.cornerVertices = numCornerVertices;
    const Color* perPoint = nullptr;
    if (!colorGradient.empty()) {
        // The ramp runs along the length, like the widths.
        colors_.resize(static_cast<size_t>(n));
        float total = 0;
        for (int i = 1; i < n; ++i) total += Vector2::Distance(screen_[i - 1], screen_[i]);
        // A loop's closing side counts towards the length. On a square with sides of 1 the total
        // is 4 and the last point sits at 0.75 of the ramp.
        if (loop) total += Vector2::Distance(screen_[n - 1], screen_[0]);
        float run = 0;
        for (int i = 0; i < n; ++i) {
            if (i > 0) run += Vector2::Distance(screen_[i - 1], screen_[i]);
            // When all points coincide the length is 0, and the start of the ramp is used instead
            // of dividing by it.
            colors_[static_cast<size_t>(i)] = colorGradient.Evaluate(total > 0 ? run / total : 0) * materialColor;
        }
        perPoint = colors_.data();
    }
    ctx.renderer.DrawPolyline(screen_.data(), n, st, perPoint);
}

}  // namespace engine
