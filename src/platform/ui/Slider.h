#pragma once
// A slider: a value between min and max shown by a fill (an image's fill amount, or a rectangle's
// anchors) and an optional handle; dragging sets it when interactable.
#include "platform/Entity.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class UiImage;
class RectTransform;

class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // A Filled image shows the value by its fill amount; otherwise the fill rectangle's anchors do.
    ComponentRef<UiImage> fillImage;
    ComponentRef<RectTransform> fillRect;
    ComponentRef<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); runs onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    // Shows the value on the fill and handle.
    void UpdateVisuals();

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    bool horizontal() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine
