#pragma once
// The drifter: eases (out-cubic) to random points in a box of half-size max around where it was made,
// one leg every `time` seconds, picking the next point once it is within `distant` of the current one.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

class PingPong : public engine::Component {
public:
    float max = 0;      // half-size of the wander box
    float time = 0;     // seconds per leg
    float distant = 0;  // arrival distance
    engine::Vector3 originPos;
    engine::Vector3 newPos;
    engine::EntityRef origin;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void NextLeg();
    uint64_t leg_ = 0;
};
