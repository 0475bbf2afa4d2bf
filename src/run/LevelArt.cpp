/*
 * Turns a level's data into draw calls each frame: world positions go through ToScreen into
 * pixels, and colours and pictures come from level_pictures for the chosen look. Movement is
 * worked out from Time::time and small hashes of an index, so the Draw methods keep no animation
 * state between frames. LevelTiles needs its look, map rectangle and solids set before
 * ScatterDecor, and Refresh to rebuild the stored bounds. GateArt asks its barrier whether the way
 * is open, and that answer steers its bounds, its glow and whether PlaceMarker is called.
 */
#include "run/LevelArt.h"

#include <algorithm>
#include <cmath>

#include "core/RunContext.h"
#include "core/ScreenKeepOut.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Renderer.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color kInk{0.06f, 0.05f, 0.09f, 1};

// Projects on the z = 0 plane. Results are pixels with y growing upwards, as the sky's corners
// show, so a world rectangle's lower-left corner stays its lower-left corner on screen.
Vector2 ToScreen(const engine::Camera2D& cam, Vector2 w) {
    const Vector3 s = cam.WorldToScreenPoint(Vector3(w.x, w.y, 0));
    return {s.x, s.y};
}

// Scrambles the bits and keeps the low 24, giving a repeatable value from 0 to 1 with both ends
// possible. The same input gives the same value, which is what keeps motes, sparks and tufts in
// place without storing them; an input of 0 gives 0.
float Hash01(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

Color Tinted(float k, float a = 1) { return {k, k, k, a}; }

// Draws the part of a repeating tile picture that covers the world rectangle `r`, the tile grid on whole
// world units so neighbouring pieces line up. `shade(cellTop)` darkens by depth.
template <typename Shade>
void TileRect(engine::Renderer& rd, const engine::Camera2D& cam, engine::Texture& tex, const Rect& r, Shade shade) {
    const float ppu = cam.pixelsPerUnit();
    const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    for (float cy = std::floor(r.y); cy < r.yMax(); cy += 1) {
        const float y0 = std::max(cy, r.y), y1 = std::min(cy + 1, r.yMax());
        // Skips an empty row, which would otherwise ask for a source strip of no height.
        if (y1 <= y0) continue;
        // One tint per row, taken at the top of the visible piece, so shading changes in steps of
        // a world unit rather than smoothly.
        const Color tint = shade(y1);
        for (float cx = std::floor(r.x); cx < r.xMax(); cx += 1) {
            const float x0 = std::max(cx, r.x), x1 = std::min(cx + 1, r.xMax());
            if (x1 <= x0) continue;
            // Source y counts from the picture's top while world y counts upwards, hence cy + 1 -
            // y1. For a rectangle from y 0.25 to 1.25, row 0 takes the upper three quarters of the
            // picture (source y 0), and row 1 takes the bottom quarter (source y 0.75 of the
            // height).
            const Rect src((x0 - cx) * tw, (cy + 1 - y1) * th, (x1 - x0) * tw, (y1 - y0) * th);
            // A hair of overlap hides the seams filtering leaves between pieces.
            rd.DrawTexture(tex, src, ToScreen(cam, {x0, y0}), {(x1 - x0) * ppu + 0.6f, (y1 - y0) * ppu + 0.6f}, 0,
                           {0, 0}, engine::kFlipNone, tint);
        }
    }
}

// Takes points already in screen pixels, and the width in pixels too. The line closes itself, so
// the first point need not be repeated at the end.
void Outline(engine::Renderer& rd, const std::vector<Vector2>& screen, float width) {
    engine::LineStyle style;
    style.startWidth = style.endWidth = width;
    style.startColor = style.endColor = kInk;
    style.loop = true;
    rd.DrawPolyline(screen.data(), static_cast<int>(screen.size()), style);
}

}  // namespace

// --- backdrop ---------------------------------------------------------------------------------------

Rect LevelBackdrop::bounds() const { return Rect(-1e6f, -1e6f, 2e6f, 2e6f); }

// Paints back to front: sky, light, strips from far to near, then motes. The order matters because
// each later layer covers the earlier ones.
void LevelBackdrop::Draw(const engine::RenderContext& ctx) {
    engine::Renderer& rd = ctx.renderer;
    const engine::Camera2D& cam = ctx.camera;
    const LevelPalette& pal = level_pictures::Palette(look);
    const Vector2 screen = cam.screenSize();
    const float W = screen.x, H = screen.y;

    engine::Vertex sky[6];
    const Vector2 corners[4] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    const Color colors[4] = {pal.skyBottom, pal.skyBottom, pal.skyTop, pal.skyTop};
    // Two triangles sharing the diagonal from corner 0 to corner 2. The colours sit on the
    // corners, so the gradient comes from blending between vertices.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) sky[i] = {corners[order[i]], colors[order[i]] * materialColor, {}};
    rd.DrawTriangles(sky, 6);

    const float t = engine::Time::time;
    // A soft light low in the sky.
    rd.FillCircle({W * 0.72f, H * 0.78f}, H * 0.22f, pal.glow.WithAlpha(0.05f), engine::BlendMode::Additive);
    rd.FillCircle({W * 0.72f, H * 0.78f}, H * 0.1f, pal.glow.WithAlpha(0.06f), engine::BlendMode::Additive);

    const Vector2 centre = mapRect.center();
    const Vector3 camPos = cam.position;
    const float ppu = cam.pixelsPerUnit();
    // The share of the camera's movement each strip follows, far to near. With the camera 10 units
    // right of the map's middle at 100 pixels per unit, the far strip shifts 120 pixels left and
    // the near one 420. Both tables need an entry per layer: a missing one would be zero, leaving
    // that strip no size.
    static const float kDrift[level_pictures::kBackdropLayers] = {0.12f, 0.25f, 0.42f};
    static const float kHeight[level_pictures::kBackdropLayers] = {0.95f, 0.85f, 0.75f};
    for (int layer = 0; layer < level_pictures::kBackdropLayers; ++layer) {
        engine::Sprite strip = level_pictures::Backdrop(look, layer);
        if (!strip) continue;
        const float h = H * kHeight[layer];
        const float w = h * static_cast<float>(strip.texture->width()) / static_cast<float>(strip.texture->height());
        // At the map's middle height the strip starts 6% of the screen below the lower edge. A
        // camera going down raises it, and once that margin is used up the fill further down has
        // to cover the gap.
        const float bottom = -H * 0.06f - (camPos.y - centre.y) * ppu * kDrift[layer];
        // fmod keeps the sign of its first argument, so the result lies between -w and w. A
        // positive start is moved back by one width, for example 300 with w = 1000 becomes -700,
        // so the first copy reaches the left edge.
        float x0 = std::fmod(-(camPos.x - centre.x) * ppu * kDrift[layer], w);
        if (x0 > 0) x0 -= w;
        const Color tint = materialColor;
        for (float x = x0; x < W; x += w)
            rd.DrawTexture(*strip.texture, strip.pixelRect(), {x, bottom}, {w + 1, h}, 0, {0, 0}, engine::kFlipNone,
                           tint);
        if (bottom > 0) {  // the strip's own colour carries on below it
            const Color c = layer == 0 ? pal.far : layer == 1 ? pal.mid : pal.near;
            rd.FillRect(Rect(0, 0, W, bottom + 1), c * tint);
        }
    }

    // Motes drifting up through the air (fireflies, dust, snow, embers, sparks).
    for (int i = 0; i < 36; ++i) {
        // Position, speed and size are hashed from the mote's index, each with different constants
        // so that they don't follow one another.
        const float sx = Hash01(static_cast<uint32_t>(i) * 7919u + 11u);
        // In screen heights per second, 0.015 to 0.045, so a mote needs about 22 to 67 seconds to
        // cross the view before it wraps.
        const float speed = 0.015f + 0.03f * Hash01(static_cast<uint32_t>(i) * 104729u + 3u);
        const float sy = std::fmod(Hash01(static_cast<uint32_t>(i) * 31337u) + t * speed, 1.0f);
        const float sway = std::sin(t * 0.8f + static_cast<float>(i)) * 0.01f;
        // The 0.6 drift is more than the nearest strip's 0.42, so motes read as closer. Adding 10
        // keeps the fmod argument positive for camera shifts of up to nearly ten screen widths; a
        // negative result would put the mote left of the view.
        const float x = std::fmod(sx + sway - (camPos.x - centre.x) * ppu * 0.6f / W + 10.0f, 1.0f) * W;
        // On the ice look the height is turned over, so the motes fall like snow instead of
        // rising.
        const float y = (look == LevelLook::Ice ? 1.0f - sy : sy) * H;
        const float pulse = 0.5f + 0.5f * std::sin(t * 2.0f + static_cast<float>(i) * 1.7f);
        const float r = H * (0.0025f + 0.002f * Hash01(static_cast<uint32_t>(i) + 99u));
        rd.FillCircle({x, y}, r * 2.5f, pal.mote.WithAlpha(0.06f * pulse), engine::BlendMode::Additive);
        rd.FillCircle({x, y}, r, pal.mote.WithAlpha(0.35f * pulse + 0.1f), engine::BlendMode::Additive);
    }
}

// --- ground and decorations -----------------------------------------------------------------------------

void LevelTiles::Refresh() {
    // Starts from the map rectangle, so a level without solids still gets usable bounds. Solids
    // count through their outline points and not through their box; decorations are not counted.
    Rect b = mapRect;
    for (const LevelSolidLook& s : solids)
        for (const Vector2& p : s.points) {
            const float x0 = std::min(b.x, p.x), y0 = std::min(b.y, p.y);
            const float x1 = std::max(b.xMax(), p.x), y1 = std::max(b.yMax(), p.y);
            b = Rect(x0, y0, x1 - x0, y1 - y0);
        }
    // The rock around the map shows wherever the camera looks past it.
    bounds_ = Rect(b.x - 1e4f, b.y - 1e4f, b.width + 2e4f, b.height + 2e4f);
}

// Appends to decor without clearing it, so a second call adds a second set. It reads look, mapRect
// and solids, which must be final by then.
void LevelTiles::ScatterDecor(uint32_t seed, Vector2 keepClear) {
    int n = 0;
    for (const LevelSolidLook& s : solids) {
        // Counted before the skips, so a solid's number is its place in the list. Reordering the
        // solids therefore changes which tufts they get, even with the same seed.
        ++n;
        if (!s.isBox || s.oneWay || s.box.width < 2) continue;
        const float top = s.box.yMax();
        if (top > mapRect.yMax() - 1.5f) continue;  // under the ceiling nobody sees it
        // Candidate spots sit 1.6 apart and keep 0.8 from both ends. A box from x 0 to 10 gets
        // six: 0.8, 2.4, 4.0, 5.6, 7.2 and 8.8.
        for (float x = s.box.x + 0.8f; x < s.box.xMax() - 0.8f; x += 1.6f) {
            // Neighbouring spots on a box differ by at least 11 here (1.6 times 7, rounded), so
            // the draws h to h + 4 of one spot do not reuse those of the next.
            const uint32_t h = seed * 2654435761u + static_cast<uint32_t>(n) * 40503u +
                               static_cast<uint32_t>(std::lround((x + 1000) * 7));
            // Keeps roughly 42% of the spots.
            if (Hash01(h) > 0.42f) continue;
            // Shifts the tuft by up to 0.3 either way, which still leaves it at least 0.5 from the
            // box's ends.
            const float fx = x + (Hash01(h + 1) - 0.5f) * 0.6f;
            if (Vector2::Distance(Vector2(fx, top), keepClear) < 2.5f) continue;
            // Not where another solid stands on this one.
            bool covered = false;
            // Low overhangs count as covering too, since a tuft may be up to 1 unit tall. Over a
            // top at height 3, a box from 4 to 5 rules the spot out because 4 is within 4.2, while
            // one starting at 4.5 does not. One-way boxes are tested as well.
            for (const LevelSolidLook& o : solids)
                if (&o != &s && o.isBox && fx > o.box.x - 0.5f && fx < o.box.xMax() + 0.5f && o.box.y <= top + 1.2f &&
                    o.box.yMax() > top)
                    covered = true;
            if (covered) continue;
            LevelDecorLook d;
            d.kind = level_pictures::AutoDecor(look, static_cast<int>(Hash01(h + 2) * 3));
            const float k = 0.65f + 0.35f * Hash01(h + 3);
            d.size = {k, k};
            // Sunk slightly into the ground so that no gap shows under the tuft.
            d.foot = {fx, top - 0.04f};
            d.flip = Hash01(h + 4) > 0.5f;
            decor.push_back(d);
        }
    }
}

// Draws the surrounding rock first, then the solids in list order, then the decorations over them,
// so a later solid covers an earlier one where they overlap.
void LevelTiles::Draw(const engine::RenderContext& ctx) {
    engine::Renderer& rd = ctx.renderer;
    const engine::Camera2D& cam = ctx.camera;
    const LevelPalette& pal = level_pictures::Palette(look);
    const float ppu = cam.pixelsPerUnit();
    const Rect view = cam.worldRect();
    engine::Sprite ground = level_pictures::GroundTile(look);
    engine::Sprite cap = level_pictures::GroundCap(look);
    engine::Sprite plank = level_pictures::Plank(look);
    // All three pictures are needed: if one is missing nothing is drawn, decorations included.
    if (!ground || !cap || !plank) return;
    // Picture pixels become world units here, so cap and plank keep their proportions against the
    // one-unit ground tiles.
    const float capH = static_cast<float>(cap.texture->height()) / level_pictures::kTilePixels;
    const float plankH = static_cast<float>(plank.texture->height()) / level_pictures::kTilePixels;
    const float line = std::max(2.0f, ppu * 0.035f);

    // Rock past the map's edges, darker, so a view reaching beyond the map still sees ground.
    {
        // Widened to whole units to match the tile grid.
        const float x0 = std::floor(view.x), x1 = std::ceil(view.xMax());
        const float y0 = std::floor(view.y), y1 = std::ceil(view.yMax());
        auto outside = [&](Rect r) {
            if (r.width > 0 && r.height > 0)
                TileRect(rd, cam, *ground.texture, r, [&](float) { return Tinted(0.55f) * materialColor; });
        };
        const Rect& m = mapRect;
        // The strips below and above take the full view width, and the side strips only the map's
        // height, so corners are not drawn twice. A strip the view doesn't reach comes out with
        // zero or negative size and is dropped. With a map from x 0 to 40 and a view from 35.5 to
        // 45.5, the right strip runs from 40 to 46.
        outside(Rect(x0, y0, x1 - x0, std::min(m.y, y1) - y0));                      // below
        outside(Rect(x0, std::max(m.yMax(), y0), x1 - x0, y1 - std::max(m.yMax(), y0)));  // above
        outside(Rect(x0, m.y, std::min(m.x, x1) - x0, m.height));                      // left
        outside(Rect(std::max(m.xMax(), x0), m.y, x1 - std::max(m.xMax(), x0), m.height));  // right
    }

    std::vector<Vector2> screen;
    for (const LevelSolidLook& s : solids) {
        screen.clear();
        for (const Vector2& p : s.points) screen.push_back(ToScreen(cam, p));
        if (s.isBox && s.oneWay) {
            // A plank along the top; the space under it stays open.
            const Rect top(s.box.x, s.box.yMax() - plankH, s.box.width, plankH);
            // Pieces start at the platform's own left end, not on the world grid. The small
            // tolerance stops rounding from adding a sliver at the end.
            for (float x = top.x; x < top.xMax() - 1e-3f; x += 1) {
                // The last piece may be narrower, and its source is cropped to match rather than
                // squeezed: a 3.5 wide platform gets three full pieces and a half.
                const float w = std::min(1.0f, top.xMax() - x);
                const Rect src(0, 0, w * plank.texture->width(), static_cast<float>(plank.texture->height()));
                rd.DrawTexture(*plank.texture, src, ToScreen(cam, {x, top.y}), {w * ppu + 0.6f, plankH * ppu}, 0,
                               {0, 0}, engine::kFlipNone, materialColor);
            }
            // Rounded ends.
            for (float x : {top.x, top.xMax()})
                rd.FillCircle(ToScreen(cam, {x, s.box.yMax() - plankH * 0.28f}), ppu * plankH * 0.26f,
                              pal.plankLight * materialColor);
            continue;
        }
        if (s.isBox) {
            const Vector2 corner = ToScreen(cam, {s.box.x, s.box.y});
            // A plain base under the tiles, so any gap or see-through spot in them shows dark rock
            // instead of the backdrop.
            rd.FillRect(Rect(corner.x, corner.y, s.box.width * ppu, s.box.height * ppu), pal.rockDark * materialColor);
            const float top = s.box.yMax();
            // The brightness falls by 0.09 per unit of depth: 1 at the surface, 0.73 three units
            // down, and the floor of 0.55 from five units on.
            TileRect(rd, cam, *ground.texture, s.box, [&](float cellTop) {
                // Deeper rock is darker: the top reads as the lit, walkable face.
                return Tinted(std::max(0.55f, 1.0f - 0.09f * (top - cellTop))) * materialColor;
            });
            Outline(rd, screen, line);
            // A box reaching the map's top edge is ceiling or full-height wall with no walkable
            // top in the map, so it gets no cap.
            if (top < mapRect.yMax() - 0.05f) {
                for (float x = s.box.x; x < s.box.xMax() - 1e-3f; x += 1) {
                    const float w = std::min(1.0f, s.box.xMax() - x);
                    const Rect src(0, 0, w * cap.texture->width(), static_cast<float>(cap.texture->height()));
                    rd.DrawTexture(*cap.texture, src, ToScreen(cam, {x, top - capH + 0.02f}),
                                   {w * ppu + 0.6f, capH * ppu}, 0, {0, 0}, engine::kFlipNone, materialColor);
                }
            }
            continue;
        }
        // A slope or any other outline: a plain fill in the rock's tone, the cap along faces that look up.
        const Color fill = (s.oneWay ? pal.plank : pal.rockMid) * materialColor;
        if (screen.size() >= 3) {
            // Splits the outline into a fan around its first point, so five points give three
            // triangles. This fits convex outlines; a dented one could be filled outside its edge.
            for (size_t i = 1; i + 1 < screen.size(); ++i) {
                const Vector2 tri[3] = {screen[0], screen[i], screen[i + 1]};
                rd.FillConvexPolygon(tri, 3, fill);
            }
        }
        Outline(rd, screen, line);
        // Sums to twice the signed area, positive for a counter-clockwise outline: the unit square
        // gives 2. Only the sign is used, to tell which side of an edge is outside, so either
        // winding works.
        float area = 0;
        for (size_t i = 0; i < s.points.size(); ++i) {
            const Vector2& a = s.points[i];
            const Vector2& b = s.points[(i + 1) % s.points.size()];
            area += a.x * b.y - b.x * a.y;
        }
        for (size_t i = 0; i < s.points.size(); ++i) {
            const Vector2 a = s.points[i], b = s.points[(i + 1) % s.points.size()];
            Vector2 d = b - a;
            const float len = d.magnitude();
            // Repeated points make an edge of no length, which would divide by zero in the normal.
            if (len < 1e-3f) continue;
            // Outward normal: to the right of the edge for a counter-clockwise outline.
            Vector2 nrm = area > 0 ? Vector2(d.y, -d.x) / len : Vector2(-d.y, d.x) / len;
            // Keeps faces tilted at most 60 degrees from level. A 45 degree slope has a normal y
            // of about 0.71 and gets a cap; walls and undersides do not.
            if (nrm.y < 0.5f) continue;
            const Vector2 pts[2] = {ToScreen(cam, a), ToScreen(cam, b)};
            engine::LineStyle st;
            st.startWidth = st.endWidth = ppu * 0.16f;
            st.startColor = st.endColor = pal.cap * materialColor;
            st.capVertices = 4;
            rd.DrawPolyline(pts, 2, st);
            st.startWidth = st.endWidth = ppu * 0.05f;
            st.startColor = st.endColor = pal.capLight * materialColor;
            rd.DrawPolyline(pts, 2, st);
        }
    }

    for (const LevelDecorLook& d : decor) {
        engine::Sprite s = level_pictures::Decor(look, d.kind);
        if (!s) continue;
        const Rect r(d.foot.x - d.size.x / 2, d.foot.y, d.size.x, d.size.y);
        // The bounds of this renderer are huge, so decorations out of view have to be dropped one
        // by one here.
        if (!view.Overlaps(r)) continue;
        rd.DrawTexture(*s.texture, s.pixelRect(), ToScreen(cam, d.foot), d.size * ppu, 0, {0.5f, 0},
                       d.flip ? engine::kFlipX : engine::kFlipNone, materialColor);
    }
}

// --- gate and barrier -------------------------------------------------------------------------------

bool GateArt::open() const {
    // Checked first, so a gate that starts open stays open whatever its barrier does. Otherwise a
    // missing barrier counts as open too.
    if (startsOpen) return true;
    engine::Entity* b = barrier.get();
    return !b || !b->activeInHierarchy();
}

Rect GateArt::bounds() const {
    // Open, its edge arrow may show from anywhere.
    if (open()) return Rect(-1e6f, -1e6f, 2e6f, 2e6f);
    const Vector3 p = transform()->position();
    return Rect(p.x - size.x, p.y - size.y, size.x * 2, size.y * 2.5f);
}

// The light and sparks go down before the frame so that the stone covers their edges, and the
// marker comes last, on top. The entity's position is the middle of the doorway, and its scale is
// not applied to size.
void GateArt::Draw(const engine::RenderContext& ctx) {
    engine::Renderer& rd = ctx.renderer;
    const engine::Camera2D& cam = ctx.camera;
    const LevelPalette& pal = level_pictures::Palette(look);
    const float ppu = cam.pixelsPerUnit();
    const Vector3 p3 = transform()->position();
    const Vector2 c(p3.x, p3.y);
    const float t = engine::Time::time;
    const bool isOpen = open();
    const Color glow = pal.glow;

    // The light inside breathes; open, it is stronger and a little faster.
    const float pulse = 0.5f + 0.5f * std::sin(t * (isOpen ? 4.0f : 2.0f));
    const Vector2 cs = ToScreen(cam, c);
    const float halo = size.y * ppu * (isOpen ? 0.95f : 0.7f);
    rd.FillCircle(cs, halo * (1.0f + 0.06f * pulse), glow.WithAlpha(isOpen ? 0.16f : 0.07f),
                  engine::BlendMode::Additive);
    rd.FillCircle(cs, halo * 0.6f, glow.WithAlpha(isOpen ? 0.2f : 0.08f), engine::BlendMode::Additive);
    const Rect inner(c.x - size.x / 2, c.y - size.y / 2, size.x, size.y);
    const Vector2 lo = ToScreen(cam, {inner.x, inner.y});
    {
        engine::Vertex v[6];
        const Vector2 q[4] = {lo, {lo.x + inner.width * ppu, lo.y}, {lo.x + inner.width * ppu, lo.y + inner.height * ppu},
                              {lo.x, lo.y + inner.height * ppu}};
        const float a = isOpen ? 0.75f : 0.35f;
        const Color bottom = glow.WithAlpha(a), top = Color::Lerp(glow, Color::white(), 0.5f).WithAlpha(a * 0.5f);
        const Color cols[4] = {bottom, bottom, top, top};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = {q[order[i]], cols[order[i]], {}};
        rd.DrawTriangles(v, 6, nullptr, engine::BlendMode::Additive);
    }
    // Sparks rising through the doorway.
    for (int i = 0; i < 10; ++i) {
        const float speed = isOpen ? 0.7f : 0.35f;
        // The spark's progress from floor to top, about 2.9 seconds when closed and 1.4 when open.
        // It shrinks to 40% and fades out fully by the top, so the jump back to the floor is not
        // seen.
        const float f = std::fmod(Hash01(static_cast<uint32_t>(i) * 977u) + t * speed, 1.0f);
        const float x = inner.x + inner.width * (0.15f + 0.7f * Hash01(static_cast<uint32_t>(i) * 131u + 5u)) +
                        0.08f * std::sin(t * 3 + static_cast<float>(i));
        const float y = inner.y + inner.height * f;
        rd.FillCircle(ToScreen(cam, {x, y}), ppu * 0.05f * (1.0f - f * 0.6f),
                      Color::Lerp(glow, Color::white(), 0.6f).WithAlpha(1.0f - f), engine::BlendMode::Additive);
    }
    if (engine::Sprite frame = level_pictures::GateFrame(look)) {
        // The frame is 0.4 wider than the doorway on both sides and 0.6 taller, standing on the
        // same floor line.
        const Vector2 fsize(size.x + 0.8f, size.y + 0.6f);
        rd.DrawTexture(*frame.texture, frame.pixelRect(), ToScreen(cam, {c.x, inner.y}), fsize * ppu, 0, {0.5f, 0},
                       engine::kFlipNone, materialColor);
    }
    if (!isOpen) return;

    // The marker: a chevron bouncing at the gate, and an arrow at the edge while the gate is out of view.
    const RunContext* run = RunContext::Find(entity()->scene());
    // The absolute sine gives a bounce from 0 to kBounce with a sharp turn at the bottom, like a
    // ball. Without a run context the marker is placed with no regard for the heads-up layer.
    const Marker m = PlaceMarker(cam, run ? &run->hudKeepOut : nullptr, std::fabs(std::sin(t * 3.5f)) * kBounce);
    // Both strokes run chevronArm back and chevronArm sideways from the tip, so they meet at a
    // right angle.
    const Vector2 side(-m.chevronDir.y, m.chevronDir.x);
    const Vector2 back = m.chevronTip - m.chevronDir * m.chevronArm;
    const Vector2 chevron[3] = {back - side * m.chevronArm, m.chevronTip, back + side * m.chevronArm};
    engine::LineStyle st;
    // Drawn twice, first wide in ink and then narrower in yellow, which leaves a dark rim that
    // stands out on any background.
    st.startWidth = st.endWidth = ppu * 0.2f;
    st.startColor = st.endColor = kInk;
    st.capVertices = 4;
    st.cornerVertices = 4;
    rd.DrawPolyline(chevron, 3, st);
    st.startWidth = st.endWidth = ppu * 0.12f;
    st.startColor = st.endColor = Color(1, 0.95f, 0.6f, 1);
    rd.DrawPolyline(chevron, 3, st);

    if (!m.edgeArrow) return;
    const Vector2 dir = m.arrowDir, at = m.arrowAt;
    const float a = m.arrowSize;
    const Vector2 across(-dir.y, dir.x);
    const Vector2 tri[3] = {at + dir * a * 1.3f, at - dir * a * 0.7f + across * a, at - dir * a * 0.7f - across * a};
    // The disc's radius matches Marker::arrowRadius, which PlaceMarker uses to keep the arrow
    // clear. The triangle's farthest corner is 1.3 sizes out, so it fits inside; change the two
    // together.
    rd.FillCircle(at, a * 1.5f, kInk.WithAlpha(0.55f));
    rd.FillConvexPolygon(tri, 3, Color(1, 0.95f, 0.6f, 1));
}

// Only computes, so it can be called without drawing. It tries three places for the chevron, falls
// back to sliding one inwards, and adds the edge arrow when the gate's middle is out of view.
GateArt::Marker GateArt::PlaceMarker(const engine::Camera2D& cam, const ScreenKeepOut* keepOut, float bounce) const {
    Marker m;
    const float ppu = cam.pixelsPerUnit();
    const Vector3 p3 = transform()->position();
    const Vector2 c(p3.x, p3.y);
    const Rect inner(c.x - size.x / 2, c.y - size.y / 2, size.x, size.y);
    const Vector2 screen = cam.screenSize();
    const Vector2 mid(screen.x / 2, screen.y / 2);
    const Vector2 cs = ToScreen(cam, c);
    m.chevronArm = ppu * 0.42f;

    // Over the gate pointing down; else beside it, on the side towards the view's middle first, pointing in.
    const float towardsMiddle = cs.x < mid.x ? 1.0f : -1.0f;
    struct Place {
        Vector2 tip;  // world, before the bounce
        Vector2 dir;
    };
    const float beside = size.x / 2 + 0.65f;
    const Place places[3] = {{{c.x, inner.yMax() + 0.75f}, {0, -1}},
                             {{c.x + towardsMiddle * beside, c.y}, {-towardsMiddle, 0}},
                             {{c.x - towardsMiddle * beside, c.y}, {towardsMiddle, 0}}};
    const Place* chosen = nullptr;
    for (const Place& place : places) {
        Marker probe = m;
        probe.chevronDir = place.dir;
        // Tests the place at half bounce, with a circle wide enough for the whole swing. The
        // choice therefore doesn't depend on the current bounce and the chevron won't hop between
        // places while it moves.
        probe.chevronTip = ToScreen(cam, place.tip - place.dir * (kBounce * 0.5f));
        if (!keepOut || keepOut->Clear(probe.chevronCentre(), probe.chevronRadius(ppu))) {
            chosen = &place;
            break;
        }
    }
    if (chosen) {
        m.chevronDir = chosen->dir;
        m.chevronTip = ToScreen(cam, chosen->tip - chosen->dir * bounce);
    } else {
        // A gate in a corner the heads-up layer covers: the chevron comes in towards the view's middle
        // until it is clear, still pointing at the gate.
        Marker probe = m;
        probe.chevronDir = places[0].dir;
        probe.chevronTip = ToScreen(cam, places[0].tip - places[0].dir * (kBounce * 0.5f));
        // keepOut can't be null here, because without it the first place would have been accepted.
        const Vector2 centre = keepOut->SlideClear(probe.chevronCentre(), mid, probe.chevronRadius(ppu));
        Vector2 d = cs - centre;
        const float dl = d.magnitude();
        // Within a pixel of the gate's middle there is no usable direction, so it points straight
        // down.
        m.chevronDir = dl > 1 ? d / dl : Vector2(0, -1);
        // The cleared centre stands for half bounce, so the chevron swings evenly around it: at
        // 100 pixels per unit, 17.5 pixels either way, which the radius already allows for.
        const float lift = (bounce - kBounce * 0.5f) * ppu;
        m.chevronTip = centre + m.chevronDir * (m.chevronArm * 0.5f - lift);
    }

    if (cam.worldRect().Contains(c)) return m;
    Vector2 dir = cs - mid;
    const float len = dir.magnitude();
    // Guards the division below when the gate projects onto the screen's middle.
    if (len < 1) return m;
    dir = dir / len;
    const float margin = screen.y * 0.09f;
    // How far one can go from the middle along dir before meeting the inset side edge, and below
    // it the top or bottom edge; the nearer one counts. On a 1600 by 900 view the margin is 81;
    // for direction (0.8, 0.6) these are about 899 and 615, so the arrow lands at (1292, 819). The
    // 1e9 means that edge is never met.
    const float sx = dir.x != 0 ? (screen.x / 2 - margin) / std::fabs(dir.x) : 1e9f;
    const float sy = dir.y != 0 ? (screen.y / 2 - margin) / std::fabs(dir.y) : 1e9f;
    m.edgeArrow = true;
    m.arrowDir = dir;
    m.arrowSize = screen.y * 0.035f;
    m.arrowAt = mid + dir * std::min(sx, sy);
    if (keepOut) m.arrowAt = keepOut->SlideClear(m.arrowAt, mid, m.arrowRadius());
    return m;
}

// Uses the unscaled size, twice the field's extent at scale 1. Shrinking leaves spare room, but a
// scale near 2 or more would outgrow it.
Rect BarrierArt::bounds() const {
    const Vector3 p = transform()->position();
    return Rect(p.x - size.x, p.y - size.y, size.x * 2, size.y * 2);
}

void BarrierArt::Draw(const engine::RenderContext& ctx) {
    engine::Renderer& rd = ctx.renderer;
    const engine::Camera2D& cam = ctx.camera;
    const float ppu = cam.pixelsPerUnit();
    const Vector3 p3 = transform()->position();
    const Vector3 sc = transform()->lossyScale();
    // Absolute values, so a mirrored entity still gives a positive size.
    const Vector2 sz(size.x * std::fabs(sc.x), size.y * std::fabs(sc.y));
    // Stops once the field has shrunk to almost nothing, as the edge lines have a fixed thickness
    // and would still show.
    if (sz.x <= 0.01f || sz.y <= 0.01f) return;
    const float t = engine::Time::time;
    const Rect r(p3.x - sz.x / 2, p3.y - sz.y / 2, sz.x, sz.y);
    const Vector2 lo = ToScreen(cam, {r.x, r.y});
    const Rect sr(lo.x, lo.y, sz.x * ppu, sz.y * ppu);
    const float a = materialColor.a;
    rd.FillRect(sr, color.WithAlpha(0.28f * a), engine::BlendMode::Additive);
    // Bands running up the field.
    rd.PushClip(sr);
    for (int i = 0; i < 6; ++i) {
        // Six evenly spaced bands, each taking about 2.2 seconds to climb before starting again at
        // the bottom.
        const float f = std::fmod(static_cast<float>(i) / 6.0f + t * 0.45f, 1.0f);
        rd.FillRect(Rect(sr.x, sr.y + f * sr.height, sr.width, sr.height * 0.05f), color.WithAlpha(0.35f * a),
                    engine::BlendMode::Additive);
    }
    for (int i = 1; i < 4; ++i) {
        const float x = sr.x + sr.width * static_cast<float>(i) / 4.0f;
        // Swings between 0.2 and 1, with a shift per line so that the three don't flicker
        // together.
        const float flick = 0.6f + 0.4f * std::sin(t * 9.0f + static_cast<float>(i) * 2.1f);
        rd.FillRect(Rect(x - ppu * 0.03f, sr.y, ppu * 0.06f, sr.height), color.WithAlpha(0.4f * flick * a),
                    engine::BlendMode::Additive);
    }
    rd.PopClip();
    const Color edge = Color::Lerp(color, Color::white(), 0.55f).WithAlpha(a);
    rd.FillRect(Rect(sr.x - ppu * 0.05f, sr.y, ppu * 0.1f, sr.height), edge);
    rd.FillRect(Rect(sr.xMax() - ppu * 0.05f, sr.y, ppu * 0.1f, sr.height), edge);
    rd.FillRect(Rect(sr.x, sr.y - ppu * 0.04f, sr.width, ppu * 0.08f), edge);
    rd.FillRect(Rect(sr.x, sr.yMax() - ppu * 0.04f, sr.width, ppu * 0.08f), edge);
}
