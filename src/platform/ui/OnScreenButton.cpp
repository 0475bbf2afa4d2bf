/*
 * Mirrors one finger's hold into a named virtual button: the press claims pointerId_ and sets the
 * button, and only that pointer's release clears it. Further fingers are ignored meanwhile.
 */
#include "platform/ui/OnScreenButton.h"

#include "platform/Entity.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

void OnScreenButton::Awake() {
    CanvasGroup* g = entity()->GetComponent<CanvasGroup>();
    if (!g) g = entity()->AddComponent<CanvasGroup>();
    g->hideWhileController = hideWhileController;
}

void OnScreenButton::OnDisable() {
    // Without this, a button disabled in mid-press would stay down.
    if (isHeld()) Input::SetVirtualButton(buttonName, false);
    pointerId_ = kNoPointer;
}

void OnScreenButton::OnPointerDown(PointerEventData& e) {
    if (isHeld()) return;
    pointerId_ = e.pointerId;
    Input::SetVirtualButton(buttonName, true);
}

void OnScreenButton::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNoPointer;
    Input::SetVirtualButton(buttonName, false);
}

}  // namespace engine
