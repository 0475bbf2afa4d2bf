#pragma once
// One-way platform: colliders on the same entity marked usedByEffector are solid only from the side
// their surface faces. The surface faces the entity's up direction turned by rotationalOffset degrees
// (0: solid from above, passable from below). A contact that starts from the passable side, or whose
// normal falls outside surfaceArc, is let through for as long as it lasts, so a body half-way through
// is never pushed out on top.
#include "platform/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class PlatformEffector2D final : public Component {
public:
    bool useOneWay = true;
    float surfaceArc = 180;       // degrees around the surface direction that are solid
    float rotationalOffset = 0;   // degrees
    bool useColliderMask = false;
    int colliderMask = kAllLayers;  // layers affected, when useColliderMask

    // Surface direction in the world.
    Vector2 surfaceNormal() const;
    // Whether a contact starting now is let through. normal points from the platform to the other
    // body; relativeVelocity is the other body's minus the platform's.
    bool ShouldPass(Vector2 normal, Vector2 relativeVelocity, int otherLayer) const;
};

}  // namespace engine
