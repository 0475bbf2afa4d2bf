/*
 * Copies the stick's values to the virtual axes while it is pressed; feeding_ remembers this, so a
 * release or a disable writes zeros once and then leaves the axes to others.
 */
#include "run/ui/JoystickAxisFeed.h"

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"

void JoystickAxisFeed::Update() {
    engine::Joystick* stick = joystick.get();
    if (stick && stick->isPressed()) {
        Feed(stick->Horizontal(), stick->Vertical());
        feeding_ = true;
    } else if (feeding_) {
        Feed(0, 0);
        feeding_ = false;
    }
}

void JoystickAxisFeed::OnDisable() {
    // Hidden mid-drag (death, the gate): the character must not keep walking.
    if (feeding_) Feed(0, 0);
    feeding_ = false;
}

void JoystickAxisFeed::Feed(float h, float v) {
    engine::Input::SetVirtualAxis("Horizontal", h);
    engine::Input::SetVirtualAxis("Vertical", v);
}
