#pragma once
// A line of control hints on a text that follows the device the player last used: the keyboard's keys,
// the pad's buttons, or (for touch and the mouse) its own text, often none.
#include <string>

#include "platform/Component.h"
#include "platform/input/Input.h"

namespace engine {

class DeviceHint final : public Component {
public:
    std::string keyboardText;
    std::string controllerText;
    std::string pointerText;

    // The text for a device.
    const std::string& TextFor(InputDevice d) const {
        return d == InputDevice::Keyboard ? keyboardText : d == InputDevice::Controller ? controllerText : pointerText;
    }

    void OnEnable() override { Refresh(true); }
    void Update() override { Refresh(false); }

private:
    void Refresh(bool force);
    InputDevice shown_ = InputDevice::Pointer;
    bool set_ = false;
};

}  // namespace engine
