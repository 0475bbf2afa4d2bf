/*
 * Keeps a number inside a range and mirrors it on a fill and a handle. Changes to the value, range
 * or rounding go through Set, which cleans the number, stores it, redraws and then notifies.
 * Presses and drags become a 0 to 1 position along the track and join the same path through
 * SetNormalizedValue.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    if (!(min <= max)) std::swap(min, max);
    min_ = min;
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::Clean(float v) const {
    if (!std::isfinite(v)) v = min_;
    v = Mathf::Clamp(v, min_, max_);
    // Rounding can leave the range, hence the second clamp: with a maximum of 2.5, 2.5 rounds to 3
    // and comes back to 2.5.
    if (whole_) v = std::round(v);
    return Mathf::Clamp(v, min_, max_);
}

void Slider::Set(float v, bool notify) {
    float c = Clean(v);
    bool changed = c != value_;
    value_ = c;
    // Redrawn even when the value is unchanged, because a new range moves the fill: 5 is half of 0
    // to 10 but a quarter of 0 to 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}
void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * Mathf::Clamp01(t));
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto along = [&](Vector2 v, float x) {
        if (axis == 0)
            v.x = x;
        else
            v.y = x;
        return v;
    };
    UiImage* img = fillImage.get();
    if (img && img->type() == UiImage::Type::Filled) {
        img->SetFillAmount(t);
    } else if (RectTransform* fr = fillRect.get()) {
        // At t = 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed; the other axis
        // keeps its anchors.
        if (reversed())
            fr->SetAnchors(along(fr->anchorMin(), 1 - t), along(fr->anchorMax(), 1));
        else
            fr->SetAnchors(along(fr->anchorMin(), 0), along(fr->anchorMax(), t));
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reversed() ? 1 - t : t;
        h->SetAnchors(along(h->anchorMin(), p), along(h->anchorMax(), p));
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the area the fill or handle moves in.
    RectTransform* track = nullptr;
    // The parent is measured because the fill's own rectangle changes with the value.
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track)
        if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track) track = entity()->GetComponent<RectTransform>();
    if (!track) return;
    Rect r = track->rect();
    Vector2 l = track->ScreenToLocal(screen);
    // With r.x = -100 and width 200, a local x of 50 gives 0.75, which reversal turns into 0.25.
    float t = horizontal() ? (r.width > 0 ? (l.x - r.x) / r.width : 0)
                           : (r.height > 0 ? (l.y - r.y) / r.height : 0);
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

}  // namespace engine
