/*
 * Keeps a value of 0..1 and shows it by setting the handle's anchors within its parent. Value
 * changes pass through Set, which clamps, snaps, redraws and then notifies. A press records where
 * the handle was grabbed, and each drag turns the pointer position back into a value.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) v = 0;
    v = Mathf::Clamp01(v);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. Requiring more than one step also avoids
    // dividing by zero.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    // Snaps the current value to the new steps, which notifies listeners if it moves.
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::Start() {
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float p = reversed() ? 1 - value_ : value_;
    // The handle travels only the track left free by its size: value 0.5 and size 0.2 give 0.4 to
    // 0.6.
    float lo = p * (1 - size_);
    float hi = lo + size_;
    Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    if (horizontal()) {
        mn.x = lo;
        mx.x = hi;
    } else {
        mn.y = lo;
        mx.y = hi;
    }
    h->SetAnchors(mn, mx);
}

// Measured from the left or bottom edge whatever the direction, and not clamped; callers apply
// reversed().
float Scrollbar::AxisFraction(Vector2 screen) const {
    RectTransform* h = handleRect.get();
    RectTransform* track = h ? h->parentRect() : nullptr;
    if (!track) track = entity()->GetComponent<RectTransform>();
    if (!track) return 0;
    Rect r = track->rect();
    Vector2 l = track->ScreenToLocal(screen);
    if (horizontal()) return r.width > 0 ? (l.x - r.x) / r.width : 0;
    return r.height > 0 ? (l.y - r.y) / r.height : 0;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    dragging_ = true;
    float f = AxisFraction(e.position);
    float p = reversed() ? 1 - value_ : value_;
    float centre = p * (1 - size_) + size_ / 2;
    // On the handle: keep where it was grabbed. On the track: the handle jumps under the pointer.
    grabOffset_ = std::fabs(f - centre) <= size_ / 2 ? f - centre : 0.0f;
    OnDrag(e);
}

void Scrollbar::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    dragging_ = false;
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsInteractable()) return;
    float centre = AxisFraction(e.position) - grabOffset_;
    // Inverts the placement in UpdateVisuals: centre 0.5 and size 0.2 give 0.4 / 0.8 = 0.5. A
    // full-size handle has no room to move, so division by zero is avoided.
    float p = size_ < 1 ? (centre - size_ / 2) / (1 - size_) : 0.0f;
    p = Mathf::Clamp01(p);
    SetValue(reversed() ? 1 - p : p);
}

}  // namespace engine
