#pragma once
// An on-screen control that holds a named input button ("Jump") while a finger presses it, so game
// code reads one button whether it comes from the screen, the keyboard or a controller. It hides while
// a game controller is in use (through a CanvasGroup on its element).
#include <string>

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class OnScreenButton final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Jump";
    bool hideWhileController = true;

    bool isHeld() const { return pointerId_ != kNoPointer; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    static constexpr int kNoPointer = -1000;
    int pointerId_ = kNoPointer;
};

}  // namespace engine
