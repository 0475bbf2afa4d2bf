/*
 * Rasterises shapes on the CPU into premultiplied float samples, ss_ by ss_ per picture pixel, and
 * averages them down to an Image. Shapes are flattened into canvas coordinates, put into raster_
 * and rendered through row callbacks that blend into px_ or collect a mask. The outline, glow and
 * shadow passes read the alpha painted so far and blend under it, so they must follow the shapes
 * they surround. A canvas can hold just some rows of the picture, which lets BandedPicture paint
 * it in slices, with reach_ telling how many extra rows the effects need.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/FrameCost.h"
#include "platform/render/ImageFilters.h"

namespace engine {

Paint Paint::Linear(Vector2 from, Vector2 to, ColorGradient ramp) {
    Paint p;
    p.kind = Kind::Linear;
    p.from = from;
    p.to = to;
    p.ramp = std::move(ramp);
    return p;
}

Paint Paint::Radial(Vector2 centre, float radius, ColorGradient ramp) {
    Paint p;
    p.kind = Kind::Radial;
    // The centre is kept in the field that a linear ramp uses for its start, and Composite reads
    // it back from there.
    p.from = centre;
    p.radius = radius;
    p.ramp = std::move(ramp);
    return p;
}

namespace {
// Ramps are sampled into this many colours once per paint call, so that a sample costs a table
// lookup instead of an evaluation of the gradient.
constexpr int kLut = 256;

struct Premul {
    float r, g, b, a;
};
// Clamps the colour's channels to 0..1 and multiplies them by the final alpha. For example (1,
// 0.5, 0) at alpha 0.5 and opacity 0.5 becomes (0.25, 0.125, 0) with alpha 0.25. The opacity
// itself is not clamped here.
Premul ToPremul(const Color& c, float opacity) {
    float a = Mathf::Clamp01(c.a) * opacity;
    return {Mathf::Clamp01(c.r) * a, Mathf::Clamp01(c.g) * a, Mathf::Clamp01(c.b) * a, a};
}

// Combines one premultiplied source with the sample at d. The coverage k scales all four channels,
// which for premultiplied colour is the same as lowering the alpha. Opaque white at k 0.5 over
// opaque black gives 0.5 grey with alpha still 1. Erase uses just the source's alpha, and Behind
// fills the part the sample leaves uncovered, so an opaque sample stays as it is.
inline void Blend(float* d, const Premul& s, float k, PaintBlend mode) {
    float sr = s.r * k, sg = s.g * k, sb = s.b * k, sa = s.a * k;
    switch (mode) {
        case PaintBlend::Normal: {
            float inv = 1 - sa;
            d[0] = sr + d[0] * inv;
            d[1] = sg + d[1] * inv;
            d[2] = sb + d[2] * inv;
            d[3] = sa + d[3] * inv;
            break;
        }
        case PaintBlend::Add:
            d[0] = std::min(1.0f, d[0] + sr);
            d[1] = std::min(1.0f, d[1] + sg);
            d[2] = std::min(1.0f, d[2] + sb);
            d[3] = std::min(1.0f, d[3] + sa);
            break;
        case PaintBlend::Erase: {
            float keep = 1 - sa;
            d[0] *= keep;
            d[1] *= keep;
            d[2] *= keep;
            d[3] *= keep;
            break;
        }
        case PaintBlend::Behind: {
            float room = 1 - d[3];
            d[0] += sr * room;
            d[1] += sg * room;
            d[2] += sb * room;
            d[3] += sa * room;
            break;
        }
    }
}

// Pictures are painted one after another at start-up: reusing the big sample buffers saves the page
// faults of fresh allocations.
thread_local std::vector<std::vector<float>> t_pool;
// Picks the best fit. With capacities 100, 400 and 200 and a want of 150 it returns the 200, and
// with a want of 500 it returns the 400, which then has to grow. The buffer keeps its old size and
// contents, so the caller must assign or overwrite it before reading.
std::vector<float> TakeBuffer(size_t want) {
    if (t_pool.empty()) return {};
    // The smallest kept buffer that is big enough, else the biggest.
    size_t best = 0;
    for (size_t i = 1; i < t_pool.size(); ++i) {
        size_t c = t_pool[i].capacity(), b = t_pool[best].capacity();
        bool fits = c >= want, bestFits = b >= want;
        if ((fits && (!bestFits || c < b)) || (!fits && !bestFits && c > b)) best = i;
    }
    std::vector<float> v = std::move(t_pool[best]);
    t_pool.erase(t_pool.begin() + static_cast<long>(best));
    return v;
}
// Kept buffers stay for the whole run, so only the sizes of ordinary pictures and of the bands big
// ones are painted in are kept (8 MB in all).
void GiveBuffer(std::vector<float>&& v) {
    // The limits count floats of 4 bytes, so a single kept buffer may take up to 4 MB.
    constexpr size_t kMaxKept = 6, kMaxFloats = size_t(1) << 20, kMaxKeptFloats = size_t(1) << 21;
    // A buffer that is turned down is not moved from, so it stays with the caller and is freed
    // there.
    if (v.capacity() == 0 || v.capacity() > kMaxFloats || t_pool.size() >= kMaxKept) return;
    size_t kept = v.capacity();
    for (const std::vector<float>& b : t_pool) kept += b.capacity();
    if (kept <= kMaxKeptFloats) t_pool.push_back(std::move(v));
}

// How far a blur of this radius spreads paint (picture pixels): three box passes of the filters' r.
float BlurReach(float radius) { return 3.0f * static_cast<float>(std::lround(radius * 0.58f)) + 2.0f; }
}  // namespace

// What a row callback needs, passed through the rasteriser as a void pointer. CompositeRow reads
// the paint fields, and MaskRow reads the mask and its rectangle in canvas samples. The ramp makes
// it about 4 KB.
struct Painter::Job {
    Painter* p;
    Paint::Kind kind;
    Premul solid;
    Premul lut[kLut];
    float gx, gy, g0;  // linear: t = gx * x + gy * y + g0 at a sample's centre
    Matrix2D inv;      // radial: samples back to picture coordinates
    Vector2 centre;
    float invRadius;
    PaintBlend blend;
    float* mask;
    int maskX0, maskY0, maskW, maskH;
};

Painter::Painter(int width, int height, int supersample) : Painter(width, height, supersample, 0, height) {}

// Rows rowBegin up to but not including rowEnd are held, and the clamps leave at least one row.
// Width and height remain those of the whole picture, so painting code uses the same coordinates
// whichever rows the canvas has.
Painter::Painter(int width, int height, int supersample, int rowBegin, int rowEnd)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), ss_(std::clamp(supersample, 1, 4)) {
    FrameCost::Enter(Work::Painting);  // a painter's life is its painting
    rowBegin_ = std::clamp(rowBegin, 0, height_ - 1);
    rows_ = std::clamp(rowEnd, rowBegin_ + 1, height_) - rowBegin_;
    W_ = width_ * ss_;
    H_ = rows_ * ss_;
    const size_t n = static_cast<size_t>(W_) * H_;
    px_ = TakeBuffer(n * 4);
    // A pooled buffer still holds the samples of an earlier picture, so the canvas is zeroed here.
    // The two masks are left as they come, since each effect sets the part it uses.
    px_.assign(n * 4, 0.0f);
    mask_ = TakeBuffer(n);
    mask2_ = TakeBuffer(n);
}

// Closes the cost entry opened in the constructor and offers the buffers to this thread's pool,
// where the next painter can pick them up.
Painter::~Painter() {
    FrameCost::Leave(Work::Painting);
    GiveBuffer(std::move(px_));
    GiveBuffer(std::move(mask_));
    GiveBuffer(std::move(mask2_));
}

void Painter::Touch(float x0, float y0, float x1, float y1) {
    Region r{std::max(0, static_cast<int>(std::floor(x0)) - 1), std::max(0, static_cast<int>(std::floor(y0)) - 1),
             std::min(W_, static_cast<int>(std::ceil(x1)) + 2), std::min(H_, static_cast<int>(std::ceil(y1)) + 2)};
    if (r.empty()) return;
    if (dirty_.empty()) {
        dirty_ = r;
        return;
    }
    dirty_ = {std::min(dirty_.x0, r.x0), std::min(dirty_.y0, r.y0), std::max(dirty_.x1, r.x1),
              std::max(dirty_.y1, r.y1)};
}

// Grows a region by m samples and clips it to the canvas. An empty region stays empty, otherwise
// the margin would turn it into a real one.
Painter::Region Painter::Around(Region r, int m) const {
    if (r.empty()) return {};
    return {std::max(0, r.x0 - m), std::max(0, r.y0 - m), std::min(W_, r.x1 + m), std::min(H_, r.y1 + m)};
}

void Painter::Clear(Color c) {
    Premul p = ToPremul(c, 1);
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = p.r;
        px_[i + 1] = p.g;
        px_[i + 2] = p.b;
        px_[i + 3] = p.a;
    }
    // A clear colour leaves nothing for the effect passes to work on, while one with alpha makes
    // the whole canvas count as painted.
    dirty_ = p.a > 0 ? Region{0, 0, W_, H_} : Region{};
}

// Transform, opacity and blend mode are saved together. A Restore without a matching Save changes
// nothing.
void Painter::Save() { stack_.push_back(state_); }
void Painter::Restore() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}
// The new step is multiplied on the right, so it applies to points before the earlier ones: after
// Translate then Rotate, shapes turn about the translated origin.
void Painter::Translate(Vector2 t) { state_.transform = state_.transform * Matrix2D::Translate(t); }
void Painter::Rotate(float degrees) { state_.transform = state_.transform * Matrix2D::Rotate(degrees); }
void Painter::Scale(Vector2 s) { state_.transform = state_.transform * Matrix2D::Scale(s); }

// Maps the painting code's coordinates to canvas samples: first the current transform, then the
// supersampling, then the shift to the first row held. With ss_ 2 and rowBegin_ 100, picture row
// 100 goes to 200 and then to sample row 0.
Matrix2D Painter::device() const {
    const Matrix2D toSamples = Matrix2D::Scale({static_cast<float>(ss_), static_cast<float>(ss_)}) * state_.transform;
    if (rowBegin_ == 0) return toSamples;
    return Matrix2D::Translate({0, -static_cast<float>(rowBegin_ * ss_)}) * toSamples;
}

// Flattens after the transform, so the tolerance is measured in samples and curves stay smooth
// when scaled up. The result replaces flat_ and contours_, which hold one path at a time.
void Painter::FlattenPath(const Path& path) {
    flat_.clear();
    contours_.clear();
    path.Flatten(device(), tolerance(), flat_, contours_);
}

// A light view of a Job for the span loops. It points into the Job rather than copying the ramp,
// so it must not outlive it.
struct Painter::JobView {
    Paint::Kind kind;
    const Premul* solid;
    const Premul* lut;
    float gx, gy, g0;
    const Matrix2D* inv;
    const Vector2* centre;
    float invRadius;
};

namespace {
// The blend with its mode fixed, for the per-row loops below (the same arithmetic as Blend).
template <PaintBlend M>
inline void BlendAs(float* d, const Premul& s, float k) {
    if constexpr (M == PaintBlend::Normal) {
        if (k >= 1.0f && s.a >= 1.0f) {  // opaque: what was there does not show (d * 0 + s is s)
            d[0] = s.r;
            d[1] = s.g;
            d[2] = s.b;
            d[3] = s.a;
            return;
        }
    }
    Blend(d, s, k, M);
}

// Blends one run of samples in row y. Both x0 and x1 are included, row points at the sample for
// x0, and cov[0] is the coverage of x0. Paint is evaluated at sample centres, hence the halves.
template <PaintBlend M>
void CompositeSpan(const Painter::JobView& j, float* row, int y, int x0, int x1, const float* cov) {
    const float fy = static_cast<float>(y) + 0.5f;
    switch (j.kind) {
        case Paint::Kind::Solid:
            for (int x = x0; x <= x1; ++x, row += 4) {
                const float k = cov[x - x0];
                if (k > 0) BlendAs<M>(row, *j.solid, k);
            }
            break;
        case Paint::Kind::Linear:
            if (j.gx == 0) {  // a vertical ramp: one colour per row
                const float t = Mathf::Clamp01(j.gy * fy + j.g0);
                // Rounds to the nearest ramp entry: t 0.5 gives 127.5 + 0.5, entry 128, and t 1
                // gives entry 255, the last one.
                const Premul& c = j.lut[static_cast<int>(t * (kLut - 1) + 0.5f)];
                for (int x = x0; x <= x1; ++x, row += 4) {
                    const float k = cov[x - x0];
                    if (k > 0) BlendAs<M>(row, c, k);
                }
                break;
            }
            for (int x = x0; x <= x1; ++x, row += 4) {
                const float k = cov[x - x0];
                if (k <= 0) continue;
                const float fx = static_cast<float>(x) + 0.5f;
                const float t = Mathf::Clamp01(j.gx * fx + j.gy * fy + j.g0);
                BlendAs<M>(row, j.lut[static_cast<int>(t * (kLut - 1) + 0.5f)], k);
            }
            break;
        case Paint::Kind::Radial:
            for (int x = x0; x <= x1; ++x, row += 4) {
                const float k = cov[x - x0];
                if (k <= 0) continue;
                const float fx = static_cast<float>(x) + 0.5f;
                // Distance is measured back in the painting code's coordinates, so a scaled or
                // skewed transform turns the circles into ellipses along with the shapes.
                const Vector2 u = j.inv->Apply({fx, fy});
                const float t = Mathf::Clamp01((u - *j.centre).magnitude() * j.invRadius);
                BlendAs<M>(row, j.lut[static_cast<int>(t * (kLut - 1) + 0.5f)], k);
            }
            break;
    }
}
}  // namespace

// Called by the rasteriser with a run of coverage. The blend mode becomes a template argument
// here, once per run, so that the loops inside are built for a fixed mode.
void Painter::CompositeRow(void* ctx, int y, int x0, int x1, const float* cov) {
    Job& j = *static_cast<Job*>(ctx);
    float* row = j.p->px_.data() + (static_cast<size_t>(y) * j.p->W_ + x0) * 4;
    const JobView v{j.kind, &j.solid, j.lut, j.gx, j.gy, j.g0, &j.inv, &j.centre, j.invRadius};
    switch (j.blend) {
        case PaintBlend::Normal: CompositeSpan<PaintBlend::Normal>(v, row, y, x0, x1, cov); break;
        case PaintBlend::Add: CompositeSpan<PaintBlend::Add>(v, row, y, x0, x1, cov); break;
        case PaintBlend::Erase: CompositeSpan<PaintBlend::Erase>(v, row, y, x0, x1, cov); break;
        case PaintBlend::Behind: CompositeSpan<PaintBlend::Behind>(v, row, y, x0, x1, cov); break;
    }
}

// Collects coverage instead of painting. Rows and columns outside the mask's rectangle are
// dropped, and sums stop at 1, so a sample reached by more than one run still counts as fully
// covered at most.
void Painter::MaskRow(void* ctx, int y, int x0, int x1, const float* cov) {
    Job& j = *static_cast<Job*>(ctx);
    if (y < j.maskY0 || y >= j.maskY0 + j.maskH) return;
    float* m = j.mask + static_cast<size_t>(y - j.maskY0) * j.maskW - j.maskX0;
    int lo = std::max(x0, j.maskX0), hi = std::min(x1, j.maskX0 + j.maskW - 1);
    for (int x = lo; x <= hi; ++x) m[x] = std::min(1.0f, m[x] + cov[x - x0]);
}

// Paints whatever raster_ holds with the current blend mode and opacity. Callers load raster_
// first, in canvas samples.
void Painter::Composite(const Paint& paint, FillRule rule) {
    if (raster_.empty()) return;
    // Jobs are large (the ramp); one per painter call is plenty and keeps the stack small.
    auto job = std::make_unique<Job>();
    job->p = this;
    job->kind = paint.kind;
    job->blend = state_.blend;
    job->mask = nullptr;
    const float op = state_.opacity;
    if (paint.kind == Paint::Kind::Solid) {
        job->solid = ToPremul(paint.color, op);
        if (job->solid.a <= 0 && state_.blend != PaintBlend::Erase) return;
    } else {
        for (int i = 0; i < kLut; ++i) job->lut[i] = ToPremul(paint.ramp.Evaluate(i / float(kLut - 1)), op);
        // Takes samples back to the painting code's coordinates, in which the ramp's points are
        // given.
        Matrix2D inv = device().Inverse();
        if (paint.kind == Paint::Kind::Linear) {
            Vector2 d = paint.to - paint.from;
            float l2 = d.sqrMagnitude();
            // Start and end coincide, so there is no direction to project on, and the last colour
            // of the ramp fills the shape.
            if (l2 < 1e-12f) {
                job->kind = Paint::Kind::Solid;
                job->solid = job->lut[kLut - 1];
            } else {
                // Projects a sample, taken back through inv, on the line from start to end and
                // expands that into one linear formula. With no transform, one sample per pixel
                // and a ramp from (0, 0) to (0, 100), gx is 0, gy is 0.01 and g0 is 0, so row 49
                // has t 0.495.
                job->gx = (inv.a * d.x + inv.b * d.y) / l2;
                job->gy = (inv.c * d.x + inv.d * d.y) / l2;
                job->g0 = ((inv.tx - paint.from.x) * d.x + (inv.ty - paint.from.y) * d.y) / l2;
            }
        } else {
            job->inv = inv;
            job->centre = paint.from;
            // A radius of about zero gives a factor of 0, so t is 0 everywhere and the first
            // colour is used.
            job->invRadius = paint.radius > 1e-6f ? 1.0f / paint.radius : 0.0f;
        }
    }
    raster_.Render(rule, W_, H_, &Painter::CompositeRow, job.get());
    // Erasing adds no paint, so the painted box can stay as it was.
    if (state_.blend != PaintBlend::Erase) Touch(raster_.minX(), raster_.minY(), raster_.maxX(), raster_.maxY());
}

void Painter::Fill(const Path& path, const Paint& paint, FillRule rule) {
    FlattenPath(path);
    raster_.Clear();
    raster_.AddContours(flat_, contours_);
    Composite(paint, rule);
}

// Adds a polygon with its winding turned to positive area. Pieces with opposite windings would
// cancel where they overlap and leave holes under the non-zero rule. The sum is twice the signed
// area: (0,0), (1,0), (0,1) gives 1 and is kept, and the reverse order gives -1 and is flipped in
// tmp_, leaving the caller's points alone. Slivers with almost no area are dropped.
void Painter::AddOriented(const Vector2* p, int n) {
    if (n < 3) return;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 &a = p[i], &b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-9f) return;
    if (area > 0) {
        raster_.AddContour(p, n);
        return;
    }
    tmp_.assign(p, p + n);
    std::reverse(tmp_.begin(), tmp_.end());
    raster_.AddContour(tmp_.data(), n);
}

void Painter::AddDisc(Vector2 c, float r) {
    if (r <= 0) return;
    // The point count follows from the allowed error in samples. A radius of 10 gives err 0.2,
    // acos(0.98) of about 0.2 and so 32 points. Halving the radius for tiny discs keeps the
    // argument of acos at 0.5 or more.
    float err = std::min(0.2f, r * 0.5f);
    int n = static_cast<int>(std::ceil(2 * Mathf::PI / std::acos(1 - err / r)));
    // The upper limit is also the size of pts below, so the two must change together.
    n = std::clamp(n, 8, 256);
    Vector2 pts[256];
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        pts[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }
    AddOriented(pts, n);
}

// Union of one quad per segment, a wedge or disc per corner and the caps: every piece is added with the
// same orientation, so the non-zero rule fills their union without double coverage.
void Painter::BuildStroke(float h, LineCap cap, LineJoin join) {
    // Reads the contours left by FlattenPath, and h is half the line's width in samples. A width
    // of zero or less leaves the raster empty, and Composite then draws nothing.
    raster_.Clear();
    if (h <= 0) return;
    std::vector<Vector2> pts;
    for (const PathContour& c : contours_) {
        pts.clear();
        for (int i = 0; i < c.count; ++i) {
            Vector2 p = flat_[static_cast<size_t>(c.start + i)];
            // Points closer than 0.001 samples to the last one kept are merged, because a segment
            // without length has no direction to offset along.
            if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-6f) pts.push_back(p);
        }
        bool closed = c.closed;
        // A closed contour may repeat its first point at the end, which would make a closing
        // segment of no length.
        if (closed && pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-6f) pts.pop_back();
        const int n = static_cast<int>(pts.size());
        if (n == 0) continue;
        // A path that shrank to a point has no direction. Round caps make it a dot, square caps a
        // square along the canvas axes, and other caps draw nothing.
        if (n == 1) {
            if (cap == LineCap::Round) AddDisc(pts[0], h);
            if (cap == LineCap::Square) {
                Vector2 q[4] = {pts[0] + Vector2{-h, -h}, pts[0] + Vector2{h, -h}, pts[0] + Vector2{h, h},
                                pts[0] + Vector2{-h, h}};
                AddOriented(q, 4);
            }
            continue;
        }
        // Two points enclose nothing, so the path is drawn as an open line and gets its caps.
        if (closed && n < 3) closed = false;
        const int segs = closed ? n : n - 1;
        for (int i = 0; i < segs; ++i) {
            Vector2 a = pts[i], b = pts[(i + 1) % n];
            Vector2 d = (b - a).normalized();
            // Square caps lengthen the first and last segment by half the width. With a single
            // segment both ends are moved.
            if (!closed && cap == LineCap::Square) {
                if (i == 0) a -= d * h;
                if (i == segs - 1) b += d * h;
            }
            Vector2 nn{-d.y * h, d.x * h};
            Vector2 q[4] = {a + nn, b + nn, b - nn, a - nn};
            AddOriented(q, 4);
        }
        // An open path has no corner at its two end points, a closed one has a corner at every
        // point.
        for (int i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
            Vector2 p = pts[i];
            Vector2 din = (p - pts[(i + n - 1) % n]).normalized(), dout = (pts[(i + 1) % n] - p).normalized();
            float turn = din.x * dout.y - din.y * dout.x;
            float cosT = std::clamp(Vector2::Dot(din, dout), -1.0f, 1.0f);
            // Segments that run straight on need no join. A reversal also has a turn near 0, but
            // its cosine is negative, so it goes on to the join below.
            if (std::fabs(turn) < 1e-6f && cosT > 0) continue;
            // Picks the outer side of the corner, where the two quads leave a gap. Going along (1,
            // 0) and then (0, 1) the turn is 1, the normal (0, 1) points inwards, and -1 flips it
            // to (0, -1).
            float side = turn > 0 ? -1.0f : 1.0f;
            Vector2 oin = Vector2{-din.y, din.x} * (h * side), oout = Vector2{-dout.y, dout.x} * (h * side);
            float halfAngle = std::acos(cosT) * 0.5f;  // half the turn
            // The product is how far an arc would stand out from the flat wedge. At h 4, a turn of
            // 20 degrees gives 0.06 samples and the wedge will do, while 90 degrees gives 1.17 and
            // gets a disc.
            if (join == LineJoin::Round && h * (1 - std::cos(halfAngle)) > 0.1f) {
                AddDisc(p, h);
            } else if (join == LineJoin::Miter && std::cos(halfAngle) > 0.25f) {
                // The tip lies h / cos(half the turn) from the corner: 1.41 h for a right angle.
                // The 0.25 limit above keeps it below 4 h, and sharper corners fall through to the
                // flat wedge.
                Vector2 m = (oin + oout).normalized() * (h / std::cos(halfAngle));
                Vector2 q[4] = {p, p + oin, p + m, p + oout};
                AddOriented(q, 4);
            } else {
                Vector2 q[3] = {p, p + oin, p + oout};
                AddOriented(q, 3);
            }
        }
        if (!closed && cap == LineCap::Round) {
            AddDisc(pts[0], h);
            AddDisc(pts[n - 1], h);
        }
    }
}

void Painter::Stroke(const Path& path, float width, const Paint& paint, LineCap cap, LineJoin join) {
    FlattenPath(path);
    // The width follows the mean scale of the transform, supersampling included, so a width of 3
    // at two samples per pixel gives h 3. Under an uneven scale the line keeps one thickness in
    // all directions.
    BuildStroke(width * 0.5f * device().meanScale(), cap, join);
    Composite(paint, FillRule::NonZero);
}

// The shape helpers build their outline in the shared scratch_ path, which must be cleared first
// or the previous shape would be painted again. Fill and Stroke flatten it before they return, so
// it can be reused by the next call.
void Painter::FillRect(const Rect& r, const Paint& paint) {
    scratch_.Clear();
    Fill(scratch_.AddRect(r), paint);
}
void Painter::FillRoundedRect(const Rect& r, float radius, const Paint& paint) {
    scratch_.Clear();
    Fill(scratch_.AddRoundedRect(r, radius), paint);
}
void Painter::StrokeRoundedRect(const Rect& r, float radius, float width, const Paint& paint) {
    scratch_.Clear();
    Stroke(scratch_.AddRoundedRect(r, radius), width, paint);
}
void Painter::FillCircle(Vector2 c, float radius, const Paint& paint) {
    scratch_.Clear();
    Fill(scratch_.AddCircle(c, radius), paint);
}
void Painter::StrokeCircle(Vector2 c, float radius, float width, const Paint& paint) {
    scratch_.Clear();
    Stroke(scratch_.AddCircle(c, radius), width, paint);
}
void Painter::FillEllipse(Vector2 c, Vector2 radii, const Paint& paint, float rotation) {
    scratch_.Clear();
    Fill(scratch_.AddEllipse(c, radii, rotation), paint);
}
void Painter::StrokeEllipse(Vector2 c, Vector2 radii, float width, const Paint& paint, float rotation) {
    scratch_.Clear();
    Stroke(scratch_.AddEllipse(c, radii, rotation), width, paint);
}
void Painter::FillPolygon(const std::vector<Vector2>& points, const Paint& paint, FillRule rule) {
    scratch_.Clear();
    Fill(scratch_.AddPolygon(points, true), paint, rule);
}
void Painter::StrokePolyline(const std::vector<Vector2>& points, float width, const Paint& paint, bool closed,
                             LineCap cap, LineJoin join) {
    scratch_.Clear();
    Stroke(scratch_.AddPolygon(points, closed), width, paint, cap, join);
}
void Painter::StrokeQuadratic(Vector2 p0, Vector2 c, Vector2 p1, float width, const Paint& paint, LineCap cap) {
    scratch_.Clear();
    Stroke(scratch_.MoveTo(p0).QuadTo(c, p1), width, paint, cap);
}
void Painter::StrokeCubic(Vector2 p0, Vector2 c0, Vector2 c1, Vector2 p1, float width, const Paint& paint,
                          LineCap cap) {
    scratch_.Clear();
    Stroke(scratch_.MoveTo(p0).CubicTo(c0, c1, p1), width, paint, cap);
}

void Painter::DrawImage(const Image& img, const Rect& dst, float opacity) {
    if (img.empty() || dst.width <= 0 || dst.height <= 0) return;
    Matrix2D toDev = device() * Matrix2D::Translate({dst.x, dst.y}) *
                     Matrix2D::Scale({dst.width / img.width(), dst.height / img.height()});
    // The picture is drawn backwards: every sample in the box around the four transformed corners
    // looks up its place in the image, so rotation and scaling leave no gaps.
    Matrix2D inv = toDev.Inverse();
    Vector2 c[4] = {toDev.Apply({0, 0}), toDev.Apply({float(img.width()), 0}),
                    toDev.Apply({float(img.width()), float(img.height())}), toDev.Apply({0, float(img.height())})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    int ix0 = std::max(0, int(std::floor(x0)) - 1), ix1 = std::min(W_ - 1, int(std::ceil(x1)) + 1);
    int iy0 = std::max(0, int(std::floor(y0)) - 1), iy1 = std::min(H_ - 1, int(std::ceil(y1)) + 1);
    const float op = opacity * state_.opacity;
    if (state_.blend != PaintBlend::Erase) Touch(float(ix0), float(iy0), float(ix1), float(iy1));
    // Texels are premultiplied before they are mixed, so the colour stored in clear pixels does
    // not show at soft edges. Outside the image they read as clear, which fades the border.
    auto texel = [&](int x, int y) -> Premul {
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return {0, 0, 0, 0};
        const uint8_t* p = img.data() + (static_cast<size_t>(y) * img.width() + x) * 4;
        float a = p[3] / 255.0f;
        return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    };
    for (int y = iy0; y <= iy1; ++y) {
        float* row = px_.data() + static_cast<size_t>(y) * W_ * 4;
        for (int x = ix0; x <= ix1; ++x) {
            // The half texel puts whole numbers on texel centres. At scale 1 with two samples per
            // pixel, the first sample has its centre at 0.25 and lands at -0.25: three quarters of
            // texel 0 and one quarter of the clear border.
            Vector2 u = inv.Apply({x + 0.5f, y + 0.5f}) - Vector2{0.5f, 0.5f};
            int tx = static_cast<int>(std::floor(u.x)), ty = static_cast<int>(std::floor(u.y));
            // One texel beyond the left and top is still allowed, because its right or lower
            // neighbour lies in the image.
            if (tx < -1 || ty < -1 || tx >= img.width() || ty >= img.height()) continue;
            float fx = u.x - tx, fy = u.y - ty;
            Premul a = texel(tx, ty), b = texel(tx + 1, ty), cc = texel(tx, ty + 1), d = texel(tx + 1, ty + 1);
            auto mix = [&](float pa, float pb, float pc, float pd) {
                return (pa * (1 - fx) + pb * fx) * (1 - fy) + (pc * (1 - fx) + pd * fx) * fy;
            };
            Premul s{mix(a.r, b.r, cc.r, d.r), mix(a.g, b.g, cc.g, d.g), mix(a.b, b.b, cc.b, d.b),
                     mix(a.a, b.a, cc.a, d.a)};
            if (s.a <= 0) continue;
            Blend(row + static_cast<size_t>(x) * 4, s, op, state_.blend);
        }
    }
}

// Averages the alpha of each picture pixel's samples over a region given in samples. The region is
// rounded outwards to whole pixels and returned in low: with ss_ 3, samples 4 to 10 become pixels
// 1 to 4. The out buffer then holds low.w() by low.h() values, row by row.
void Painter::LowAlpha(const Region& dev, Region& low, std::vector<float>& out) const {
    low = {dev.x0 / ss_, dev.y0 / ss_, (dev.x1 + ss_ - 1) / ss_, (dev.y1 + ss_ - 1) / ss_};
    low.x1 = std::min(low.x1, width_);
    low.y1 = std::min(low.y1, rows_);
    out.assign(static_cast<size_t>(std::max(low.w(), 0)) * std::max(low.h(), 0), 0.0f);
    const float inv = 1.0f / static_cast<float>(ss_ * ss_);
    for (int y = low.y0; y < low.y1; ++y) {
        for (int x = low.x0; x < low.x1; ++x) {
            float acc = 0;
            for (int sy = 0; sy < ss_; ++sy) {
                // The 3 skips to the alpha channel, and the loop below steps over four floats per
                // sample.
                const float* p = px_.data() + (static_cast<size_t>(y * ss_ + sy) * W_ + x * ss_) * 4 + 3;
                for (int sx = 0; sx < ss_; ++sx) acc += p[sx * 4];
            }
            out[static_cast<size_t>(y - low.y0) * low.w() + (x - low.x0)] = acc * inv;
        }
    }
}

// Blends a colour through a mask of picture resolution, enlarged to samples and moved by offset.
// Low places the mask in picture pixels, and the offset is in picture pixels too and may be
// fractional.
void Painter::CompositeLow(const Region& low, const std::vector<float>& mask, Vector2 offset, Color color,
                           float strength, PaintBlend blend) {
    if (low.empty()) return;
    Premul p = ToPremul(color, state_.opacity);
    const int lw = low.w(), lh = low.h();
    // The shifted mask covers the region moved by the offset.
    int ox = static_cast<int>(std::floor(offset.x)), oy = static_cast<int>(std::floor(offset.y));
    // The extra pixel at the end covers the fraction that rounding the offset down loses. With
    // pixels 0 to 10, offset 2.5 and ss_ 2, the box is 4 to 26, and the moved mask ends at 25.
    Region dev{std::max(0, (low.x0 + ox) * ss_), std::max(0, (low.y0 + oy) * ss_),
               std::min(W_, (low.x1 + ox + 1) * ss_), std::min(H_, (low.y1 + oy + 1) * ss_)};
    if (dev.empty()) return;
    const float inv = 1.0f / static_cast<float>(ss_);
    // Bilinear upsampling, separable: per column the source index and weight are fixed, per row one
    // vertically blended mask row (padded by a zero on each side) is made.
    std::vector<int> ix(static_cast<size_t>(dev.w()));
    std::vector<float> tx(static_cast<size_t>(dev.w())), line(static_cast<size_t>(lw) + 2);
    for (int x = dev.x0; x < dev.x1; ++x) {
        // The mask column under a sample's centre. With ss_ 2 and no offset, sample 0 gives -0.25,
        // so i is -1 and t is 0.75: a quarter of the zero padding and three quarters of column 0.
        float fx = (static_cast<float>(x) + 0.5f) * inv - 0.5f - offset.x - static_cast<float>(low.x0);
        int i = static_cast<int>(std::floor(fx));
        float t = fx - static_cast<float>(i);
        // Both limits land on the zero padding, so samples off the mask get nothing and i + 1
        // stays inside the padded line.
        if (i < -1) {
            i = -1;
            t = 0;
        } else if (i > lw - 1) {
            i = lw - 1;
            t = 1;
        }
        ix[x - dev.x0] = i + 1;  // index into the padded line
        tx[x - dev.x0] = t;
    }
    auto rowAt = [&](int y) -> const float* { return (y < 0 || y >= lh) ? nullptr : mask.data() + static_cast<size_t>(y) * lw; };
    for (int y = dev.y0; y < dev.y1; ++y) {
        float fy = (static_cast<float>(y) + 0.5f) * inv - 0.5f - offset.y - static_cast<float>(low.y0);
        int iy = static_cast<int>(std::floor(fy));
        float ty = fy - static_cast<float>(iy);
        const float* r0 = rowAt(iy);
        const float* r1 = rowAt(iy + 1);
        if (!r0 && !r1) continue;
        line[0] = line[static_cast<size_t>(lw) + 1] = 0;
        bool any = false;
        for (int x = 0; x < lw; ++x) {
            float v = (r0 ? r0[x] * (1 - ty) : 0.0f) + (r1 ? r1[x] * ty : 0.0f);
            line[static_cast<size_t>(x) + 1] = v;
            any |= v > 0;
        }
        if (!any) continue;
        float* row = px_.data() + (static_cast<size_t>(y) * W_ + dev.x0) * 4;
        const bool behind = blend == PaintBlend::Behind;
        for (int x = 0; x < dev.w(); ++x, row += 4) {
            if (behind && row[3] >= 0.999f) continue;  // nothing shows under an opaque pixel
            int i = ix[x];
            float m = line[i] + (line[i + 1] - line[i]) * tx[x];
            // A strength above 1 makes the faint parts of the mask denser, with full coverage as
            // the ceiling.
            float k = std::min(m * strength, 1.0f);
            if (k > 0) Blend(row, p, k, blend);
        }
    }
    if (blend != PaintBlend::Erase) Touch(float(dev.x0), float(dev.y0), float(dev.x1), float(dev.y1));
}

// Paints a blurred copy of the path itself, whatever else is on the canvas. The radius scales with
// the transform, unlike in GlowPass. The inside of the shape is painted too, so a fill meant to
// show on top has to come later.
void Painter::Glow(const Path& path, Color color, float radius, float strength) {
    // Counted before any early return, because Measure runs the painting code on a single row
    // where the shape may be missing and still needs the full reach.
    reach_ += BlurReach(radius * device().meanScale() / static_cast<float>(ss_));
    FlattenPath(path);
    raster_.Clear();
    raster_.AddContours(flat_, contours_);
    if (raster_.empty()) return;
    const float blurDev = radius * device().meanScale();
    // Room for the blur to fade out. In picture pixels the three box passes spread 3 * round(0.58
    // * radius): a radius of 10 spreads 18, and the margin is 26.
    const int margin = static_cast<int>(std::ceil(blurDev * 2.5f)) + ss_;
    Region r = Around({static_cast<int>(std::floor(raster_.minX())), static_cast<int>(std::floor(raster_.minY())),
                       static_cast<int>(std::ceil(raster_.maxX())) + 1, static_cast<int>(std::ceil(raster_.maxY())) + 1},
                      margin);
    if (r.empty()) return;
    // Snap to whole picture pixels so the mask averages down cleanly.
    r = {r.x0 / ss_ * ss_, r.y0 / ss_ * ss_, std::min(W_, (r.x1 + ss_ - 1) / ss_ * ss_),
         std::min(H_, (r.y1 + ss_ - 1) / ss_ * ss_)};
    mask_.assign(static_cast<size_t>(r.w()) * r.h(), 0.0f);
    // MaskRow uses just the mask fields, so the paint fields can stay zero.
    Job job{};
    job.p = this;
    job.mask = mask_.data();
    job.maskX0 = r.x0;
    job.maskY0 = r.y0;
    job.maskW = r.w();
    job.maskH = r.h();
    raster_.Render(FillRule::NonZero, W_, H_, &Painter::MaskRow, &job);
    // The blur is smooth, so it runs at picture resolution.
    Region low{r.x0 / ss_, r.y0 / ss_, r.x1 / ss_, r.y1 / ss_};
    // The loops below add into this buffer, so it has to start at zero.
    mask2_.assign(static_cast<size_t>(low.w()) * low.h(), 0.0f);
    const float inv = 1.0f / static_cast<float>(ss_ * ss_);
    // Each picture pixel sums its samples row by row, left to right.
    for (int ly = 0; ly < low.h(); ++ly) {
        float* dst = mask2_.data() + static_cast<size_t>(ly) * low.w();
        for (int sy = 0; sy < ss_; ++sy) {
            const float* src = mask_.data() + static_cast<size_t>(ly * ss_ + sy) * r.w();
            for (int lx = 0; lx < low.w(); ++lx)
                for (int sx = 0; sx < ss_; ++sx) dst[lx] += src[lx * ss_ + sx] * inv;
        }
    }
    ImageFilters::Blur(mask2_, low.w(), low.h(), blurDev / ss_);
    // Uses the current blend mode, where the whole-picture passes blend behind what is there.
    CompositeLow(low, mask2_, {}, color, strength, state_.blend);
}

// Puts a rim of the given width around everything painted so far. The width is in picture pixels
// and ignores the transform. The rim goes behind the paint, so it also fills in under partly
// covered edges.
void Painter::OutlinePass(Color color, float width) {
    if (width <= 0) return;
    // Reaches add up over the passes, because a later pass spreads the paint of an earlier one
    // further.
    reach_ += width + 2;
    if (dirty_.empty()) return;
    const float r = width * ss_;
    Region g = Content(static_cast<int>(std::ceil(r)) + 2);
    const int gw = g.w(), gh = g.h();
    mask_.resize(static_cast<size_t>(gw) * gh);
    for (int y = 0; y < gh; ++y) {
        const float* src = px_.data() + (static_cast<size_t>(y + g.y0) * W_ + g.x0) * 4 + 3;
        float* dst = mask_.data() + static_cast<size_t>(y) * gw;
        for (int x = 0; x < gw; ++x) dst[x] = src[x * 4];
    }
    // Distances at full sample resolution keep the rim's outer edge as smooth as the shapes.
    ImageFilters::DistanceTo(mask_, gw, gh, 0.5f, r + 1, mask2_);
    Premul p = ToPremul(color, state_.opacity);
    for (int y = 0; y < gh; ++y) {
        float* row = px_.data() + (static_cast<size_t>(y + g.y0) * W_ + g.x0) * 4;
        const float* d = mask2_.data() + static_cast<size_t>(y) * gw;
        for (int x = 0; x < gw; ++x) {
            if (row[x * 4 + 3] >= 0.999f) continue;  // covered: the rim would not show
            // Full strength up to r samples away, then a fade over one sample. With width 2 and
            // ss_ 2, r is 4: a distance of 4 gives 1, 4.5 gives 0.5, and 5 gives 0.
            float k = Mathf::Clamp01(r + 1.0f - d[x]);
            if (k > 0) Blend(row + x * 4, p, k, PaintBlend::Behind);
        }
    }
    // The rim now counts as paint, so a glow or shadow that follows spreads from its outer edge.
    dirty_ = g;
}

// Blurs the alpha of everything painted so far and blends it behind that paint. The radius is in
// picture pixels whatever the transform, and the reach is added before the empty test for the same
// reason as in Glow.
void Painter::GlowPass(Color color, float radius, float strength) {
    reach_ += BlurReach(radius);
    if (dirty_.empty()) return;
    Region low;
    LowAlpha(Content(static_cast<int>(std::ceil(radius * 2.5f * ss_)) + ss_), low, mask_);
    ImageFilters::Blur(mask_, low.w(), low.h(), radius);
    CompositeLow(low, mask_, {}, color, strength, PaintBlend::Behind);
}

void Painter::DropShadowPass(Vector2 offset, float blur, Color color) {
    reach_ += BlurReach(blur) + std::fabs(offset.y) + std::fabs(offset.x);
    if (dirty_.empty()) return;
    Region low;
    // The margin covers the blur alone. The offset needs no room here, because CompositeLow moves
    // the region when it blends.
    LowAlpha(Content(static_cast<int>(std::ceil(blur * 2.5f * ss_)) + ss_), low, mask_);
    ImageFilters::Blur(mask_, low.w(), low.h(), blur);
    CompositeLow(low, mask_, offset, color, 1, PaintBlend::Behind);
}

namespace {
// Box filter of SS x SS premultiplied samples to one straight-alpha pixel.
template <int SS>
void Downsample(const float* px, int W, int width, int height, uint8_t* out) {
    constexpr float inv = 1.0f / (SS * SS);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < SS; ++sy) {
                const float* p = px + (static_cast<size_t>(y * SS + sy) * W + x * SS) * 4;
                for (int sx = 0; sx < SS; ++sx)
                    for (int k = 0; k < 4; ++k) acc[k] += p[sx * 4 + k];
            }
            float a = std::min(acc[3] * inv, 1.0f);
            uint8_t* o = out + (static_cast<size_t>(y) * width + x) * 4;
            if (a > 0) {
                // Turns the sums into straight colour by averaging and dividing by alpha in one
                // factor. With SS 2 and one opaque red sample out of four, a is 0.25 and ia is 1,
                // so the pixel is full red with alpha 64 and not a darkened red.
                float ia = inv / a;
                for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::min(acc[k] * ia, 1.0f) * 255.0f + 0.5f);
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    }
}
}  // namespace

// Gives the rows this canvas holds, so the height is that of the band and not of the whole
// picture. Clear pixels beside paint take on its colour because filtering a straight-alpha texture
// mixes in their colour, and black would show as a dark fringe.
Image Painter::ToImage() const {
    Image img(width_, rows_);
    uint8_t* out = img.data();
    switch (ss_) {
        case 1: Downsample<1>(px_.data(), W_, width_, rows_, out); break;
        case 2: Downsample<2>(px_.data(), W_, width_, rows_, out); break;
        case 3: Downsample<3>(px_.data(), W_, width_, rows_, out); break;
        default: Downsample<4>(px_.data(), W_, width_, rows_, out); break;
    }
    // Bleed colour into fully transparent pixels next to painted ones. A row of "any alpha within one
    // column" flags lets the far-away transparent pixels skip the neighbour search.
    Image src = img;
    const uint8_t* s = src.data();
    std::vector<uint8_t> near(static_cast<size_t>(width_) * rows_, 0);
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < width_; ++x)
            if (s[(static_cast<size_t>(y) * width_ + x) * 4 + 3])
                for (int nx = std::max(0, x - 1); nx <= std::min(width_ - 1, x + 1); ++nx)
                    near[static_cast<size_t>(y) * width_ + nx] = 1;
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t* o = out + (static_cast<size_t>(y) * width_ + x) * 4;
            if (o[3] != 0) continue;
            // Each flag already covers the columns beside it, so looking at three rows tests the
            // whole 3 by 3 neighbourhood.
            bool any = near[static_cast<size_t>(y) * width_ + x] || (y > 0 && near[static_cast<size_t>(y - 1) * width_ + x]) ||
                       (y + 1 < rows_ && near[static_cast<size_t>(y + 1) * width_ + x]);
            if (!any) continue;
            float sum[3] = {0, 0, 0}, wsum = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(rows_ - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(width_ - 1, x + 1); ++nx) {
                    const uint8_t* q = s + (static_cast<size_t>(ny) * width_ + nx) * 4;
                    // Clear neighbours have no colour to give, so the bleed goes one pixel out and
                    // stops.
                    if (q[3] == 0) continue;
                    float w = q[3];
                    sum[0] += q[0] * w;
                    sum[1] += q[1] * w;
                    sum[2] += q[2] * w;
                    wsum += w;
                }
            }
            // The average is weighted by alpha, and the pixel's own alpha stays 0. Red at alpha
            // 255 and blue at alpha 85 give red 191 and blue 64.
            if (wsum > 0)
                for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(sum[k] / wsum + 0.5f);
        }
    }
    return img;
}

std::shared_ptr<Texture> Painter::ToTexture(std::string name) const { return Texture::Create(ToImage(), std::move(name)); }

namespace {

// Paints a picture a band of rows at a time. A band's painter keeps a margin of rows beyond it on each
// side (never beyond the picture), as wide as the effects reach, so its rows come out as in the whole
// picture; the first paint that finds its effects reaching further than its margin paints again.
class BandedPicture : public PictureSource {
public:
    // Samples per band: with its margins, a band's canvas still fits the buffers painters keep (see
    // GiveBuffer), so painting one causes no page faults, and it takes a few milliseconds at most.
    static constexpr size_t kBandSamples = size_t(1) << 17;

    BandedPicture(int width, int height, int ss, std::function<void(Painter&)> paint)
        : width_(std::max(width, 1)), height_(std::max(height, 1)), ss_(std::clamp(ss, 1, 4)), paint_(std::move(paint)) {
        const size_t perRow = static_cast<size_t>(width_) * static_cast<size_t>(ss_ * ss_);
        // A width of 256 with two samples per pixel each way has 1024 samples per row, so a band
        // is 128 rows. Very wide pictures still get at least 8 rows.
        bandRows_ = static_cast<int>(std::max<size_t>(8, kBandSamples / perRow));
    }

    // Paints the next band into its place and returns true once the last row is done. The painting
    // code runs from the start for each band with the other rows cut off, so it must draw the same
    // thing every time or the bands will not meet. The target must have the clamped width and
    // height.
    bool PaintSlice(Image& into) override {
        Measure();
        const int y0 = next_;
        const int y1 = std::min(height_, y0 + bandRows_);
        for (;;) {
            const bool whole = Whole();
            const int b0 = whole ? 0 : std::max(0, y0 - margin_);
            const int b1 = whole ? height_ : std::min(height_, y1 + margin_);
            Painter p(width_, height_, ss_, b0, b1);
            paint_(p);
            const int need = static_cast<int>(std::ceil(p.reach()));
            // The band was painted with too few rows around it and its edge rows may lack paint
            // from outside, so it is dropped and painted again with a wider margin.
            if (!whole && need > margin_) {
                margin_ = need + 1;
                continue;
            }
            const Image band = p.ToImage();
            const int keep1 = whole ? height_ : y1;
            const size_t rowBytes = static_cast<size_t>(width_) * 4;
            // Copies just the band's own rows. The margin rows were there to feed the effects and
            // belong to the neighbouring bands.
            for (int y = y0; y < keep1; ++y)
                std::copy_n(band.data() + static_cast<size_t>(y - b0) * rowBytes, rowBytes,
                            into.data() + static_cast<size_t>(y) * rowBytes);
            next_ = keep1;
            return next_ >= height_;
        }
    }

    // Estimates the samples the next call will paint, and is 0 when the picture is finished.
    // Margins are counted on both sides even at the picture's edges, so it can come out high
    // there. The first call may run the painting code once, through Measure.
    size_t NextSliceWork() const override {
        if (next_ >= height_) return 0;
        Measure();
        const int rows = Whole() ? height_ : std::min(height_ - next_, bandRows_) + 2 * margin_;
        return static_cast<size_t>(rows) * static_cast<size_t>(width_) * static_cast<size_t>(ss_ * ss_);
    }

private:
    // The effects' reach does not depend on what they find: a one-row canvas tells it cheaply, so no
    // band needs painting twice.
    void Measure() const {
        if (measured_) return;
        measured_ = true;
        Painter probe(width_, height_, ss_, 0, 1);
        paint_(probe);
        // The extra row is for the colour bleed in ToImage, which looks one pixel beyond the rows
        // that are kept.
        margin_ = std::max(margin_, static_cast<int>(std::ceil(probe.reach())) + 1);
    }
    // A first band whose margins would make it most of the picture is the whole picture.
    bool Whole() const {
        // With bands of 128 rows and a margin of 20, a picture of 148 rows or fewer is painted in
        // one go. So is any picture whose two margins together are at least as tall as a band.
        // Once a band is done the answer stays false.
        return next_ == 0 && (std::min(height_, bandRows_) + margin_ >= height_ || 2 * margin_ >= bandRows_);
    }

    int width_, height_, ss_;
    std::function<void(Painter&)> paint_;
    int bandRows_;
    mutable int margin_ = 2;  // bleeding colour into clear pixels reads one pixel around
    mutable bool measured_ = false;
    int next_ = 0;
};

}  // namespace

// Returns the texture at once, with its painting left to the source it holds. The same texture
// goes into the queue, so its picture can be painted slice by slice later.
std::shared_ptr<Texture> Painter::Deferred(int width, int height, std::string name, std::function<void(Painter&)> paint,
                                           int supersample) {
    auto tex = std::make_shared<Texture>(width, height, std::move(name),
                                         std::make_unique<BandedPicture>(width, height, supersample, std::move(paint)));
    PictureQueue::Add(tex);
    return tex;
}

// Paints the whole picture before returning, in the same bands as a deferred one. The image size
// is clamped like the one inside BandedPicture, because the slices are copied with that row
// length.
Image Painter::PaintBanded(int width, int height, const std::function<void(Painter&)>& paint, int supersample) {
    BandedPicture job(width, height, supersample, paint);
    Image img(std::max(width, 1), std::max(height, 1));
    while (!job.PaintSlice(img)) {
    }
    return img;
}

}  // namespace engine
