/*
 * Adds a child entity with a particle system and fills in its settings, leaving those not set
 * here, such as looping and worldSpace, at their defaults.
 */
#include "platform/render/ParticleTrail.h"

#include "platform/Entity.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

ParticleSystem* AddParticleTrail(Entity& owner, const TrailLook& look) {
    Entity* trail = owner.CreateChild("Trail");
    auto* ps = trail->AddComponent<ParticleSystem>();
    ParticleSettings& m = ps->main();
    m.maxParticles = look.maxParticles;
    m.startLifetime = look.lifetime;
    m.startSpeed = look.speed;
    m.startSize = look.size;
    m.startColor = look.color;
    m.rateOverTime = look.rate;
    m.shape = EmitterShape::Cone;
    // Spawn turns this by the emitter's rotation: at 90 degrees the particles leave towards -y.
    m.direction = {-1, 0};
    m.coneAngle = look.coneAngle;
    m.sizeOverLifetimeEnd = 0.2f;
    m.additive = true;
    ps->sortingOrder = look.sortingOrder;
    return ps;
}

}  // namespace engine
