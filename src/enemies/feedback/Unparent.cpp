#include "enemies/feedback/Unparent.h"

#include "platform/Scene.h"

void Unparent::Start() {
    parent = entity()->rootEntity()->ref();
}

void Unparent::FixedUpdate() {
    if (done || !started()) return;
    engine::Transform& t = entity()->transform();
    if (t.parent()) t.SetParent(nullptr, true);
    engine::Entity* owner = parent.get();
    // An owner that is only being destroyed at the end of this frame is already gone for us.
    if (owner && !owner->destroyPending()) {
        if (follow && owner != entity()) t.SetPosition(owner->transform().position());
        return;
    }
    done = true;
    StartRoutine(DestroyLater());
}

engine::Routine Unparent::DestroyLater() {
    co_await engine::WaitSeconds(destroyDelay);
    scene()->Destroy(entity());
}
