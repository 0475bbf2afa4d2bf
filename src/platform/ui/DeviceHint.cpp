/*
 * Swaps the hint on the entity's UiText when the last used device changes; set_ lets the first
 * Refresh through.
 */
#include "platform/ui/DeviceHint.h"

#include "platform/Entity.h"
#include "platform/ui/UiText.h"

namespace engine {

void DeviceHint::Refresh(bool force) {
    const InputDevice d = Input::lastDevice();
    if (set_ && !force && d == shown_) return;
    shown_ = d;
    set_ = true;
    if (UiText* t = entity()->GetComponent<UiText>()) t->SetText(TextFor(d));
}

}  // namespace engine
