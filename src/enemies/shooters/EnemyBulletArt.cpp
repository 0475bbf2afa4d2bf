/*
 * Assembles shots, end bursts and the ground cross out of flat circles, boxes and polygons, plus
 * particles, on entities that the caller supplies. AddShotLook picks the shapes for a look, while
 * ColliderRadius holds the matching physical size in a separate switch, so a resized look needs
 * both changed. Sorting orders, counted from kShotOrder, decide what covers what.
 */
#include "enemies/shooters/EnemyBulletArt.h"

#include <cmath>
#include <vector>

#include "platform/Entity.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleTrail.h"
#include "platform/render/ShapeParts.h"
#include "platform/render/ShapeRenderer.h"

using engine::AddPolygon;
using engine::AddShape;
using engine::Color;
using engine::Entity;
using engine::ShapeRenderer;
using engine::Vector2;

namespace EnemyBulletArt {
namespace {

// Base of the whole stack: the ground mark takes 35 to 37, the shots 38 to 41 and the bursts 41 to
// 42. Changing it moves them all together.
constexpr int kShotOrder = 38;  // just under the character's shots
constexpr float kRing = 0.045f;

const Color kRed(0.95f, 0.18f, 0.22f);
const Color kMagenta(0.92f, 0.2f, 0.78f);
const Color kOrange(1.0f, 0.42f, 0.12f);
const Color kHot(1.0f, 0.82f, 0.78f);
const Color kDark(0.13f, 0.03f, 0.08f);

// Puts the circle on a child entity of its own and returns the renderer, so the caller can still
// add an outline or an offset.
ShapeRenderer* Circle(Entity& parent, const char* name, float r, Color c, int order) {
    Entity* part = parent.CreateChild(name);
    ShapeRenderer* s = AddShape(*part, ShapeRenderer::Shape::Circle, c, order);
    s->radius = r;
    return s;
}

// A soft halo, the dark ring around the body, the body, and its hot centre.
void Orb(Entity& look, float r, Color body) {
    // The layers scale with the radius: for r = 0.13 the halo reaches 0.221 and the hot centre
    // 0.0585. The halo reuses the body's colour at low alpha.
    Circle(look, "Halo", r * 1.7f, Color(body.r, body.g, body.b, 0.22f), kShotOrder);
    ShapeRenderer* b = Circle(look, "Body", r, body, kShotOrder + 1);
    b->outlineColor = kDark;
    b->outlineWidth = kRing;
    Circle(look, "Hot", r * 0.45f, kHot, kShotOrder + 2);
}

// Walks once round the circle with two vertices per point, outer on even steps and inner on odd
// ones. Seven points give 14 vertices about 25.7 degrees apart, starting with a tip on +x. Zero
// points give an empty list.
std::vector<Vector2> Star(float inner, float outer, int points) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return pts;
}

}  // namespace

// The round bodies collide slightly inside or right at their drawn edge: Orb is drawn at 0.13 and
// collides at 0.12, Big at 0.26 and 0.24, Pattern at 0.1 for both. Bomb's 0.18 lies between its
// body (0.14) and its spike tips (0.24). Missile and Ring share the default with Orb, and so would
// a new look without its own case.
float ColliderRadius(ShotLook look) {
    switch (look) {
        case ShotLook::Big:
            return 0.24f;
        case ShotLook::Bomb:
            return 0.18f;
        case ShotLook::Pattern:
            return 0.1f;
        default:
            return 0.12f;
    }
}

void AddShotLook(Entity& shot, ShotLook look) {
    Entity* l = shot.CreateChild("Look");
    switch (look) {
        case ShotLook::Orb:
            Orb(*l, 0.13f, kRed);
            break;
        case ShotLook::Big:
            Orb(*l, 0.26f, kRed);
            break;
        case ShotLook::Pattern:
            Orb(*l, 0.1f, kMagenta);
            break;
        case ShotLook::Missile: {
            // Pointed along +x, the way it flies; two fins at the tail.
            Circle(*l, "Halo", 0.24f, Color(kMagenta.r, kMagenta.g, kMagenta.b, 0.2f), kShotOrder);
            ShapeRenderer* body = AddPolygon(
                *l, "Body", {{-0.22f, -0.08f}, {0.1f, -0.08f}, {0.26f, 0}, {0.1f, 0.08f}, {-0.22f, 0.08f}},
                kMagenta, kShotOrder + 1);
            body->outlineColor = kDark;
            body->outlineWidth = kRing;
            AddPolygon(*l, "Fins", {{-0.22f, -0.16f}, {-0.1f, 0}, {-0.22f, 0.16f}, {-0.3f, 0}}, kDark,
                       kShotOrder + 1);
            // Shifted forward from the centre towards the nose, which is at x = 0.26.
            Circle(*l, "Hot", 0.04f, kHot, kShotOrder + 2)->offset = {0.12f, 0};
            // The trail goes on the shot itself rather than on the Look child. At 60 particles a
            // second living at most 0.25 s, about 15 are alive at once, which stays under the cap
            // of 20.
            engine::AddParticleTrail(shot, {.maxParticles = 20,
                                            .lifetime = {0.15f, 0.25f},
                                            .speed = {0.2f, 0.5f},
                                            .size = {0.05f, 0.09f},
                                            .color = engine::ColorRange(kMagenta, kHot),
                                            .rate = 60,
                                            .coneAngle = 12,
                                            .sortingOrder = kShotOrder});
            break;
        }
        case ShotLook::Ring: {
            Circle(*l, "Halo", 0.22f, Color(kMagenta.r, kMagenta.g, kMagenta.b, 0.2f), kShotOrder);
            // Both circles have a clear fill, so only their outlines show: the wider dark one lies
            // an order below and frames the magenta one, leaving the middle open for the hot dot.
            ShapeRenderer* dark = Circle(*l, "Rim", 0.15f, Color::clear(), kShotOrder + 1);
            dark->outlineColor = kDark;
            dark->outlineWidth = 0.1f;
            ShapeRenderer* ring = Circle(*l, "Ring", 0.13f, Color::clear(), kShotOrder + 2);
            ring->outlineColor = kMagenta;
            ring->outlineWidth = 0.06f;
            Circle(*l, "Hot", 0.04f, kHot, kShotOrder + 3);
            break;
        }
        case ShotLook::Bomb: {
            Circle(*l, "Halo", 0.32f, Color(kOrange.r, kOrange.g, kOrange.b, 0.25f), kShotOrder);
            // The inner radius equals the body's 0.14, so the valleys of the star meet the body's
            // edge and just the seven tips stick out.
            ShapeRenderer* spikes = AddPolygon(*l, "Spikes", Star(0.14f, 0.24f, 7), kOrange, kShotOrder + 1);
            spikes->outlineColor = kDark;
            spikes->outlineWidth = kRing;
            ShapeRenderer* body = Circle(*l, "Body", 0.14f, kRed, kShotOrder + 2);
            body->outlineColor = kDark;
            body->outlineWidth = kRing;
            Circle(*l, "Hot", 0.06f, kHot, kShotOrder + 3);
            break;
        }
    }
}

void BuildBurst(Entity& fx, bool big) {
    auto* ps = fx.AddComponent<engine::ParticleSystem>();
    auto& m = ps->main();
    m.looping = false;
    m.duration = 0.1f;
    // With no steady rate and no looping, the particles come from the single burst at time 0: 9
    // for a hit, 32 for a blast, both below their maxParticles.
    m.rateOverTime = 0;
    m.maxParticles = big ? 40 : 12;
    m.bursts = {{0, big ? 32 : 9}};
    m.startLifetime = big ? engine::FloatRange(0.2f, 0.45f) : engine::FloatRange(0.1f, 0.2f);
    m.startSpeed = big ? engine::FloatRange(2, 6) : engine::FloatRange(1, 3);
    m.startSize = big ? engine::FloatRange(0.18f, 0.4f) : engine::FloatRange(0.08f, 0.16f);
    m.startColor = big ? engine::ColorRange(kOrange, kHot) : engine::ColorRange(kRed, kHot);
    m.shape = engine::EmitterShape::Point;
    m.drag = 2;
    m.sizeOverLifetimeEnd = 0.2f;
    m.additive = true;
    ps->sortingOrder = kShotOrder + 4;
    // The blast alone gets this disc, one order below the particles so that they fly over it.
    if (big) {
        ShapeRenderer* flash = AddShape(fx, ShapeRenderer::Shape::Circle,
                                        Color(kOrange.r, kOrange.g, kOrange.b, 0.35f), kShotOrder + 3);
        flash->radius = 0.7f;
        flash->outlineColor = Color(kHot.r, kHot.g, kHot.b, 0.8f);
        flash->outlineWidth = 0.08f;
    }
}

void BuildGroundMark(Entity& mark) {
    // The marker pops up to a third of its size (XMark), so it is drawn three times as large.
    Entity* l = mark.CreateChild("Look");
    // At a mark scale of one third, a bar 1.0 long comes out at 3 x 1/3 = 1.0 again.
    l->transform().SetLocalScale({3, 3, 1});
    // Two crossed bars, dark underneath so the cross reads on any floor.
    for (float angle : {45.0f, -45.0f}) {
        Entity* bar = l->CreateChild("Bar");
        bar->transform().SetLocalEulerAngles({0, 0, angle});
        // The dark box is 0.1 larger than the red one in both directions, leaving a border of 0.05
        // on each side. Both dark boxes sort below both red ones, so neither bar's border cuts
        // through the other's red where they cross.
        ShapeRenderer* under = AddShape(*bar, ShapeRenderer::Shape::Box, kDark, kShotOrder - 2);
        under->size = {1.0f, 0.26f};
        Entity* top = bar->CreateChild("Top");
        ShapeRenderer* s = AddShape(*top, ShapeRenderer::Shape::Box, kRed, kShotOrder - 1);
        s->size = {0.9f, 0.16f};
    }
    // Sits on the mark itself, not under Look, so the threefold scale does not reach it.
    ShapeRenderer* glow =
        AddShape(mark, ShapeRenderer::Shape::Circle, Color(kRed.r, kRed.g, kRed.b, 0.18f), kShotOrder - 3);
    glow->radius = 0.7f;
}

}  // namespace EnemyBulletArt
