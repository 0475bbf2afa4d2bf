#pragma once
// Places one foot: planted feet hold their foothold (kept in the ground entity's own frame so a foot can
// ride a moving platform), step in turn with the partner leg, and trail behind the body in the air.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "rig/RigCurve.h"

class Player;

class IkLeg : public engine::Component {
public:
    Player* player = nullptr;
    float legLenth = 0;
    engine::Entity* legRoot = nullptr;
    engine::Entity* footTarget = nullptr;
    int mask = 0;
    RigCurve upCurve;
    RigCurve forwardCurve;
    engine::Entity* moveDeltaTransform = nullptr;
    float stepTime = 0;
    float stepSpeed = 1;
    float footDownTime = 0;
    bool footDown = true;
    IkLeg* otherLeg = nullptr;
    engine::Vector2 restPosition;
    engine::Vector2 startOffset;
    engine::Vector2 legRootOffset;
    float scale = 1;
    float prediction = 1;
    engine::Vector2 raycastPosLocal, raycastPosWorld;
    engine::Vector2 previousRaycastPosLocal, previousRaycastPosWorld;
    engine::EntityRef raycastTransform;
    engine::EntityRef previousRaycastTransform;
    engine::Vector2 footPosition;
    engine::Vector2 deltaPos;
    engine::Vector2 lastPos;

    void Start() override;
    void FixedUpdate() override;

private:
    void EndStep();
    engine::Vector2 BodyPosition() const;
    engine::Vector2 BodyVelocity() const;
    std::vector<engine::RaycastHit2D> hits_;
    bool measured_ = false;
};
