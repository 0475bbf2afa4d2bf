#pragma once
// The character template "Player": the body with its integrator, movement, extra pull, collision and
// ground checks, the torso picture, the effects, and the attack with the held gun and every shot
// emitter. The tuned movement values live here (docs/movement.md says why they are what they are).
#include "platform/Math.h"

namespace engine {
class Entity;
}

struct PlayerTuning {
    // Body: a circle as tall as the torso picture.
    float bodyRadius = 0.3f;
    // Running: 0.0002 x moveSpeed per step against a drag of 0.001 x extraDrag of the speed per step
    // settles at 0.2 x moveSpeed / extraDrag = 6 units per second, reached in about half a second.
    float moveSpeed = 1200;
    float extraDrag = 40;
    float extraAngularDrag = 40;
    float airControl = 0.3f;
    // Jumping: 0.01 x upForce is the take-off speed, 10 (the speed limit) here.
    float upForce = 1000;
    float sideForce = 1;
    // The extra pull grows over the first half second in the air.
    float gravityForce = 10;
    float exponent = 1;
    // Feet circle at the soles: the legs hold the body's centre about 0.5 over the floor.
    engine::Vector2 feetOffset{0, -0.45f};
    float checkRadius = 0.1f;
};

class PlayerTemplate {
public:
    static constexpr const char* kPath = "Player";

    static const PlayerTuning& Tuning();
    // Builds the whole character on root (which becomes the "Player" entity).
    static void Build(engine::Entity& root);
    // Registers the template under kPath (once; later calls do nothing).
    static void Register();
};
