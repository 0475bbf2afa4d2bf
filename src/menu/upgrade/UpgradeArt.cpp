/*
 * Paints the upgrade panel's pictures as vector shapes. Symbol draws the shape of one stat, using
 * Heart and Star for the reused forms, and Icon wraps it with the colours and effects of the plain
 * or highlighted look. Each picture is requested from PaintedPicture under a name, together with a
 * lambda that paints it. Coordinates are in pixels with y growing downwards.
 */
#include "menu/upgrade/UpgradeArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Sprite;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

// Two circles and a triangle overlap to form the heart, with c between the lobes and the tip. For
// s = 34 at (64, 60) the lobes are centred at x 47 and 81, y 53.2, and the tip is at y 97.4.
void Heart(Painter& p, Vector2 c, float s, const Paint& fill) {
    p.FillCircle({c.x - s * 0.5f, c.y - s * 0.2f}, s * 0.55f, fill);
    p.FillCircle({c.x + s * 0.5f, c.y - s * 0.2f}, s * 0.55f, fill);
    p.FillPolygon({{c.x - s * 1.02f, c.y}, {c.x + s * 1.02f, c.y}, {c.x, c.y + s * 1.1f}}, fill);
}

void Star(Painter& p, Vector2 c, float outer, float inner, int points, const Paint& fill) {
    std::vector<Vector2> pts;
    // Outer and inner corners alternate, hence two per point, starting straight up at -90 degrees.
    // Eight points give 16 corners 22.5 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const float a = static_cast<float>(i) * kPi / static_cast<float>(points) - kPi / 2;
        const float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    p.FillPolygon(pts, fill);
}

// The symbol of each stat, drawn in `ink` on a 128-pixel picture.
void Symbol(Painter& p, int stat, Color ink, Color light) {
    // The gradient spans the picture, not the shape: light at y 16, ink at y 112, so the parts
    // drawn with fill share one shading.
    const Paint fill = Paint::Linear({0, 16}, {0, 112}, light, ink);
    switch (stat) {
        case 0:  // regeneration: a heart with a plus
            Heart(p, {64, 60}, 34, fill);
            p.FillRect({58, 40, 12, 36}, Color::white());
            p.FillRect({46, 52, 36, 12}, Color::white());
            break;
        case 1:  // armour: a shield
            p.FillPolygon({{64, 14}, {106, 30}, {100, 78}, {64, 114}, {28, 78}, {22, 30}}, fill);
            p.StrokePolyline({{64, 28}, {64, 100}}, 6, Color(1, 1, 1, 0.5f));
            break;
        case 2:  // reflection: two arrows turning back
            p.StrokeQuadratic({24, 44}, {64, 8}, {104, 44}, 10, fill);
            p.FillPolygon({{92, 36}, {116, 36}, {104, 58}}, ink);
            p.StrokeQuadratic({104, 84}, {64, 120}, {24, 84}, 10, fill);
            p.FillPolygon({{12, 92}, {36, 92}, {24, 70}}, ink);
            break;
        case 3:  // critical damage: a burst
            Star(p, {64, 64}, 52, 22, 8, fill);
            break;
        case 4:  // jump power: an arrow up over a bar
            p.FillPolygon({{64, 12}, {100, 56}, {78, 56}, {78, 96}, {50, 96}, {50, 56}, {28, 56}}, fill);
            p.FillRoundedRect({28, 104, 72, 12}, 5, ink);
            break;
        case 5:  // attack speed: a lightning bolt
            p.FillPolygon({{76, 10}, {34, 70}, {60, 70}, {48, 118}, {96, 52}, {68, 52}}, fill);
            break;
        case 6:  // movement speed: three chevrons
            for (int i = 0; i < 3; ++i) {
                // Left ends at 24, 52 and 80, with the tips 26 further right at 50, 78 and 106.
                const float x = 24 + static_cast<float>(i) * 28;
                p.StrokePolyline({{x, 30}, {x + 26, 64}, {x, 98}}, 12, fill, false, engine::LineCap::Round);
            }
            break;
        case 7:  // attack damage: a sword
            p.FillPolygon({{96, 14}, {110, 18}, {58, 82}, {46, 70}}, fill);
            p.FillRoundedRect({30, 70, 44, 10}, 4, ink);
            // The turn is meant for the grip alone, drawn with (52, 76) as its origin; without the
            // restore it would carry over to whatever is painted next.
            p.Save();
            p.Translate({52, 76});
            p.Rotate(45);
            p.FillRoundedRect({-5, -4, 10, 40}, 4, ink);
            p.Restore();
            break;
        case 8:  // critical chance: a crosshair
            p.StrokeCircle({64, 64}, 38, 9, fill);
            p.FillCircle({64, 64}, 10, ink);
            for (const Vector2 d : {Vector2{0, -1}, Vector2{0, 1}, Vector2{-1, 0}, Vector2{1, 0}})
                p.StrokePolyline({{64 + d.x * 26, 64 + d.y * 26}, {64 + d.x * 54, 64 + d.y * 54}}, 8, ink);
            break;
        // Takes stat 9 and also any index outside 0 to 8.
        default:  // health pool: a big heart
            Heart(p, {64, 58}, 42, fill);
            p.FillEllipse({50, 42}, {10, 7}, Color(1, 1, 1, 0.5f), -30);
            break;
    }
}

// Indexed by stat in the same order as the cases of Symbol.
const Color kStatInk[UpgradeArt::kStats] = {
    {0.35f, 0.85f, 0.45f, 1}, {0.45f, 0.6f, 0.85f, 1}, {0.65f, 0.55f, 0.95f, 1}, {0.95f, 0.45f, 0.3f, 1},
    {0.4f, 0.85f, 0.9f, 1},   {0.98f, 0.8f, 0.25f, 1}, {0.45f, 0.9f, 0.75f, 1},  {0.9f, 0.35f, 0.35f, 1},
    {0.95f, 0.6f, 0.2f, 1},   {0.92f, 0.3f, 0.45f, 1}};

}  // namespace

Sprite UpgradeArt::Icon(int stat, bool highlighted) {
    const std::string name = (highlighted ? "SpritesUpgrade/icon" : "SpritesUpgrade/plain") + std::to_string(stat);
    // The double remainder keeps the index valid for any int: 13 gives 3 and -1 gives 9, where a
    // single % would leave -1. Symbol still gets the number unwrapped, so both of these draw the
    // default heart.
    const Color base = kStatInk[((stat % kStats) + kStats) % kStats];
    return engine::PaintedPicture(name.c_str(), 128, 128, [stat, base, highlighted](Painter& p) {
        if (highlighted) {
            p.FillCircle({64, 64}, 62, Paint::Radial({64, 64}, 62, Color(1, 0.9f, 0.5f, 0.55f), Color(1, 0.8f, 0.3f, 0)));
            Symbol(p, stat, base, Color::Lerp(base, Color::white(), 0.6f));
            p.OutlinePass();
            p.GlowPass(Color(1, 0.85f, 0.4f, 0.9f), 8, 0.8f);
        } else {
            // Plain: the same symbol, dimmed toward the tile's slate.
            const Color dim = Color::Lerp(base, Color(0.35f, 0.38f, 0.45f, 1), 0.55f);
            Symbol(p, stat, dim, Color::Lerp(dim, Color::white(), 0.3f));
            p.OutlinePass();
        }
    });
}

Sprite UpgradeArt::Tile() {
    return engine::PaintedPicture("UI/UpgradeTile", 128, 128, [](Painter& p) {
        p.FillRoundedRect({4, 4, 120, 120}, 20, Paint::Linear({0, 4}, {0, 124}, Color(0.17f, 0.19f, 0.27f, 0.96f),
                                                              Color(0.09f, 0.1f, 0.15f, 0.96f)));
        p.StrokeRoundedRect({4, 4, 120, 120}, 20, 3, Color(0.5f, 0.55f, 0.7f, 1));
    });
}

Sprite UpgradeArt::Frame() {
    return engine::PaintedPicture("UI/UpgradeFrame", 128, 128, [](Painter& p) {
        p.StrokeRoundedRect({6, 6, 116, 116}, 22, 8, Color(1, 0.82f, 0.3f, 1));
        p.GlowPass(Color(1, 0.75f, 0.25f, 1), 6, 1);
    });
}

Sprite UpgradeArt::Spark() {
    return engine::PaintedPicture("UI/UpgradeSpark", 160, 160, [](Painter& p) {
        p.FillCircle({80, 80}, 70, Paint::Radial({80, 80}, 70, Color(1, 0.95f, 0.6f, 0.7f), Color(1, 0.8f, 0.3f, 0)));
        // Both stars have four rays in the same directions; the shorter, warmer one lies on top.
        Star(p, {80, 80}, 60, 10, 4, Color(1, 1, 0.85f, 0.9f));
        Star(p, {80, 80}, 36, 8, 4, Color(1, 0.9f, 0.5f, 0.9f));
    });
}

void UpgradeArt::RegisterIcons() {
    // Icon's result is dropped: the call is made for the registered name, which
    // UpgradeController::Awake looks up, so this has to run before that.
    for (int i = 0; i < kStats; ++i) Icon(i, true);
}
