#pragma once
// A scrollbar: a handle of a given size (a fraction of the track) at a value 0..1 along its track.
// Dragging the handle moves it; a press on the track away from the handle jumps the handle there.
#include "platform/Entity.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Scrollbar final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // The handle moves inside its parent (the sliding area).
    ComponentRef<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    // 0 or 1: continuous; n > 1: the value snaps to n evenly spaced steps.
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    // Whether a pointer is dragging the bar right now.
    bool isDragging() const { return dragging_; }

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float AxisFraction(Vector2 screen) const;  // 0..1 along the track, in the value's direction
    bool horizontal() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    bool dragging_ = false;
    float grabOffset_ = 0;  // pointer to handle centre, as a fraction of the track
};

}  // namespace engine
