// The three bosses: a third of the screen tall, each built on the look of its wave's enemies but with a
// shape of its own: a winged eye (flying), a lava-cracked stone walker and a crowned void titan.
#include <cmath>

#include "enemies/art/EnemyPaint.h"

namespace enemy_paint {

namespace {

// Bosses are large; fewer pixels per unit keep their textures small without showing on screen.
constexpr float kBossPpu = 72;

// Gives names such as "EnemyArt/BossGolem/leg", so parts of different looks never share a texture
// name.
std::string Tex(EnemyLook look, const char* part) {
    return std::string("EnemyArt/") + EnemyArt::Name(look) + "/" + part;
}

// Positions are in units around the picture's centre, y up. Later shapes cover earlier ones, so
// the order of the calls is the layering.
LookArt BossFlyer(EnemyLook look) {
    LookArt a;
    Pic body(3.2f, 3.4f, kBossPpu);
    // Claws and a tail under the orb.
    for (float x : {-0.5f, 0.3f})
        body.Polygon({{x - 0.18f, -1.0f}, {x + 0.18f, -1.0f}, {x + 0.05f, -1.62f}, {x - 0.1f, -1.4f}}, Hex(0x3c1464));
    // Drawn after the claws to hide their roots: the orb reaches down to 0.1 - 1.3 = -1.2, while
    // the claws start at -1.0.
    body.Circle(0, 0.1f, 1.3f, body.Vertical(1.4f, -1.2f, Hex(0x9d5cf0), Hex(0x3a1272)));
    body.Ellipse(-0.1f, -0.55f, 0.9f, 0.4f, Hex(0xc9a6f7, 0.35f));
    body.Sheen(-0.55f, 0.75f, 0.35f, 0.16f);
    // The eye is the boss: gold iris, slit pupil, heavy lid.
    body.Ellipse(0.3f, 0.15f, 0.78f, 0.62f, Color::white());
    // The iris sits right of the white's centre (0.42 against 0.3), so the eye looks towards +x,
    // the way the boss faces.
    body.Circle(0.42f, 0.12f, 0.46f, body.Radial(0.38f, 0.2f, 0.46f, Hex(0xffe27a), Hex(0xe08a00)));
    body.Ellipse(0.46f, 0.12f, 0.1f, 0.36f, Hex(0x120818));
    body.Circle(0.62f, 0.38f, 0.09f, Color::white());
    // The lid has to follow the eye, since it cuts off the white's upper rim.
    body.Polygon({{-0.55f, 0.55f}, {0.1f, 0.95f}, {1.1f, 0.7f}, {0.95f, 0.5f}, {0.1f, 0.72f}, {-0.45f, 0.38f}},
                 Hex(0x2a0d4a));
    // Five spikes along the back of the orb, at angles from 2.2 to 3.6 radians (about 126 to 206
    // degrees), away from the eye. Their feet at radius 1.22 lie inside the orb's 1.3, so no gap
    // shows; the tips reach 1.55, just within the picture's half width of 1.6.
    for (int i = 0; i < 5; ++i) {
        float t = 2.2f + i * 0.35f;
        body.Polygon({{std::cos(t) * 1.22f, 0.1f + std::sin(t) * 1.22f},
                      {std::cos(t + 0.1f) * 1.55f, 0.1f + std::sin(t + 0.1f) * 1.55f},
                      {std::cos(t + 0.2f) * 1.22f, 0.1f + std::sin(t + 0.2f) * 1.22f}},
                     Hex(0xe0c3ff));
    }
    // One texture serves both wings; BuildPuppet tints the far one, wingL, darker.
    auto wing = PaintWing(Tex(look, "wing"), 3.0f, 2.6f, Hex(0x4b1a7a), Hex(0x1e0936));
    a.Bone("body", "root", {0, 0});
    // The clips find bones by name: wingL and wingR here are what make AddClips add the flapping.
    a.Bone("wingL", "body", {-0.7f, 0.5f});
    a.Bone("wingR", "body", {-0.2f, 0.6f});
    // The offset moves the picture so that its lower right corner lies near the bone, at (1.5 -
    // 1.3, -1.3 + 1.0) = (0.2, -0.3). The wing therefore turns about its root and not its middle.
    // Parts become slots in the order listed: far wing, body, near wing.
    a.Part("wingL", "wingL", wing, {3.0f, 2.6f}, {-1.3f, 1.0f});
    a.Part("body", "body", body.Done(Tex(look, "body")), {3.2f, 3.4f});
    a.Part("wingR", "wingR", wing, {3.0f, 2.6f}, {-1.0f, 0.9f});
    return a;
}

// A glowing crack: a bright core on a wider orange line.
void Crack(Pic& p, std::initializer_list<Vector2> pts) {
    // The wide line goes first; the other way round it would bury the bright core.
    p.Line(pts, 0.12f, Hex(0xff6a00, 0.9f));
    p.Line(pts, 0.05f, Hex(0xffe08a));
}

LookArt BossGolem(EnemyLook look) {
    LookArt a;
    Pic body(3.8f, 4.2f, kBossPpu);
    body.RoundRect(0, -0.2f, 3.2f, 3.0f, 0.5f, body.Vertical(1.3f, -1.7f, Hex(0x8d99a8), Hex(0x3b4250)));
    body.RoundRect(0.2f, 1.45f, 1.7f, 1.2f, 0.3f, body.Vertical(2.05f, 0.85f, Hex(0x9ba7b6), Hex(0x4a5262)));
    // Visor and a furnace in the chest: the two lights to read at a glance.
    body.RoundRect(0.45f, 1.5f, 1.0f, 0.32f, 0.12f, Hex(0x1b1d24));
    // Smaller than the visor under it (0.8 x 0.16 in 1.0 x 0.32), which leaves a dark frame. The
    // furnace below does the same with radius 0.48 in 0.6.
    body.RoundRect(0.5f, 1.5f, 0.8f, 0.16f, 0.07f, body.Vertical(1.58f, 1.42f, Hex(0xffe08a), Hex(0xff5a00)));
    body.Circle(0.2f, -0.25f, 0.6f, Hex(0x1b1d24));
    body.Circle(0.2f, -0.25f, 0.48f, body.Radial(0.2f, -0.25f, 0.48f, Hex(0xfff0b0), Hex(0xff4800)));
    Crack(body, {{-1.3f, 0.9f}, {-0.9f, 0.4f}, {-1.1f, -0.2f}, {-0.7f, -0.8f}});
    Crack(body, {{1.4f, 0.6f}, {1.05f, 0.1f}, {1.3f, -0.6f}});
    Crack(body, {{-0.4f, -1.6f}, {-0.2f, -1.1f}, {0.3f, -1.0f}});
    body.Sheen(-0.9f, 1.0f, 0.5f, 0.16f, 0.25f);
    Pic leg(1.3f, 1.3f, kBossPpu);
    leg.RoundRect(0, 0.1f, 0.9f, 1.1f, 0.2f, leg.Vertical(0.65f, -0.45f, Hex(0x707b8a), Hex(0x353b47)));
    leg.RoundRect(0.1f, -0.45f, 1.2f, 0.35f, 0.14f, Hex(0x2a2f39));
    Crack(leg, {{-0.2f, 0.5f}, {0.05f, 0.1f}, {-0.1f, -0.2f}});
    Pic arm(1.7f, 1.0f, kBossPpu);
    arm.RoundRect(-0.1f, 0, 1.3f, 0.7f, 0.25f, arm.Vertical(0.35f, -0.35f, Hex(0x9ba7b6), Hex(0x454d5c)));
    arm.RoundRect(0.62f, 0, 0.34f, 0.86f, 0.1f, Hex(0x2a2f39));
    // This glowing mouth is where the shots start: arm x 0.72 + part offset 0.3 + gun bone 1.5 =
    // 2.52, and height 0.1 + 0.4 = 0.5, against the muzzle (2.5, 0.5) in EnemyArt.cpp. Move one
    // and the other has to follow.
    arm.Circle(0.72f, 0, 0.2f, arm.Radial(0.72f, 0, 0.2f, Hex(0xffe08a), Hex(0xff4800)));
    a.Bone("body", "root", {0, 0.4f});
    a.Bone("gun", "body", {1.5f, 0.1f});
    // The feet hang from the root, not the body, so the body's bobbing, squashing and leaning
    // leave them on the floor.
    a.Bone("footL", "root", {-0.8f, -1.95f});
    a.Bone("footR", "root", {0.8f, -1.95f});
    auto legTex = leg.Done(Tex(look, "leg"));
    a.Part("footL", "footL", legTex, {1.3f, 1.3f}, {0, 0.2f});
    a.Part("body", "body", body.Done(Tex(look, "body")), {3.8f, 4.2f});
    a.Part("footR", "footR", legTex, {1.3f, 1.3f}, {0, 0.2f});
    a.Part("gun", "gun", arm.Done(Tex(look, "arm")), {1.7f, 1.0f}, {0.3f, 0});
    return a;
}

LookArt BossTitan(EnemyLook look) {
    LookArt a;
    Pic body(3.6f, 4.4f, kBossPpu);
    // A pale armoured giant on the void's dark: the crown and the chest muzzles glow magenta.
    for (auto [x, h] : {std::pair{-0.7f, 0.8f}, {-0.25f, 1.2f}, {0.25f, 1.45f}, {0.7f, 0.95f}})
        body.Polygon({{x - 0.2f, 1.5f}, {x, 1.5f + h}, {x + 0.2f, 1.5f}},
                     body.Vertical(1.5f + h, 1.5f, Hex(0xffb8f2), Hex(0xc2189a)));
    body.RoundRect(0, -0.1f, 2.9f, 3.2f, 0.9f, body.Vertical(1.5f, -1.7f, Hex(0xe9e4f5), Hex(0x8a7fb0)));
    body.RoundRect(0, 1.2f, 2.0f, 0.55f, 0.25f, Hex(0x2a1d4a));
    body.Ellipse(0.3f, 1.2f, 0.55f, 0.16f, body.Vertical(1.3f, 1.1f, Hex(0xffd6fa), Hex(0xff3cc8)));
    body.RoundRect(0.35f, -0.25f, 1.5f, 1.7f, 0.35f, Hex(0x1a1233));
    // The three muzzles sit at heights 0.35, -0.2 and -0.75. With the body bone's 0.6 added they
    // are 0.95, 0.4 and -0.15, the muzzle heights listed for this look in EnemyArt.cpp, so
    // spacing, count and bone height must change together with that table.
    for (int i = 0; i < 3; ++i) {
        float y = 0.35f - i * 0.55f;
        body.Circle(0.75f, y, 0.2f, body.Radial(0.72f, y + 0.04f, 0.2f, Hex(0xffe0fb), Hex(0xd11fa8)));
    }
    body.Sheen(-0.8f, 0.8f, 0.45f, 0.2f, 0.3f);
    body.Line({{-1.2f, -1.1f}, {-0.6f, -1.5f}, {0.2f, -1.5f}}, 0.08f, Hex(0x6d5f9c));
    Pic leg(1.2f, 1.5f, kBossPpu);
    leg.RoundRect(0, 0.15f, 0.8f, 1.2f, 0.3f, leg.Vertical(0.75f, -0.45f, Hex(0xcfc7e6), Hex(0x6d5f9c)));
    leg.RoundRect(0.1f, -0.5f, 1.1f, 0.38f, 0.16f, Hex(0x3a2d66));
    Pic arm(1.4f, 1.0f, kBossPpu);
    arm.Ellipse(-0.05f, 0, 0.6f, 0.38f, arm.Vertical(0.38f, -0.38f, Hex(0xe9e4f5), Hex(0x8a7fb0)));
    arm.Polygon({{0.35f, 0.25f}, {0.68f, 0.0f}, {0.35f, -0.25f}}, Hex(0xff3cc8));
    a.Bone("body", "root", {0, 0.6f});
    // The shots come from the chest, but the arm's bone is still called "gun" so that it gets the
    // kick back of the shooting clip.
    a.Bone("gun", "body", {-1.45f, 0.0f});
    a.Bone("footL", "root", {-0.75f, -2.05f});
    a.Bone("footR", "root", {0.75f, -2.05f});
    auto legTex = leg.Done(Tex(look, "leg"));
    // Listed before the body, unlike the golem's arm, because this arm is on the far side.
    a.Part("gun", "gun", arm.Done(Tex(look, "arm")), {1.4f, 1.0f}, {-0.2f, -0.2f});
    a.Part("footL", "footL", legTex, {1.2f, 1.5f}, {0, 0.25f});
    a.Part("body", "body", body.DoneGlow(Tex(look, "body"), Hex(0xff3cc8, 0.45f), 0.12f), {3.6f, 4.4f});
    a.Part("footR", "footR", legTex, {1.2f, 1.5f}, {0, 0.25f});
    return a;
}

}  // namespace

LookArt PaintBossLook(EnemyLook look) {
    switch (look) {
        case EnemyLook::BossFlyer: return BossFlyer(look);
        case EnemyLook::BossGolem: return BossGolem(look);
        // Any look other than the two above is painted as the titan, so a new boss needs its own
        // case.
        default: return BossTitan(look);
    }
}

}  // namespace enemy_paint
