#pragma once
// Moves an arm's target point: it springs back to a rest point beside the body (lagging behind the
// body's motion), is briefly raised, or is locked to the weapon's hold point.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Transform;
}
class Player;

class IKArmMove : public engine::Component {
public:
    Player* player = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* weaponHoldPos = nullptr;
    engine::Vector3 startPos;
    bool isActive = false;
    engine::Vector3 velolcity;
    float sinceRaise = 10;

    void RaiseHands();
    // nullptr releases the arm back to its rest point.
    void SetTarget(engine::Transform* holdPos) { weaponHoldPos = holdPos; }

    void Start() override;
    void FixedUpdate() override;

private:
    bool measured_ = false;
};
