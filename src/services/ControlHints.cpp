/*
 * Builds one styled text element and gives it a DeviceHint holding two wordings of the same hints,
 * one for the keyboard and one for a controller.
 */
#include "services/ControlHints.h"

#include "platform/Entity.h"
#include "platform/ui/DeviceHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace ControlHints {

std::string PadA() {
    return "<color=#6fdc6f>(A)</color>";
}
std::string PadB() {
    return "<color=#ff6b5e>(B)</color>";
}

engine::UiText* Add(engine::Entity* parent, engine::Vector2 pos, float width, const std::string& extraKeys,
                    const std::string& extraPad) {
    engine::Entity* e = engine::CreateUiElement(parent, "ControlHint", pos, {width, 50});
    auto* t = e->AddComponent<engine::UiText>();
    t->fontSize = 28;
    t->SetColor(engine::Color(0.78f, 0.8f, 0.88f, 0.9f));
    t->outlineWidth = 2;
    auto* h = e->AddComponent<engine::DeviceHint>();
    // The separating spaces are added only along with an extra hint, so a line without one ends at
    // "back" with no trailing gap.
    h->keyboardText = "Arrows: move    Return: select    Esc: back" + (extraKeys.empty() ? "" : "    " + extraKeys);
    h->controllerText =
        "D-pad: move    " + PadA() + " select    " + PadB() + " back" + (extraPad.empty() ? "" : "    " + extraPad);
    return t;
}

}  // namespace ControlHints
