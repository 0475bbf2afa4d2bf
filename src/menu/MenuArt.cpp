/*
 * Builds the menu pictures by handing PaintedPicture a name, a size and a painting function.
 * Pictures that depend on the wave take their colours from Palette and their name from Named; both
 * go through WaveIndex, so colours and name agree. Local helpers draw the shapes that several
 * pictures share: ridges, two-faced shards and pills. Background also remembers the last name it
 * was asked for, to release that texture on a change, while PlayButton assembles three pictures
 * into skeleton data with two clips. PaintAll calls the picture functions for one wave.
 */
#include "menu/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Resources.h"
#include "platform/anim/SkeletonData.h"
#include "platform/Time.h"
#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;

namespace {

// Each row is filled by position in the order of MenuPalette: skyTop, skyBottom, far, mid, near,
// accent, glow. Reordering the struct's fields would silently recolour the menu. The row number is
// the zero-based wave.
const MenuPalette kPalettes[MenuArt::kWaves] = {
    // forest dusk
    {{0.05f, 0.12f, 0.14f, 1},
     {0.16f, 0.32f, 0.30f, 1},
     {0.13f, 0.26f, 0.24f, 1},
     {0.09f, 0.19f, 0.16f, 1},
     {0.05f, 0.11f, 0.09f, 1},
     {0.36f, 0.86f, 0.70f, 1},
     {0.78f, 0.96f, 0.70f, 1}},
    // desert
    {{0.17f, 0.09f, 0.08f, 1},
     {0.47f, 0.29f, 0.16f, 1},
     {0.42f, 0.28f, 0.17f, 1},
     {0.32f, 0.19f, 0.12f, 1},
     {0.19f, 0.11f, 0.08f, 1},
     {0.98f, 0.70f, 0.30f, 1},
     {1.00f, 0.86f, 0.56f, 1}},
    // ice caves
    {{0.04f, 0.07f, 0.16f, 1},
     {0.15f, 0.28f, 0.40f, 1},
     {0.16f, 0.28f, 0.41f, 1},
     {0.11f, 0.19f, 0.31f, 1},
     {0.06f, 0.10f, 0.20f, 1},
     {0.45f, 0.88f, 1.00f, 1},
     {0.82f, 0.96f, 1.00f, 1}},
    // lava works
    {{0.08f, 0.05f, 0.06f, 1},
     {0.32f, 0.10f, 0.08f, 1},
     {0.21f, 0.10f, 0.10f, 1},
     {0.15f, 0.08f, 0.08f, 1},
     {0.09f, 0.06f, 0.06f, 1},
     {1.00f, 0.46f, 0.25f, 1},
     {1.00f, 0.62f, 0.30f, 1}},
    // the void
    {{0.05f, 0.03f, 0.10f, 1},
     {0.21f, 0.09f, 0.29f, 1},
     {0.20f, 0.10f, 0.30f, 1},
     {0.14f, 0.07f, 0.22f, 1},
     {0.08f, 0.04f, 0.13f, 1},
     {0.86f, 0.46f, 1.00f, 1},
     {0.96f, 0.62f, 1.00f, 1}},
};

const Color kGold{0.98f, 0.72f, 0.20f, 1};
const Color kGoldDeep{0.86f, 0.47f, 0.10f, 1};
const Color kInk{0.08f, 0.06f, 0.10f, 1};
const Color kPanelFill{0.11f, 0.13f, 0.19f, 0.96f};

// Keeps table lookups in range at both ends: wave -1 gives 0 and wave 7 gives 4.
int WaveIndex(int wave) {
    return std::clamp(wave, 0, MenuArt::kWaves - 1);
}

// Names count from one: wave 0 gives "Menu/Background1". The index is clamped first, so waves 4, 5
// and 9 all end in 5 and share one picture instead of painting copies.
std::string Named(const char* base, int wave) {
    return std::string(base) + std::to_string(WaveIndex(wave) + 1);
}

// Blends all four channels, alpha included. t is not clamped: 0 gives a, 1 gives b, and a value
// outside that range overshoots.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A ridge line across the picture: a sum of slow waves, the same for a given seed.
std::vector<Vector2> Ridge(float w, float h, float base, float amp, float seed, int steps) {
    std::vector<Vector2> pts;
    // There are steps + 1 points on the line and two corners below it: 96 steps make 99 points.
    pts.reserve(static_cast<size_t>(steps) + 3);
    for (int i = 0; i <= steps; ++i) {
        const float x = w * static_cast<float>(i) / static_cast<float>(steps);
        const float u = x / w;
        // The three weights add up to 1, so the line stays within amp of base. The far ridge, with
        // base 313.2 and amp 46, lies between about 267 and 359. Subtracting makes a positive sum
        // rise, as y grows downwards.
        const float y =
            base - amp * (0.55f * std::sin(u * 6.1f + seed) + 0.3f * std::sin(u * 13.7f + seed * 2.3f) +
                          0.15f * std::sin(u * 29.0f + seed * 0.7f));
        pts.push_back({x, y});
    }
    // The bottom corners, right then left, close the line into an area that can be filled down to
    // the picture's edge.
    pts.push_back({w, h});
    pts.push_back({0, h});
    return pts;
}

// A tall crystal shard standing at (x, foot): a light face and a shaded face.
void Shard(Painter& p, float x, float foot, float height, float width, Color body, Color light) {
    // The tip leans right by a tenth of the width and the shoulders differ in height, 72% on the
    // left and 66% on the right, so the shard does not look symmetrical. Both faces share the edge
    // from the tip to the foot, which leaves no gap between them.
    const Vector2 tip{x + width * 0.1f, foot - height};
    const std::vector<Vector2> left{
        {x - width / 2, foot}, {x - width / 2, foot - height * 0.72f}, tip, {x, foot}};
    const std::vector<Vector2> right{
        {x, foot}, tip, {x + width / 2, foot - height * 0.66f}, {x + width / 2, foot}};
    p.FillPolygon(left, light);
    p.FillPolygon(right, body);
}

Sprite Pill(const std::string& name, Color fill, Color rim) {
    // Captures by value, so the painting function holds its own copies of the two colours.
    return engine::PaintedPicture(name.c_str(), 64, 64, [=](Painter& p) {
        p.FillRoundedRect({3, 3, 58, 58}, 28, fill);
        p.FillRoundedRect({12, 9, 40, 12}, 6, Color(1, 1, 1, 0.16f));
        p.StrokeRoundedRect({4, 4, 56, 56}, 27, 3, rim);
        p.OutlinePass();
    });
}

}  // namespace

const MenuPalette& MenuArt::Palette(int wave) {
    return kPalettes[WaveIndex(wave)];
}

Sprite MenuArt::Background(int wave) {
    const MenuPalette& pal = Palette(wave);
    const std::string name = Named("Menu/Background", wave);
    // The menu shows one wave's background at a time (2 MB each): the one before goes once another is
    // asked for in a later frame.
    static std::string last;
    // The frame of the latest request, whichever wave it was for. If waves 0 and 1 are both asked
    // for in frame 10, the first texture stays registered, since something in that frame may still
    // use it; if wave 1 comes in frame 11, "Menu/Background1" is dropped.
    static int lastFrame = -1;
    if (name != last) {
        if (!last.empty() && lastFrame != engine::Time::frameCount) engine::Resources::Unregister<engine::Texture>(last);
        last = name;
    }
    lastFrame = engine::Time::frameCount;
    // The palette can be captured by reference because it lives in the static table, not in this
    // call.
    return engine::PaintedPicture(name.c_str(), 960, 540, [&pal, wave](Painter& p) {
        const float w = 960, h = 540;
        p.FillRect({0, 0, w, h}, Paint::Linear({0, 0}, {0, h}, pal.skyTop, pal.skyBottom));
        // A low, soft light behind the ridges: the wave's glow, kept dim so the buttons stand out.
        p.FillCircle(
            {w * 0.5f, h * 0.62f}, 330,
            Paint::Radial({w * 0.5f, h * 0.62f}, 330, WithAlpha(pal.glow, 0.30f), WithAlpha(pal.glow, 0)));
        // Shifts the ridges and stars so each palette gets its own landscape: 1.3 for wave 0, 4.9
        // for wave 4. The clamped index keeps the shape tied to the picture's name.
        const float seed = 1.3f + static_cast<float>(WaveIndex(wave)) * 0.9f;
        // The order gives the depth: the far ridge, then the spires, then the middle and near
        // ridges, which cover whatever part of the spires falls below their lines.
        p.FillPolygon(Ridge(w, h, h * 0.58f, 46, seed, 96), pal.far);
        // Crystal spires on the middle ridge, the game's namesake.
        const float spires[][3] = {{0.12f, 150, 34}, {0.2f, 95, 26},   {0.31f, 190, 40}, {0.64f, 120, 30},
                                   {0.72f, 210, 44}, {0.83f, 105, 28}, {0.9f, 160, 36}};
        for (const auto& s : spires)
            Shard(p, w * s[0], h * 0.76f, s[1], s[2], Mix(pal.mid, pal.accent, 0.18f),
                  Mix(pal.mid, pal.accent, 0.32f));
        p.FillPolygon(Ridge(w, h, h * 0.74f, 34, seed + 2.1f, 96), pal.mid);
        p.FillPolygon(Ridge(w, h, h * 0.90f, 22, seed + 4.7f, 96), pal.near);
        // Faint stars in the upper sky.
        for (int i = 0; i < 40; ++i) {
            // Large steps wrapped by fmod scatter the stars without a random generator, so a
            // repaint gives the same sky. For i = 10 and seed 1.3, x is 1807.1 mod 960 = 847.1 and
            // y is 1017.3 mod 216 = 153.3.
            const float x = std::fmod(static_cast<float>(i) * 173.3f + seed * 57, w);
            const float y = std::fmod(static_cast<float>(i) * 97.7f + seed * 31, h * 0.4f);
            // The remainder cycles through three radii: 1.2, 1.7 and 2.2.
            p.FillCircle({x, y}, 1.2f + static_cast<float>(i % 3) * 0.5f, WithAlpha(pal.glow, 0.25f));
        }
    });
}

Sprite MenuArt::Panel(int wave) {
    const Color rim = Palette(wave).accent;
    // Only the rim follows the wave; the fill is the same dark panel colour throughout.
    return engine::PaintedPicture(Named("Menu/Panel", wave).c_str(), 128, 128, [rim](Painter& p) {
        p.FillRoundedRect({10, 8, 108, 108}, 30, kPanelFill);
        p.FillRoundedRect({22, 16, 84, 18}, 9, Color(1, 1, 1, 0.06f));
        p.StrokeRoundedRect({12, 10, 104, 104}, 28, 4, rim);
        p.OutlinePass();
        p.DropShadowPass({0, 5}, 6, Color(0, 0, 0, 0.45f));
    });
}

Sprite MenuArt::CounterPill(int wave) {
    return Pill(Named("Menu/CounterPill", wave), Color(0.07f, 0.08f, 0.12f, 0.88f),
                WithAlpha(Palette(wave).accent, 0.9f));
}

Sprite MenuArt::ButtonPill(int wave) {
    // A little accent in the fill sets buttons apart from the counters, whose fill is the same for
    // each wave.
    return Pill(Named("Menu/ButtonPill", wave), Mix(kPanelFill, Palette(wave).accent, 0.22f),
                Palette(wave).accent);
}

Sprite MenuArt::BarFrame() {
    return Pill("Menu/BarFrame", Color(0.16f, 0.18f, 0.26f, 1), Color(0.3f, 0.33f, 0.42f, 1));
}

Sprite MenuArt::BarFill() {
    return engine::PaintedPicture("Menu/BarFill", 984, 44, [](Painter& p) {
        // The radius of 21 is half the height of 42, so the ends are full half circles.
        p.FillRoundedRect({1, 1, 982, 42}, 21,
                          Paint::Linear({0, 0}, {0, 44}, Color(1, 0.84f, 0.4f, 1), kGold));
        p.FillRoundedRect({16, 7, 952, 8}, 4, Color(1, 1, 1, 0.3f));
    });
}

// Coins are round, crystals faceted and energy a bolt: the three read apart without colour.
Sprite MenuArt::CoinIcon() {
    return engine::PaintedPicture("Menu/Coin", 96, 96, [](Painter& p) {
        p.FillCircle({48, 48}, 38, kGoldDeep);
        // The face is smaller and sits 3 pixels higher than the dark disc. Both tops are at y = 10
        // but the bottoms are at 80 and 86, which leaves a crescent that reads as the coin's
        // thickness.
        p.FillCircle({48, 45}, 35, kGold);
        p.StrokeCircle({48, 45}, 25, 4, kGoldDeep);
        p.FillRoundedRect({43, 30, 10, 30}, 4, Color(1, 0.93f, 0.6f, 1));
        p.FillEllipse({36, 30}, {9, 5}, Color(1, 1, 1, 0.45f), -30);
        p.OutlinePass();
    });
}

Sprite MenuArt::CrystalIcon() {
    return engine::PaintedPicture("Menu/Crystal", 96, 96, [](Painter& p) {
        const Color deep{0.16f, 0.55f, 0.86f, 1}, mid{0.32f, 0.78f, 1, 1}, light{0.72f, 0.95f, 1, 1};
        p.FillPolygon({{48, 10}, {82, 36}, {48, 88}, {14, 36}}, mid);
        // Lightens the left half only; the right half keeps the mid blue.
        p.FillPolygon({{48, 10}, {48, 88}, {14, 36}}, light);
        // Laid over both lower facets, with enough transparency for the left and right halves to
        // stay distinct.
        p.FillPolygon({{14, 36}, {82, 36}, {48, 88}}, WithAlpha(deep, 0.55f));
        p.StrokePolyline({{14, 36}, {82, 36}}, 2.5f, Color(1, 1, 1, 0.6f));
        p.OutlinePass();
        p.GlowPass(Color(0.4f, 0.85f, 1, 0.45f), 5);
    });
}

Sprite MenuArt::EnergyIcon() {
    return engine::PaintedPicture("Menu/Energy", 96, 96, [](Painter& p) {
        const std::vector<Vector2> bolt{{56, 6}, {20, 54}, {44, 54}, {36, 90}, {76, 38}, {52, 38}, {62, 6}};
        p.FillPolygon(bolt, Color(0.55f, 0.95f, 0.35f, 1));
        // A pale strip along the bolt's upper left edge, painted over the green.
        p.FillPolygon({{56, 6}, {20, 54}, {34, 54}, {58, 14}}, Color(0.85f, 1, 0.7f, 1));
        p.OutlinePass();
        p.GlowPass(Color(0.6f, 1, 0.4f, 0.4f), 5);
    });
}

Sprite MenuArt::GearButton(int wave) {
    const Color rim = Palette(wave).accent;
    return engine::PaintedPicture(Named("Menu/Gear", wave).c_str(), 128, 128, [rim](Painter& p) {
        p.FillCircle({64, 64}, 54, Mix(kPanelFill, rim, 0.25f));
        p.StrokeCircle({64, 64}, 52, 4, rim);
        // Eight teeth round a ring, with a hole: a gear reads as "settings" everywhere.
        const Color metal{0.9f, 0.92f, 0.96f, 1};
        // Eight turns of 45 degrees close the circle. Save and Restore bracket each tooth, so its
        // move and rotation start from the plain canvas instead of adding to those of the tooth
        // before.
        for (int i = 0; i < 8; ++i) {
            p.Save();
            p.Translate({64, 64});
            p.Rotate(static_cast<float>(i) * 45);
            // In the turned frame the tooth reaches from 20 to 38 pixels off the centre. The ring
            // painted next has radius 26, so it overlaps the teeth's inner ends and joins them.
            p.FillRoundedRect({-8, -38, 16, 18}, 4, metal);
            p.Restore();
        }
        p.FillCircle({64, 64}, 26, metal);
        // The hole is painted in the button's own fill colour, not cut out, so the two mixes must
        // stay the same.
        p.FillCircle({64, 64}, 11, Mix(kPanelFill, rim, 0.25f));
        p.OutlinePass();
    });
}

Sprite MenuArt::CloseButton() {
    return engine::PaintedPicture("Menu/Close", 110, 110, [](Painter& p) {
        p.FillCircle({55, 55}, 44, Color(0.85f, 0.25f, 0.22f, 1));
        p.FillEllipse({44, 36}, {16, 8}, Color(1, 1, 1, 0.25f), -25);
        p.StrokePolyline({{38, 38}, {72, 72}}, 10, Color::white());
        p.StrokePolyline({{72, 38}, {38, 72}}, 10, Color::white());
        p.OutlinePass();
    });
}

Sprite MenuArt::WaveEmblem(int wave) {
    const MenuPalette& pal = Palette(wave);
    const int index = WaveIndex(wave);
    return engine::PaintedPicture(
        Named("Menu/WaveEmblem", wave).c_str(), 240, 240, [&pal, index](Painter& p) {
            const Vector2 c{120, 120};
            p.FillCircle(c, 104, Paint::Linear({0, 16}, {0, 224}, pal.skyTop, pal.skyBottom));
            p.FillCircle({120, 150}, 70,
                         Paint::Radial({120, 150}, 70, WithAlpha(pal.glow, 0.5f), WithAlpha(pal.glow, 0)));
            // The landscape, cut to the disc: hills and one big shard in the middle.
            std::vector<Vector2> hill;
            for (int i = 0; i <= 40; ++i) {
                // Runs from 16 to 224, the left and right edges of the disc of radius 104 around
                // 120.
                const float x = 16 + 208.0f * static_cast<float>(i) / 40;
                // The hill stays between y = 154 and 186, and the index shifts the wave sideways
                // so the emblems differ.
                hill.push_back({x, 170 - 16 * std::sin(x / 24 + static_cast<float>(index))});
            }
            hill.push_back({224, 224});
            hill.push_back({16, 224});
            Shard(p, 120, 172, 116, 50, Mix(pal.mid, pal.accent, 0.45f), Mix(pal.mid, pal.accent, 0.75f));
            Shard(p, 78, 176, 60, 28, Mix(pal.mid, pal.accent, 0.3f), Mix(pal.mid, pal.accent, 0.55f));
            Shard(p, 164, 176, 74, 30, Mix(pal.mid, pal.accent, 0.3f), Mix(pal.mid, pal.accent, 0.55f));
            // Filled after the shards, so the hill hides their feet wherever it rises above them.
            p.FillPolygon(hill, pal.near);
            p.SetBlend(engine::PaintBlend::Erase);
            engine::Path outside;
            outside.AddRect({0, 0, 240, 240});
            outside.AddCircle(c, 104);
            // With the even-odd rule, points inside the circle are enclosed twice and stay, while
            // those between the square and the circle are enclosed once and get erased. That trims
            // the landscape to the disc.
            p.Fill(outside, Color::white(), engine::FillRule::EvenOdd);
            // Normal blending has to return before the ring, which would otherwise erase as well.
            // The ring comes after the cut so that no part of it beyond the radius is lost.
            p.SetBlend(engine::PaintBlend::Normal);
            p.StrokeCircle(c, 104, 8, pal.accent);
            p.OutlinePass();
            p.GlowPass(WithAlpha(pal.accent, 0.5f), 8);
        });
}

Sprite MenuArt::ShardHint() {
    return engine::PaintedPicture("Menu/ShardHint", 200, 160, [](Painter& p) {
        // The two shard kinds side by side: a tall violet splinter and a squat green one.
        Shard(p, 70, 146, 128, 54, Color(0.55f, 0.3f, 0.9f, 1), Color(0.8f, 0.62f, 1, 1));
        Shard(p, 140, 146, 82, 60, Color(0.25f, 0.7f, 0.4f, 1), Color(0.6f, 0.95f, 0.65f, 1));
        p.OutlinePass();
        p.GlowPass(Color(0.8f, 0.7f, 1, 0.5f), 8);
    });
}

std::shared_ptr<const engine::SkeletonData> MenuArt::PlayButton() {
    // Skeleton data registered by an earlier call is returned as it is, without building the bones
    // and clips again.
    if (auto done = engine::Resources::Get<engine::SkeletonData>("Menu/PlayButton")) return done;
    const Sprite body = engine::PaintedPicture("Menu/PlayBody", 520, 200, [](Painter& p) {
        p.FillRoundedRect({10, 16, 500, 174}, 80, kGoldDeep);
        p.FillRoundedRect({10, 10, 500, 164}, 80,
                          Paint::Linear({0, 10}, {0, 174}, Color(1, 0.84f, 0.38f, 1), kGold));
        p.FillRoundedRect({50, 22, 420, 40}, 20, Color(1, 1, 1, 0.32f));
        p.OutlinePass(kInk, 5);
        p.DropShadowPass({0, 6}, 8, Color(0, 0, 0, 0.5f));
    });
    const Sprite glow = engine::PaintedPicture("Menu/PlayGlow", 640, 320, [](Painter& p) {
        p.FillRoundedRect({70, 70, 500, 180}, 90, Color(1, 0.8f, 0.3f, 0.0f));
        engine::Path shape;
        shape.AddRoundedRect({90, 80, 460, 160}, 80);
        p.Glow(shape, Color(1, 0.78f, 0.3f, 0.9f), 40);
    });
    const Sprite arrow = engine::PaintedPicture("Menu/PlayArrow", 100, 110, [](Painter& p) {
        p.FillPolygon({{22, 12}, {88, 55}, {22, 98}}, Color::white());
        p.OutlinePass(kGoldDeep, 4);
    });
    auto data = std::make_shared<engine::SkeletonData>("Menu/PlayButton");
    data->AddBone("root");
    data->AddBone("button", "root");
    // The arrow hangs from the button bone, so it follows the button's pulse and adds its own
    // small slide to it.
    data->AddBone("arrow", "button", {1.55f, 0.04f});
    // One name serves the slot and its attachment, and the slot's default attachment is found by
    // it, so the strings must match.
    auto slot = [&](const char* name, const char* bone, const Sprite& s, Vector2 size) {
        data->AddSlot(name, bone, name, Color::white());
        engine::SkeletonAttachment a;
        a.name = name;
        a.texture = s.texture;
        a.size = size;
        data->AddAttachment(name, a);
    };
    // Glow and body use 100 texture pixels per unit: 640 by 320 becomes 6.4 by 3.2. The arrow is
    // shown at 70% of that scale, 100 by 110 becoming 0.7 by 0.77.
    slot("glow", "button", glow, {6.4f, 3.2f});
    slot("body", "button", body, {5.2f, 2.0f});
    slot("arrow", "arrow", arrow, {0.7f, 0.77f});
    // Scale, glow and arrow all peak at 0.8 s and end at 1.6 s on their starting values, so the
    // clip can repeat without a jump. A new length means moving the keys of all three.
    data->AddAnimation("Idle", 1.6f)
        .Scale("button", 0, {1, 1}, engine::KeyCurve::Eased(engine::Ease::InOutSine))
        .Scale("button", 0.8f, {1.05f, 1.05f}, engine::KeyCurve::Eased(engine::Ease::InOutSine))
        .Scale("button", 1.6f, {1, 1})
        .SlotColor("glow", 0, Color(1, 1, 1, 0.35f), engine::KeyCurve::Eased(engine::Ease::InOutSine))
        .SlotColor("glow", 0.8f, Color(1, 1, 1, 1), engine::KeyCurve::Eased(engine::Ease::InOutSine))
        .SlotColor("glow", 1.6f, Color(1, 1, 1, 0.35f))
        .Translate("arrow", 0, {0, 0}, engine::KeyCurve::Eased(engine::Ease::InOutSine))
        .Translate("arrow", 0.8f, {0.12f, 0}, engine::KeyCurve::Eased(engine::Ease::InOutSine))
        .Translate("arrow", 1.6f, {0, 0});
    // Held down and lit while the run loads.
    data->AddAnimation("Start_static", 1.0f)
        .Scale("button", 0, {0.94f, 0.94f})
        .SlotColor("glow", 0, Color(1, 1, 1, 1))
        .Translate("arrow", 0, {0.2f, 0});
    std::shared_ptr<const engine::SkeletonData> shared = data;
    // Registered last, once the bones, slots and both clips are in place, so the early return
    // above finds finished data.
    engine::Resources::Register<engine::SkeletonData>("Menu/PlayButton", data);
    return shared;
}

std::vector<engine::ColorGradient> MenuArt::ParticleRamps(int wave) {
    const MenuPalette& pal = Palette(wave);
    // Each ramp fades in, holds and fades out, so motes never pop.
    auto ramp = [](Color c) {
        // Only the alpha changes along the ramp: 0 at birth, 0.7 at a quarter of the life, 0.5 at
        // three quarters and 0 at the end. The end keys repeat the colour, so the fade does not
        // drift towards black.
        return engine::ColorGradient({{0, WithAlpha(c, 0)},
                                      {0.25f, WithAlpha(c, 0.7f)},
                                      {0.75f, WithAlpha(c, 0.5f)},
                                      {1, WithAlpha(c, 0)}});
    };
    // The third ramp lies halfway between the wave's accent and the coin gold. The list is never
    // empty, so ChangeColorBG has a ramp to pick from when given it.
    return {ramp(pal.glow), ramp(pal.accent), ramp(Mix(pal.accent, kGold, 0.5f))};
}

// The returned sprites are dropped because the calls matter for what they leave behind under each
// name. Pass the wave the menu will show, as another palette's pictures have other names.
// ParticleRamps is left out: it paints nothing.
void MenuArt::PaintAll(int wave) {
    Background(wave);
    Panel(wave);
    CounterPill(wave);
    ButtonPill(wave);
    BarFrame();
    BarFill();
    CoinIcon();
    CrystalIcon();
    EnergyIcon();
    GearButton(wave);
    CloseButton();
    WaveEmblem(wave);
    ShardHint();
    PlayButton();
}
