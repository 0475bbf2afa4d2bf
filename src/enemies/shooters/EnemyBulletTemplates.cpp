/*
 * Sets up the physics layer of the enemies' shots and registers builder functions for the bursts,
 * the shots and the ground mark. The shots come from one table: a ShotSpec row holds what differs,
 * and BuildShot turns it into body, collider, controller, mover and look. The builders run later,
 * when an entity is made from a template, so what they refer to has to outlive the registration.
 */
#include "enemies/shooters/EnemyBulletTemplates.h"

#include <algorithm>

#include "enemies/shooters/EnemyBullet.h"
#include "enemies/shooters/EnemyBulletArt.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"
#include "player/bullets/HomingMissile.h"
#include "core/MapLayers.h"
#include "enemies/feedback/XMark.h"

using EnemyBulletArt::ShotLook;

namespace EnemyBulletTemplates {

// Layer constants are bit positions, so they are shifted before being joined; joining the plain
// numbers would select other layers.
int EnemyShotScanMask() {
    return (1 << MapLayers::kPlayer) | (1 << MapLayers::kGround);
}

namespace {

// The table fills these fields by position, so their order matters. The defaults let a plain shot
// give just name, look and speed.
struct ShotSpec {
    const char* name;
    ShotLook look;
    float speed;
    bool homing = false;
    bool bounce = false;
    const char* burst = kHit;
};

void BuildShot(engine::Entity& e, const ShotSpec& s) {
    e.SetName(s.name);
    e.SetTag("EnemyBullet");
    e.SetLayer(kEnemyBulletLayer);
    auto* rb = e.AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    // A missile turns its body to steer; the others keep the facing they were fired with.
    rb->SetFreezeRotation(!s.homing);
    auto* col = e.AddComponent<engine::CircleCollider2D>();
    const float radius = EnemyBulletArt::ColliderRadius(s.look);
    col->SetRadius(radius);
    if (s.bounce) {
        // The physics does the bouncing; the controller counts the contacts.
        col->SetBounciness(1);
        col->SetFriction(0);
    } else {
        // A trigger reports overlaps without being pushed, so these shots are not deflected by
        // what they touch.
        col->SetIsTrigger(true);
    }
    auto* ctrl = e.AddComponent<BulletController>();
    // Keeps the scan at least 0.03 wider than the collider: Big gets 0.24 + 0.03 = 0.27 and Bomb
    // 0.21, while Pattern's 0.13 is raised to the minimum of 0.15.
    ctrl->ScanRadius = std::max(kScanRadius, radius + 0.03f);
    ctrl->worldLayerMask = EnemyShotScanMask();
    ctrl->lifetime = kLifetime;
    ctrl->bulletTypes = s.bounce ? BulletType::Bounce : BulletType::None;
    ctrl->explodeOnDestroy = true;
    ctrl->explodion = engine::Resources::FindTemplate(s.burst);
    auto* mv = e.AddComponent<BulletMovement>();
    mv->isEnemyBullet = true;
    mv->speed = s.speed;
    mv->bulletController = ctrl;
    if (s.homing) e.AddComponent<HomingMissile>()->rotateSpd = kHomingTurn;
    // Its Awake looks up the body, the mover and the optional missile steering, so it is added
    // after all three.
    e.AddComponent<EnemyBullet>();
    EnemyBulletArt::AddShotLook(e, s.look);
}

}  // namespace
}  // namespace EnemyBulletTemplates

void RegisterEnemyBulletTemplates() {
    using namespace EnemyBulletTemplates;
    MapLayers::EnsureNames();
    if (engine::LayerMask::LayerToName(kEnemyBulletLayer).empty())
        engine::LayerMask::SetLayerName(kEnemyBulletLayer, "EnemyBullet");
    // Shots touch only the level geometry physically (the bouncing ones bounce off it); hits on the
    // character come from the scan.
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer)
        engine::Physics2D::IgnoreLayerCollision(kEnemyBulletLayer, layer, layer != MapLayers::kGround);

    // Bursts first: the shots look them up when they are built.
    engine::Resources::RegisterTemplate(kHit, [](engine::Entity& e) {
        e.SetName("EnemyShotHit");
        EnemyBulletArt::BuildBurst(e, false);
    });
    engine::Resources::RegisterTemplate(kBlast, [](engine::Entity& e) {
        e.SetName("EnemyShotBlast");
        EnemyBulletArt::BuildBurst(e, true);
    });

    // Static because the registered lambdas keep references to these rows and use them after this
    // function has returned; a plain local array would leave them dangling.
    static const ShotSpec kShots[] = {
        {kNormal, ShotLook::Orb, kNormalSpeed},
        {kBig, ShotLook::Big, kBigSpeed},
        {kHoming, ShotLook::Missile, kHomingSpeed, true},
        {kBounce, ShotLook::Ring, kBounceSpeed, false, true},
        {kExplode, ShotLook::Bomb, kExplodeSpeed, false, false, kBlast},
        {kPattern, ShotLook::Pattern, kPatternSpeed},
    };
    for (const ShotSpec& s : kShots)
        engine::Resources::RegisterTemplate(s.name, [&s](engine::Entity& e) { BuildShot(e, s); });

    engine::Resources::RegisterTemplate(kGroundMark, [](engine::Entity& e) {
        e.SetName("GroundMark");
        // With x and y at zero the cross is invisible until something scales it up.
        e.transform().SetLocalScale({0, 0, 1});
        EnemyBulletArt::BuildGroundMark(e);
        e.AddComponent<XMark>();
    });
}
