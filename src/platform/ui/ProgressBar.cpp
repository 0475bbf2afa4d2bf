/*
 * Keeps a clamped value and draws it as the fill amount of an image. With no transition speed,
 * SetValue shows the new fraction at once. Otherwise it only stores the value, and Update moves
 * the shown fraction toward it frame by frame.
 */
#include "platform/ui/ProgressBar.h"

#include <cmath>

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/ui/UiImage.h"

namespace engine {

float ProgressBar::fraction() const {
    return maxValue > minValue ? Mathf::Clamp01((value_ - minValue) / (maxValue - minValue)) : 0.0f;
}

void ProgressBar::SetValue(float v) {
    if (!std::isfinite(v)) v = minValue;
    // Ordering the bounds keeps the clamp valid when minValue exceeds maxValue; fraction() then
    // gives 0.
    value_ = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (transitionSpeed <= 0) Show(fraction());
}

void ProgressBar::SetValueImmediate(float v) {
    // A speed of 0 makes SetValue call Show itself; the real speed is put back afterwards.
    float speed = transitionSpeed;
    transitionSpeed = 0;
    SetValue(v);
    transitionSpeed = speed;
}

void ProgressBar::Start() {
    // The bar shows itself through the fill amount, which only a filled image draws.
    if (UiImage* img = fill.get(); img && img->type() != UiImage::Type::Filled)
        img->SetType(UiImage::Type::Filled);
    Show(transitionSpeed > 0 ? shown_ : fraction());
}

void ProgressBar::Update() {
    float target = fraction();
    if (shown_ == target) return;
    if (transitionSpeed <= 0) {
        Show(target);
        return;
    }
    float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // At speed 0.5 and a dt of 0.1 the bar moves at most 0.05.
    Show(Mathf::MoveTowards(shown_, target, transitionSpeed * dt));
}

void ProgressBar::Show(float f) {
    shown_ = f;
    if (UiImage* img = fill.get()) img->SetFillAmount(f);
}

}  // namespace engine
