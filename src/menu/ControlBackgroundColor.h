#pragma once
// Dims the joystick's background while it is held, so the thumb under the finger stands out, and
// brings it back when it is let go.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class UiImage;
}

class ControlBackgroundColor : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
public:
    static constexpr float kHeldAlpha = 0.2f;
    static constexpr float kFadeTime = 0.2f;

    std::vector<engine::ComponentRef<engine::UiImage>> bgJoystick;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

private:
    void FadeAll(float alpha);
};
