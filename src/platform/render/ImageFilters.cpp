#include "platform/render/ImageFilters.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One running-sum box pass along a line of n values spaced `stride` apart.
void BoxLine(float* p, int n, int stride, int r, std::vector<float>& tmp) {
    tmp.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) tmp[i] = p[static_cast<size_t>(i) * stride];
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    float acc = 0;
    // Outside the plane counts as 0 (transparent).
    for (int i = 0; i <= std::min(r, n - 1); ++i) acc += tmp[i];
    for (int i = 0; i < n; ++i) {
        p[static_cast<size_t>(i) * stride] = acc * inv;
        int add = i + r + 1, sub = i - r;
        if (add < n) acc += tmp[add];
        if (sub >= 0) acc -= tmp[sub];
    }
}

}  // namespace

void ImageFilters::Blur(std::vector<float>& plane, int w, int h, float radius) {
    int r = static_cast<int>(std::lround(radius * 0.58f));  // three passes of r ~ one Gaussian of sigma radius
    if (r <= 0 || w <= 0 || h <= 0) return;
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) BoxLine(plane.data() + static_cast<size_t>(y) * w, w, 1, r, tmp);
        for (int x = 0; x < w; ++x) BoxLine(plane.data() + x, h, w, r, tmp);
    }
}

void ImageFilters::DistanceTo(const std::vector<float>& plane, int w, int h, float threshold, float maxDistance,
                              std::vector<float>& out) {
    // Outlines only need short distances, so instead of a full transform: the horizontal distance to
    // the nearest inside pixel of every row, then for each pixel the best over the rows within reach.
    const int R = std::max(1, static_cast<int>(std::ceil(maxDistance)));
    const int far = R + 1;
    std::vector<int> hd(static_cast<size_t>(w) * h);
    // Per row, the columns where some inside pixel is within reach: elsewhere nothing is near.
    std::vector<int> nearLo(static_cast<size_t>(h), w), nearHi(static_cast<size_t>(h), -1);
    for (int y = 0; y < h; ++y) {
        const float* src = plane.data() + static_cast<size_t>(y) * w;
        int* row = hd.data() + static_cast<size_t>(y) * w;
        int last = -1000000;
        for (int x = 0; x < w; ++x) {
            if (src[x] >= threshold) last = x;
            row[x] = std::min(x - last, far);
        }
        last = 1000000;
        for (int x = w - 1; x >= 0; --x) {
            if (src[x] >= threshold) last = x;
            row[x] = std::min(row[x], std::min(last - x, far));
            if (row[x] < far) {
                nearLo[y] = x;
                if (nearHi[y] < 0) nearHi[y] = x;
            }
        }
    }
    out.resize(static_cast<size_t>(w) * h);
    std::vector<int> best(static_cast<size_t>(w));
    const int farSq = far * far;
    const float farD = static_cast<float>(far);
    for (int y = 0; y < h; ++y) {
        int lo = w, hi = -1;
        for (int dy = -R; dy <= R; ++dy) {
            int yy = y + dy;
            if (yy < 0 || yy >= h || nearHi[yy] < 0) continue;
            lo = std::min(lo, nearLo[yy]);
            hi = std::max(hi, nearHi[yy]);
        }
        float* o = out.data() + static_cast<size_t>(y) * w;
        if (hi < lo) {
            std::fill(o, o + w, farD);
            continue;
        }
        std::fill(best.begin() + lo, best.begin() + hi + 1, farSq);
        for (int dy = -R; dy <= R; ++dy) {
            int yy = y + dy;
            if (yy < 0 || yy >= h || nearHi[yy] < 0) continue;
            const int* row = hd.data() + static_cast<size_t>(yy) * w;
            const int dd = dy * dy;
            for (int x = lo; x <= hi; ++x) best[x] = std::min(best[x], row[x] * row[x] + dd);
        }
        std::fill(o, o + lo, farD);
        for (int x = lo; x <= hi; ++x) o[x] = std::sqrt(static_cast<float>(best[x]));
        std::fill(o + hi + 1, o + w, farD);
    }
}

}  // namespace engine
