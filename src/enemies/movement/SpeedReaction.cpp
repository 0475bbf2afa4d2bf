/*
 * Applies timed speed changes as routines on fields the mover lends by reference. The saved speed
 * is read only after the wait, so a mover that turned meanwhile resumes in its new direction.
 */
#include "enemies/movement/SpeedReaction.h"

#include "platform/ObjectPool.h"

namespace SpeedReaction {

engine::Routine Stop(float& speed, const float& speedOrigin, float seconds) {
    speed = 0;
    co_await engine::WaitSeconds(seconds);
    speed = speedOrigin;
}

engine::Routine RestoreAfter(float& speed, const float& speedOrigin, float seconds) {
    co_await engine::WaitSeconds(seconds);
    speed = speedOrigin;
}

// Hits stack: a speed of 100 goes to 50, and to 25 on a second hit 1 s later; the first routine's
// end at 2 s already restores 100.
engine::Routine Slow(float& speed, const float& speedOrigin) {
    speed *= kIceSlow;
    co_await engine::WaitSeconds(kIceSeconds);
    speed = speedOrigin;
}

void ShowEffect(const engine::EntityTemplate* effect, engine::Vector3 at) {
    if (!effect) return;
    if (engine::Entity* fx = engine::PoolTake(effect, at)) engine::PoolGiveBack(fx, kEffectSeconds);
}

}  // namespace SpeedReaction
