/*
 * Converts closed contours into pixel coverage, one row at a time. Contours become edges tagged
 * with a direction; Render sorts them by top y, sweeps sample lines down the target and pairs the
 * crossings into inside spans by the fill rule. Spans are added to a difference row, whose running
 * sum is the coverage passed to the callback. Clear starts a new shape, and Render leaves the
 * edges in place, so the same shape can be rendered again.
 */
#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Rasterizer::Clear() {
    edges_.clear();
    // Inverted bounds let the first point added set all four.
    minX_ = minY_ = 1e30f;
    maxX_ = maxY_ = -1e30f;
}

void Rasterizer::AddEdge(Vector2 a, Vector2 b) {
    if (a.y == b.y) return;  // horizontal edges never cross a sample line
    int dir = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    // The smaller y is stored first; dir keeps the original direction, which the non-zero rule
    // sums.
    edges_.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
}

void Rasterizer::AddContour(const Vector2* p, int n) {
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = p[i];
        minX_ = std::min(minX_, a.x);
        maxX_ = std::max(maxX_, a.x);
        minY_ = std::min(minY_, a.y);
        maxY_ = std::max(maxY_, a.y);
        AddEdge(a, p[(i + 1) % n]);
    }
}

void Rasterizer::AddContours(const std::vector<Vector2>& pts, const std::vector<PathContour>& contours) {
    for (const PathContour& c : contours) AddContour(pts.data() + c.start, c.count);
}

// Adds the coverage of [xa, xb) with weight w to the difference row (pixel p gets the part of
// [p, p + 1) inside the span once the row is summed).
void Rasterizer::Span(float xa, float xb, float w, int width, int& lo, int& hi) {
    xa = std::clamp(xa, 0.0f, static_cast<float>(width));
    xb = std::clamp(xb, 0.0f, static_cast<float>(width));
    if (xb <= xa) return;
    // With w = 0.25 the span [1.25, 3.5) adds 0.1875 and 0.0625 at pixels 1 and 2 and takes 0.125
    // off at 3 and 4, so the running sum reads 0.1875, 0.25, 0.125, 0. ib can equal width, so the
    // row needs width + 2 entries.
    int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
    float fa = xa - ia, fb = xb - ib;
    diff_[ia] += (1 - fa) * w;
    diff_[ia + 1] += fa * w;
    diff_[ib] -= (1 - fb) * w;
    diff_[ib + 1] -= fb * w;
    lo = std::min(lo, ia);
    hi = std::max(hi, ib + 1);
}

void Rasterizer::Render(FillRule rule, int width, int height, RowFn fn, void* ctx) {
    // Without edges the bounds may still be the inverted 1e30 values, which do not fit the int
    // casts below.
    if (edges_.empty() || width <= 0 || height <= 0) return;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    diff_.assign(static_cast<size_t>(width) + 2, 0.0f);
    cover_.resize(static_cast<size_t>(width) + 2);
    active_.clear();
    int y0 = std::max(0, static_cast<int>(std::floor(minY_)));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY_)));
    size_t next = 0;
    const float w = 1.0f / kSubRows;
    for (int y = y0; y <= y1; ++y) {
        int lo = width + 1, hi = -1;
        for (int k = 0; k < kSubRows; ++k) {
            float sy = static_cast<float>(y) + (static_cast<float>(k) + 0.5f) * w;
            while (next < edges_.size() && edges_[next].y0 <= sy) active_.push_back(static_cast<int>(next++));
            crossings_.clear();
            for (size_t i = 0; i < active_.size();) {
                const Edge& e = edges_[static_cast<size_t>(active_[i])];
                // An edge counts while y0 <= sy < y1, so a vertex joining two edges is not crossed
                // twice. The last entry fills the dropped slot, and i stays put to test it.
                if (e.y1 <= sy) {
                    active_[i] = active_.back();
                    active_.pop_back();
                    continue;
                }
                crossings_.push_back({e.x0 + (sy - e.y0) * e.dxdy, e.dir});
                ++i;
            }
            // Few crossings per line: insertion sort beats anything fancier.
            for (size_t i = 1; i < crossings_.size(); ++i) {
                Crossing c = crossings_[i];
                size_t j = i;
                while (j > 0 && crossings_[j - 1].x > c.x) {
                    crossings_[j] = crossings_[j - 1];
                    --j;
                }
                crossings_[j] = c;
            }
            int winding = 0;
            float start = 0;
            for (const Crossing& c : crossings_) {
                bool was = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                winding += c.dir;
                bool is = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (!was && is) start = c.x;
                if (was && !is) Span(start, c.x, w, width, lo, hi);
            }
        }
        if (hi < 0) {
            if (next >= edges_.size() && active_.empty()) break;
            continue;
        }
        int x1 = std::min(hi, width - 1);
        float acc = 0;
        for (int x = lo; x <= x1; ++x) {
            acc += diff_[x];
            cover_[x - lo] = std::clamp(acc, 0.0f, 1.0f);
        }
        // The next row starts from zeros, so clear just the part that spans touched.
        std::fill(diff_.begin() + lo, diff_.begin() + std::min(hi + 2, width + 2), 0.0f);
        fn(ctx, y, lo, x1, cover_.data());
    }
}

}  // namespace engine
