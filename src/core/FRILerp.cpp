/*
 * Turns a speed and the current frame time into one blend factor, then passes it to the engine's
 * interpolation for vectors, floats and rotations.
 */
#include "core/FRILerp.h"

#include <cmath>

#include "platform/Time.h"

using engine::Quaternion;
using engine::Vector3;

// The remaining distance shrinks by e^(-speed * dt), so two steps of dt leave as much as one of 2
// * dt. Speed 10 with dt 0.1 gives about 0.632; a dt of 0 gives 0, no movement.
float FRILerp::Factor(float speed, float dt) { return 1.0f - std::exp(-speed * dt); }
float FRILerp::Factor(float speed) { return Factor(speed, engine::Time::deltaTime); }

Vector3 FRILerp::Lerp(Vector3 from, Vector3 target, float speed) {
    // The clamp matters for a negative speed, whose factor is below 0: the value stays put instead
    // of moving away from the target.
    return Vector3::LerpUnclamped(from, target, engine::Mathf::Clamp01(Factor(speed)));
}
Vector3 FRILerp::LerpUnclamped(Vector3 from, Vector3 target, float speed) {
    return Vector3::LerpUnclamped(from, target, Factor(speed));
}
Vector3 FRILerp::Slerp(Vector3 from, Vector3 target, float speed) {
    return Vector3::Slerp(from, target, Factor(speed));
}
Vector3 FRILerp::SlerpUnclamped(Vector3 from, Vector3 target, float speed) {
    return Vector3::SlerpUnclamped(from, target, Factor(speed));
}
float FRILerp::Lerp(float from, float target, float speed) {
    return engine::Mathf::Lerp(from, target, Factor(speed));
}
float FRILerp::LerpUnclamped(float from, float target, float speed) {
    return engine::Mathf::LerpUnclamped(from, target, Factor(speed));
}
Quaternion FRILerp::Lerp(const Quaternion& from, const Quaternion& target, float speed) {
    return Quaternion::Lerp(from, target, Factor(speed));
}
Quaternion FRILerp::LerpUnclamped(const Quaternion& from, const Quaternion& target, float speed) {
    return Quaternion::LerpUnclamped(from, target, Factor(speed));
}
