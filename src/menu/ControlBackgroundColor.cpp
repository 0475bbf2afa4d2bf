/*
 * Fades the listed images to kHeldAlpha on pointer down and to full opacity on pointer up, through
 * one helper that skips dead references.
 */
#include "menu/ControlBackgroundColor.h"

#include "platform/ui/UiImage.h"
#include "platform/ui/UiTweens.h"

void ControlBackgroundColor::OnPointerDown(engine::PointerEventData&) {
    FadeAll(kHeldAlpha);
}

void ControlBackgroundColor::OnPointerUp(engine::PointerEventData&) {
    FadeAll(1);
}

void ControlBackgroundColor::FadeAll(float alpha) {
    for (const auto& ref : bgJoystick)
        if (engine::UiImage* img = ref.get()) engine::TweenFade(*img, alpha, kFadeTime);
}
