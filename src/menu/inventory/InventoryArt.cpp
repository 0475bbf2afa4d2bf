/*
 * Paints the inventory's item pictures, frames and effects from simple shapes. Each function hands
 * PaintedPicture a name, a size and a painting function, and returns the resulting sprite. Shapes
 * are painted back to front, so the order of calls decides what covers what. Coordinates are
 * picture units with y growing downwards. RegisterInlineIcons passes the level arrow and two menu
 * icons on to the text layout.
 */
#include "menu/inventory/InventoryArt.h"

#include <cmath>
#include <vector>

#include "menu/MenuArt.h"
#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"
#include "platform/render/RichText.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;

namespace {

const Color kShine{1, 1, 1, 0.45f};
const Color kSteel{0.62f, 0.66f, 0.72f, 1};
const Color kDark{0.30f, 0.33f, 0.39f, 1};
const Color kWood{0.62f, 0.40f, 0.22f, 1};
const Color kCrystal{0.45f, 0.88f, 1.0f, 1};
const Color kCrystalDeep{0.20f, 0.45f, 0.85f, 1};

// Paints one crystal standing on `base`: a kite with its tip `h` above, its sides 0.32 h out and a
// short point below. At h = 40 the sides are 12.8 away and the lower point is 6.4 under the base.
// `lean` moves only the tip sideways.
void Shard(Painter& p, Vector2 base, float h, float lean, Color c) {
    const float w = h * 0.32f;
    p.FillPolygon({{base.x - w, base.y}, {base.x + lean, base.y - h}, {base.x + w, base.y}, {base.x, base.y + w * 0.5f}},
                  Paint::Linear({base.x, base.y - h}, base, Color::Lerp(Color::white(), c, 0.35f), c));
    // A translucent dark layer over the right half, from the tip to the lower point, makes the
    // flat kite look faceted.
    p.FillPolygon({{base.x + lean, base.y - h}, {base.x + w, base.y}, {base.x, base.y + w * 0.5f}},
                  Color(0, 0, 0, 0.18f));
}

}  // namespace

// The guns point right, with barrels at large x and grips or stocks to the left. Parts overlap
// slightly to hide the seams: the pistol's body ends at y 58 and its grip starts at y 56.
Sprite InventoryArt::Gun(const std::string& name, int id) {
    return engine::PaintedPicture(name.c_str(), kGunW, kGunH, [id](Painter& p) {
        switch (id) {
            case 0:  // stubby pistol
                p.FillRoundedRect({96, 40, 80, 18}, 4, kDark);
                p.FillRoundedRect({60, 30, 100, 28}, 6, kSteel);
                p.FillPolygon({{70, 56}, {100, 56}, {92, 104}, {60, 104}}, kDark);
                p.FillRoundedRect({66, 34, 88, 6}, 3, kShine);
                break;
            case 1:  // double-barrel shotgun
                p.FillRoundedRect({70, 38, 160, 14}, 4, kSteel);
                p.FillRoundedRect({70, 54, 160, 14}, 4, kDark);
                p.FillRoundedRect({110, 68, 56, 14}, 4, kWood);
                p.FillPolygon({{80, 40}, {80, 74}, {10, 92}, {6, 66}}, kWood);
                p.FillRoundedRect({74, 40, 150, 4}, 2, kShine);
                break;
            default:  // rifle with a curved magazine
                p.FillRoundedRect({150, 48, 84, 10}, 3, kDark);
                p.FillRoundedRect({60, 40, 104, 26}, 5, kSteel);
                p.FillRoundedRect({90, 30, 22, 10}, 3, kDark);
                p.FillPolygon({{110, 64}, {132, 64}, {126, 100}, {104, 112}, {94, 104}}, kWood);
                p.FillPolygon({{62, 44}, {62, 64}, {8, 78}, {8, 50}}, kDark);
                p.FillRoundedRect({64, 43, 96, 5}, 2, kShine);
                break;
        }
        // Comes after the shapes of whichever gun was chosen, so one call serves all three cases.
        p.OutlinePass();
    });
}

Sprite InventoryArt::Armor(const std::string& name, int id) {
    return engine::PaintedPicture(name.c_str(), kArmorSize, kArmorSize, [id](Painter& p) {
        Color body, trim;
        switch (id) {
            case 0: body = {0.62f, 0.52f, 0.38f, 1}, trim = {0.42f, 0.33f, 0.22f, 1}; break;  // cloth
            case 1: body = {0.55f, 0.36f, 0.70f, 1}, trim = {0.93f, 0.80f, 0.45f, 1}; break;  // silk
            default: body = {0.58f, 0.62f, 0.68f, 1}, trim = {0.32f, 0.35f, 0.40f, 1}; break; // iron
        }
        // A vest: shoulders, a waist, a neck opening.
        const std::vector<Vector2> vest{{38, 30}, {62, 22}, {80, 40}, {98, 22}, {122, 30}, {140, 62},
                                        {120, 72}, {118, 138}, {42, 138}, {40, 72}, {20, 62}};
        // The gradient runs from y 22 to y 138, the vest's own top and bottom, so the full colour
        // range falls on the cloth.
        p.FillPolygon(vest, Paint::Linear({80, 22}, {80, 138}, Color::Lerp(body, Color::white(), 0.2f), body));
        p.FillRoundedRect({42, 118, 76, 20}, 4, trim);
        // Follows the same three points as the neck opening in `vest`; if the outline changes,
        // these must change with it.
        p.StrokePolyline({{62, 22}, {80, 40}, {98, 22}}, 6, trim);
        if (id == 0) {
            for (float y : {60.f, 80.f, 100.f}) p.StrokePolyline({{50, y}, {110, y}}, 2, Color(0, 0, 0, 0.2f));
        } else if (id == 1) {
            // A quadratic curve reaches only halfway to its control point: with ends at y 50 and
            // the control at y 100, the chain's lowest point is y 75. The disc spans y 88 to 104
            // and so hangs clear below it.
            p.StrokeQuadratic({50, 50}, {80, 100}, {110, 50}, 4, trim);
            p.FillCircle({80, 96}, 8, trim);
        } else {
            // Three columns by two rows give six rivets, all below the shine bar, which ends at y
            // 58.
            for (float x : {56.f, 80.f, 104.f})
                for (float y : {64.f, 90.f}) p.FillCircle({x, y}, 4, Color(0.85f, 0.88f, 0.92f, 1));
            p.FillRoundedRect({48, 52, 64, 6}, 3, kShine);
        }
        p.OutlinePass();
    });
}

// The shadow comes first, then the two darker shards, then the tall bright one in front of them.
// The glow follows the outline.
Sprite InventoryArt::ShardStack() {
    return engine::PaintedPicture("UI/InventoryShardStack", 96, 96, [](Painter& p) {
        p.FillEllipse({48, 84}, {38, 8}, Color(0, 0, 0, 0.3f));
        Shard(p, {30, 84}, 46, -6, kCrystalDeep);
        Shard(p, {66, 84}, 40, 8, kCrystalDeep);
        Shard(p, {48, 88}, 70, 2, kCrystal);
        p.OutlinePass();
        p.GlowPass(Color(0.45f, 0.88f, 1, 0.6f), 6, 0.6f);
    });
}

// The frame is inset by 6 units so that its border, 4 wide, stays inside the picture. The faint
// inner line sits 6 further in, with a smaller corner radius to run along the outer one.
Sprite InventoryArt::EntrySlot() {
    return engine::PaintedPicture("UI/InventorySlot", 128, 128, [](Painter& p) {
        p.FillRoundedRect({6, 6, 116, 116}, 22, Paint::Linear({0, 6}, {0, 122}, Color(0.16f, 0.18f, 0.26f, 0.95f),
                                                              Color(0.08f, 0.09f, 0.14f, 0.95f)));
        p.StrokeRoundedRect({6, 6, 116, 116}, 22, 4, Color(0.55f, 0.6f, 0.75f, 1));
        p.StrokeRoundedRect({12, 12, 104, 104}, 17, 2, Color(1, 1, 1, 0.12f));
    });
}

// Uses the same rectangles and radii as EntrySlot and differs only in colour, so both kinds of
// entry line up in the list.
Sprite InventoryArt::ShardSlot() {
    return engine::PaintedPicture("UI/InventoryShardSlot", 128, 128, [](Painter& p) {
        p.FillRoundedRect({6, 6, 116, 116}, 22, Paint::Linear({0, 6}, {0, 122}, Color(0.10f, 0.18f, 0.28f, 0.95f),
                                                              Color(0.05f, 0.08f, 0.15f, 0.95f)));
        p.StrokeRoundedRect({6, 6, 116, 116}, 22, 4, kCrystal);
        p.StrokeRoundedRect({12, 12, 104, 104}, 17, 2, Color(0.45f, 0.88f, 1, 0.25f));
    });
}

Sprite InventoryArt::LevelArrow() {
    return engine::PaintedPicture("UI/LevelArrow", 64, 64, [](Painter& p) {
        // The arrow is symmetric about y 32, the picture's middle: the shaft spans 24 to 40, the
        // head 10 to 54, and the tip lies at 32.
        p.FillPolygon({{8, 24}, {34, 24}, {34, 10}, {58, 32}, {34, 54}, {34, 40}, {8, 40}},
                      Paint::Linear({0, 10}, {0, 54}, Color(0.6f, 1, 0.55f, 1), Color(0.2f, 0.75f, 0.3f, 1)));
        p.OutlinePass();
    });
}

Sprite InventoryArt::LevelUpBurst() {
    return engine::PaintedPicture("UI/LevelUpBurst", 256, 256, [](Painter& p) {
        const Vector2 c{128, 128};
        // The glow fades to zero alpha exactly at the circle's radius, so no edge shows.
        p.FillCircle(c, 110, Paint::Radial(c, 110, Color(1, 0.9f, 0.45f, 0.8f), Color(1, 0.7f, 0.2f, 0)));
        for (int i = 0; i < 12; ++i) {
            // Twelve rays stand pi/6, or 30 degrees, apart, and each is 0.12 radians wide, about 7
            // degrees. Ray 3, for example, starts at 90 degrees. Their length of 124 stays inside
            // the half-size of 128.
            const float a = static_cast<float>(i) * 3.14159265f / 6, b = a + 0.12f;
            p.FillPolygon({c, {c.x + 124 * std::cos(a), c.y + 124 * std::sin(a)},
                           {c.x + 124 * std::cos(b), c.y + 124 * std::sin(b)}},
                          Color(1, 0.95f, 0.6f, 0.5f));
        }
    });
}

Sprite InventoryArt::Circle() {
    return engine::PaintedPicture("UI/InventoryCircle", 256, 256, [](Painter& p) {
        // White fades from 0.35 alpha in the middle to 0.05 at the rim, and the ring drawn
        // afterwards gives the disc its visible edge.
        p.FillCircle({128, 128}, 124, Paint::Radial({128, 128}, 124, Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.05f)));
        p.StrokeCircle({128, 128}, 120, 4, Color(1, 1, 1, 0.4f));
    });
}

void InventoryArt::RegisterInlineIcons() {
    // A picture already at index 0 means a list exists, and that list is then left as it is.
    if (engine::TextLayout::SpriteAt(0)) return;
    // The position in this list is the number used in the text's sprite tag, so reordering it
    // would change the icons in existing texts.
    engine::TextLayout::SetSprites({LevelArrow(), MenuArt::CoinIcon(), MenuArt::CrystalIcon()});
}
