/*
 * Spreads snap points over the children afresh each frame, then either records the dragged
 * scrollbar value or eases it toward a nearby point.
 */
#include "menu/SnapScroller.h"

#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Scrollbar.h"

void SnapScroller::SnapPoints(int childCount, std::vector<float>& out) {
    out.resize(static_cast<size_t>(childCount > 0 ? childCount : 0));
    if (childCount == 1) {
        out[0] = 0;
        return;
    }
    for (int i = 0; i < childCount; ++i)
        out[static_cast<size_t>(i)] = static_cast<float>(i) / (childCount - 1);
}

void SnapScroller::Update() {
    SnapPoints(static_cast<int>(transform()->children().size()), pos);
    engine::Scrollbar* bar = scrollbar_.get();
    if (!bar) return;
    if (engine::Input::primaryPointerHeld()) {
        scrollPos = bar->value();
        return;
    }
    // With three children the points are 0, 0.5 and 1: a released value of 0.42 moves to 0.428,
    // while 0.3 is out of reach and stays.
    for (float p : pos) {
        const float v = bar->value();
        if (v > p - kSnapReach && v < p + kSnapReach) bar->SetValue(engine::Mathf::Lerp(v, p, kSnapRate));
    }
}
