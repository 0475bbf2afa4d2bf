/*
 * Assembles bullets, muzzle bursts and guns from child entities that carry shapes, plus particle
 * systems. AddBulletLook picks the picture by bullet kind first and by gun only for a normal shot.
 * BuildMuzzleGlow prepares a burst that waits to be played, while BuildGun draws at full size
 * under a scaled child and returns the muzzle point in the gun's own space. Gun ids are clamped
 * along each of these paths, so an id out of range takes the nearest gun's look.
 */
#include "player/BulletArt.h"

#include <algorithm>
#include <string>

#include "platform/Entity.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleTrail.h"
#include "platform/render/ShapeParts.h"
#include "platform/render/ShapeRenderer.h"
#include "player/bullets/DelayTrailBullet.h"

using engine::AddPolygon;
using engine::AddShape;
using engine::Color;
using engine::Entity;
using engine::ShapeRenderer;
using engine::Vector2;
using engine::Vector3;

namespace BulletArt {
namespace {

// Base layer of a shot: the halo and rifle trail use 40, the core 41, the white highlight 42 and
// the muzzle glow 43, so later layers cover earlier ones.
constexpr int kBulletOrder = 40;
// Gun parts use 6 to 8, which keeps the whole gun behind the shots.
constexpr int kGunOrder = 6;
constexpr float kGunScale = 0.45f;

// Id 7 becomes 2 and -1 becomes 0.
int Clamp(int gunId) { return std::clamp(gunId, 0, kGunCount - 1); }

// Places the box through the shape's offset and leaves the child's transform untouched, so centre
// reads in the parent's space.
ShapeRenderer* Box(Entity& parent, const char* name, Vector2 centre, Vector2 size, Color c, int order) {
    Entity* part = parent.CreateChild(name);
    ShapeRenderer* s = AddShape(*part, ShapeRenderer::Shape::Box, c, order);
    s->size = size;
    s->offset = centre;
    return s;
}

const Color kGold(1.0f, 0.86f, 0.42f);
const Color kWhiteHot(1.0f, 0.98f, 0.9f);
const Color kSteel(0.32f, 0.35f, 0.4f);
const Color kDarkSteel(0.18f, 0.2f, 0.24f);
const Color kWood(0.55f, 0.33f, 0.18f);
const Color kOutline(0.08f, 0.08f, 0.1f);

// Declared early for BuildGun; the body sits in the later unnamed namespace, which is the same one
// within this source file.
Vector3 DrawGun(Entity& gun, int gunId);

}  // namespace

Color BulletColor(int gunId) {
    switch (Clamp(gunId)) {
        case 0: return Color(1.0f, 0.95f, 0.7f);   // pistol: pale gold
        case 1: return Color(1.0f, 0.78f, 0.35f);  // shotgun: warm amber pellets
        default: return Color(1.0f, 0.9f, 0.55f);  // rifle: gold tracer
    }
}

void AddBulletLook(Entity& bullet, int gunId, BulletKind kind) {
    int g = Clamp(gunId);
    Color core = BulletColor(g);
    Color halo(core.r, core.g, core.b, 0.22f);
    Entity* look = bullet.CreateChild("Look");
    // A soft halo under every bullet keeps the shots readable over any wave's background.
    ShapeRenderer* glow = AddShape(*look, ShapeRenderer::Shape::Circle, halo, kBulletOrder);
    // The shotgun pellet's corners lie about 0.18 from the centre (half sizes 0.15 and 0.1), so
    // its halo needs 0.22 to show around them.
    glow->radius = g == 1 ? 0.22f : 0.18f;

    // The kind checks return before the gun switch, so a piercing or bouncing rifle shot gets no
    // tracer and no trail; the gun then shows only in the core colour and the halo.
    if (kind == BulletKind::Piercing) {
        // A lance: long, pointed, white-hot along its edge.
        AddPolygon(*look, "Lance",
                   {{-0.45f, -0.07f}, {0.25f, -0.09f}, {0.5f, 0}, {0.25f, 0.09f}, {-0.45f, 0.07f}}, core,
                   kBulletOrder + 1);
        AddPolygon(*look, "Edge", {{-0.3f, -0.03f}, {0.35f, 0}, {-0.3f, 0.03f}}, kWhiteHot, kBulletOrder + 2);
        return;
    }
    if (kind == BulletKind::Bounce) {
        // A ring, so a bouncing shot reads differently from a straight one.
        ShapeRenderer* ring = AddShape(*look, ShapeRenderer::Shape::Circle, Color::clear(), kBulletOrder + 1);
        // The fill is clear, so the halo shows between the ring and the dot.
        ring->radius = 0.14f;
        ring->outlineColor = core;
        ring->outlineWidth = 0.06f;
        Entity* dot = look->CreateChild("Dot");
        AddShape(*dot, ShapeRenderer::Shape::Circle, kWhiteHot, kBulletOrder + 2)->radius = 0.05f;
        return;
    }
    switch (g) {
        case 0: {
            Entity* dot = look->CreateChild("Core");
            AddShape(*dot, ShapeRenderer::Shape::Circle, core, kBulletOrder + 1)->radius = 0.11f;
            Entity* hot = look->CreateChild("Hot");
            AddShape(*hot, ShapeRenderer::Shape::Circle, kWhiteHot, kBulletOrder + 2)->radius = 0.05f;
            break;
        }
        case 1:
            Box(*look, "Pellet", {0, 0}, {0.3f, 0.2f}, core, kBulletOrder + 1);
            Box(*look, "Hot", {0.04f, 0}, {0.14f, 0.1f}, kWhiteHot, kBulletOrder + 2);
            break;
        default: {
            AddPolygon(*look, "Tracer",
                       {{-0.4f, -0.04f}, {0.2f, -0.06f}, {0.3f, 0}, {0.2f, 0.06f}, {-0.4f, 0.04f}}, core,
                       kBulletOrder + 1);
            // The trail is attached to the bullet itself rather than to Look. At 90 particles a
            // second living at most 0.2 seconds, about 18 are alive at once, which stays under the
            // cap of 24.
            engine::ParticleSystem* trail =
                engine::AddParticleTrail(bullet, {.maxParticles = 24,
                                                  .lifetime = {0.12f, 0.2f},
                                                  .speed = {0.2f, 0.6f},
                                                  .size = {0.06f, 0.1f},
                                                  .color = engine::ColorRange(core, kWhiteHot),
                                                  .rate = 90,
                                                  .coneAngle = 10,
                                                  .sortingOrder = kBulletOrder});
            auto* delay = bullet.AddComponent<DelayTrailBullet>();
            delay->trail = trail;
            break;
        }
    }
}

void BuildMuzzleGlow(Entity& fx, int gunId) {
    int g = Clamp(gunId);
    auto* ps = fx.AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    auto& m = ps->main();
    m.looping = false;
    m.duration = 0.1f;
    // With no steady rate, particles come only from the burst at time 0: 12 for the shotgun, 7 for
    // the others. The cap of 24 leaves room for two overlapping shotgun bursts.
    m.rateOverTime = 0;
    m.maxParticles = 24;
    m.bursts = {{0, g == 1 ? 12 : 7}};
    m.startLifetime = {0.06f, 0.12f};
    m.startSpeed = g == 1 ? engine::FloatRange(2, 5) : engine::FloatRange(1, 3);
    m.startSize = g == 2 ? engine::FloatRange(0.18f, 0.3f) : engine::FloatRange(0.22f, 0.38f);
    m.startColor = engine::ColorRange(BulletColor(g), kWhiteHot);
    m.shape = engine::EmitterShape::Cone;
    m.direction = {1, 0};
    m.coneAngle = g == 1 ? 30 : 15;
    m.sizeOverLifetimeEnd = 0.3f;
    m.additive = true;
    ps->sortingOrder = kBulletOrder + 3;
}

Vector3 BuildGun(Entity& gun, int gunId) {
    // The scale goes on this extra child so that the gun entity keeps its own.
    Entity* art = gun.CreateChild("GunArt");
    // Drawn at a comfortable size, then shrunk to the character's hands.
    art->transform().SetLocalScale({kGunScale, kGunScale, 1});
    Vector3 muzzle = DrawGun(*art, gunId);
    // DrawGun answers in the unscaled art space, so the point must shrink with the picture: the
    // pistol's {0.95, 0.06} becomes about {0.43, 0.03}.
    return {muzzle.x * kGunScale, muzzle.y * kGunScale, 0};
}

namespace {
// The returned point must follow the barrel if its box changes. The rifle barrel is centred at
// 1.15 and 0.85 long, so it ends at 1.575 and the muzzle at 1.6 sits just past it.
Vector3 DrawGun(Entity& gun, int gunId) {
    Entity* art = &gun;
    switch (Clamp(gunId)) {
        case 0:
            // Stubby pistol: short slide, chunky grip.
            Box(*art, "Slide", {0.35f, 0.08f}, {0.8f, 0.22f}, kSteel, kGunOrder + 1);
            Box(*art, "Barrel", {0.8f, 0.06f}, {0.25f, 0.12f}, kDarkSteel, kGunOrder);
            AddPolygon(*art, "Grip", {{0.0f, -0.03f}, {0.22f, -0.03f}, {0.12f, -0.42f}, {-0.1f, -0.42f}},
                       kDarkSteel, kGunOrder);
            return {0.95f, 0.06f, 0};
        case 1:
            // Shotgun: two wide barrels over a wooden stock.
            Box(*art, "BarrelTop", {0.75f, 0.13f}, {1.3f, 0.12f}, kSteel, kGunOrder + 1);
            Box(*art, "BarrelLow", {0.75f, 0.0f}, {1.3f, 0.12f}, kDarkSteel, kGunOrder + 1);
            Box(*art, "Pump", {0.55f, -0.12f}, {0.45f, 0.12f}, kWood, kGunOrder + 2);
            AddPolygon(*art, "Stock", {{0.1f, -0.08f}, {0.1f, 0.18f}, {-0.55f, 0.05f}, {-0.6f, -0.22f}},
                       kWood, kGunOrder);
            Box(*art, "Muzzle", {1.42f, 0.065f}, {0.06f, 0.3f}, kOutline, kGunOrder + 2);
            // Midway between the barrels at heights 0.13 and 0, so shots favour neither.
            return {1.45f, 0.065f, 0};
        default:
            // Rifle: long barrel, curved magazine, skeleton stock.
            Box(*art, "Receiver", {0.3f, 0.05f}, {0.9f, 0.22f}, kSteel, kGunOrder + 1);
            Box(*art, "Barrel", {1.15f, 0.08f}, {0.85f, 0.08f}, kDarkSteel, kGunOrder);
            Box(*art, "Sight", {0.2f, 0.2f}, {0.2f, 0.08f}, kDarkSteel, kGunOrder);
            AddPolygon(*art, "Magazine",
                       {{0.35f, -0.06f}, {0.55f, -0.06f}, {0.5f, -0.35f}, {0.3f, -0.5f}, {0.18f, -0.42f}},
                       kWood, kGunOrder + 2);
            AddPolygon(*art, "Stock", {{-0.15f, -0.05f}, {-0.15f, 0.12f}, {-0.7f, 0.02f}, {-0.7f, -0.2f}},
                       kDarkSteel, kGunOrder);
            return {1.6f, 0.08f, 0};
    }
}
}  // namespace

}  // namespace BulletArt
