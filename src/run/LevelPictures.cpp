/*
 * Paints the pictures of a level with shapes and gradients, coloured from one palette per look,
 * and returns them as sprites. A request builds a name from the piece and the look, then hands
 * that name and a paint closure to LookPicture, which passes them to the engine and notes the
 * frame in which the look was wanted. That note decides when another look's textures are
 * unregistered, so the names built for requests and those built in Forget have to agree. Placement
 * and shading vary through a hash of fixed integers, and the backdrop strips use whole-number
 * waves so that their two ends meet.
 */
#include "run/LevelPictures.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Sprite;
using engine::Vector2;

namespace level_pictures {

namespace {

constexpr float kPi = 3.14159265f;
const Color kInk{0.06f, 0.05f, 0.09f, 1};

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Scales brightness and keeps alpha. A factor above 1 brightens and nothing is clamped here: the
// ground stones go up to 1.1 * 1.05 = 1.155.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A small deterministic hash so every painted strip comes out the same in every run.
float Hash(int i, int salt) {
    // The casts to unsigned make a negative index legal, since unsigned overflow wraps;
    // PaintGroundTile passes -1.
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(salt) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Builds the key under which a picture is requested and later unregistered, for example
// "Level/Backdrop/forest2" for layer 2 of the forest. A negative n leaves the number out.
std::string Name(const char* what, LevelLook look, int n = -1) {
    std::string s = std::string("Level/") + what + "/" + LookName(look);
    if (n >= 0) s += std::to_string(n);
    return s;
}

// At four bytes a pixel one strip takes 2 MB, so the three layers of a look come to 6 MB.
constexpr int kStripW = 1024, kStripH = 512;

// Fills everything under the ridge y = top(x) (picture pixels, y down), periodic across the strip.
void Ridge(Painter& p, const std::function<float(float)>& top, Color c, Color haze) {
    // The outline is sampled every 8 pixels from 0 to 1024 inclusive and then closed through the
    // two bottom corners. Both ends are sampled, so top(0) and top(1024) must agree or a step
    // shows where the strip repeats.
    std::vector<Vector2> pts;
    for (int x = 0; x <= kStripW; x += 8) pts.push_back({static_cast<float>(x), top(static_cast<float>(x))});
    pts.push_back({kStripW, kStripH});
    pts.push_back({0, kStripH});
    // Finds the highest point of the ridge, which is the smallest y, so the gradient starts with
    // haze at the tallest peak and reaches the full colour at the bottom edge.
    float hi = kStripH;
    for (const Vector2& q : pts) hi = std::min(hi, q.y);
    p.FillPolygon(pts, Paint::Linear({0, hi}, {0, kStripH}, haze, c));
}

// Draws `shape` at x and at x +- the strip width so the strip repeats without a seam.
void Wrapped(float x, const std::function<void(float)>& shape) {
    // A shape at x = 30 is drawn again at 1054, so the part cut off at the left edge shows up at
    // the right one. The margin covers shapes reaching up to 200 pixels from their x; a wider one
    // would need a larger margin. The widest here are the void's islands, at most 154 to a side.
    shape(x);
    if (x < 200) shape(x + kStripW);
    if (x > kStripW - 200) shape(x - kStripW);
}

// freq counts full waves across the strip and must be a whole number: the angle then grows by a
// multiple of 2 pi from one end to the other and the two ends meet. The phase is in radians and
// may be anything.
float Wave(float x, float freq, float phase) { return std::sin(x / kStripW * 2 * kPi * freq + phase); }

// Stacks three triangles from the widest at the bottom to the narrowest at the top. Each is 0.52 h
// tall but sits just 0.25 h above the one before, so they overlap into one silhouette. With h =
// 100 the tip ends 105 pixels above base.
void Pine(Painter& p, float x, float base, float h, Color c) {
    const float w = h * 0.34f;
    for (int i = 0; i < 3; ++i) {
        const float y0 = base - h * (0.25f + 0.25f * static_cast<float>(i));
        const float ww = w * (1.0f - 0.25f * static_cast<float>(i));
        p.FillPolygon({{x - ww, y0 + h * 0.22f}, {x, y0 - h * 0.3f}, {x + ww, y0 + h * 0.22f}}, c);
    }
    // The trunk runs 4 pixels past base so that no gap opens between it and the ground.
    p.FillRect(engine::Rect(x - h * 0.035f, base - h * 0.25f, h * 0.07f, h * 0.25f + 4), c);
}

// Paints one strip of a look, with layer 0 the farthest. Nearer layers take a darker palette
// entry, sit lower and, where they carry trees, icicles or islands, have fewer and larger ones.
void PaintBackdrop(Painter& p, LevelLook look, int layer) {
    const LevelPalette& pal = Palette(look);
    const Color c = layer == 0 ? pal.far : layer == 1 ? pal.mid : pal.near;
    // The haze is the layer's colour moved 35% towards the lower sky, so ridges fade into the sky
    // at their tops.
    const Color haze = Mix(c, pal.skyBottom, 0.35f);
    // The salt does double duty: it seeds Hash and also serves as a wave phase, so layers of one
    // look differ both in outline and in what stands on them.
    const int salt = static_cast<int>(look) * 10 + layer;
    // Gives y = 220, 315 and 410 for the three layers, in a picture 512 high.
    const float base = 220.0f + 95.0f * static_cast<float>(layer);  // the ridge comes nearer the bottom
    switch (look) {
        case LevelLook::Forest: {
            Ridge(p, [&](float x) { return base + 34 * Wave(x, 2, salt) + 18 * Wave(x, 5, salt * 2.0f); }, c, haze);
            const int trees = layer == 0 ? 22 : layer == 1 ? 14 : 8;
            for (int i = 0; i < trees; ++i) {
                // Every tree gets its own slot of the strip and a random place inside it, which
                // avoids both big clumps and long bare stretches. The other scattered shapes below
                // use the same scheme.
                const float x = (static_cast<float>(i) + Hash(i, salt)) * kStripW / trees;
                const float h = (layer == 0 ? 70.0f : layer == 1 ? 120.0f : 190.0f) * (0.7f + 0.5f * Hash(i, salt + 1));
                // Repeats the formula of the ridge above to find the ground under this tree, so
                // the two must be changed together. The extra 10 pixels sink the foot into the
                // ridge.
                const float ground = base + 34 * Wave(x, 2, salt) + 18 * Wave(x, 5, salt * 2.0f) + 10;
                Wrapped(x, [&](float xx) { Pine(p, xx, ground, h, c); });
            }
            break;
        }
        case LevelLook::Desert: {
            if (layer == 1) {  // mesas: flat tops with steep sides
                Ridge(p, [&](float x) {
                    // v stays within -1.5 to 1.5 and is cut into three levels: above 0.35 a flat
                    // top 70 pixels over base, below -0.2 a flat floor 40 under it, and a gently
                    // varying shelf between them. The steep sides are the jumps between
                    // neighbouring samples.
                    const float v = Wave(x, 3, salt) + 0.5f * Wave(x, 7, 1.3f);
                    return base + (v > 0.35f ? -70.0f : v > -0.2f ? 10.0f * v : 40.0f);
                }, c, haze);
            } else {
                Ridge(p, [&](float x) { return base + 30 * Wave(x, 2, salt) + 12 * Wave(x, 6, 0.7f); }, c, haze);
            }
            if (layer == 2) {
                for (int i = 0; i < 5; ++i) {
                    const float x = (static_cast<float>(i) + Hash(i, salt)) * kStripW / 5;
                    // The same curve as the ridge of this layer, plus 8 pixels so the cactus
                    // stands in the sand rather than on its edge. A change to one needs the same
                    // change in the other.
                    const float g = base + 30 * Wave(x, 2, salt) + 12 * Wave(x, 6, 0.7f) + 8;
                    Wrapped(x, [&](float xx) {  // a cactus with two arms
                        p.FillRoundedRect(engine::Rect(xx - 10, g - 110, 20, 112), 10, c);
                        p.FillRoundedRect(engine::Rect(xx - 38, g - 80, 14, 44), 7, c);
                        p.FillRect(engine::Rect(xx - 38, g - 44, 30, 12), c);
                        p.FillRoundedRect(engine::Rect(xx + 24, g - 96, 14, 50), 7, c);
                        p.FillRect(engine::Rect(xx + 8, g - 56, 30, 12), c);
                    });
                }
            }
            break;
        }
        case LevelLook::Ice: {
            Ridge(p, [&](float x) {
                // The absolute value folds each wave into two humps, so 4 waves give 8 and 6 give
                // 12. Since y points down, the humps become rounded peaks and the zero crossings
                // sharp notches between them.
                return base + 60 - 90 * std::fabs(Wave(x, layer == 0 ? 4.0f : 6.0f, salt)) - 14 * Wave(x, 11, 0.4f);
            }, c, haze);
            // Icicles hanging from the cave roof.
            const int n = layer == 0 ? 26 : layer == 1 ? 16 : 10;
            for (int i = 0; i < n; ++i) {
                const float x = (static_cast<float>(i) + Hash(i, salt)) * kStripW / n;
                // In layer 2 an icicle is between 80 and 240 pixels long, which ends well above
                // that layer's highest ridge at about y = 366.
                const float len = (40.0f + 60.0f * static_cast<float>(layer)) * (0.5f + Hash(i, salt + 3));
                const float w = 10.0f + 8.0f * static_cast<float>(layer);
                Wrapped(x, [&](float xx) { p.FillPolygon({{xx - w, -2}, {xx + w, -2}, {xx, len}}, c); });
            }
            // A band along the top edge joins the icicles into one roof. It starts 2 pixels
            // outside the picture, as they do, and gets thicker in nearer layers.
            p.FillRect(engine::Rect(0, -2, kStripW, 10.0f + 6.0f * static_cast<float>(layer)), c);
            break;
        }
        case LevelLook::Lava: {
            if (layer == 0) {  // the works: blocks and chimneys against the glow
                Ridge(p, [&](float x) {
                    // Blocks are 64 pixels wide, so 16 of them fill the strip. The last sample, x
                    // = 1024, falls in block 16, and the remainder below turns it into block 0,
                    // which gives both ends the same height.
                    const int block = static_cast<int>(x / 64);
                    return base - 90 * Hash(block % 16, salt);
                }, c, haze);
                for (int i = 0; i < 6; ++i) {
                    const float x = (static_cast<float>(i) + Hash(i, salt + 4)) * kStripW / 6;
                    Wrapped(x, [&](float xx) { p.FillRect(engine::Rect(xx - 9, base - 230, 18, 200), c); });
                }
            } else {
                Ridge(p, [&](float x) {
                    return base + 30 * Wave(x, 3, salt) + 22 * std::fabs(Wave(x, 13, 0.2f)) - 20 * Wave(x, 7, 1.0f);
                }, c, haze);
                // Glowing seams in the rock.
                for (int i = 0; i < 8; ++i) {
                    // Separate salts for x and y keep the height of a seam from following its
                    // place along the strip.
                    const float x = (static_cast<float>(i) + Hash(i, salt + 5)) * kStripW / 8;
                    const float y = base + 70 + 90 * Hash(i, salt + 6);
                    Wrapped(x, [&](float xx) {
                        p.StrokePolyline({{xx - 40, y}, {xx - 10, y - 14}, {xx + 16, y + 6}, {xx + 44, y - 8}}, 4,
                                         pal.glow.WithAlpha(0.35f));
                    });
                }
            }
            break;
        }
        case LevelLook::Void: {
            // Floating islands: flat tops, a point below.
            const int n = layer == 0 ? 7 : layer == 1 ? 5 : 4;
            for (int i = 0; i < n; ++i) {
                const float x = (static_cast<float>(i) + Hash(i, salt)) * kStripW / n;
                const float y = base - 60 + 120 * Hash(i, salt + 1);
                // This is half the width of an island. Layer 2 gives 110 * 1.4 = 154 at most,
                // which stays inside the margin of Wrapped.
                const float w = (50.0f + 30.0f * static_cast<float>(layer)) * (0.8f + 0.6f * Hash(i, salt + 2));
                Wrapped(x, [&](float xx) {
                    // The flat ellipse is the top surface, the polygon hangs the rock beneath it
                    // down to 0.9 w, and the last triangle sets a small peak on it, tinted
                    // slightly with the glow.
                    p.FillEllipse({xx, y}, {w, w * 0.18f}, c);
                    p.FillPolygon({{xx - w, y}, {xx + w, y}, {xx + w * 0.2f, y + w * 0.9f}, {xx - w * 0.15f, y + w * 0.6f}},
                                  c);
                    p.FillPolygon({{xx - w * 0.2f, y - w * 0.1f}, {xx, y - w * 0.7f}, {xx + w * 0.15f, y - w * 0.1f}},
                                  Mix(c, pal.glow, 0.15f));
                });
            }
            // Just the nearest layer has a floor, between y = 452 and 492; the other two stay open
            // beneath their islands.
            if (layer == 2)
                Ridge(p, [&](float x) { return kStripH - 40 + 20 * Wave(x, 5, 0.5f); }, c, haze);
            break;
        }
    }
}

// Lays stones over a dark fill. Each stone is inset by 3 pixels on every side, so the fill shows
// through as joints 6 pixels wide.
void PaintGroundTile(Painter& p, LevelLook look) {
    const LevelPalette& pal = Palette(look);
    const float s = kTilePixels;
    p.FillRect(engine::Rect(0, 0, s, s), pal.rockDark);
    // Two rows of stones, offset by half a stone; stones crossing an edge are drawn on both sides.
    const int salt = static_cast<int>(look) * 7;
    for (int row = 0; row < 2; ++row) {
        const float y = row * s / 2;
        // A stone is 48 pixels wide, so the second row shifts by 24. Its stones then start at -24,
        // 24, 72 and 120, which is why the loop begins at -1: without that one the left edge would
        // have a hole.
        const float off = row == 0 ? 0 : s / 4;
        for (int i = -1; i <= 2; ++i) {
            const float x = off + static_cast<float>(i) * s / 2;
            // Brightness varies between 0.9 and 1.1 per stone. The factor 5 gives the rows the
            // separate index ranges -1..2 and 4..7, so the second does not copy the shades of the
            // first.
            const float k = 0.9f + 0.2f * Hash(i + row * 5, salt);
            const engine::Rect r(x + 3, y + 3, s / 2 - 6, s / 2 - 6);
            p.FillRoundedRect(r, 8, Paint::Linear({0, y}, {0, y + s / 2}, Shade(pal.rockMid, k * 1.05f),
                                                    Shade(pal.rockMid, k * 0.85f)));
            // A pale strip along the upper edge makes the stone look lit from above.
            p.FillRoundedRect(engine::Rect(r.x + 4, r.y + 3, r.width - 8, 5), 2.5f, pal.rockLight.WithAlpha(0.55f));
        }
    }
    // A few specks so the repeat is less plain.
    for (int i = 0; i < 6; ++i)
        p.FillCircle({s * Hash(i, salt + 1), s * Hash(i, salt + 2)}, 2.5f, pal.rockLight.WithAlpha(0.4f));
}

// Paints the strip laid along the top of the ground. The outline goes across the top from left to
// right and comes back along the fringe from right to left, so the points form one simple polygon.
void PaintCap(Painter& p, LevelLook look) {
    const LevelPalette& pal = Palette(look);
    const float s = kTilePixels, band = 16;
    std::vector<Vector2> edge;  // the fringe under the top band, periodic across the tile
    const int salt = static_cast<int>(look) * 3 + 1;
    edge.push_back({0, 0});
    edge.push_back({s, 0});
    const int teeth = look == LevelLook::Forest ? 8 : look == LevelLook::Ice ? 5 : 4;
    for (int i = teeth; i >= 0; --i) {
        const float x = s * static_cast<float>(i) / teeth;
        // The two ends have a fixed drop of 4, so the fringe is at y = 20 on both sides and
        // neighbouring tiles join. The teeth between them hang to random depths, longest for ice.
        const float drop = i == 0 || i == teeth ? 4.0f : 4.0f + (look == LevelLook::Ice ? 16.0f : 10.0f) * Hash(i, salt);
        edge.push_back({x, band + drop});
        // A point halfway to the next tooth pulls the edge back up, which makes teeth instead of a
        // slope. The desert's goes up less, for a softer edge. At i = 0 it is left out because it
        // would lie outside the tile.
        if (i > 0) edge.push_back({x - s / teeth / 2, band + (look == LevelLook::Desert ? 4.0f : 1.0f)});
    }
    p.FillPolygon(edge, Paint::Linear({0, 0}, {0, band + 16}, pal.cap, Shade(pal.cap, 0.7f)));
    p.FillRect(engine::Rect(0, 0, s, 5), pal.capLight);
    if (look == LevelLook::Forest) {  // blades standing above the line
        for (int i = 0; i < 6; ++i) {
            // The blades stand between x = 5 and x = 95, so none crosses the side of the 96 pixel
            // tile and gets cut.
            const float x = 8 + static_cast<float>(i) * 16 + 4 * Hash(i, salt);
            p.FillPolygon({{x - 3, 4}, {x + 1, -1 + 0.0f}, {x + 3, 4}}, pal.capLight);
        }
    }
    if (look == LevelLook::Lava)  // the hot crust glows along its seam
        p.FillRect(engine::Rect(0, band - 2, s, 3), pal.glow.WithAlpha(0.8f));
    // Painted last so the ink covers the cap and the grass. Half of the bar lies above the
    // picture, leaving a line one pixel thick.
    p.FillRect(engine::Rect(0, -1, s, 2), kInk);
}

// The board takes the upper 30 pixels of a picture 48 high, and below it there are just the
// braces. Its bands run the full width so that planks side by side form one long ledge.
void PaintPlank(Painter& p, LevelLook look) {
    const LevelPalette& pal = Palette(look);
    const float s = kTilePixels;
    // A board on two cross beams with open space beneath: it reads as a ledge, not a wall.
    p.FillRect(engine::Rect(0, 0, s, 4), kInk);
    p.FillRect(engine::Rect(0, 4, s, 22), Paint::Linear({0, 4}, {0, 26}, pal.plankLight, pal.plank));
    p.FillRect(engine::Rect(0, 8, s, 3), pal.plankLight.WithAlpha(0.5f));
    p.FillRect(engine::Rect(0, 26, s, 4), kInk);
    p.FillRect(engine::Rect(s / 2 - 2, 4, 4, 22), Shade(pal.plank, 0.6f));  // the joint of two boards
    // A bolt near each end, with its highlight shifted one pixel up and left.
    for (float x : {12.0f, s - 12.0f}) {
        p.FillCircle({x, 16}, 4, kInk);
        p.FillCircle({x - 1, 15}, 2, pal.plankLight);
    }
    // The brace under the board.
    p.FillPolygon({{20, 30}, {30, 30}, {52, 48}, {42, 48}}, Shade(pal.plank, 0.75f));
    // The mirror image of the brace before it. At y = 48 the two span 42 to 52 and 44 to 54, so
    // they meet under the middle of the board.
    p.FillPolygon({{s - 20, 30}, {s - 30, 30}, {s - 52, 48}, {s - 42, 48}}, Shade(pal.plank, 0.75f));
}

// Traces the outer edge from the left foot over the top to the right foot, then returns along the
// inner edge. Being one closed band 26 pixels thick, it leaves the doorway unpainted.
void PaintGateFrame(Painter& p, LevelLook look) {
    const LevelPalette& pal = Palette(look);
    const float w = p.width(), h = p.height();
    engine::Path arch;
    arch.MoveTo({8, h});
    // The curve begins at a height of half the width, y = 80 in a picture 160 wide; below that the
    // pillars are straight.
    arch.LineTo({8, w * 0.5f});
    arch.QuadTo({8, 8}, {w * 0.5f, 8});
    arch.QuadTo({w - 8, 8}, {w - 8, w * 0.5f});
    arch.LineTo({w - 8, h});
    arch.LineTo({w - 34, h});
    arch.LineTo({w - 34, w * 0.5f});
    arch.QuadTo({w - 34, 34}, {w * 0.5f, 34});
    arch.QuadTo({34, 34}, {34, w * 0.5f});
    arch.LineTo({34, h});
    arch.Close();
    p.Fill(arch, Paint::Linear({0, 0}, {w, 0}, pal.rockLight, pal.rockMid));
    // The outline pass comes before the lights, so the runes and the lamp at the top are painted
    // over it and keep clean edges without ink.
    p.OutlinePass(kInk, 4);
    // Runes on the pillars light up with the gate's own colour.
    for (int i = 0; i < 3; ++i) {
        // For a height of 240 the runes start at about y = 108, 149 and 190. They are 10 wide and
        // begin 8 pixels inside the 26 pixel pillar, which centres them.
        const float y = h * (0.45f + 0.17f * static_cast<float>(i));
        p.FillRoundedRect(engine::Rect(16, y, 10, 16), 3, pal.glow);
        p.FillRoundedRect(engine::Rect(w - 26, y, 10, 16), 3, pal.glow);
    }
    // y = 21 is the middle of the band between 8 and 34.
    p.FillCircle({w * 0.5f, 21}, 8, pal.glow);
}

// Everything is built upwards from the bottom edge h, because Decor puts the pivot there. The
// branches must match the names in DecorKinds: a listed name without a branch would yield an empty
// picture, and a branch without a listed name is not reached through Decor.
void PaintDecor(Painter& p, LevelLook look, const std::string& kind) {
    const LevelPalette& pal = Palette(look);
    const float w = p.width(), h = p.height(), cx = w / 2;
    if (kind == "grass") {
        for (int i = 0; i < 7; ++i) {
            const float x = 14 + static_cast<float>(i) * (w - 28) / 6;
            // The salts 11 and 12 do not depend on the look, so grass has the same shape
            // everywhere and changes just its colours. Blades reach up to between 0.35 and 0.7 of
            // the height, measured from the top.
            const float top = h * (0.35f + 0.35f * Hash(i, 11));
            // The second term moves the tip up to 10 pixels to either side; odd and even blades
            // alternate between the two cap colours.
            p.StrokeQuadratic({x, h}, {x + 4, (h + top) / 2}, {x + 10 * (Hash(i, 12) - 0.5f) * 2, top}, 6,
                              i % 2 ? pal.cap : pal.capLight);
        }
    } else if (kind == "bush") {
        const Color c = Shade(pal.cap, 0.8f);
        p.FillCircle({cx - 26, h - 30}, 30, c);
        p.FillCircle({cx + 24, h - 28}, 28, c);
        // The brighter middle ball is painted after the two darker ones, so it appears in front of
        // them.
        p.FillCircle({cx, h - 48}, 36, pal.cap);
        p.FillEllipse({cx - 8, h - 66}, {16, 8}, pal.capLight.WithAlpha(0.6f));
        p.OutlinePass(kInk, 3);
    } else if (kind == "rock") {
        p.FillPolygon({{cx - 50, h}, {cx - 40, h - 40}, {cx - 8, h - 58}, {cx + 34, h - 44}, {cx + 52, h}},
                      Paint::Linear({0, h - 58}, {0, h}, pal.rockLight, pal.rockMid));
        p.FillPolygon({{cx - 34, h - 36}, {cx - 8, h - 50}, {cx + 6, h - 40}, {cx - 24, h - 28}},
                      Mix(pal.rockLight, Color::white(), 0.2f));
        p.OutlinePass(kInk, 3);
    } else if (kind == "crystal") {
        const Color c = Mix(pal.glow, Color::white(), 0.15f);
        // The tall shard keeps the full colour and the two beside it are darker, which gives the
        // group depth; a translucent white facet goes on top.
        p.FillPolygon({{cx - 12, h}, {cx - 18, h - 60}, {cx - 4, h - 96}, {cx + 10, h - 62}, {cx + 8, h}}, c);
        p.FillPolygon({{cx + 8, h}, {cx + 22, h - 52}, {cx + 40, h - 62}, {cx + 30, h}}, Shade(c, 0.8f));
        p.FillPolygon({{cx - 14, h}, {cx - 40, h - 40}, {cx - 30, h}}, Shade(c, 0.7f));
        p.FillPolygon({{cx - 4, h - 90}, {cx + 4, h - 64}, {cx - 10, h - 60}}, Color(1, 1, 1, 0.6f));
        p.OutlinePass(kInk, 3);
    } else if (kind == "lamp") {
        // The post starts inside the lamp's head, which is painted afterwards and hides the post's
        // upper end.
        p.FillRect(engine::Rect(cx - 4, h * 0.35f, 8, h * 0.65f), pal.rockDark);
        p.FillRoundedRect(engine::Rect(cx - 16, h * 0.2f, 32, 30), 8, pal.rockMid);
        p.FillCircle({cx, h * 0.2f + 15}, 10, Mix(pal.glow, Color::white(), 0.4f));
        p.OutlinePass(kInk, 3);
    } else if (kind == "mushroom") {
        const Color cap = Mix(pal.glow, pal.cap, 0.4f);
        p.FillRoundedRect(engine::Rect(cx - 8, h - 50, 16, 50), 6, Color(0.9f, 0.88f, 0.8f, 1));
        // The cap goes over the stem's upper end, so the stem has to be painted first. The small
        // mushroom follows the same order.
        p.FillEllipse({cx, h - 50}, {34, 20}, cap);
        p.FillCircle({cx - 12, h - 56}, 5, Color(1, 1, 1, 0.7f));
        p.FillCircle({cx + 10, h - 60}, 4, Color(1, 1, 1, 0.7f));
        p.FillRoundedRect(engine::Rect(cx + 20, h - 24, 10, 24), 4, Color(0.9f, 0.88f, 0.8f, 1));
        p.FillEllipse({cx + 25, h - 24}, {16, 9}, cap);
        p.OutlinePass(kInk, 3);
    } else if (kind == "skull") {
        const Color bone(0.92f, 0.88f, 0.78f, 1);
        p.FillCircle({cx, h - 34}, 26, bone);
        p.FillRoundedRect(engine::Rect(cx - 14, h - 20, 28, 18), 4, bone);
        p.FillCircle({cx - 10, h - 36}, 7, kInk);
        p.FillCircle({cx + 10, h - 36}, 7, kInk);
        p.FillRoundedRect(engine::Rect(cx + 30, h - 10, 34, 8), 4, bone);
        p.OutlinePass(kInk, 3);
    }
}

// Only the look being played keeps its pictures (a look's backdrop strips alone are 6 MB): a look
// nobody asked for since the frame before lets its pictures go, and a later wave of it paints them
// again. Two looks drawn in the same frames keep both.
void Forget(LevelLook look);
// Every picture request passes through here. The first one for a look in a given frame also sweeps
// the other looks; further requests in that frame skip the sweep.
Sprite LookPicture(LevelLook look, const std::string& name, int w, int h, std::function<void(Painter&)> paint) {
    // The frame in which each look was last asked for, with -1 for a look that holds nothing to
    // release. The list has one entry per look; an extra look without its own -1 would start at 0
    // and count as used in frame 0.
    static int64_t lastFrame[kLevelLookCount] = {-1, -1, -1, -1, -1};
    const int i = static_cast<int>(look);
    const int64_t frame = static_cast<int64_t>(engine::Time::frameCount);
    if (i >= 0 && i < kLevelLookCount && lastFrame[i] != frame) {
        lastFrame[i] = frame;
        // A look used in the previous frame is kept, because it may just not have been drawn yet
        // in this one. In frame 100 a look last seen in 99 stays and one last seen in 98 goes.
        // Resetting it to -1 keeps the next sweeps from forgetting it again.
        for (int other = 0; other < kLevelLookCount; ++other)
            if (other != i && lastFrame[other] >= 0 && lastFrame[other] < frame - 1) {
                Forget(static_cast<LevelLook>(other));
                lastFrame[other] = -1;
            }
    }
    return engine::PaintedPicture(name.c_str(), w, h, std::move(paint));
}

}  // namespace

// Rows follow the order of LevelLook and the colours in a row follow the order of LevelPalette's
// fields. Both match by position alone, so a field or look put in the middle shifts everything
// after it.
const LevelPalette& Palette(LevelLook look) {
    // Low contrast, low saturation behind, stronger in the ground the fight stands on.
    static const LevelPalette palettes[kLevelLookCount] = {
        // forest dusk: teal, moss, deep green
        {{0.09f, 0.15f, 0.20f, 1}, {0.25f, 0.38f, 0.40f, 1}, {0.19f, 0.30f, 0.33f, 1}, {0.14f, 0.24f, 0.25f, 1},
         {0.10f, 0.18f, 0.18f, 1}, {0.08f, 0.13f, 0.12f, 1}, {0.16f, 0.25f, 0.21f, 1}, {0.27f, 0.39f, 0.31f, 1},
         {0.34f, 0.56f, 0.28f, 1}, {0.56f, 0.76f, 0.38f, 1}, {0.44f, 0.31f, 0.20f, 1}, {0.62f, 0.46f, 0.30f, 1},
         {0.45f, 0.95f, 0.80f, 1}, {0.75f, 0.95f, 0.60f, 1}},
        // desert: sand, amber, rust
        {{0.33f, 0.25f, 0.32f, 1}, {0.78f, 0.56f, 0.40f, 1}, {0.64f, 0.46f, 0.38f, 1}, {0.55f, 0.37f, 0.30f, 1},
         {0.45f, 0.29f, 0.23f, 1}, {0.30f, 0.16f, 0.11f, 1}, {0.55f, 0.32f, 0.20f, 1}, {0.72f, 0.48f, 0.29f, 1},
         {0.88f, 0.72f, 0.45f, 1}, {0.98f, 0.88f, 0.62f, 1}, {0.50f, 0.30f, 0.17f, 1}, {0.70f, 0.46f, 0.27f, 1},
         {0.55f, 0.90f, 0.95f, 1}, {0.98f, 0.85f, 0.60f, 1}},
        // ice caves: cyan, pale blue, navy
        {{0.04f, 0.08f, 0.17f, 1}, {0.15f, 0.28f, 0.40f, 1}, {0.14f, 0.25f, 0.36f, 1}, {0.11f, 0.19f, 0.30f, 1},
         {0.08f, 0.14f, 0.24f, 1}, {0.08f, 0.12f, 0.23f, 1}, {0.17f, 0.27f, 0.43f, 1}, {0.30f, 0.45f, 0.63f, 1},
         {0.72f, 0.88f, 0.96f, 1}, {0.93f, 0.98f, 1.00f, 1}, {0.40f, 0.58f, 0.75f, 1}, {0.65f, 0.82f, 0.95f, 1},
         {0.50f, 0.92f, 1.00f, 1}, {0.80f, 0.95f, 1.00f, 1}},
        // lava works: crimson, charcoal, orange glow
        {{0.08f, 0.05f, 0.07f, 1}, {0.34f, 0.12f, 0.09f, 1}, {0.24f, 0.11f, 0.11f, 1}, {0.17f, 0.09f, 0.09f, 1},
         {0.12f, 0.07f, 0.08f, 1}, {0.09f, 0.08f, 0.09f, 1}, {0.19f, 0.17f, 0.18f, 1}, {0.30f, 0.26f, 0.26f, 1},
         {0.42f, 0.18f, 0.13f, 1}, {0.62f, 0.30f, 0.18f, 1}, {0.33f, 0.32f, 0.34f, 1}, {0.52f, 0.50f, 0.52f, 1},
         {1.00f, 0.55f, 0.18f, 1}, {1.00f, 0.62f, 0.25f, 1}},
        // the void: indigo, magenta, violet
        {{0.05f, 0.03f, 0.12f, 1}, {0.21f, 0.10f, 0.30f, 1}, {0.17f, 0.11f, 0.28f, 1}, {0.13f, 0.08f, 0.23f, 1},
         {0.10f, 0.06f, 0.18f, 1}, {0.08f, 0.06f, 0.16f, 1}, {0.18f, 0.12f, 0.32f, 1}, {0.30f, 0.21f, 0.47f, 1},
         {0.62f, 0.32f, 0.76f, 1}, {0.85f, 0.58f, 0.95f, 1}, {0.36f, 0.27f, 0.52f, 1}, {0.56f, 0.45f, 0.75f, 1},
         {0.78f, 0.50f, 1.00f, 1}, {0.85f, 0.70f, 1.00f, 1}},
    };
    const int i = static_cast<int>(look);
    // A value outside the enum gets the forest palette instead of reading past the table; LookName
    // and AutoDecor fall back the same way.
    return palettes[i >= 0 && i < kLevelLookCount ? i : 0];
}

// These words are part of the picture names and are also what LookFromName accepts, so changing
// one affects both.
const char* LookName(LevelLook look) {
    static const char* names[kLevelLookCount] = {"forest", "desert", "ice", "lava", "void"};
    const int i = static_cast<int>(look);
    return names[i >= 0 && i < kLevelLookCount ? i : 0];
}

// The match is exact and case-sensitive. On failure out keeps the value the caller gave it.
bool LookFromName(const std::string& name, LevelLook& out) {
    for (int i = 0; i < kLevelLookCount; ++i)
        if (name == LookName(static_cast<LevelLook>(i))) {
            out = static_cast<LevelLook>(i);
            return true;
        }
    return false;
}

LevelLook LookForMap(const std::string& mapName) {
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix
    // without scanning the whole name.
    if (mapName.rfind("Wave", 0) == 0 && mapName.size() > 4) {
        // atoi stops at the first character that is not a digit, so "Wave7/..." gives 7 and then
        // (7 - 1) % 5 = 1, the desert. Wave 6 starts over with the forest. Without digits it gives
        // 0, which falls through to the forest too.
        const int wave = std::atoi(mapName.c_str() + 4);
        if (wave >= 1) return static_cast<LevelLook>((wave - 1) % kLevelLookCount);
    }
    return LevelLook::Forest;
}

// layer should be 0 to kBackdropLayers - 1. Forget walks just that range, so a strip requested
// with a higher number would not be released with its look. The closure copies its arguments
// because painting can happen after this call has returned.
Sprite Backdrop(LevelLook look, int layer) {
    return LookPicture(look, Name("Backdrop", look, layer), kStripW, kStripH,
                                  [look, layer](Painter& p) { PaintBackdrop(p, look, layer); });
}

Sprite GroundTile(LevelLook look) {
    return LookPicture(look, Name("Ground", look), kTilePixels, kTilePixels,
                                  [look](Painter& p) { PaintGroundTile(p, look); });
}

// The cap is 96 by 32 pixels, and PaintCap's fixed heights are chosen for that size.
Sprite GroundCap(LevelLook look) {
    return LookPicture(look, Name("Cap", look), kTilePixels, kTilePixels / 3,
                                  [look](Painter& p) { PaintCap(p, look); });
}

Sprite Plank(LevelLook look) {
    return LookPicture(look, Name("Plank", look), kTilePixels, kTilePixels / 2,
                                  [look](Painter& p) { PaintPlank(p, look); });
}

Sprite GateFrame(LevelLook look) {
    return LookPicture(look, Name("GateFrame", look), 160, 240,
                                  [look](Painter& p) { PaintGateFrame(p, look); });
}

// The one list of kinds, used for checking names, preparing and forgetting. A new kind needs an
// entry here and a branch in PaintDecor. The list is built on first use and the reference stays
// valid afterwards.
const std::vector<std::string>& DecorKinds() {
    static const std::vector<std::string> kinds = {"grass", "bush", "rock", "crystal", "lamp", "mushroom", "skull"};
    return kinds;
}

bool IsDecorKind(const std::string& kind) {
    for (const std::string& k : DecorKinds())
        if (k == kind) return true;
    return false;
}

Sprite Decor(LevelLook look, const std::string& kind) {
    // An unknown kind ends here with an empty sprite, before a picture is requested or the look is
    // marked as used.
    if (!IsDecorKind(kind)) return {};
    const std::string name = Name(("Decor/" + kind).c_str(), look);
    Sprite s = LookPicture(look, name, 128, 128, [look, kind](Painter& p) { PaintDecor(p, look, kind); });
    // Moves the pivot to the bottom centre, so a decoration's position is the point where it
    // touches the ground.
    s.pivot = {0.5f, 0};
    return s;
}

namespace {
// Unregisters all pictures of a look by rebuilding their names. A picture function added above
// must be listed here as well as in Prepare, or its texture outlives the look.
void Forget(LevelLook look) {
    using engine::Resources;
    using engine::Texture;
    for (int layer = 0; layer < kBackdropLayers; ++layer) Resources::Unregister<Texture>(Name("Backdrop", look, layer));
    for (const char* what : {"Ground", "Cap", "Plank", "GateFrame"}) Resources::Unregister<Texture>(Name(what, look));
    for (const std::string& kind : DecorKinds()) Resources::Unregister<Texture>(Name(("Decor/" + kind).c_str(), look));
}
}  // namespace

void Prepare(LevelLook look) {
    // The look coming next is the one to keep: the others go now rather than at its first frame.
    for (int other = 0; other < kLevelLookCount; ++other)
        if (other != static_cast<int>(look)) Forget(static_cast<LevelLook>(other));
    // The returned sprites are dropped; the calls matter for the requests they make, 3 strips, 4
    // single pictures and 7 decorations.
    for (int layer = 0; layer < kBackdropLayers; ++layer) Backdrop(look, layer);
    GroundTile(look);
    GroundCap(look);
    Plank(look);
    GateFrame(look);
    for (const std::string& kind : DecorKinds()) Decor(look, kind);
}

// Picks one of three kinds for the look. Names may repeat, as ice does with crystal to make it
// twice as frequent, and each must be in DecorKinds or Decor returns an empty sprite.
const char* AutoDecor(LevelLook look, int which) {
    static const char* kinds[kLevelLookCount][3] = {
        {"grass", "bush", "mushroom"}, {"rock", "skull", "grass"}, {"crystal", "rock", "crystal"},
        {"rock", "crystal", "lamp"},   {"crystal", "mushroom", "lamp"}};
    const int i = static_cast<int>(look);
    // The remainder of a negative number is negative in C++, so 3 is added before the second one:
    // -1 becomes 2 and which may be any integer.
    return kinds[i >= 0 && i < kLevelLookCount ? i : 0][((which % 3) + 3) % 3];
}

}  // namespace level_pictures
