/*
 * Paints the pictures with a vector painter and hands them out as sprites. Small helpers draw one
 * shape from an anchor point, a size and a colour, and PaintGlyph combines them over a disc
 * coloured by the perk's kind. The public functions give PaintedPicture a resource name, a pixel
 * size and a painting lambda, so the name decides which picture a caller gets. Icon adds a lookup
 * of its own: a texture registered under the icon's name wins over the glyph of the perk that
 * IconPerk picks.
 */
#include "perks/PerkArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"
#include "platform/render/Path.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Path;
using engine::Rect;
using engine::Sprite;
using V = engine::Vector2;

namespace PerkArt {
namespace {

const Color kInk{0.08f, 0.06f, 0.1f, 1};
const Color kCream{1.0f, 0.97f, 0.9f, 1};
const Color kGold{1.0f, 0.82f, 0.3f, 1};
const Color kHeart{0.93f, 0.22f, 0.3f, 1};
const Color kFire{1.0f, 0.52f, 0.12f, 1};
const Color kIce{0.55f, 0.9f, 1.0f, 1};
const Color kPoison{0.55f, 0.95f, 0.3f, 1};
const Color kBolt{1.0f, 0.93f, 0.35f, 1};
// Centre of the glyph picture, half of kGlyphSize (192 / 2). The glyph offsets are fixed numbers
// measured from here, so a change of kGlyphSize alone would leave the drawing off centre.
const V kC{96, 96};

// Turns a vector by degrees. With y pointing down a positive angle looks clockwise: {1, 0} turned
// by 90 becomes {0, 1}, which points down.
V Rot(V v, float deg) {
    const float r = deg * 3.14159265f / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// --- glyph pieces, in a 192 x 192 picture, y down ---

void Bullet(Painter& p, Color c, V at, float deg, float len = 56, float w = 22) {
    // The bullet is drawn around the origin with its nose towards +x, then moved and turned as a
    // whole. The casing ends at 0.12 of the length, exactly where the nose ellipse has its centre,
    // so the two join without a step. With len 56 the casing runs from -28 to 6.72 and the nose
    // adds 21.28, ending at 28.
    p.Save();
    p.Translate(at);
    p.Rotate(deg);
    p.FillRoundedRect({-len / 2, -w / 2, len * 0.62f, w}, 4, c);
    p.FillEllipse({len * 0.12f, 0}, {len * 0.38f, w / 2}, c);
    p.FillRect({-len / 2 + 6, -w / 2, 5, w}, Color(0, 0, 0, 0.25f));
    p.Restore();
}

// The shaft stops at the base of the head, so its round cap stays under the triangle and does not
// poke past the tip. With w 10 the head is 22 long and 32 wide. The two ends must differ, since
// the direction comes from their difference, and should lie further apart than the head is long.
void Arrow(Painter& p, Color c, V from, V to, float w = 12) {
    const V d = (to - from).normalized();
    const V n{-d.y, d.x};
    const V base = to - d * (w * 2.2f);
    p.StrokePolyline({from, base}, w, c, false, engine::LineCap::Round);
    p.FillPolygon({to, base + n * (w * 1.6f), base - n * (w * 1.6f)}, c);
}

// Two overlapping circles make the lobes and a triangle the point. The shape hangs lower than its
// anchor: with s 50 it reaches 43 above and 52.5 below, so a heart placed exactly on a centre
// looks low.
void Heart(Painter& p, Color c, V at, float s) {
    p.FillCircle(at + V{-s * 0.5f, -s * 0.3f}, s * 0.56f, c);
    p.FillCircle(at + V{s * 0.5f, -s * 0.3f}, s * 0.56f, c);
    p.FillPolygon({at + V{-s * 1.04f, -s * 0.12f}, at + V{s * 1.04f, -s * 0.12f}, at + V{0, s * 1.05f}}, c);
}

void Plus(Painter& p, Color c, V at, float s) {
    p.FillRoundedRect({at.x - s, at.y - s * 0.32f, 2 * s, s * 0.64f}, s * 0.15f, c);
    p.FillRoundedRect({at.x - s * 0.32f, at.y - s, s * 0.64f, 2 * s}, s * 0.15f, c);
}

// The right side runs down to the tip and the left side runs back up through mirrored control
// points, so both curves have to be edited together to keep the shield symmetric. The top edge
// bulges to 1.125 s, halfway to its control point at 1.25 s.
void Shield(Painter& p, Color c, V at, float s) {
    Path path;
    path.MoveTo(at + V{-s, -s});
    path.QuadTo(at + V{0, -s * 1.25f}, at + V{s, -s});
    path.CubicTo(at + V{s, s * 0.2f}, at + V{s * 0.6f, s * 0.8f}, at + V{0, s * 1.2f});
    path.CubicTo(at + V{-s * 0.6f, s * 0.8f}, at + V{-s, s * 0.2f}, at + V{-s, -s});
    path.Close();
    p.Fill(path, c);
}

// The pale core has a fixed colour and ignores the one passed in. It spans from 0.15 s above the
// anchor to 0.85 s below, which keeps it inside the body's lower edge at 0.95 s.
void Flame(Painter& p, Color c, V at, float s) {
    Path path;
    path.MoveTo(at + V{0, -s * 1.3f});
    path.CubicTo(at + V{s * 1.0f, -s * 0.3f}, at + V{s * 0.9f, s * 0.9f}, at + V{0, s * 0.95f});
    path.CubicTo(at + V{-s * 0.9f, s * 0.9f}, at + V{-s * 1.0f, -s * 0.3f}, at + V{0, -s * 1.3f});
    path.Close();
    p.Fill(path, c);
    p.FillEllipse(at + V{0, s * 0.35f}, {s * 0.38f, s * 0.5f}, Color(1, 0.95f, 0.6f, 1));
}

void Drop(Painter& p, Color c, V at, float s) {
    Path path;
    path.MoveTo(at + V{0, -s * 1.2f});
    path.CubicTo(at + V{s * 0.3f, -s * 0.6f}, at + V{s, 0}, at + V{s * 0.9f, s * 0.35f});
    // The belly does not reach its control points: its lowest point is 0.25 * 0.35 + 0.75 * 1.1 =
    // 0.9125 s below the anchor.
    path.CubicTo(at + V{s * 0.8f, s * 1.1f}, at + V{-s * 0.8f, s * 1.1f}, at + V{-s * 0.9f, s * 0.35f});
    path.CubicTo(at + V{-s, 0}, at + V{-s * 0.3f, -s * 0.6f}, at + V{0, -s * 1.2f});
    path.Close();
    p.Fill(path, c);
}

void Snowflake(Painter& p, Color c, V at, float s, float w = 10) {
    // Three full lines through the centre, at 90, 150 and 210 degrees, give six arms 60 degrees
    // apart. The sign loop then puts a barb on both ends of the line.
    for (int i = 0; i < 3; ++i) {
        const float a = 90.0f + 60.0f * static_cast<float>(i);
        const V d = Rot({s, 0}, a);
        p.StrokePolyline({at - d, at + d}, w, c);
        for (float sign : {1.0f, -1.0f}) {
            // The barb sits at 62% of the arm and its two strokes open outwards, 45 degrees to
            // either side. With s 34 it starts about 21 from the centre and its strokes are about
            // 10 long.
            const V tip = at + d * sign * 0.62f;
            p.StrokePolyline({tip + Rot(d * sign * 0.3f, 45), tip, tip + Rot(d * sign * 0.3f, -45)}, w * 0.8f,
                             c);
        }
    }
}

void Bolt(Painter& p, Color c, V at, float s) {
    p.FillPolygon({at + V{s * 0.25f, -s * 1.2f}, at + V{-s * 0.65f, s * 0.15f}, at + V{-s * 0.05f, s * 0.15f},
                   at + V{-s * 0.3f, s * 1.2f}, at + V{s * 0.65f, -s * 0.2f}, at + V{s * 0.05f, -s * 0.2f}},
                  c);
}

// Alternates outer and inner corners around the circle, beginning straight up. Five points make
// ten corners 36 degrees apart; DeathBlastt asks for ten points and an inner ratio of 0.6, which
// makes twenty corners 18 degrees apart and a blunter burst.
void Star(Painter& p, Color c, V at, float r, int points = 5, float inner = 0.45f) {
    std::vector<V> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float rr = i % 2 == 0 ? r : r * inner;
        pts.push_back(at + Rot({0, -rr}, 180.0f * static_cast<float>(i) / static_cast<float>(points)));
    }
    p.FillPolygon(pts, c);
}

void Skull(Painter& p, Color c, V at, float s) {
    p.FillCircle(at + V{0, -s * 0.2f}, s * 0.8f, c);
    p.FillRoundedRect({at.x - s * 0.48f, at.y + s * 0.3f, s * 0.96f, s * 0.6f}, s * 0.15f, c);
    // Eyes and teeth are painted in ink whatever colour is passed. In the dark pass of Shaded they
    // merge with the skull, and in the cream pass they stand out.
    p.FillCircle(at + V{-s * 0.32f, -s * 0.15f}, s * 0.2f, kInk);
    p.FillCircle(at + V{s * 0.32f, -s * 0.15f}, s * 0.2f, kInk);
    for (float x : {-0.2f, 0.0f, 0.2f})
        p.FillRect({at.x + x * s - s * 0.04f, at.y + s * 0.55f, s * 0.08f, s * 0.35f}, kInk);
}

// The four ticks start 14 outside the ring and stop at 0.45 r, leaving a gap around the centre
// dot. The 14 does not scale: r 46 gives ticks from 60 in to 20.7, r 34 from 48 in to 15.3.
void Crosshair(Painter& p, Color c, V at, float r, float w = 9) {
    p.StrokeCircle(at, r, w, c);
    p.StrokePolyline({at + V{0, -r - 14}, at + V{0, -r * 0.45f}}, w, c);
    p.StrokePolyline({at + V{0, r + 14}, at + V{0, r * 0.45f}}, w, c);
    p.StrokePolyline({at + V{-r - 14, 0}, at + V{-r * 0.45f, 0}}, w, c);
    p.StrokePolyline({at + V{r + 14, 0}, at + V{r * 0.45f, 0}}, w, c);
    p.FillCircle(at, w * 0.8f, c);
}

void Clock(Painter& p, Color c, V at, float r) {
    p.StrokeCircle(at, r, 10, c);
    p.StrokePolyline({at + V{0, -r * 0.65f}, at, at + V{r * 0.5f, r * 0.2f}}, 9, c);
}

// The middle point lies above the ends because y grows downwards, so the chevron points up. It is
// 2 s wide and s high before the stroke width is added.
void Chevron(Painter& p, Color c, V at, float s, float w = 12) {
    p.StrokePolyline({at + V{-s, s * 0.5f}, at + V{0, -s * 0.5f}, at + V{s, s * 0.5f}}, w, c, false,
                     engine::LineCap::Round, engine::LineJoin::Round);
}

void Boot(Painter& p, Color c, V at, float s) {
    p.FillRoundedRect({at.x - s * 0.5f, at.y - s, s * 0.8f, s * 1.5f}, s * 0.15f, c);
    // The foot starts at the same left edge as the leg but is almost twice as wide, so the toe
    // points right. The translucent sole is drawn last and darkens whatever colour lies beneath
    // it.
    p.FillRoundedRect({at.x - s * 0.5f, at.y + s * 0.15f, s * 1.5f, s * 0.6f}, s * 0.28f, c);
    p.FillRect({at.x - s * 0.55f, at.y + s * 0.62f, s * 1.6f, s * 0.16f}, Color(0, 0, 0, 0.3f));
}

// Two tones: a dark copy dropped a little under the glyph so it reads on any disc.
template <typename F>
void Shaded(Painter& p, F draw) {
    // The saved state confines the drop and the opacity to the ink pass; without the restore the
    // cream copy would land on top of the dark one, equally faint. The callback runs twice and
    // should paint with the colour it is given, because a fixed colour inside it shows up in both
    // passes.
    p.Save();
    p.Translate({0, 5});
    p.SetOpacity(0.45f);
    draw(kInk);
    p.Restore();
    draw(kCream);
}

// The one source of the kind colours: the discs, the card faces and KindColor read it. The cream
// after the switch is reached just for a value outside the three kinds.
Color KindDisc(PerkKind k) {
    switch (k) {
        case PerkKind::Shots:
            return {0.93f, 0.42f, 0.16f, 1};
        case PerkKind::Movement:
            return {0.16f, 0.7f, 0.55f, 1};
        case PerkKind::Survival:
            return {0.32f, 0.42f, 0.92f, 1};
    }
    return kCream;
}

// The gradient's centre lies up and to the left of the disc's, so the disc looks lit from there.
// The light tone is capped at 1: a blue of 0.92 plus 0.25 would otherwise be 1.17. The radius of
// 84 leaves a margin of 12 to the picture's edge.
void Disc(Painter& p, PerkKind k) {
    const Color base = KindDisc(k);
    const Color light{std::min(1.0f, base.r + 0.25f), std::min(1.0f, base.g + 0.25f),
                      std::min(1.0f, base.b + 0.25f), 1};
    p.FillCircle(kC, 84, Paint::Radial({80, 70}, 110, light, base * Color(0.75f, 0.75f, 0.75f, 1)));
    p.StrokeCircle(kC, 78, 4, Color(1, 1, 1, 0.35f));
}

// Later shapes cover earlier ones, so the order inside a case matters. Pieces with a colour of
// their own are painted directly, while pieces inside Shaded come out cream over a dark copy.
void PaintGlyph(Painter& p, PerkId id) {
    const PerkInfo& info = Perk(id);
    Disc(p, info.kind);
    switch (id) {
        case PerkId::CrossShot:
            Shaded(p, [&](Color c) {
                // The angle is used twice, to place the bullet 40 out from the centre and to turn
                // its nose outwards. At length 46 the bullets cover 17 to 63 from the centre,
                // clear of the hub of radius 12.
                for (float a : {45.f, 135.f, 225.f, 315.f}) Bullet(p, c, kC + Rot({40, 0}, a), a, 46, 18);
                p.FillCircle(kC, 12, c);
            });
            break;
        case PerkId::DoubleBarrel:
            Shaded(p, [&](Color c) {
                Bullet(p, c, kC + V{0, -24}, 0, 78, 24);
                Bullet(p, c, kC + V{0, 24}, 0, 78, 24);
            });
            break;
        case PerkId::VerticalShot:
            Shaded(p, [&](Color c) {
                // Up is -90 degrees here because y points down.
                Bullet(p, c, kC + V{0, -36}, -90, 58, 24);
                Bullet(p, c, kC + V{0, 36}, 90, 58, 24);
            });
            break;
        case PerkId::BackShot:
            Shaded(p, [&](Color c) {
                Bullet(p, c, kC + V{-14, -22}, 180, 70, 26);
                Arrow(p, c, kC + V{50, 34}, kC + V{-50, 34}, 10);
            });
            break;
        case PerkId::MultipleShot:
            Shaded(p, [&](Color c) {
                Bullet(p, c, kC + V{-30, 14}, 0, 56, 22);
                Bullet(p, c, kC + V{30, -14}, 0, 56, 22);
            });
            break;
        case PerkId::FireShot:
            Flame(p, kFire, kC + V{-22, 8}, 34);
            Shaded(p, [&](Color c) { Bullet(p, c, kC + V{26, 0}, 0, 64, 24); });
            break;
        case PerkId::PoisonShot:
            Drop(p, kPoison, kC + V{-26, 4}, 32);
            Shaded(p, [&](Color c) { Bullet(p, c, kC + V{28, 0}, 0, 60, 22); });
            break;
        case PerkId::SideWinderShot:
            Shaded(p, [&](Color c) {
                Bullet(p, c, kC, 0, 66, 24);
                p.StrokeCubic(kC + V{-60, -40}, kC + V{-20, -70}, kC + V{10, -20}, kC + V{60, -44}, 8, c);
                p.StrokeCubic(kC + V{-60, 40}, kC + V{-20, 70}, kC + V{10, 20}, kC + V{60, 44}, 8, c);
            });
            break;
        case PerkId::FlamethrowerS:
            p.FillPolygon({kC + V{-54, 0}, kC + V{56, -46}, kC + V{56, 46}}, kFire);
            Flame(p, Color(1, 0.7f, 0.2f, 1), kC + V{30, 0}, 36);
            // The nozzle comes after the fire because it has to hide the cone's sharp end: it
            // covers x from -70 to -36, and the cone starts at -54.
            Shaded(p, [&](Color c) { p.FillRoundedRect({kC.x - 70, kC.y - 14, 34, 28}, 6, c); });
            break;
        case PerkId::IceShots:
            Snowflake(p, kIce, kC + V{-26, 0}, 34, 8);
            Shaded(p, [&](Color c) { Bullet(p, c, kC + V{30, 0}, 0, 56, 22); });
            break;
        case PerkId::DeathBlastt:
            Star(p, kFire, kC, 76, 10, 0.6f);
            Shaded(p, [&](Color c) { Skull(p, c, kC, 38); });
            break;
        case PerkId::DeathIceExplode:
            Snowflake(p, kIce, kC, 70, 9);
            Shaded(p, [&](Color c) { Skull(p, c, kC, 32); });
            break;
        case PerkId::BouncyWalls:
            Shaded(p, [&](Color c) {
                p.FillRect({kC.x - 62, kC.y - 50, 12, 100}, c);
                p.FillRect({kC.x + 50, kC.y - 50, 12, 100}, c);
                // The bounce path ends at {-40, 28}, where the arrow begins, so the two read as
                // one line. Its turns at x -40 and 40 stay short of the walls, whose inner faces
                // are at -50 and 50.
                p.StrokePolyline({kC + V{-40, -44}, kC + V{40, -8}, kC + V{-40, 28}}, 10, c);
                Arrow(p, c, kC + V{-40, 28}, kC + V{36, 52}, 10);
            });
            break;
        case PerkId::HealPerk:
            Heart(p, kHeart, kC + V{0, -4}, 50);
            Shaded(p, [&](Color c) { Plus(p, c, kC + V{0, 0}, 24); });
            break;
        case PerkId::TitanShield:
            Shaded(p, [&](Color c) { Shield(p, c, kC + V{0, -6}, 52); });
            Star(p, kGold, kC + V{0, 0}, 24);
            break;
        case PerkId::LifeSteal:
            Heart(p, kHeart, kC + V{-10, -10}, 44);
            Shaded(p, [&](Color c) { Drop(p, c, kC + V{40, 36}, 20); });
            break;
        case PerkId::Adrenaline:
            // Neither piece goes through Shaded, so heart and bolt keep their own colours and get
            // no dark copy.
            Heart(p, kHeart, kC + V{0, -4}, 50);
            Bolt(p, kBolt, kC + V{0, 4}, 34);
            break;
        case PerkId::PlayerSpeedUp:
            Shaded(p, [&](Color c) {
                Boot(p, c, kC + V{6, 0}, 44);
                for (float y : {-30.f, -6.f, 18.f}) p.StrokePolyline({kC + V{-72, y}, kC + V{-40, y}}, 8, c);
            });
            break;
        case PerkId::MaxHpUp:
            Heart(p, kHeart, kC + V{-8, 4}, 46);
            Shaded(p, [&](Color c) { Arrow(p, c, kC + V{46, 40}, kC + V{46, -50}, 11); });
            break;
        case PerkId::BandAid:
            p.Save();
            // From here to the restore the origin is the disc's centre, so the coordinates carry
            // no kC. Shaded runs inside the turned axes, so its drop of 5 falls along the
            // plaster's own down direction and not straight down the picture.
            p.Translate(kC);
            p.Rotate(-35);
            Shaded(p, [&](Color c) { p.FillRoundedRect({-74, -26, 148, 52}, 24, c); });
            p.FillRoundedRect({-24, -22, 48, 44}, 8, Color(0.95f, 0.75f, 0.6f, 1));
            for (float x : {-12.f, 0.f, 12.f})
                for (float y : {-10.f, 10.f}) p.FillCircle({x, y}, 3, Color(0.6f, 0.4f, 0.3f, 1));
            p.Restore();
            break;
        case PerkId::HeavyArmor:
            Shaded(p, [&](Color c) {
                // The two shields share a colour and overlap, so they merge into one layered
                // shape. The rivets are painted after both passes, or the cream would cover them.
                Shield(p, c, kC + V{-14, -4}, 42);
                Shield(p, c, kC + V{14, 4}, 42);
            });
            for (float x : {-14.f, 14.f, 28.f}) p.FillCircle(kC + V{x, -18}, 5, kInk);
            break;
        case PerkId::CombatMedic:
            Shaded(p, [&](Color c) { p.FillCircle(kC, 56, c); });
            Plus(p, kHeart, kC, 38);
            break;
        case PerkId::GunHeart:
            Heart(p, kHeart, kC + V{0, -2}, 52);
            Shaded(p, [&](Color c) { Bullet(p, c, kC + V{0, 0}, -45, 60, 22); });
            break;
        case PerkId::Berserk:
            Shaded(p, [&](Color c) {
                for (float x : {-30.f, 0.f, 30.f})
                    p.StrokePolyline({kC + V{x + 18, -56}, kC + V{x - 18, 56}}, 14, c);
            });
            break;
        case PerkId::DodgeMaster:
            Shaded(p, [&](Color c) {
                // The curve ends at {44, 0} and the arrow starts slightly before that, at {40,
                // -10}, so the overlap hides the joint.
                p.StrokeCubic(kC + V{-60, 30}, kC + V{-30, -60}, kC + V{30, -60}, kC + V{44, 0}, 11, c);
                Arrow(p, c, kC + V{40, -10}, kC + V{52, 40}, 11);
                p.StrokePolyline({kC + V{-60, 50}, kC + V{-20, 50}}, 8, c);
            });
            break;
        case PerkId::JetPack:
            // The flames go first so that the tanks cover their tips: a flame's tip lies at 48 -
            // 26 = 22 and the tank's bottom at -60 + 86 = 26, an overlap of 4.
            Flame(p, kFire, kC + V{-22, 48}, 20);
            Flame(p, kFire, kC + V{22, 48}, 20);
            Shaded(p, [&](Color c) {
                p.FillRoundedRect({kC.x - 42, kC.y - 60, 36, 86}, 16, c);
                p.FillRoundedRect({kC.x + 6, kC.y - 60, 36, 86}, 16, c);
            });
            break;
        case PerkId::FastLearner:
            Star(p, kGold, kC + V{-14, 6}, 52);
            Shaded(p, [&](Color c) { Arrow(p, c, kC + V{46, 44}, kC + V{46, -52}, 11); });
            break;
        case PerkId::BigAttackSpeedUp:
            // Same motif as SmallAttackSpeedUp, with a larger clock and bolt; the size is what
            // tells the two perks apart.
            Shaded(p, [&](Color c) { Clock(p, c, kC + V{-10, 6}, 50); });
            Bolt(p, kBolt, kC + V{48, -36}, 30);
            break;
        case PerkId::SmallAttackSpeedUp:
            Shaded(p, [&](Color c) { Clock(p, c, kC + V{-6, 6}, 36); });
            Bolt(p, kBolt, kC + V{42, -32}, 20);
            break;
        case PerkId::BigAttackUp:
            Shaded(p, [&](Color c) {
                // Three chevrons 36 apart, against a single one for SmallAttackUp.
                Chevron(p, c, kC + V{0, -34}, 40, 15);
                Chevron(p, c, kC + V{0, 2}, 40, 15);
                Chevron(p, c, kC + V{0, 38}, 40, 15);
            });
            break;
        case PerkId::SmallAttackUp:
            Shaded(p, [&](Color c) { Chevron(p, c, kC + V{0, 10}, 44, 18); });
            break;
        case PerkId::BigCritUp:
            Shaded(p, [&](Color c) { Crosshair(p, c, kC, 46, 10); });
            Star(p, kGold, kC + V{44, -44}, 30);
            break;
        case PerkId::SmallCritUp:
            Shaded(p, [&](Color c) { Crosshair(p, c, kC, 34, 8); });
            break;
        case PerkId::CheckFastShot:
            Shaded(p, [&](Color c) {
                Bullet(p, c, kC + V{22, 0}, 0, 72, 26);
                for (float y : {-26.f, 0.f, 26.f}) p.StrokePolyline({kC + V{-72, y}, kC + V{-30, y}}, 8, c);
            });
            break;
        case PerkId::BuckShot:
            Shaded(p, [&](Color c) {
                p.FillRoundedRect({kC.x - 70, kC.y - 12, 40, 24}, 6, c);
                // Five pellets lie on an arc of radius 80 around the muzzle point at {-30, 0}, 20
                // degrees apart. The middle one lands at {50, 0} and the outer ones at about {31,
                // 51} and {31, -51}.
                for (float a : {-40.f, -20.f, 0.f, 20.f, 40.f})
                    p.FillCircle(kC + V{-30, 0} + Rot({80, 0}, a), 11, c);
            });
            break;
        case PerkId::TripleJumpActive:
            Shaded(p, [&](Color c) {
                for (float y : {-40.f, 0.f, 40.f}) Chevron(p, c, kC + V{0, y}, 40, 13);
            });
            break;
        case PerkId::BulletTime:
            Shaded(p, [&](Color c) {
                // Two triangles meeting at the centre form an hourglass, and the bars close its
                // top and bottom.
                p.FillPolygon({kC + V{-40, -60}, kC + V{40, -60}, kC + V{0, 0}}, c);
                p.FillPolygon({kC + V{-40, 60}, kC + V{40, 60}, kC + V{0, 0}}, c);
                p.FillRect({kC.x - 48, kC.y - 66, 96, 10}, c);
                p.FillRect({kC.x - 48, kC.y + 56, 96, 10}, c);
            });
            break;
        case PerkId::FreezeShot:
            Shaded(p, [&](Color c) { Snowflake(p, c, kC, 62, 12); });
            break;
        case PerkId::Revenge:
            Shaded(p, [&](Color c) {
                p.StrokeCubic(kC + V{50, 40}, kC + V{50, -60}, kC + V{-40, -60}, kC + V{-40, 0}, 11, c);
                Bullet(p, c, kC + V{-30, 26}, 90, 44, 20);
            });
            Star(p, kHeart, kC + V{48, 44}, 18);
            break;
        case PerkId::isChainShott:
            Shaded(p, [&](Color c) {
                p.StrokeEllipse(kC + V{-26, 20}, {34, 20}, 10, c, -40);
                p.StrokeEllipse(kC + V{26, -20}, {34, 20}, 10, c, -40);
            });
            Bolt(p, kBolt, kC, 22);
            break;
        case PerkId::FocusShot:
            Shaded(p, [&](Color c) { p.FillEllipse(kC, {66, 38}, c); });
            p.FillCircle(kC, 26, Color(0.2f, 0.45f, 0.9f, 1));
            p.FillCircle(kC, 12, kInk);
            break;
        case PerkId::ZapStun:
            Shaded(p, [&](Color c) { Bolt(p, c, kC, 56); });
            break;
        case PerkId::WallGrab:
            Shaded(p, [&](Color c) {
                p.FillRect({kC.x + 34, kC.y - 72, 20, 144}, c);
                p.FillCircle(kC + V{-6, 10}, 30, c);
                // The fingers run from the fist to x 34, which is the near face of the wall, so
                // they touch it without crossing it.
                for (float y : {-26.f, -8.f, 10.f, 28.f})
                    p.StrokePolyline({kC + V{10, y}, kC + V{34, y - 6}}, 11, c);
            });
            break;
        // Not a perk, but listed so that the switch names it without a default. A new perk needs a
        // case of its own, or its picture is a bare disc.
        case PerkId::Count:
            break;
    }
    // Runs once after the switch, when disc and glyph are both in place, so the cases need no
    // outline call.
    p.OutlinePass();
}

}  // namespace

// PerkCard colours its kind line with this, which keeps the text in step with the disc and the
// card face.
engine::Color KindColor(PerkKind kind) {
    return KindDisc(kind);
}

// The perk's catalogue name becomes part of the key, so two perks with the same name would share a
// picture. The lambda holds the id by value and does not depend on this call's locals.
Sprite Glyph(PerkId id) {
    const std::string name = std::string("Perks/Glyph/") + Perk(id).name;
    return engine::PaintedPicture(name.c_str(), kGlyphSize, kGlyphSize,
                                  [id](Painter& p) { PaintGlyph(p, id); });
}

// Low ids are cast straight to PerkId, so the order of that enum is part of the icon numbering.
// The range test comes first, and a case below applies only to an id that is not under
// kUniquePerkCount. Any id without a case ends at HealPerk, including negative ones, which is why
// Icon checks its range beforehand.
PerkId IconPerk(int iconId) {
    if (iconId >= 0 && iconId < kUniquePerkCount) return static_cast<PerkId>(iconId);
    switch (iconId) {
        case 13:
            return PerkId::MaxHpUp;
        case 14:
            return PerkId::Adrenaline;
        case 15:
            return PerkId::BandAid;
        case 17:
            return PerkId::BigCritUp;
        default:
            return PerkId::HealPerk;
    }
}

// Ids such as -1 or 18 give an empty sprite. For 16, if no texture is found as "Perks/Icon16", the
// HealPerk glyph is used and its texture registered under that name, so a later call can stop at
// the lookup.
Sprite Icon(int iconId) {
    if (iconId < 0 || iconId >= kIconCount) return {};
    const std::string name = "Perks/Icon" + std::to_string(iconId);
    if (auto tex = engine::Resources::Get<engine::Texture>(name)) return Sprite(tex);
    Sprite s = Glyph(IconPerk(iconId));
    engine::Resources::Register<engine::Texture>(name, s.texture);
    return s;
}

Sprite CardFace(PerkKind kind) {
    // Indexed by the kind's numeric value, so the names must stand in the order of PerkKind, and a
    // new kind needs its name added at the matching place.
    const char* names[] = {"Perks/CardShots", "Perks/CardMovement", "Perks/CardSurvival"};
    return engine::PaintedPicture(names[static_cast<int>(kind)], 240, 300, [kind](Painter& p) {
        const Color k = KindDisc(kind);
        p.FillRoundedRect(
            {8, 8, 224, 284}, 28,
            Paint::Linear({0, 8}, {0, 292}, Color(0.2f, 0.22f, 0.3f, 1), Color(0.11f, 0.12f, 0.18f, 1)));
        // The coloured band is translucent, so the body's gradient shows through it. The borders
        // follow last and stay crisp over both.
        p.FillRoundedRect({8, 8, 224, 110}, 28, k * Color(0.9f, 0.9f, 0.9f, 0.55f));
        p.StrokeRoundedRect({12, 12, 216, 276}, 24, 6, k);
        p.StrokeRoundedRect({20, 20, 200, 260}, 18, 2, Color(1, 1, 1, 0.18f));
        p.OutlinePass();
    });
}

// Strokes without a fill, so the middle stays open and a card placed in the frame remains visible.
Sprite ReelFrame() {
    return engine::PaintedPicture("Perks/ReelFrame", 160, 200, [](Painter& p) {
        p.StrokeRoundedRect({8, 8, 144, 184}, 26, 10, kGold);
        p.StrokeRoundedRect({14, 14, 132, 172}, 20, 3, Color(1, 1, 1, 0.35f));
        p.OutlinePass();
        p.GlowPass(Color(1, 0.8f, 0.3f, 0.6f), 8, 0.6f);
    });
}

Sprite ReelWindow() {
    return engine::PaintedPicture("Perks/ReelWindow", 120, 160, [](Painter& p) {
        p.FillRoundedRect(
            {4, 4, 112, 152}, 22,
            Paint::Linear({0, 0}, {0, 160}, Color(0.05f, 0.05f, 0.09f, 1), Color(0.1f, 0.1f, 0.16f, 1)));
    });
}

// A glow with no solid shape. The path is inset by 40 on each side, which gives the glow of 30
// room to fade before the picture ends.
Sprite Highlight() {
    return engine::PaintedPicture("Perks/Highlight", 200, 240, [](Painter& p) {
        Path path;
        path.AddRoundedRect({40, 40, 120, 160}, 24);
        p.Glow(path, Color(1, 0.85f, 0.35f, 1), 30, 1.4f);
    });
}

Sprite Panel() {
    return engine::PaintedPicture("Perks/Panel", 128, 128, [](Painter& p) {
        // The plate sits slightly high, with 8 free above and 12 below, which leaves space for the
        // shadow dropped 5 downwards.
        p.FillRoundedRect({10, 8, 108, 108}, 30, Color(0.13f, 0.15f, 0.22f, 0.97f));
        p.StrokeRoundedRect({12, 10, 104, 104}, 28, 4, kGold);
        p.OutlinePass();
        p.DropShadowPass({0, 5}, 6, Color(0, 0, 0, 0.45f));
    });
}

Sprite Crystal() {
    return engine::PaintedPicture("Perks/Crystal", 64, 64, [](Painter& p) {
        p.FillPolygon(
            {{32, 4}, {56, 24}, {32, 60}, {8, 24}},
            Paint::Linear({8, 4}, {56, 60}, Color(0.75f, 0.5f, 1, 1), Color(0.45f, 0.2f, 0.85f, 1)));
        p.FillPolygon({{32, 4}, {44, 24}, {32, 24}}, Color(1, 1, 1, 0.45f));
        p.OutlinePass();
    });
}

// The colour is written into the name as hex digits, so different colours get different pictures.
// Channels are expected in 0..1 and are cut, not rounded: kGold gives 255, 209 and 76, hence
// "Perks/Buttonffd14c". Colours that agree in those digits share one picture, and alpha is not
// among them.
Sprite ButtonFace(Color c) {
    char name[64];
    std::snprintf(name, sizeof name, "Perks/Button%02x%02x%02x", static_cast<int>(c.r * 255),
                  static_cast<int>(c.g * 255), static_cast<int>(c.b * 255));
    return engine::PaintedPicture(name, 128, 96, [c](Painter& p) {
        p.FillRoundedRect({6, 6, 116, 80}, 30, c);
        p.FillRoundedRect({14, 12, 100, 28}, 14, Color(1, 1, 1, 0.22f));
        p.OutlinePass();
        p.DropShadowPass({0, 4}, 4, Color(0, 0, 0, 0.4f));
    });
}

Sprite AngelBody() {
    return engine::PaintedPicture("Perks/AngelBody", 160, 220, [](Painter& p) {
        // The robe comes first because the head, reaching down to y 100, has to cover its peak at
        // y 80.
        p.FillPolygon({{80, 80}, {130, 205}, {30, 205}},
                      Paint::Linear({0, 80}, {0, 205}, Color(1, 1, 1, 1), Color(0.78f, 0.85f, 1, 1)));
        p.FillCircle({80, 62}, 38, Color(1.0f, 0.88f, 0.74f, 1));
        p.FillEllipse({66, 60}, {6, 8}, kInk);
        p.FillEllipse({94, 60}, {6, 8}, kInk);
        p.StrokeQuadratic({68, 78}, {80, 88}, {92, 78}, 4, kInk);
        p.FillCircle({80, 25}, 1, kGold);
        p.OutlinePass();
    });
}

Sprite AngelWing(bool left) {
    return engine::PaintedPicture(
        left ? "Perks/AngelWingL" : "Perks/AngelWing", 160, 140, [left](Painter& p) {
            if (left) {
                // Together these map x to 160 - x, the picture's width minus x, so a feather
                // centred at 122 moves to 38. Without the shift the mirrored wing would lie at
                // negative x, outside the picture.
                p.Translate({160, 0});
                p.Scale({-1, 1});
            }
            // Four feathers step down and to the right, getting shorter and tilting from -20 to 4
            // degrees: centres run from {80, 40} to {122, 106}, lengthwise radii from 70 to 40.
            // Alternating colours keep the overlapping feathers apart.
            for (int i = 0; i < 4; ++i) {
                const float f = static_cast<float>(i);
                p.FillEllipse({80 + f * 14, 40 + f * 22}, {70 - f * 10, 20},
                              i % 2 ? Color(0.92f, 0.95f, 1, 1) : kCream, -20 + f * 8);
            }
            p.OutlinePass();
        });
}

Sprite AngelHalo() {
    return engine::PaintedPicture("Perks/AngelHalo", 120, 60, [](Painter& p) {
        p.StrokeEllipse({60, 30}, {46, 14}, 9, kGold);
        p.GlowPass(Color(1, 0.9f, 0.4f, 0.9f), 10, 1.2f);
    });
}

Sprite GiftBox() {
    return engine::PaintedPicture("Perks/GiftBox", 128, 128, [](Painter& p) {
        p.FillRoundedRect({18, 50, 92, 68}, 8, Color(0.85f, 0.25f, 0.4f, 1));
        p.FillRoundedRect({12, 34, 104, 24}, 6, Color(0.95f, 0.35f, 0.5f, 1));
        // The ribbon is drawn over both lid and box, from y 34 to 118. Its centre is x 64, and the
        // two bow loops mirror each other around that line.
        p.FillRect({56, 34, 16, 84}, kGold);
        p.StrokeEllipse({48, 26}, {16, 10}, 7, kGold, 20);
        p.StrokeEllipse({80, 26}, {16, 10}, 7, kGold, -20);
        p.OutlinePass();
    });
}

}  // namespace PerkArt
