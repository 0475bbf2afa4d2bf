#pragma once
// The character template "Player": the body with its integrator, movement, extra pull, collision and
// ground checks, the torso picture, the effects, and the attack with the held gun and every shot
// emitter. The tuned values come from assets/data/PlayerTuning.json (core/Tuning.h).
#include "core/Tuning.h"
#include "platform/Math.h"

namespace engine {
class Entity;
}

class PlayerTemplate {
public:
    static constexpr const char* kPath = "Player";

    static const PlayerTuning& Tuning();
    // Builds the whole character on root (which becomes the "Player" entity).
    static void Build(engine::Entity& root);
    // Registers the template under kPath (once; later calls do nothing).
    static void Register();
};
