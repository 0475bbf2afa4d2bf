#pragma once
// A display-only bar (health, loading, experience): its fill image's fill amount shows value between
// min and max. With a transition speed the bar moves to a new value over time instead of jumping.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {

class UiImage;

class ProgressBar final : public Component {
public:
    ComponentRef<UiImage> fill;
    float minValue = 0;
    float maxValue = 1;
    // Fractions of the whole bar per second; 0: the bar shows a new value at once.
    float transitionSpeed = 0;
    // Move on real time (a paused game's loading bar still fills).
    bool unscaledTime = true;

    float value() const { return value_; }
    // Clamped to [minValue, maxValue].
    void SetValue(float v);
    // Jumps to a value without the transition.
    void SetValueImmediate(float v);
    // What the bar shows now, 0..1 (differs from the value while moving).
    float displayedFraction() const { return shown_; }
    float fraction() const;
    bool moving() const { return shown_ != fraction(); }

    void Start() override;
    void Update() override;

private:
    void Show(float f);
    float value_ = 0;
    float shown_ = 0;
};

}  // namespace engine
