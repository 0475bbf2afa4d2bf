#pragma once
// What freeze, ice and zap hits do to a mover's speed. Each reaction writes the speed when it starts
// and puts the saved speed back when it ends, so overlapping hits interleave and every end restores.
// The routines hold references to the mover's own fields: start them on that mover, so they end
// with it.
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {
class EntityTemplate;
}  // namespace engine

namespace SpeedReaction {

inline constexpr float kFreezeSeconds = 1;
inline constexpr float kIceSeconds = 2;
inline constexpr float kIceSlow = 0.5f;
inline constexpr float kEffectSeconds = 1;  // how long the pooled hit effect stays out

// Stops the mover for `seconds`, then restores.
engine::Routine Stop(float& speed, const float& speedOrigin, float seconds);

// Restores after `seconds`; the caller has already changed the speed.
engine::Routine RestoreAfter(float& speed, const float& speedOrigin, float seconds);

// Slows the mover for an ice hit, then restores.
engine::Routine Slow(float& speed, const float& speedOrigin);

// Shows a pooled hit effect where the mover stands; a missing template shows nothing.
void ShowEffect(const engine::EntityTemplate* effect, engine::Vector3 at);

}  // namespace SpeedReaction
