/*
 * Splits an outline into convex pieces with a limited number of points. The outline is cleaned,
 * turned counter-clockwise and, if it crosses itself, replaced by its hull; what is not already
 * one usable piece is cut into triangles, which are then merged while the result stays convex.
 * Triangles and merged pieces are lists of indices into the cleaned points, so shared edges are
 * found by comparing integers, not coordinates.
 */
#include "platform/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b, positive for a counter-clockwise turn: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones.
float SignedArea(const std::vector<Vector2>& p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

// Proper or touching intersection of segments ab and cd.
bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero cross product only puts r on the endless line through p and q; this box test tells
    // whether it lies within the segment.
    auto onSeg = [](Vector2 p, Vector2 q, Vector2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    if (d1 == 0 && onSeg(c, d, a)) return true;
    if (d2 == 0 && onSeg(c, d, b)) return true;
    if (d3 == 0 && onSeg(a, b, c)) return true;
    if (d4 == 0 && onSeg(a, b, d)) return true;
    return false;
}

// Edges that merely touch count as crossing too, so an outline that meets itself at one vertex is
// not simple.
bool IsSimple(const std::vector<Vector2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = p[i], b = p[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i || (j + 1) % n == i || j == (i + 1) % n) continue;  // neighbours share a point
            if (SegmentsIntersect(a, b, p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

std::vector<Vector2> Clean(const std::vector<Vector2>& in, float scale) {
    // Tolerances grow with the coordinates: at scale 100, points within 0.001 of each other become
    // one.
    const float weld = 1e-5f * scale;
    std::vector<Vector2> p;
    for (const Vector2& v : in) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        if (!p.empty() && (v - p.back()).sqrMagnitude() <= weld * weld) continue;
        p.push_back(v);
    }
    while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= weld * weld) p.pop_back();
    // Drop collinear points (repeat: removing one can make its neighbours collinear).
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            float len = (c - a).magnitude();
            // The cross product is len times b's distance from line ac, so this compares that
            // distance with 1e-6 * scale. The floor on len also removes the tip of a spike, where
            // a and c coincide.
            if (std::fabs(Cross(a, b, c)) <= 1e-6f * scale * std::max(len, 1e-6f)) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                // At i = 0 this wraps around, and the loop's ++i brings it back to 0, so the point
                // that moved into the gap is tested next.
                --i;
            }
        }
    }
    return p;
}

// Looks at turns only, so a five-pointed star drawn in one stroke would pass; the outline must be
// known to be simple. Collinear points fail.
bool IsConvexCcw(const std::vector<Vector2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
    return true;
}

// Needs a counter-clockwise triangle. Points on its border count as inside, so a vertex touching
// an ear's edge blocks that ear.
bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping over a counter-clockwise simple polygon: triangles as index triples.
std::vector<std::vector<int>> Triangulate(const std::vector<Vector2>& p) {
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    std::vector<std::vector<int>> tris;
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            Vector2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)], c = p[static_cast<size_t>(ic)];
            if (Cross(a, b, c) <= 0) continue;  // reflex
            bool inside = false;
            for (size_t j = 0; j < n && !inside; ++j) {
                int k = idx[j];
                if (k == ia || k == ib || k == ic) continue;
                inside = PointInTriangle(p[static_cast<size_t>(k)], a, b, c);
            }
            if (inside) continue;
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // numerically stuck: finish with what is left as a fan
    }
    // Normally three indices remain and form the last triangle: 5 points give two ears and this
    // one.
    for (size_t i = 1; i + 1 < idx.size(); ++i) tris.push_back({idx[0], idx[i], idx[i + 1]});
    return tris;
}

// Merges polygon j into polygon i across their shared edge (u -> v in i, v -> u in j).
bool TryMerge(const std::vector<Vector2>& p, std::vector<int>& pi, const std::vector<int>& pj, int maxVertices) {
    size_t ni = pi.size(), nj = pj.size();
    // The two shared vertices count once: two triangles make 3 + 3 - 2 = 4 points.
    if (static_cast<int>(ni + nj) - 2 > maxVertices) return false;
    for (size_t a = 0; a < ni; ++a) {
        int u = pi[a], v = pi[(a + 1) % ni];
        for (size_t b = 0; b < nj; ++b) {
            // Both polygons wind the same way, so a shared edge runs in opposite directions in
            // them.
            if (pj[b] != v || pj[(b + 1) % nj] != u) continue;
            // i from v around to u, then j's points strictly between u and v.
            std::vector<int> merged;
            // For {0,1,2} and {0,2,3} the shared edge is 2 -> 0: this copies 0, 1, 2 and the next
            // loop adds 3.
            for (size_t k = 0; k < ni; ++k) merged.push_back(pi[(a + 1 + k) % ni]);
            for (size_t k = 2; k < nj; ++k) merged.push_back(pj[(b + k) % nj]);
            std::vector<Vector2> pts;
            for (int m : merged) pts.push_back(p[static_cast<size_t>(m)]);
            // pi is still untouched here, so a refused merge leaves both polygons usable.
            if (!IsConvexCcw(pts)) return false;
            pi = std::move(merged);
            return true;
        }
    }
    return false;
}

}  // namespace

// Monotone chain: one pass over the sorted points builds the lower side, a second one back the
// upper side. The result is counter-clockwise, and collinear points are popped.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // t keeps the upper pass from popping points of the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The upper pass ends on the starting point again, so that duplicate is cut off.
    h.resize(k - 1);
    return h;
}

PolygonDecomposition DecomposePolygon(const std::vector<Vector2>& outline, int maxVertices) {
    PolygonDecomposition out;
    maxVertices = std::max(3, maxVertices);
    float scale = 0;
    for (const Vector2& v : outline) scale = std::max({scale, std::fabs(v.x), std::fabs(v.y)});
    // The floor of 1 keeps the tolerances from shrinking towards zero for tiny outlines.
    scale = std::max(scale, 1.0f);
    std::vector<Vector2> p = Clean(outline, scale);
    if (p.size() < 3) {
        out.error = "needs at least 3 distinct, non-collinear points";
        return out;
    }
    float area = SignedArea(p);
    if (std::fabs(area) <= 1e-8f * scale * scale) {
        out.error = "encloses no area";
        return out;
    }
    // Ear clipping, merging and the convexity test all rely on counter-clockwise order.
    if (area < 0) std::reverse(p.begin(), p.end());
    if (!IsSimple(p)) {
        // Unlike the two errors above, this one goes on to produce pieces, so callers must look at
        // pieces as well as error.
        out.error = "crosses itself; its convex hull is used instead";
        p = ConvexHull(p);
    }
    if (IsConvexCcw(p) && static_cast<int>(p.size()) <= maxVertices) {
        out.pieces.push_back(std::move(p));
        return out;
    }
    std::vector<std::vector<int>> polys;
    if (IsConvexCcw(p)) {
        // A convex outline with too many points: a fan, merged below.
        for (size_t i = 1; i + 1 < p.size(); ++i)
            polys.push_back({0, static_cast<int>(i), static_cast<int>(i + 1)});
    } else {
        polys = Triangulate(p);
    }
    bool merged = true;
    // The scan restarts after each merge, because the erase shifts indices and the grown polygon
    // may now fit others. It ends once no pair can merge; being greedy, it need not find the
    // fewest pieces.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < polys.size() && !merged; ++i)
            for (size_t j = i + 1; j < polys.size() && !merged; ++j)
                if (TryMerge(p, polys[i], polys[j], maxVertices)) {
                    polys.erase(polys.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
    for (const auto& poly : polys) {
        std::vector<Vector2> piece;
        for (int k : poly) piece.push_back(p[static_cast<size_t>(k)]);
        // Slivers with practically no area are left out.
        if (std::fabs(SignedArea(piece)) > 1e-9f * scale * scale) out.pieces.push_back(std::move(piece));
    }
    return out;
}

}  // namespace engine
