#pragma once
// For effects that must outlive their owner (a trail, a burning patch): detaches itself from the
// owner keeping its world position, optionally keeps standing on the owner while it exists, and once
// the owner is destroyed removes itself destroyDelay seconds later. Deactivating the owner does not
// count as its end.
#include "platform/Component.h"
#include "platform/Entity.h"

class Unparent : public engine::Component {
public:
    engine::EntityRef parent;  // the root of the hierarchy at the first frame
    bool follow = false;
    float destroyDelay = 1;
    bool done = false;  // removal started

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine DestroyLater();
};
