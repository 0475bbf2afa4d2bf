#pragma once
// A glowing particle trail streaming out behind something that flies along its own +x axis: a narrow
// cone pointing backwards, additive, each particle shrinking to a fifth of its size as it dies.
#include "platform/render/ParticleEmitter.h"

namespace engine {

class Entity;
class ParticleSystem;

struct TrailLook {
    int maxParticles = 20;
    FloatRange lifetime;
    FloatRange speed;
    FloatRange size;
    ColorRange color;
    float rate = 60;       // particles per second
    float coneAngle = 12;  // degrees either side of straight back
    int sortingOrder = 0;
};

// Adds the trail on a new child "Trail" of `owner`.
ParticleSystem* AddParticleTrail(Entity& owner, const TrailLook& look);

}  // namespace engine
