#pragma once
// The character's suspension: rays under the body find the ground, report it to the Player and push the
// body up with a spring and a damper, so it floats at leg height and bobs while walking.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/physics/PhysicsTypes.h"
#include "rig/RigCurve.h"

class Player;
class IkLeg;

class LegRaycasters : public engine::Component {
public:
    int mask = 0;
    float force = 0;
    float drag = 0;
    std::vector<engine::Entity*> legCastPositions;
    RigCurve animationCurve;
    Player* player = nullptr;
    RigCurve wobbleCurve;
    RigCurve forceCurve;
    std::vector<IkLeg*> legs;
    float totalStepTime = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<engine::RaycastHit2D> hits_;
};
