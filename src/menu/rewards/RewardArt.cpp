/*
 * Draws the reward screens' pictures from simple shapes. Each painting method hands PaintedPicture
 * a name, a size and a function that lays the shapes down from back to front and, except for the
 * glow, ends with an outline pass. Kind draws nothing itself and returns the menu's own icons.
 * Glow and Kind share one numbering of rewards: 0 coins, 1 crystals, 2 energy.
 */
#include "menu/rewards/RewardArt.h"

#include <string>

#include "menu/MenuArt.h"
#include "platform/render/PaintedPicture.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;

namespace {

// Takes the colour by value, so the shared table below keeps its own alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Indexed by reward kind; Glow's range check relies on there being exactly three entries.
const Color kKindColors[] = {{0.98f, 0.78f, 0.25f, 1}, {0.45f, 0.85f, 1, 1}, {0.55f, 1, 0.45f, 1}};

}  // namespace

Sprite RewardArt::MissionCard() {
    return engine::PaintedPicture("Rewards/Card", 160, 200, [](Painter& p) {
        // The gradient runs from 6 to 194, the exact top and bottom of the card (6 + 188), so both
        // end colours are reached.
        p.FillRoundedRect(Rect(6, 6, 148, 188), 30, Paint::Linear({0, 6}, {0, 194}, Color(0.2f, 0.18f, 0.32f, 1),
                                                                   Color(0.1f, 0.09f, 0.18f, 1)));
        p.StrokeRoundedRect(Rect(10, 10, 140, 180), 26, 5, Color(0.55f, 0.5f, 0.85f, 1));
        p.OutlinePass();
    });
}

Sprite RewardArt::ClaimButton() {
    return engine::PaintedPicture("Rewards/Claim", 120, 90, [](Painter& p) {
        p.FillRoundedRect(Rect(4, 4, 112, 82), 36, Paint::Linear({0, 4}, {0, 86}, Color(0.45f, 0.9f, 0.35f, 1),
                                                                 Color(0.18f, 0.6f, 0.2f, 1)));
        // A quarter-opaque white strip over the upper part gives the button its shine; it must
        // follow the body to be seen.
        p.FillRoundedRect(Rect(14, 10, 92, 24), 12, Color(1, 1, 1, 0.25f));
        p.OutlinePass();
    });
}

Sprite RewardArt::Glow(int kind) {
    // A kind outside 0 to 2 falls back to gold: both -1 and 5 give 0. This also guards the colour
    // table.
    const int k = kind < 0 || kind > 2 ? 0 : kind;
    // The kind is part of the name, so the three colours remain separate pictures.
    const std::string name = "Rewards/Glow" + std::to_string(k);
    return engine::PaintedPicture(name.c_str(), 128, 128, [k](Painter& p) {
        // Only the alpha changes, from 0.7 in the centre to 0 at the radius of 62, so the glow has
        // no visible rim.
        p.FillCircle({64, 64}, 62, Paint::Radial({64, 64}, 62, WithAlpha(kKindColors[k], 0.7f),
                                                 WithAlpha(kKindColors[k], 0)));
    });
}

Sprite RewardArt::Kind(int kind) {
    switch (kind) {
        case 1: return MenuArt::CrystalIcon();
        case 2: return MenuArt::EnergyIcon();
        // Kind 0 and unknown kinds both give the coin, matching the gold fallback in Glow.
        default: return MenuArt::CoinIcon();
    }
}

Sprite RewardArt::Chest(int wave) {
    const MenuPalette& pal = MenuArt::Palette(wave);
    const std::string name = "Rewards/Chest" + std::to_string(wave < 0 ? 0 : wave);
    // The palette is captured by reference, not copied, so it has to stay alive until the painting
    // is done.
    return engine::PaintedPicture(name.c_str(), 180, 160, [&pal](Painter& p) {
        p.FillRoundedRect(Rect(20, 60, 140, 86), 12, Paint::Linear({0, 60}, {0, 146}, pal.mid, pal.near));
        // The lid ends at 72 and the body starts at 60; painted second, the lid covers the join.
        p.FillRoundedRect(Rect(14, 30, 152, 42), 18, Paint::Linear({0, 30}, {0, 72}, pal.accent, pal.mid));
        // The band runs from 30 to 146, across lid and body, and is centred at x = 90 like the
        // lock plate over it.
        p.FillRect(Rect(80, 30, 20, 116), Color(0.98f, 0.78f, 0.25f, 1));
        p.FillRoundedRect(Rect(74, 62, 32, 30), 6, Color(1, 0.9f, 0.5f, 1));
        p.OutlinePass();
    });
}

Sprite RewardArt::Gift() {
    return engine::PaintedPicture("Rewards/Gift", 180, 170, [](Painter& p) {
        p.FillRoundedRect(Rect(24, 66, 132, 94), 10, Color(0.85f, 0.3f, 0.4f, 1));
        p.FillRoundedRect(Rect(16, 44, 148, 32), 8, Color(0.95f, 0.4f, 0.5f, 1));
        p.FillRect(Rect(80, 44, 20, 116), Color(0.98f, 0.82f, 0.3f, 1));
        // The two loops of the bow mirror each other about x = 90, 22 to either side, with
        // opposite tilts.
        p.FillEllipse({68, 34}, {22, 13}, Color(0.98f, 0.82f, 0.3f, 1), -25);
        p.FillEllipse({112, 34}, {22, 13}, Color(0.98f, 0.82f, 0.3f, 1), 25);
        p.OutlinePass();
    });
}

Sprite RewardArt::CalendarTile() {
    return engine::PaintedPicture("Rewards/DayTile", 160, 200, [](Painter& p) {
        p.FillRoundedRect(Rect(6, 6, 148, 188), 22, Paint::Linear({0, 6}, {0, 194}, Color(0.3f, 0.28f, 0.45f, 1),
                                                                   Color(0.16f, 0.14f, 0.26f, 1)));
        // Same left edge, width and corner radius as the tile, so the header band follows its
        // upper corners.
        p.FillRoundedRect(Rect(6, 6, 148, 46), 22, Color(0.85f, 0.3f, 0.4f, 1));
        p.FillCircle({44, 30}, 7, Color(1, 1, 1, 0.8f));
        p.FillCircle({116, 30}, 7, Color(1, 1, 1, 0.8f));
        p.OutlinePass();
    });
}

Sprite RewardArt::Tick() {
    return engine::PaintedPicture("Rewards/Tick", 100, 100, [](Painter& p) {
        p.FillCircle({50, 50}, 44, Color(0.25f, 0.75f, 0.35f, 1));
        // Three points make the tick: a short stroke down, then a long one up to the right.
        p.StrokePolyline({{28, 52}, {44, 68}, {74, 34}}, 11, Color::white());
        p.OutlinePass();
    });
}

Sprite RewardArt::Marker() {
    return engine::PaintedPicture("Rewards/Marker", 64, 64, [](Painter& p) {
        p.FillCircle({32, 32}, 26, Color(0.95f, 0.2f, 0.2f, 1));
        p.FillRect(Rect(28, 14, 8, 24), Color::white());
        // The dot spans 41 to 51 and the bar above ends at 38, which leaves the gap of an
        // exclamation mark.
        p.FillCircle({32, 46}, 5, Color::white());
        p.OutlinePass();
    });
}
