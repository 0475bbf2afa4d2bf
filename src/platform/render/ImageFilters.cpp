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
    // Outlines only need short distances, capped at R + 1: first the horizontal distance to the nearest
    // inside pixel of every row.
    const int R = std::max(1, static_cast<int>(std::ceil(maxDistance)));
    const int far = R + 1;
    std::vector<int> hd(static_cast<size_t>(w) * h);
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
        }
    }
    // Then down each column, the exact lower envelope of the parabolas hd(yy)^2 + (y - yy)^2 (one pass
    // per column whatever the reach); rows farther than R give at least far^2, which is the cap anyway.
    out.resize(static_cast<size_t>(w) * h);
    const int farSq = far * far;
    const float farD = static_cast<float>(far);
    std::vector<int> f(static_cast<size_t>(h)), v(static_cast<size_t>(h));
    std::vector<double> z(static_cast<size_t>(h) + 1);
    for (int x = 0; x < w; ++x) {
        int n = 0;  // parabolas below the cap, by row
        for (int y = 0; y < h; ++y) {
            const int d = hd[static_cast<size_t>(y) * w + x];
            if (d >= far) continue;
            const int fy = d * d;
            // Where this parabola comes under the last one kept; drop those it hides entirely.
            double s = 0;
            while (n > 0) {
                const int q = v[static_cast<size_t>(n) - 1];
                s = (static_cast<double>(fy + y * y) - static_cast<double>(f[static_cast<size_t>(n) - 1] + q * q)) /
                    (2.0 * (y - q));
                if (n > 1 && s <= z[static_cast<size_t>(n) - 1]) {
                    --n;
                    continue;
                }
                break;
            }
            v[static_cast<size_t>(n)] = y;
            f[static_cast<size_t>(n)] = fy;
            z[static_cast<size_t>(n)] = n == 0 ? -1e300 : s;
            ++n;
        }
        float* o = out.data() + x;
        if (n == 0) {
            for (int y = 0; y < h; ++y) o[static_cast<size_t>(y) * w] = farD;
            continue;
        }
        int k = 0;
        for (int y = 0; y < h; ++y) {
            while (k + 1 < n && z[static_cast<size_t>(k) + 1] < y) ++k;
            const int dy = y - v[static_cast<size_t>(k)];
            const int dd = std::min(farSq, f[static_cast<size_t>(k)] + dy * dy);
            o[static_cast<size_t>(y) * w] = dd >= farSq ? farD : std::sqrt(static_cast<float>(dd));
        }
    }
}

}  // namespace engine
