/*
 * Turns a polyline into a plain triangle list, with soft edges if asked. Build drops repeated
 * points, measures the length, lays cross-sections along the line with Corner supplying those at
 * the bends, and Bridge joins each section to the next. Round ends come from Cap, which writes
 * triangles directly. The working lists are thread-local and reused, so threads don't share them,
 * but one Build must not start inside another on the same thread.
 */
#include "platform/render/PolylineMesher.h"

#include <cmath>

namespace engine {
namespace {
// Mitres longer than this many half-widths become bevels (or rounds).
constexpr float kMiterLimit = 3.0f;

// The offsets are per unit of half-width so that the solid edge and the soft edge one unit further
// out lie along the same direction. At a mitre they are longer than 1.
struct Section {
    Vector2 p;       // on the centre line
    Vector2 uL, uR;  // offsets per unit of half-width to the left and right edges
    float half;      // solid half-width
    Color color;
};

struct Scratch {
    std::vector<Vector2> pts;
    std::vector<Color> cols;
    std::vector<float> widths;
    std::vector<Section> sections;
};
thread_local Scratch t_s;

Vector2 LeftNormal(Vector2 d) { return {-d.y, d.x}; }
// Positive when b lies counter-clockwise from a with y up, which is the side LeftNormal points to.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

void Emit(std::vector<Vertex>& out, Vector2 a, Color ca, Vector2 b, Color cb, Vector2 c, Color cc) {
    out.push_back({a, ca, {}});
    out.push_back({b, cb, {}});
    out.push_back({c, cc, {}});
}

void Bridge(const Section& a, const Section& b, bool aa, std::vector<Vertex>& out) {
    Vector2 La = a.p + a.uL * a.half, Ra = a.p + a.uR * a.half;
    Vector2 Lb = b.p + b.uL * b.half, Rb = b.p + b.uR * b.half;
    // When both ends have no solid width the core would be empty triangles, so only the soft edges
    // are written.
    if (a.half > 0 || b.half > 0) {
        Emit(out, La, a.color, Ra, a.color, Rb, b.color);
        Emit(out, La, a.color, Rb, b.color, Lb, b.color);
    }
    if (!aa) return;
    Color fa = a.color.WithAlpha(0), fb = b.color.WithAlpha(0);
    // The soft edge runs from full colour at half to zero alpha at half + 1, on both sides.
    Vector2 LFa = a.p + a.uL * (a.half + 1), RFa = a.p + a.uR * (a.half + 1);
    Vector2 LFb = b.p + b.uL * (b.half + 1), RFb = b.p + b.uR * (b.half + 1);
    Emit(out, LFa, fa, La, a.color, Lb, b.color);
    Emit(out, LFa, fa, Lb, b.color, LFb, fb);
    Emit(out, Ra, a.color, RFa, fa, RFb, fb);
    Emit(out, Ra, a.color, RFb, fb, Rb, b.color);
}

// Half a disc at an end, from direction `from` turning counter-clockwise by 180 degrees.
void Cap(Vector2 p, Vector2 from, float half, Color c, int vertices, bool aa, std::vector<Vertex>& out) {
    // Vertices are counted between the two ends of the arc: 3 of them make 4 wedges of 45 degrees.
    int steps = vertices + 1;
    float a0 = std::atan2(from.y, from.x);
    Color f = c.WithAlpha(0);
    Vector2 prev = from;
    for (int i = 1; i <= steps; ++i) {
        float a = a0 + Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
        Vector2 d{std::cos(a), std::sin(a)};
        if (half > 0) Emit(out, p, c, p + prev * half, c, p + d * half, c);
        if (aa) {
            Emit(out, p + prev * half, c, p + prev * (half + 1), f, p + d * (half + 1), f);
            Emit(out, p + prev * half, c, p + d * (half + 1), f, p + d * half, c);
        }
        prev = d;
    }
}

// Sections for a corner at p between incoming direction din and outgoing dout.
void Corner(Vector2 p, Vector2 din, Vector2 dout, float half, Color c, int cornerVertices,
            std::vector<Section>& secs) {
    Vector2 nin = LeftNormal(din), nout = LeftNormal(dout);
    float turn = Cross(din, dout);
    float cosT = Vector2::Dot(din, dout);
    // A full reversal also has a cross product near zero, so the dot product is needed to tell it
    // from a straight run.
    if (std::fabs(turn) < 1e-4f && cosT > 0) {
        secs.push_back({p, nin, -nin, half, c});
        return;
    }
    Vector2 m = (nin + nout).normalized();
    float md = Vector2::Dot(m, nin);
    // md is the cosine of half the turn, so 1 / md stretches the bisector to where the two edges
    // meet: a 90 degree turn gives about 1.414. The limit of 3 is passed at turns of about 141
    // degrees.
    float scale = md > 1e-3f ? 1.0f / md : kMiterLimit;
    if (m.sqrMagnitude() < 0.5f) {  // a full reversal: the mitre points along the line
        m = -din;
        scale = kMiterLimit;
    }
    if (cornerVertices <= 0 && scale <= kMiterLimit) {
        secs.push_back({p, m * scale, -m * scale, half, c});
        return;
    }
    // The inside keeps its mitre point; the outside goes round (or straight across, a bevel).
    float inner = std::min(scale, kMiterLimit);
    // A left turn has its outside on the right. The outer edge then goes from the incoming normal
    // to the outgoing one, while the inner point stays fixed.
    bool outerRight = turn > 0;
    Vector2 from = outerRight ? -nin : nin, to = outerRight ? -nout : nout;
    Vector2 innerU = outerRight ? m * inner : -m * inner;
    int steps = std::max(cornerVertices, 0) + 1;
    float a0 = std::atan2(from.y, from.x), a1 = std::atan2(to.y, to.x);
    // The difference is wrapped so that the arc takes the short way: from 170 to -170 degrees
    // gives -340, which becomes 20.
    float da = a1 - a0;
    while (da > Mathf::PI) da -= 2 * Mathf::PI;
    while (da < -Mathf::PI) da += 2 * Mathf::PI;
    for (int i = 0; i <= steps; ++i) {
        Vector2 u = from;
        if (i == steps) {
            // The exact normal is used at the end, not one rebuilt from an angle, so the edge
            // lines up with the next segment.
            u = to;
        } else if (i > 0 && cornerVertices > 0) {
            float a = a0 + da * static_cast<float>(i) / static_cast<float>(steps);
            u = {std::cos(a), std::sin(a)};
        } else if (i > 0) {
            continue;  // bevel: just the two ends
        }
        // Left goes before right whichever side is outside, because Bridge joins left to left and
        // right to right. The sections share the inner point, so bridging them fans out around it.
        if (outerRight)
            secs.push_back({p, innerU, u, half, c});
        else
            secs.push_back({p, u, innerU, half, c});
    }
}
}  // namespace

void PolylineMesher::Build(const Vector2* points, int count, const LineStyle& style, const Color* pointColors,
                           std::vector<Vertex>& out) {
    // The output is replaced, not added to, and stays empty when fewer than two distinct points
    // remain.
    out.clear();
    Scratch& s = t_s;
    s.pts.clear();
    s.cols.clear();
    for (int i = 0; i < count; ++i) {
        // Points closer than 1e-4 to the last one kept are dropped, since a segment without length
        // has no direction to take a normal from. The colours are filtered alongside to keep the
        // indices matching.
        if (!s.pts.empty() && (points[i] - s.pts.back()).sqrMagnitude() < 1e-8f) continue;
        s.pts.push_back(points[i]);
        s.cols.push_back(pointColors ? pointColors[i] : Color{});
    }
    bool loop = style.loop && s.pts.size() >= 3;
    // A loop given with its first point repeated at the end would have an empty closing segment.
    // If dropping that point leaves only two, the line is built as an open one.
    if (loop && (s.pts.front() - s.pts.back()).sqrMagnitude() < 1e-8f) {
        s.pts.pop_back();
        s.cols.pop_back();
        loop = s.pts.size() >= 3;
    }
    const int n = static_cast<int>(s.pts.size());
    if (n < 2) return;

    // Position along the line, 0 at the first point and 1 at the end (the closing segment included).
    float total = 0;
    // This holds the distance travelled at each point, with the full length in the extra last
    // entry. A closed square of side 10 gives 0, 10, 20, 30 and 40, so its corners sit at t 0,
    // 0.25, 0.5 and 0.75.
    s.widths.assign(static_cast<size_t>(n) + 1, 0.0f);
    for (int i = 1; i < n; ++i) {
        total += Vector2::Distance(s.pts[i - 1], s.pts[i]);
        s.widths[i] = total;
    }
    if (loop) total += Vector2::Distance(s.pts[n - 1], s.pts[0]);
    s.widths[n] = total;
    auto tAt = [&](int i) { return total > 0 ? s.widths[i] / total : 0.0f; };
    const bool aa = style.antialias;
    auto halfAt = [&](float t) {
        float w = Mathf::LerpUnclamped(style.startWidth, style.endWidth, t);
        // With soft edges half a unit is taken off: width 4 is solid to 1.5 and fades out at 2.5,
        // so half the alpha falls at the true edge, 2.
        return aa ? std::max(w * 0.5f - 0.5f, 0.0f) : std::max(w * 0.5f, 0.0f);
    };
    auto colorAt = [&](int i, float t) {
        Color c = pointColors ? s.cols[i % n] : Color::Lerp(style.startColor, style.endColor, t);
        // Lines thinner than a pixel fade instead of shrinking below the soft edge.
        float w = Mathf::LerpUnclamped(style.startWidth, style.endWidth, t);
        // At width 0.4 the solid part is gone and the soft edge keeps its size, so the alpha is
        // multiplied by 0.4 instead.
        if (aa && w < 1) c.a *= std::max(w, 0.0f);
        return c;
    };
    auto dir = [&](int i) { return (s.pts[(i + 1) % n] - s.pts[i]).normalized(); };

    std::vector<Section>& secs = s.sections;
    secs.clear();
    if (loop) {
        for (int i = 0; i < n; ++i) {
            float t = tAt(i);
            Corner(s.pts[i], dir((i + n - 1) % n), dir(i), halfAt(t), colorAt(i, t), style.cornerVertices, secs);
        }
        // The loop ends on a copy of its first section, with width and colour taken at t = 1. The
        // shape closes without a gap even when the two ends of the style differ.
        Section first = secs.front();
        first.color = colorAt(0, 1.0f);
        first.half = halfAt(1.0f);
        secs.push_back(first);
    } else {
        Vector2 d0 = dir(0), dn = dir(n - 2);
        float h0 = halfAt(0), hn = halfAt(1);
        Color c0 = colorAt(0, 0), cn = colorAt(n - 1, 1);
        // Without round caps an extra transparent section one unit beyond each end makes the ends
        // fade like the sides.
        if (aa && style.capVertices <= 0) secs.push_back({s.pts[0] - d0, LeftNormal(d0), -LeftNormal(d0), h0,
                                                          c0.WithAlpha(0)});
        secs.push_back({s.pts[0], LeftNormal(d0), -LeftNormal(d0), h0, c0});
        for (int i = 1; i < n - 1; ++i) {
            float t = tAt(i);
            Corner(s.pts[i], dir(i - 1), dir(i), halfAt(t), colorAt(i, t), style.cornerVertices, secs);
        }
        secs.push_back({s.pts[n - 1], LeftNormal(dn), -LeftNormal(dn), hn, cn});
        if (aa && style.capVertices <= 0) secs.push_back({s.pts[n - 1] + dn, LeftNormal(dn), -LeftNormal(dn), hn,
                                                          cn.WithAlpha(0)});
        if (style.capVertices > 0) {
            // Cap turns counter-clockwise, so the start begins at the left normal and the end at
            // the right one; each half disc then bulges away from the line.
            Cap(s.pts[0], LeftNormal(d0), h0, c0, style.capVertices, aa, out);
            Cap(s.pts[n - 1], -LeftNormal(dn), hn, cn, style.capVertices, aa, out);
        }
    }
    // Neighbouring sections within a corner are bridged too, which fills its bevel or round.
    for (size_t i = 1; i < secs.size(); ++i) Bridge(secs[i - 1], secs[i], aa, out);
}

}  // namespace engine
