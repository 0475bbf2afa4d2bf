#pragma once
// Frame-rate-independent blending: called once a frame (or physics step) with the current value as
// `from`, the value approaches `target` at the same speed whatever the frame rate.
// speed is a rate per second; the blend factor is 1 - e^(-speed * frame time).
#include "platform/Math.h"

class FRILerp {
public:
    static float Factor(float speed);
    static float Factor(float speed, float dt);

    static engine::Vector3 Lerp(engine::Vector3 from, engine::Vector3 target, float speed);
    static engine::Vector3 LerpUnclamped(engine::Vector3 from, engine::Vector3 target, float speed);
    static engine::Vector3 Slerp(engine::Vector3 from, engine::Vector3 target, float speed);
    static engine::Vector3 SlerpUnclamped(engine::Vector3 from, engine::Vector3 target, float speed);
    static float Lerp(float from, float target, float speed);
    static float LerpUnclamped(float from, float target, float speed);
    static engine::Quaternion Lerp(const engine::Quaternion& from, const engine::Quaternion& target, float speed);
    static engine::Quaternion LerpUnclamped(const engine::Quaternion& from, const engine::Quaternion& target,
                                            float speed);
};
