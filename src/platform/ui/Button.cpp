/*
 * Forwards left clicks to the listeners, dropping them while not interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
