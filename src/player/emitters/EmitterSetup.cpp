/*
 * Completes the character's shot emitters after their references are set. ConfigureShotEmitters
 * adds the missing child points, builds the flame and gun picture, then puts the muzzle where the
 * picture says it is. The emitters later read those children by index, so the order of creation
 * matters. Absent emitters and guns are skipped.
 */
#include "player/emitters/EmitterSetup.h"

#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "player/BulletArt.h"
#include "player/PlayerAttack.h"
#include "player/Weapon.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerNormalShot.h"

namespace EmitterSetup {
namespace {

engine::Entity* Point(engine::Entity& parent, const char* name, engine::Vector3 local) {
    engine::Entity* e = parent.CreateChild(name);
    e->transform().SetLocalPosition(local);
    return e;
}

// PlayerNormalShot fires its extra bullet from child 0, so a barrel is added only when the emitter
// has no child yet; a layout that already has one keeps it.
void SecondBarrel(PlayerNormalShot* shot) {
    if (shot && shot->transform()->childCount() == 0) Point(*shot->entity(), "SecondBarrel", {0, 0.25f, 0});
}

// CrossShot reads children 0 to 3, so four or more existing points are left as they are.
void CrossPoints(CrossShot* cross) {
    if (!cross || cross->transform()->childCount() >= 4) return;
    // Pairs of opposite diagonals: child k and k+1 point away from each other.
    Point(*cross->entity(), "Cross0", {1, 1, 0});
    Point(*cross->entity(), "Cross1", {-1, -1, 0});
    Point(*cross->entity(), "Cross2", {-1, 1, 0});
    Point(*cross->entity(), "Cross3", {1, -1, 0});
}

}  // namespace

// Adds its components without looking for earlier ones, so it should run a single time for each
// flame.
void BuildFlame(Flamethrower& f) {
    Flamethrower* flame = &f;
    engine::Entity& e = *flame->entity();
    // On the shots' layer the flame ignores the character and the bullets, through the pairs set
    // in RegisterPlayerBulletTemplates.
    e.SetLayer(PlayerBulletTemplates::kPlayerBulletLayer);
    flame->detectorSize = {kFlameLength, kFlameWidth};
    // Half the length, 1.75, moves the box's centre forward so that it spans x from 0 to 3.5 and
    // begins at the emitter instead of reaching behind it.
    flame->originOffset = {kFlameLength / 2, 0};
    flame->distanceDealDamage = kFlameLength;
    // Its own kinematic body, so the trigger reports enemies of every body type to this component.
    auto* rb = e.AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetUseFullKinematicContacts(true);
    auto* box = e.AddComponent<engine::BoxCollider2D>();
    box->SetSize(flame->detectorSize);
    box->SetOffset(flame->originOffset);
    box->SetIsTrigger(true);
    flame->detectP = box;
    auto* fire = e.AddComponent<engine::ParticleSystem>();
    auto& m = fire->main();
    m.maxParticles = 120;
    // At 80 a second and at most 0.45 seconds of life, about 36 particles are alive at once, well
    // under the cap of 120.
    m.rateOverTime = 80;
    m.startLifetime = {0.3f, 0.45f};
    // Speed times lifetime gives a reach of 6 * 0.3 = 1.8 up to 9 * 0.45 = 4.05, around the 3.5
    // length of the trigger.
    m.startSpeed = {6, 9};
    m.startSize = {0.25f, 0.45f};
    m.startColor = engine::ColorRange(engine::Color(1, 0.85f, 0.3f), engine::Color(1, 0.4f, 0.1f));
    m.shape = engine::EmitterShape::Cone;
    m.direction = {1, 0};
    m.coneAngle = 12;
    m.sizeOverLifetimeEnd = 1.8f;
    m.additive = true;
    // Particles live in the emitter's space, so the flame turns and moves with it.
    m.worldSpace = false;
    fire->sortingOrder = 42;
}

void ConfigureShotEmitters(PlayerAttack& attack, int gunId) {
    SecondBarrel(attack.normalShot);
    SecondBarrel(attack.multiShot);
    CrossPoints(attack.crossShot);
    if (attack.flamethrower) BuildFlame(*attack.flamethrower);
    if (engine::Entity* gun = attack.holdableWeapon) {
        engine::Vector3 muzzle = BulletArt::BuildGun(*gun, gunId);
        if (auto* weapon = gun->GetComponent<Weapon>()) {
            // Only an unset bullet is filled in, and the lookup relies on the template having been
            // registered before.
            if (!weapon->bullet) weapon->bullet = engine::Resources::FindTemplate(PlayerBulletTemplates::kTestBullet);
            if (weapon->muzzle) weapon->muzzle->transform().SetLocalPosition(muzzle);
        }
        // Only gun 0 moves this point to the muzzle; for other guns it stays where the layout put
        // it.
        if (attack.subBulletTrf && gunId == 0) attack.subBulletTrf->SetLocalPosition(muzzle);
    }
}

}  // namespace EmitterSetup
