#pragma once
// One line of control hints at the foot of a screen, in the buttons of the device last used: keys for
// the keyboard, coloured face buttons for a pad, nothing for touch and the mouse.
#include <string>

#include "platform/Math.h"

namespace engine {
class Entity;
class UiText;
}  // namespace engine

namespace ControlHints {

// Face buttons as the pad shows them.
std::string PadA();
std::string PadB();

// Moving, pressing and going back; `extraKeys` / `extraPad` are appended (what else the screen takes).
engine::UiText* Add(engine::Entity* parent, engine::Vector2 pos, float width, const std::string& extraKeys = {},
                    const std::string& extraPad = {});

}  // namespace ControlHints
