/*
 * Waits for the GateOpen event, then flattens the barrier's first child over one second and
 * deactivates the whole entity.
 */
#include "run/WinOpen.h"

#include "core/EventDispatcher.h"
#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void WinOpen::Awake() {
    Observer::EventDispatcher::Instance().RegisterListener(EventID::GateOpen, Observer::Callback(this, &WinOpen::GateOpen));
}

void WinOpen::GateOpen() {
    if (!entity()->activeInHierarchy() || opening_) return;
    // Stays set, so a repeated event cannot start a second routine.
    opening_ = true;
    StartRoutine(OpenRoutine());
}

engine::Routine WinOpen::OpenRoutine() {
    auto& children = transform()->children();
    if (!children.empty()) engine::TweenScaleY(*children.front(), 0.0f, 1.0f);
    co_await engine::WaitSeconds(1.0f);
    entity()->SetActive(false);
}
