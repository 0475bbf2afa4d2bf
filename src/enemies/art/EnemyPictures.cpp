// The pictures of the small and mid-size enemies. Each look is a few parts on bones; the body carries
// the face, so a look reads even while its limbs swing.
#include <cmath>

#include "enemies/art/EnemyPaint.h"

namespace enemy_paint {

namespace {

// Builds the bones and textures of one enemy look at a time, with PaintSmallLook as the way in. It
// picks a builder, which paints shapes on one or more Pic canvases, turns each canvas into a
// texture and hangs the textures on bones in a LookArt. Shapes painted later cover earlier ones,
// and parts added later are drawn over earlier ones, so the order of calls decides what is hidden.
// A canvas has to be complete before Done or DoneGlow, because these add the rim and make the
// texture. Builders take the look only to form texture names, which keeps the "body" of one look
// apart from that of another.
std::string Tex(EnemyLook look, const char* part) {
    return std::string("EnemyArt/") + EnemyArt::Name(look) + "/" + part;
}

// A round body with a highlight, a belly and the two-tone shading of the style.
void RoundBody(Pic& p, float x, float y, float r, Color top, Color bottom, Color belly) {
    // All measures scale with r, so one face layout works at any size. With y = 0.02 and r = 0.34
    // the gradient runs from 0.36 down to -0.32, exactly the height of the circle.
    p.Circle(x, y, r, p.Vertical(y + r, y - r, top, bottom));
    // The belly reaches down to y - 0.83r and so stays inside the circle. Callers here pass it
    // with an alpha below 1, which lets the body's gradient show through.
    p.Ellipse(x + r * 0.05f, y - r * 0.45f, r * 0.62f, r * 0.38f, belly);
    p.Sheen(x - r * 0.38f, y + r * 0.45f, r * 0.3f, r * 0.16f);
}

// The foot a standing look has on both sides, and where the two foot bones stand.
struct Feet {
    // Measured from the root bone, not from the body, so the feet stay put when the body bone
    // moves. Both feet share one height.
    float leftX, rightX, y;
    Vector2 size;
    Color color;
};

// A gun held from the body bone, drawn over the body.
struct HeldGun {
    // Relative to the body bone, which itself sits 0.02 above the root: a gun at {0.5, -0.08} ends
    // up at {0.5, -0.06} from the root.
    Vector2 bone;
    std::shared_ptr<engine::Texture> texture;
    // The offset pushes the picture's centre away from the bone, so the gun turns about its rear
    // end and not its middle. A gun 0.34 wide with offset 0.14 spans -0.03 to 0.31 from its bone.
    Vector2 size, offset;
};

// A body standing on two feet: the far foot behind it, the near one (and any gun) over it.
void StandOnFeet(LookArt& a, EnemyLook look, Pic& body, const Feet& feet, const HeldGun* gun = nullptr) {
    // Parents have to come before their children in the bone list, so the body is added before the
    // gun that hangs from it.
    a.Bone("body", "root", {0, 0.02f});
    if (gun) a.Bone("gun", "body", gun->bone);
    a.Bone("footL", "root", {feet.leftX, feet.y});
    a.Bone("footR", "root", {feet.rightX, feet.y});
    // One foot texture serves both sides; only the bones differ.
    auto foot = PaintFoot(Tex(look, "foot"), feet.size.x, feet.size.y, feet.color);
    a.Part("footL", "footL", foot, feet.size);
    // The body canvas is finished here, so a caller has to paint the whole face before calling
    // StandOnFeet and must not call Done on it itself, or the rim would be applied twice.
    a.Part("body", "body", body.Done(Tex(look, "body")), body.size());
    if (gun) a.Part("gun", "gun", gun->texture, gun->size, gun->offset);
    a.Part("footR", "footR", foot, feet.size);
}

// The face sits right of centre because looks face right. Measured from the root, the body ends at
// 0.04 - 0.34 = -0.30, while the feet reach -0.29 - 0.07 = -0.36, so they show 0.06 below it.
LookArt Walker(EnemyLook look) {
    LookArt a;
    Pic body(0.8f, 0.74f);
    RoundBody(body, 0, 0.02f, 0.34f, Hex(0xb46ee6), Hex(0x5b2a8c), Hex(0xd6a8f2, 0.55f));
    body.Eye(0.11f, 0.08f, 0.13f, Hex(0xd7263d));
    body.Brow(0.11f, 0.1f, 0.13f, 0.05f);
    // A thin mouth strip whose lower edge drops to two fang tips, at x = 0.2 and x = 0.07.
    body.Polygon({{0.02f, -0.12f}, {0.24f, -0.1f}, {0.2f, -0.16f}, {0.13f, -0.12f}, {0.07f, -0.17f}},
                 Color::white());
    StandOnFeet(a, look, body, {-0.13f, 0.13f, -0.29f, {0.24f, 0.14f}, Hex(0x3a1a5c)});
    return a;
}

// The gun is a separate picture on its own bone, so it can move against the body. From the root it
// spans x = 0.19 to 0.53, while the body ends at 0.33, which leaves 0.2 of barrel sticking out in
// front.
LookArt WalkerGunner(EnemyLook look) {
    LookArt a;
    Pic body(0.8f, 0.78f);
    RoundBody(body, -0.02f, 0.02f, 0.35f, Hex(0x6f9bff), Hex(0x263f9e), Hex(0xbcd0ff, 0.5f));
    body.Eye(0.02f, 0.14f, 0.12f, Hex(0xffb400));
    body.Brow(0.02f, 0.16f, 0.12f, 0.05f);
    // A helmet ridge: the gunner's second shape cue after the barrel.
    body.Curve({-0.3f, 0.2f}, {-0.05f, 0.5f}, {0.24f, 0.26f}, 0.07f, Hex(0x1a2a6e));
    // StandOnFeet takes the gun by pointer and reads it only during the call, so a local is
    // enough. The textures live on through their shared pointers.
    const HeldGun gun{{0.22f, -0.06f},
                      PaintBarrel(Tex(look, "gun"), 0.34f, 0.16f, Hex(0x7c8598)),
                      {0.34f, 0.16f},
                      {0.14f, 0}};
    StandOnFeet(a, look, body, {-0.14f, 0.14f, -0.31f, {0.24f, 0.14f}, Hex(0x182660)}, &gun);
    return a;
}

// A single picture on a single bone: with no feet or separate gun, nothing in this look can move
// against the rest.
LookArt Turret(EnemyLook look) {
    LookArt a;
    Pic body(0.9f, 0.9f);
    // A wide foot plate: planted, not walking.
    body.Polygon({{-0.42f, -0.44f}, {0.42f, -0.44f}, {0.32f, -0.28f}, {-0.32f, -0.28f}},
                 body.Vertical(-0.28f, -0.44f, Hex(0x4a5260), Hex(0x2a2f3a)));
    body.RoundRect(0, 0.04f, 0.72f, 0.62f, 0.1f, body.Vertical(0.35f, -0.27f, Hex(0x98a6b8), Hex(0x4f5b6d)));
    body.RoundRect(0, 0.26f, 0.6f, 0.1f, 0.04f, Hex(0xc3ced9, 0.6f));
    // The housing is centred on y = 0.04, not 0, which is why the two bolt heights are not mirror
    // values: they lie 0.21 below and 0.22 above that centre.
    for (float x : {-0.27f, 0.27f})
        for (float y : {-0.17f, 0.26f}) body.Circle(x, y, 0.03f, Hex(0x2e3440));
    // The dark socket is 0.04 wider in radius than the red lens, which leaves a ring around it.
    // The lens gradient is centred up and to the left of the lens, on the same side as the glint.
    body.Circle(0.06f, 0.04f, 0.16f, Hex(0x1b1f27));
    body.Circle(0.06f, 0.04f, 0.12f, body.Radial(0.04f, 0.07f, 0.12f, Hex(0xff8a7a), Hex(0xc0142b)));
    body.Circle(0.02f, 0.09f, 0.035f, Color::white());
    a.Bone("body", "root", {0, 0});
    a.Part("body", "body", body.Done(Tex(look, "body")), {0.9f, 0.9f});
    return a;
}

// Both wings hang from the body bone and follow it up and down. They share one texture, with one
// drawn behind the body and the other in front of it.
LookArt Bat(EnemyLook look) {
    LookArt a;
    Pic body(0.62f, 0.6f);
    // The ears are painted before the body ellipse, which then covers their lower corners.
    body.Polygon({{-0.2f, 0.12f}, {-0.14f, 0.29f}, {-0.06f, 0.16f}}, Hex(0x7a1656));
    body.Polygon({{0.06f, 0.16f}, {0.15f, 0.29f}, {0.2f, 0.12f}}, Hex(0x7a1656));
    body.Ellipse(0, 0, 0.25f, 0.21f, body.Vertical(0.21f, -0.21f, Hex(0xf0509e), Hex(0x8e1a62)));
    body.Sheen(-0.09f, 0.1f, 0.08f, 0.05f);
    body.Eye(0.08f, 0.04f, 0.085f, Hex(0xffd166));
    body.Polygon({{0.05f, -0.09f}, {0.09f, -0.17f}, {0.12f, -0.09f}}, Color::white());
    body.Polygon({{0.14f, -0.08f}, {0.17f, -0.15f}, {0.2f, -0.07f}}, Color::white());
    auto wing = PaintWing(Tex(look, "wing"), 0.72f, 0.58f, Hex(0x5e1046), Hex(0x2a0820));
    a.Bone("body", "root", {0, 0});
    a.Bone("wingL", "body", {-0.08f, 0.08f});
    a.Bone("wingR", "body", {0.02f, 0.08f});
    a.Part("wingL", "wingL", wing, {0.72f, 0.58f}, {-0.3f, 0.22f});
    a.Part("body", "body", body.Done(Tex(look, "body")), {0.62f, 0.6f});
    a.Part("wingR", "wingR", wing, {0.72f, 0.58f}, {-0.22f, 0.2f});
    return a;
}

LookArt Brute(EnemyLook look) {
    LookArt a;
    Pic body(1.6f, 1.5f);
    // Horns first so the body's rim cuts over their roots.
    for (float s : {-1.f, 1.f})
        body.Polygon({{s * 0.3f, 0.45f}, {s * 0.62f, 0.72f}, {s * 0.5f, 0.36f}},
                     body.Vertical(0.72f, 0.36f, Hex(0xf4ead5), Hex(0xb8a98a)));
    // Painted after the horns; moving it up would leave the horn roots lying on top of the head.
    RoundBody(body, 0, -0.02f, 0.66f, Hex(0xc0404e), Hex(0x5e1620), Hex(0xe99aa0, 0.45f));
    // The front eye is a little smaller than the other, which turns the head slightly to the
    // right.
    body.Eye(0.0f, 0.16f, 0.14f, Hex(0xffd23f));
    body.Eye(0.34f, 0.16f, 0.12f, Hex(0xffd23f));
    // The two brows slope towards each other to form a frown. Pic::Brow slopes down to the right
    // only, so the front one could not be made with it, and both are plain lines.
    body.Line({{-0.16f, 0.36f}, {0.12f, 0.27f}}, 0.08f, Ink());
    body.Line({{0.22f, 0.3f}, {0.48f, 0.34f}}, 0.08f, Ink());
    // The mouth spans x = -0.15 to 0.47 and y = -0.32 to -0.12. The teeth have to stay within
    // that: their centres run from -0.08 to 0.40, so their outer corners lie at -0.13 and 0.45.
    body.RoundRect(0.16f, -0.22f, 0.62f, 0.2f, 0.08f, Hex(0x2a0a10));
    for (int i = 0; i < 4; ++i) {
        float x = -0.08f + i * 0.16f;
        body.Polygon({{x - 0.05f, -0.13f}, {x + 0.05f, -0.13f}, {x, -0.24f}}, Color::white());
    }
    StandOnFeet(a, look, body, {-0.3f, 0.3f, -0.64f, {0.46f, 0.26f}, Hex(0x3c0d14)});
    return a;
}

// The three barrels share one canvas and one bone, so they move as a block. The visor is shifted
// right of the body's centre to show which way the look faces.
LookArt BruteGunner(EnemyLook look) {
    LookArt a;
    Pic body(1.5f, 1.5f);
    RoundBody(body, -0.05f, -0.02f, 0.68f, Hex(0x93b53a), Hex(0x3d5316), Hex(0xd3e6a0, 0.4f));
    // Armour plates and a visor: a machine, not a beast.
    body.RoundRect(-0.05f, 0.36f, 0.9f, 0.22f, 0.1f, body.Vertical(0.47f, 0.25f, Hex(0x6b7f2a), Hex(0x46581a)));
    body.RoundRect(0.14f, 0.16f, 0.6f, 0.2f, 0.1f, Hex(0x1b2410));
    body.RoundRect(0.2f, 0.16f, 0.4f, 0.09f, 0.04f, body.Vertical(0.2f, 0.12f, Hex(0xff6b6b), Hex(0xc0142b)));
    // A side panel with two bolts, placed 0.15 above and below its centre at y = -0.1.
    body.Ellipse(-0.34f, -0.1f, 0.18f, 0.24f, Hex(0x56701e));
    for (float y : {-0.3f, 0.0f}) body.Circle(-0.34f, y + 0.05f, 0.035f, Hex(0x26330c));
    Pic guns(0.5f, 0.62f);
    for (int i = 0; i < 3; ++i) {
        // Barrel centres fall at 0.2, 0 and -0.2. Each barrel is 0.13 tall, which leaves gaps of
        // 0.07 between them.
        float y = 0.2f - i * 0.2f;
        guns.RoundRect(0.02f, y, 0.44f, 0.13f, 0.04f, guns.Vertical(y + 0.065f, y - 0.065f, Hex(0x9aa3ae), Hex(0x4c535d)));
        guns.RoundRect(0.2f, y, 0.07f, 0.17f, 0.02f, Hex(0x2e343c));
    }
    // Painted last to cover the rear ends of the barrels. Its height of 0.58 reaches past the
    // outer barrels, whose edges lie at 0.265 and -0.265.
    guns.RoundRect(-0.2f, 0, 0.1f, 0.58f, 0.04f, Hex(0x3a4048));
    const HeldGun gun{{0.5f, -0.08f}, guns.Done(Tex(look, "gun")), guns.size(), {0.18f, 0}};
    StandOnFeet(a, look, body, {-0.32f, 0.3f, -0.66f, {0.48f, 0.26f}, Hex(0x25330c)}, &gun);
    return a;
}

// The order matters here: dome, then eye, then disc. The disc's top edge is at y = 0.09, so it
// hides the lower half of the dome and the bottom of the eye, and the pilot seems to sit inside.
LookArt Saucer(EnemyLook look) {
    LookArt a;
    Pic body(1.0f, 0.8f);
    body.Ellipse(0, 0.08f, 0.26f, 0.24f, body.Vertical(0.32f, -0.1f, Hex(0xd8f6ff, 0.95f), Hex(0x4fc3e8, 0.9f)));
    body.Eye(0.05f, 0.1f, 0.1f, Hex(0x7b2cbf));
    body.Sheen(-0.1f, 0.22f, 0.08f, 0.04f, 0.6f);
    body.Ellipse(0, -0.06f, 0.47f, 0.15f, body.Vertical(0.09f, -0.21f, Hex(0x8a93a6), Hex(0x343a4a)));
    body.Ellipse(0, -0.02f, 0.4f, 0.05f, Hex(0xb9c2d3, 0.7f));
    // Five lights, evenly spaced from x = -0.3 to 0.3.
    for (int i = 0; i < 5; ++i) body.Circle(-0.3f + i * 0.15f, -0.1f, 0.035f, Hex(0xff4d6d));
    body.Polygon({{-0.12f, -0.18f}, {0.12f, -0.18f}, {0.07f, -0.28f}, {-0.07f, -0.28f}}, Hex(0x2a2f3c));
    a.Bone("body", "root", {0, 0});
    a.Part("body", "body", body.Done(Tex(look, "body")), {1.0f, 0.8f});
    return a;
}

// The nose is at x = 0.44 and the tail has a notch at x = -0.26. The wings hang from the body
// bone, one drawn behind the body and one in front.
LookArt Dart(EnemyLook look) {
    LookArt a;
    Pic body(0.9f, 0.5f);
    // An arrowhead pointing where it dives.
    body.Polygon({{0.44f, 0.0f}, {0.0f, 0.17f}, {-0.36f, 0.1f}, {-0.26f, 0.0f}, {-0.36f, -0.1f}, {0.0f, -0.15f}},
                 body.Vertical(0.17f, -0.15f, Hex(0xff5d73), Hex(0x9d0f2a)));
    body.Polygon({{0.44f, 0.0f}, {0.12f, 0.04f}, {0.1f, -0.06f}}, Hex(0xffd6dc, 0.7f));
    body.Eye(0.12f, 0.04f, 0.07f, Hex(0x1d3557));
    // Unlike the bat, the two wings differ in colour, the rear one being darker, so each call
    // makes its own texture and needs its own name.
    auto wing = [&](const char* name, Color c) {
        Pic w(0.56f, 0.4f);
        w.Polygon({{-0.26f, -0.18f}, {0.26f, 0.18f}, {0.1f, -0.02f}, {-0.02f, -0.18f}},
                  w.Vertical(0.18f, -0.18f, c, Hex(0x5a0a1c)));
        return w.Done(Tex(look, name));
    };
    a.Bone("body", "root", {0, 0});
    a.Bone("wingL", "body", {-0.12f, 0.04f});
    a.Bone("wingR", "body", {-0.06f, 0.02f});
    a.Part("wingL", "wingL", wing("wingBack", Hex(0xb8223f)), {0.56f, 0.4f}, {-0.16f, 0.14f});
    a.Part("body", "body", body.Done(Tex(look, "body")), {0.9f, 0.5f});
    a.Part("wingR", "wingR", wing("wingFront", Hex(0xe63950)), {0.56f, 0.4f}, {-0.16f, 0.14f});
    return a;
}

// Body and spikes are siblings under the root, so turning the spike ring leaves the face upright.
LookArt Spiker(EnemyLook look) {
    LookArt a;
    Pic spikes(0.82f, 0.82f);
    for (int i = 0; i < 8; ++i) {
        // Eight spikes, 45 degrees apart. Along its ray a spike has its tip at 0.39 and its base
        // at 0.2, with base corners 0.09 to either side. For i = 0 that gives (0.39, 0), (0.2,
        // 0.09) and (0.2, -0.09).
        float t = i * 3.14159265f / 4;
        float c = std::cos(t), s = std::sin(t);
        spikes.Polygon({{c * 0.39f, s * 0.39f}, {-s * 0.09f + c * 0.2f, c * 0.09f + s * 0.2f},
                        {s * 0.09f + c * 0.2f, -c * 0.09f + s * 0.2f}},
                       Hex(0x3a5a12));
    }
    // The core's radius of 0.23 has to exceed the distance of the spikes' base corners, about
    // 0.219, so that it hides them and the open middle of the ring.
    Pic core(0.5f, 0.5f);
    RoundBody(core, 0, 0, 0.23f, Hex(0xc6ea5a), Hex(0x5d8a12), Hex(0xeaf7b8, 0.45f));
    core.Eye(0.05f, 0.03f, 0.1f, Hex(0xd7263d));
    core.Brow(0.05f, 0.05f, 0.1f, 0.04f);
    a.Bone("body", "root", {0, 0});
    a.Bone("spikes", "root", {0, 0});
    a.Part("spikes", "spikes", spikes.Done(Tex(look, "spikes")), {0.82f, 0.82f});
    a.Part("body", "body", core.Done(Tex(look, "body")), {0.5f, 0.5f});
    return a;
}

LookArt Jelly(EnemyLook look) {
    LookArt a;
    Pic tent(0.7f, 0.5f);
    for (int i = 0; i < 5; ++i) {
        float x = -0.24f + i * 0.12f;
        // The control point swings left for even strands and right for odd ones, so neighbours
        // bend in opposite ways.
        tent.Curve({x, 0.22f}, {x + (i % 2 ? 0.1f : -0.1f), 0.0f}, {x + 0.02f, -0.22f}, 0.05f, Hex(0x9d7ad2, 0.9f));
    }
    Pic bell(0.9f, 0.62f);
    bell.Polygon({{-0.4f, -0.16f}, {-0.3f, -0.24f}, {-0.15f, -0.17f}, {0.0f, -0.25f}, {0.15f, -0.17f},
                  {0.3f, -0.24f}, {0.4f, -0.16f}, {0.0f, -0.1f}},
                 Hex(0xb596e8, 0.95f));
    bell.Ellipse(0, -0.05f, 0.4f, 0.25f, bell.Vertical(0.2f, -0.3f, Hex(0xeadcff, 0.95f), Hex(0x9a72da, 0.95f)));
    bell.Ellipse(0, -0.02f, 0.24f, 0.12f, Hex(0xff7ad9, 0.55f));
    bell.Eye(0.1f, 0.0f, 0.08f, Hex(0x5a189a));
    bell.Sheen(-0.16f, 0.1f, 0.1f, 0.05f, 0.6f);
    a.Bone("body", "root", {0, 0.1f});
    // The tail follows the body. From the root the strands start at 0.1 - 0.16 - 0.2 + 0.22 =
    // -0.04, while the bell reaches down to -0.2, so their upper ends stay behind it as long as
    // the tail is drawn first.
    a.Bone("tail", "body", {0, -0.16f});
    a.Part("tail", "tail", tent.Done(Tex(look, "tentacles")), {0.7f, 0.5f}, {0, -0.2f});
    a.Part("body", "body", bell.Done(Tex(look, "body")), {0.9f, 0.62f});
    return a;
}

LookArt Brood(EnemyLook look) {
    LookArt a;
    Pic body(1.1f, 0.9f);
    body.Ellipse(0, 0.04f, 0.46f, 0.38f, body.Vertical(0.42f, -0.34f, Hex(0xf4a0bb), Hex(0xa3385e)));
    // The eggs it is carrying bulge through the skin.
    for (auto [x, y, r] : {std::tuple{-0.22f, 0.18f, 0.12f}, {0.02f, 0.28f, 0.1f}, {-0.28f, -0.08f, 0.1f}, {0.24f, 0.22f, 0.08f}})
        body.Circle(x, y, r, body.Radial(x - r * 0.3f, y + r * 0.3f, r, Hex(0xffe3ec), Hex(0xd16a8e)));
    // Three eyes of falling size, grouped towards the front.
    body.Eye(0.22f, 0.0f, 0.09f, Hex(0x2b9348));
    body.Eye(0.36f, 0.06f, 0.07f, Hex(0x2b9348));
    body.Eye(0.08f, -0.08f, 0.06f, Hex(0x2b9348));
    StandOnFeet(a, look, body, {-0.22f, 0.2f, -0.36f, {0.28f, 0.16f}, Hex(0x6e1f3c)});
    return a;
}

// The same build as the walker on a much smaller canvas, with no brow or mouth.
LookArt BroodChild(EnemyLook look) {
    LookArt a;
    Pic body(0.46f, 0.42f);
    RoundBody(body, 0, 0.02f, 0.19f, Hex(0xffb3c8), Hex(0xc24a74), Hex(0xffe3ec, 0.5f));
    body.Eye(0.06f, 0.05f, 0.08f, Hex(0x2b9348));
    StandOnFeet(a, look, body, {-0.07f, 0.07f, -0.17f, {0.14f, 0.08f}, Hex(0x7a2347)});
    return a;
}

LookArt Totem(EnemyLook look) {
    LookArt a;
    Pic body(1.0f, 1.0f);
    body.Polygon({{-0.46f, -0.48f}, {0.46f, -0.48f}, {0.38f, -0.34f}, {-0.38f, -0.34f}}, Hex(0x1d2d44));
    body.RoundRect(0, 0.04f, 0.78f, 0.78f, 0.08f, body.Vertical(0.43f, -0.35f, Hex(0x5c7fa8), Hex(0x24384f)));
    body.RoundRect(0, 0.34f, 0.86f, 0.12f, 0.05f, Hex(0x2f4563));
    body.Circle(0, 0.02f, 0.24f, Hex(0x140f22));
    body.Circle(0, 0.02f, 0.2f, body.Radial(0, 0.02f, 0.2f, Hex(0xffb3f0), Hex(0xd11fa8)));
    // The rune: a ring of four ticks and a star, the pattern this totem fires.
    for (int i = 0; i < 4; ++i) {
        // The start angle of 0.785 is 45 degrees, so the ticks sit on the diagonals. The first
        // runs from about (0.191, 0.211) to (0.240, 0.260), beginning just outside the dark socket
        // of radius 0.24.
        float t = i * 3.14159265f / 2 + 0.785f;
        float c = std::cos(t), s = std::sin(t);
        body.Line({{c * 0.27f, 0.02f + s * 0.27f}, {c * 0.34f, 0.02f + s * 0.34f}}, 0.05f, Hex(0xff6ad5));
    }
    // Eight corners, long and short in turn, around (0, 0.02). The long points reach 0.12, well
    // inside the lit core of radius 0.2.
    body.Polygon({{0, 0.14f}, {0.04f, 0.06f}, {0.12f, 0.02f}, {0.04f, -0.02f}, {0, -0.1f}, {-0.04f, -0.02f},
                  {-0.12f, 0.02f}, {-0.04f, 0.06f}},
                 Color::white());
    a.Bone("body", "root", {0, 0});
    // DoneGlow adds the dark rim before the glow, so it takes the place of Done and must not
    // follow it.
    a.Part("body", "body", body.DoneGlow(Tex(look, "body"), Hex(0xff4fd8, 0.5f), 0.06f), {1.0f, 1.0f});
    return a;
}

LookArt Minion(EnemyLook look) {
    LookArt a;
    Pic body(0.56f, 0.56f);
    for (float s : {-1.f, 1.f})
        body.Polygon({{s * 0.08f, 0.16f}, {s * 0.2f, 0.27f}, {s * 0.17f, 0.1f}}, Hex(0xc77dff));
    RoundBody(body, 0, -0.01f, 0.21f, Hex(0x4f3aa0), Hex(0x1e1450), Hex(0x8f7ad8, 0.4f));
    // Plain circles in place of Pic::Eye, which would give the eye a white ball and a pupil.
    body.Circle(0.07f, 0.03f, 0.075f, Hex(0xff3cac));
    body.Circle(0.09f, 0.05f, 0.025f, Color::white());
    StandOnFeet(a, look, body, {-0.08f, 0.08f, -0.21f, {0.16f, 0.09f}, Hex(0x160d3a)});
    return a;
}

}  // namespace

// The canvas is 0.1 larger than the foot both ways, to give the rim room. The caller supplies the
// full texture name.
std::shared_ptr<engine::Texture> PaintFoot(const std::string& name, float w, float h, Color c) {
    Pic p(w + 0.1f, h + 0.1f);
    p.Ellipse(0.01f, 0, w / 2, h / 2, p.Vertical(h / 2, -h / 2, Color::Lerp(c, Color::white(), 0.25f), c));
    return p.Done(name);
}

std::shared_ptr<engine::Texture> PaintWing(const std::string& name, float w, float h, Color membrane,
                                           Color bones) {
    // Root at the lower left, tip up and out; the scallops between the fingers make it read as a wing.
    Pic p(w, h);
    // Keeps the wing's corners off the canvas edge. The helper below maps u and v from 0 to 1 onto
    // the area inside this margin: for a wing 0.72 wide, u = 0.97 gives x of about 0.30.
    const float m = 0.04f;
    auto at = [&](float u, float v) { return Vector2{-w / 2 + m + u * (w - 2 * m), -h / 2 + m + v * (h - 2 * m)}; };
    // These points are named because they are used twice, as corners of the membrane and as ends
    // of the bones, which have to meet.
    const Vector2 root = at(0.04f, 0.08f), t1 = at(0.97f, 0.96f), t2 = at(0.86f, 0.5f), t3 = at(0.5f, 0.18f);
    p.Polygon({root, at(0.18f, 0.62f), at(0.5f, 0.9f), t1, at(0.66f, 0.68f), t2, at(0.5f, 0.42f), t3,
               at(0.26f, 0.16f)},
              p.Vertical(h / 2, -h / 2, Color::Lerp(membrane, Color::white(), 0.18f), membrane));
    p.Line({root, at(0.18f, 0.62f), at(0.5f, 0.9f), t1}, 0.045f, bones);
    // The finger bones start near the middle of the leading edge's second stretch, between (0.18,
    // 0.62) and (0.5, 0.9), so they seem to branch off it.
    for (Vector2 tip : {t2, t3}) p.Line({at(0.34f, 0.75f), tip}, 0.03f, bones);
    return p.Done(name);
}

std::shared_ptr<engine::Texture> PaintBarrel(const std::string& name, float w, float h, Color c) {
    Pic p(w + 0.06f, h + 0.06f);
    p.RoundRect(0, 0, w, h * 0.7f, h * 0.2f, p.Vertical(h * 0.35f, -h * 0.35f, Color::Lerp(c, Color::white(), 0.3f), c));
    // The muzzle band has the full height h, while the tube has 0.7 of it. Its right edge falls on
    // w / 2, flush with the tube's end: for w = 0.34 it covers x = 0.09 to 0.17.
    p.RoundRect(w / 2 - 0.04f, 0, 0.08f, h, 0.03f, Color::Lerp(c, Ink(), 0.5f));
    return p.Done(name);
}

LookArt PaintSmallLook(EnemyLook look) {
    switch (look) {
        case EnemyLook::Walker: return Walker(look);
        case EnemyLook::WalkerGunner: return WalkerGunner(look);
        case EnemyLook::Turret: return Turret(look);
        case EnemyLook::Bat: return Bat(look);
        case EnemyLook::Brute: return Brute(look);
        case EnemyLook::BruteGunner: return BruteGunner(look);
        case EnemyLook::Saucer: return Saucer(look);
        case EnemyLook::Dart: return Dart(look);
        case EnemyLook::Spiker: return Spiker(look);
        case EnemyLook::Jelly: return Jelly(look);
        case EnemyLook::Brood: return Brood(look);
        case EnemyLook::BroodChild: return BroodChild(look);
        case EnemyLook::Totem: return Totem(look);
        case EnemyLook::Minion: return Minion(look);
        // A look without a case above, Count included, is handed to PaintBossLook, so a new small
        // look needs its own case here.
        default: return PaintBossLook(look);
    }
}

}  // namespace enemy_paint
