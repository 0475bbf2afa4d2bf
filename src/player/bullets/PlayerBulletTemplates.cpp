/*
 * Builds the templates behind the character's bullets, muzzle glows and death explosions, and
 * registers each under a string key. The registered lambdas are builders: each gets an entity,
 * names it and hands it to BuildShot, BuildExplosion or a BulletArt helper, so shots of different
 * guns and kinds share one assembly path. The collision layer is prepared first. Shots, explosions
 * and the test bullet take their sizes from the header's constants, so collider, scan and picture
 * stay in step.
 */
#include "player/bullets/PlayerBulletTemplates.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ShapeRenderer.h"
#include "player/BulletArt.h"
#include "player/bullets/Bullet.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"
#include "player/bullets/IceExplode.h"
#include "core/MapLayers.h"

using BulletArt::BulletKind;

namespace PlayerBulletTemplates {

// Each excluded layer sets one bit, and the complement turns those three off and all others on.
// Layer 10, for example, gives 1 << 10 = 1024, and that bit ends up as 0 in the mask.
int PlayerShotScanMask() {
    return ~((1 << MapLayers::kPlayer) | (1 << kPlayerBulletLayer) | (1 << engine::kIgnoreRaycastLayer));
}

namespace {

void BuildShot(engine::Entity& e, int gunId, BulletKind kind) {
    // Bounce shots share the plain tag; only piercing ones are marked, and SweptBullet tests for
    // that very string, so the two must change together.
    e.SetTag(kind == BulletKind::Piercing ? "PiercingBullet" : "Bullet");
    e.SetLayer(kPlayerBulletLayer);
    auto* rb = e.AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    // Contacts cannot spin the body, so its angle changes only when code turns it.
    rb->SetFreezeRotation(true);
    auto* col = e.AddComponent<engine::CircleCollider2D>();
    col->SetRadius(kBulletRadius);
    if (kind == BulletKind::Bounce) {
        // The physics does the bouncing; the controller counts the contacts.
        col->SetBounciness(1);
        col->SetFriction(0);
    } else {
        // Normal and piercing shots overlap what they meet without being pushed back by it. A
        // bounce shot must stay solid, as a trigger gets no collision response to bounce with.
        col->SetIsTrigger(true);
    }
    auto* ctrl = e.AddComponent<BulletController>();
    // The scan circle (0.15) is a little wider than the collider (0.12).
    ctrl->ScanRadius = kScanRadius;
    ctrl->worldLayerMask = PlayerShotScanMask();
    ctrl->lifetime = kPlayerBulletLifetime;
    auto* mv = e.AddComponent<BulletMovement>();
    mv->isPlayerBullet = true;
    mv->speed = 40;
    // The controller has to be added before the movement, which keeps this pointer to it.
    mv->bulletController = ctrl;
    BulletArt::AddBulletLook(e, gunId, kind);
}

// Ice and blast share the component and the radius; the flag picks the colours, whether the blast
// also freezes, and whether shards are added.
void BuildExplosion(engine::Entity& e, bool ice) {
    auto* x = e.AddComponent<IceExplode>();
    x->onlyBlastNotFreeze = !ice;
    x->ScanRadius = kExplodeRadius;
    // Unlike the shots' scan mask, this one leaves out the ground as well.
    x->EnemyLayerMask = ~((1 << MapLayers::kPlayer) | (1 << MapLayers::kGround) | (1 << kPlayerBulletLayer) |
                          (1 << engine::kIgnoreRaycastLayer));
    engine::Color fill = ice ? engine::Color(0.6f, 0.88f, 1.0f, 0.35f) : engine::Color(1.0f, 0.55f, 0.15f, 0.4f);
    engine::Color rim = ice ? engine::Color(0.85f, 0.97f, 1.0f, 0.9f) : engine::Color(1.0f, 0.85f, 0.4f, 0.9f);
    auto* s = e.AddComponent<engine::ShapeRenderer>();
    s->shape = engine::ShapeRenderer::Shape::Circle;
    // Same value as ScanRadius above, so the drawn circle shows the real reach of the blast.
    s->radius = kExplodeRadius;
    s->color = fill;
    s->outlineColor = rim;
    s->outlineWidth = 0.12f;
    s->sortingOrder = 45;
    if (ice) {
        engine::Entity* shards = e.CreateChild("IceShards");
        auto* p = shards->AddComponent<engine::ShapeRenderer>();
        p->shape = engine::ShapeRenderer::Shape::Polygon;
        // Tips at 1.1 alternate with notches at (0.25, 0.25) and its mirrors, which gives a
        // four-pointed star inside the 1.6 circle. The points run in order around the outline;
        // reordering them would make the edges cross.
        p->SetPoints({{0, 1.1f}, {0.25f, 0.25f}, {1.1f, 0}, {0.25f, -0.25f}, {0, -1.1f}, {-0.25f, -0.25f},
                      {-1.1f, 0}, {-0.25f, 0.25f}});
        p->color = rim;
        // One above the circle's 45, so the star is drawn over the fill.
        p->sortingOrder = 46;
        x->icePartical = shards;
    }
}

}  // namespace
}  // namespace PlayerBulletTemplates

void RegisterPlayerBulletTemplates() {
    using namespace PlayerBulletTemplates;
    MapLayers::EnsureNames();
    // A name the layer already has is kept.
    if (engine::LayerMask::LayerToName(kPlayerBulletLayer).empty())
        engine::LayerMask::SetLayerName(kPlayerBulletLayer, "PlayerBullet");
    // These two pairs keep shots from colliding with the character who fires them and with each
    // other. They act on the physics layers, while the scan mask covers the casts; a change to one
    // needs the same change to the other.
    engine::Physics2D::IgnoreLayerCollision(kPlayerBulletLayer, MapLayers::kPlayer);
    engine::Physics2D::IgnoreLayerCollision(kPlayerBulletLayer, kPlayerBulletLayer);

    for (int g = 0; g < BulletArt::kGunCount; ++g) {
        std::string id = std::to_string(g);
        // g is captured by value, so each builder keeps its own gun number after the loop has
        // moved on.
        engine::Resources::RegisterTemplate("PBullet/BulletNormal" + id, [g](engine::Entity& e) {
            e.SetName("BulletNormal" + std::to_string(g));
            BuildShot(e, g, BulletKind::Normal);
        });
        engine::Resources::RegisterTemplate("PBullet/BulletBounce" + id, [g](engine::Entity& e) {
            e.SetName("BulletBounce" + std::to_string(g));
            BuildShot(e, g, BulletKind::Bounce);
        });
        engine::Resources::RegisterTemplate("PBullet/BulletPiercing" + id, [g](engine::Entity& e) {
            e.SetName("BulletPiercing" + std::to_string(g));
            BuildShot(e, g, BulletKind::Piercing);
        });
        engine::Resources::RegisterTemplate("FxCharacterBullet/Glow" + id, [g](engine::Entity& e) {
            e.SetName("Glow" + std::to_string(g));
            BulletArt::BuildMuzzleGlow(e, g);
        });
    }
    engine::Resources::RegisterTemplate(GameManager::kChainBulletTemplate, [](engine::Entity& e) {
        e.SetName("ChainBullet");
        // The chain bullet has no gun number in its key and always takes gun 0's look.
        BuildShot(e, 0, BulletKind::Normal);
    });
    engine::Resources::RegisterTemplate(kIceExplode, [](engine::Entity& e) {
        e.SetName("IceExplode");
        BuildExplosion(e, true);
    });
    engine::Resources::RegisterTemplate(kBlastExplode, [](engine::Entity& e) {
        e.SetName("BlastExplode");
        BuildExplosion(e, false);
    });
    // Put together by hand, not through BuildShot: it carries Bullet where the other shots get
    // BulletController and BulletMovement, and it sets no tag.
    engine::Resources::RegisterTemplate(kTestBullet, [](engine::Entity& e) {
        e.SetName("TestBullet");
        e.SetLayer(kPlayerBulletLayer);
        auto* rb = e.AddComponent<engine::Rigidbody2D>();
        rb->SetGravityScale(0);
        e.AddComponent<engine::CircleCollider2D>()->SetRadius(kBulletRadius);
        e.AddComponent<Bullet>();
        BulletArt::AddBulletLook(e, 0, BulletKind::Normal);
    });
}
