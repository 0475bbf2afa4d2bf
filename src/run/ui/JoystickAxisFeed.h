#pragma once
// Passes the on-screen joystick to the "Horizontal" / "Vertical" input axes only while a finger holds
// it (and once more, with 0, when it lets go), so that other writers of those axes (the keyboard's
// virtual buttons, the play bot, tests) are not overwritten with 0 on every frame the stick is idle.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Joystick;
}

class JoystickAxisFeed : public engine::Component {
public:
    engine::ComponentRef<engine::Joystick> joystick;

    void Update() override;
    void OnDisable() override;

private:
    void Feed(float h, float v);
    bool feeding_ = false;
};
