// Pick-ups, bars, the off-screen arrow and the particle pictures of the hit effects. Gun shards are
// pointed crystals and armour shards are shields, so the kinds differ in shape, not only in colour.
#include <cmath>

#include "enemies/art/EnemyArt.h"
#include "enemies/art/EnemyPaint.h"
#include "platform/Resources.h"

using namespace enemy_paint;

namespace {

// Makes the sprites for pick-ups, health bars, the arrow and the effect particles. Each public
// method hands a name, a size in world units and a paint function to Cached, which runs the
// function only when no texture is registered under that name. The paint function draws on the
// canvas it is given and ends with Done or DoneGlow, whose texture Cached registers and wraps in a
// sprite. Resources is the only state they share, so names have to stay unique. These pictures use
// 160 pixels per unit, finer than the enemies' 100.
constexpr float kPickupPpu = 160;

// The name alone is the key: once a texture is registered, other sizes or another paint function
// under the same name have no effect on it. The same ppu goes to the canvas and the sprite, so the
// world size is kept: 0.5 units become 80 pixels and are shown as 0.5 again. Sizes that give part
// of a pixel are rounded up, as 0.36 gives 58 pixels.
template <typename F>
engine::Sprite Cached(const std::string& name, float w, float h, float ppu, F paint) {
    if (auto tex = engine::Resources::Get<engine::Texture>(name)) return engine::Sprite(tex, {}, {0.5f, 0.5f}, ppu);
    Pic p(w, h, ppu);
    auto tex = paint(p, name);
    // Without this step each call would paint the picture again.
    engine::Resources::Register<engine::Texture>(name, tex);
    return engine::Sprite(tex, {}, {0.5f, 0.5f}, ppu);
}

// Draws thin lines from several corners to one inner point, which makes a flat polygon look cut.
void Facets(Pic& p, std::initializer_list<Vector2> from, Vector2 to, Color c) {
    for (Vector2 f : from) p.Line({f, to}, 0.015f, c);
}

}  // namespace

engine::Sprite EnemyArt::Coin() {
    return Cached("EnemyArt/Coin", 0.5f, 0.5f, kPickupPpu, [](Pic& p, const std::string& n) {
        p.Circle(0, 0, 0.16f, p.Vertical(0.16f, -0.16f, Hex(0xffe066), Hex(0xe09b00)));
        // The inner disc's gradient is reversed, darker at the top, so the coin's face looks
        // sunken within its edge.
        p.Circle(0, 0, 0.11f, p.Vertical(0.11f, -0.11f, Hex(0xf5b700), Hex(0xffd23f)));
        p.Polygon({{0, 0.08f}, {0.024f, 0.024f}, {0.08f, 0}, {0.024f, -0.024f}, {0, -0.08f}, {-0.024f, -0.024f},
                   {-0.08f, 0}, {-0.024f, 0.024f}},
                  Hex(0xfff3b0));
        p.Sheen(-0.06f, 0.08f, 0.05f, 0.025f, 0.6f);
        return p.DoneGlow(n, Hex(0xffd23f, 0.6f), 0.06f);
    });
}

engine::Sprite EnemyArt::Shard(TypeShardsDrop kind) {
    const int k = static_cast<int>(kind);
    // The kind's number is part of the name, so each kind keeps its own texture, even where two
    // kinds would be painted alike.
    const std::string name = "EnemyArt/Shard" + std::to_string(k);
    return Cached(name, 0.6f, 0.6f, kPickupPpu, [kind](Pic& p, const std::string& n) {
        switch (kind) {
            case TypeShardsDrop::ShotGun: {  // a tall diamond crystal
                p.Polygon({{0, 0.22f}, {0.12f, 0.02f}, {0, -0.22f}, {-0.12f, 0.02f}},
                          p.Vertical(0.22f, -0.22f, Hex(0xff9a76), Hex(0xc0392b)));
                // The ridge meets at x = 0.03, not in the middle, which makes the right face
                // narrower than the left.
                Facets(p, {{0, 0.22f}, {0, -0.22f}}, {0.03f, 0.02f}, Hex(0xffe1d6, 0.8f));
                return p.DoneGlow(n, Hex(0xff6b4a, 0.55f), 0.07f);
            }
            case TypeShardsDrop::Ak: {  // a hexagonal prism
                p.Polygon({{0, 0.22f}, {0.14f, 0.12f}, {0.14f, -0.12f}, {0, -0.22f}, {-0.14f, -0.12f}, {-0.14f, 0.12f}},
                          p.Vertical(0.22f, -0.22f, Hex(0x8ef0e0), Hex(0x15857a)));
                Facets(p, {{-0.14f, 0.12f}, {0.14f, 0.12f}, {0, -0.22f}}, {0, 0.02f}, Hex(0xe0fff9, 0.8f));
                return p.DoneGlow(n, Hex(0x3ee0c8, 0.55f), 0.07f);
            }
            // Takes in each kind except ShotGun and Ak. Cloth and silk have their own colours and
            // marks; the others get the grey plate with rivets.
            default: {  // armour: a shield, with a mark per kind
                Color top = kind == TypeShardsDrop::ClothArmor  ? Hex(0x9be37a)
                            : kind == TypeShardsDrop::SilkArmor ? Hex(0xe0c3ff)
                                                                : Hex(0xe6ebf2);
                Color bottom = kind == TypeShardsDrop::ClothArmor  ? Hex(0x3d8a22)
                               : kind == TypeShardsDrop::SilkArmor ? Hex(0x8a4fd0)
                                                                   : Hex(0x7c8898);
                p.Polygon({{-0.16f, 0.18f}, {0.16f, 0.18f}, {0.15f, -0.02f}, {0, -0.21f}, {-0.15f, -0.02f}},
                          p.Vertical(0.18f, -0.21f, top, bottom));
                if (kind == TypeShardsDrop::ClothArmor) {
                    p.Line({{-0.08f, 0.1f}, {0.08f, -0.06f}}, 0.025f, Hex(0x2a5e18));
                    p.Line({{0.08f, 0.1f}, {-0.08f, -0.06f}}, 0.025f, Hex(0x2a5e18));
                } else if (kind == TypeShardsDrop::SilkArmor) {
                    // The curve only bends towards its control point: at the middle it is at y =
                    // 0, not at -0.06.
                    p.Curve({-0.14f, 0.06f}, {0, -0.06f}, {0.14f, 0.06f}, 0.035f, Hex(0xff8ad8));
                } else {
                    // The first entry names std::pair so that the list's element type can be
                    // deduced; the bare braces after it convert to that type.
                    for (auto [x, y] : {std::pair{-0.09f, 0.11f}, {0.09f, 0.11f}, {0.0f, -0.08f}})
                        p.Circle(x, y, 0.025f, Hex(0x4a5262));
                    p.Line({{0, 0.16f}, {0, -0.16f}}, 0.02f, Hex(0x4a5262));
                }
                return p.DoneGlow(n, top.WithAlpha(0.55f), 0.07f);
            }
        }
    });
}

engine::Sprite EnemyArt::BarBack() {
    return Cached("EnemyArt/BarBack", 1.0f, 0.2f, kPickupPpu, [](Pic& p, const std::string& n) {
        p.RoundRect(0, 0, 0.94f, 0.12f, 0.05f, Hex(0x1a1424, 0.9f));
        return p.Done(n);
    });
}

engine::Sprite EnemyArt::BarFill() {
    // White, tinted by the renderer; a lighter top edge gives it the second tone.
    return Cached("EnemyArt/BarFill", 0.9f, 0.08f, kPickupPpu, [](Pic& p, const std::string& n) {
        // The fill is 0.04 smaller than BarBack's plate both ways, which leaves a 0.02 border when
        // the two are centred. It covers its whole canvas, so there is no room for a rim and the
        // outline is turned off.
        p.RoundRect(0, 0, 0.9f, 0.08f, 0.03f, p.Vertical(0.04f, -0.04f, Color::white(), Color(0.78f, 0.78f, 0.78f, 1)));
        return p.Done(n, false);
    });
}

engine::Sprite EnemyArt::Arrow() {
    return Cached("EnemyArt/Arrow", 0.6f, 0.5f, kPickupPpu, [](Pic& p, const std::string& n) {
        // The tip points along +x, so a rotation of zero means right.
        p.Polygon({{0.24f, 0}, {-0.16f, 0.18f}, {-0.06f, 0}, {-0.16f, -0.18f}},
                  p.Vertical(0.18f, -0.18f, Hex(0xff6b6b), Hex(0xc0142b)));
        return p.DoneGlow(n, Hex(0xff3b3b, 0.5f), 0.05f);
    });
}

engine::Sprite EnemyArt::Spark() {
    return Cached("EnemyArt/Spark", 0.3f, 0.3f, kPickupPpu, [](Pic& p, const std::string& n) {
        // Fades to full transparency at the edge of the circle. A rim would put a hard edge around
        // it, so the outline is off.
        p.Circle(0, 0, 0.13f, p.Radial(0, 0, 0.13f, Color::white(), Color(1, 1, 1, 0)));
        return p.Done(n, false);
    });
}

engine::Sprite EnemyArt::Bubble() {
    return Cached("EnemyArt/Bubble", 0.3f, 0.3f, kPickupPpu, [](Pic& p, const std::string& n) {
        // The middle is more transparent than the edge, which makes the bubble look hollow.
        p.Circle(0, 0, 0.1f, p.Radial(0.02f, -0.02f, 0.1f, Hex(0x9ef01a, 0.5f), Hex(0x4c9a0a, 0.95f)));
        p.Circle(-0.035f, 0.035f, 0.025f, Color(1, 1, 1, 0.8f));
        return p.Done(n);
    });
}

engine::Sprite EnemyArt::Flame() {
    return Cached("EnemyArt/Flame", 0.3f, 0.4f, kPickupPpu, [](Pic& p, const std::string& n) {
        p.Polygon({{0, 0.17f}, {0.08f, 0.0f}, {0.09f, -0.08f}, {0, -0.15f}, {-0.09f, -0.08f}, {-0.08f, 0.0f}},
                  p.Vertical(0.17f, -0.15f, Hex(0xffd166), Hex(0xff4800)));
        // The hot core is painted after the flame and sits low in it, from y = -0.13 to -0.01.
        p.Ellipse(0, -0.07f, 0.04f, 0.06f, Hex(0xfff3c4));
        return p.Done(n, false);
    });
}

engine::Sprite EnemyArt::Snowflake() {
    return Cached("EnemyArt/Snowflake", 0.36f, 0.36f, kPickupPpu, [](Pic& p, const std::string& n) {
        // Three lines through the centre, 60 degrees apart, give six arms.
        for (int i = 0; i < 3; ++i) {
            float t = i * 3.14159265f / 3;
            float c = std::cos(t) * 0.14f, s = std::sin(t) * 0.14f;
            p.Line({{-c, -s}, {c, s}}, 0.025f, Hex(0xe8fbff));
        }
        p.Circle(0, 0, 0.035f, Hex(0xbdefff));
        return p.DoneGlow(n, Hex(0x7fdbff, 0.6f), 0.04f);
    });
}

engine::Sprite EnemyArt::Ring() {
    return Cached("EnemyArt/Ring", 0.6f, 0.6f, kPickupPpu, [](Pic& p, const std::string& n) {
        // Pic has no ring shape, so this calls the painter directly and has to convert to pixels
        // itself: the centre becomes (48, 48), the radius 38.4 and the width 6.4.
        p.painter().StrokeCircle(p.P(0, 0), p.S(0.24f), p.S(0.04f), Color(1, 1, 1, 0.9f));
        return p.Done(n, false);
    });
}
