/*
 * Turns one finger's press and drags into a direction held in input_, which Horizontal and
 * Vertical snap on reading and FeedAxes hands to the input system. A press claims pointerId_,
 * places a non-fixed background, then runs the drag code at once; drags and releases of other
 * pointers are ignored. Release clears the state but feeds nothing itself, so its callers follow
 * it with FeedAxes to bring the axes back to 0.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// The cosine of a quarter turn comes out near -4e-8 in floats, and SnapAxis could read that
// residue as a full -1.
float Clean(float v) {
    return std::fabs(v) < 1e-5f ? 0.0f : v;
}
}  // namespace

void Joystick::Awake() {
    CanvasGroup* g = entity()->GetComponent<CanvasGroup>();
    if (!g) g = entity()->AddComponent<CanvasGroup>();
    g->hideWhileController = hideWhileController;
}

void Joystick::Start() {
    if (RectTransform* bg = background.get()) {
        // Saved before any press can move the background, since Release puts it back here.
        fixedPosition_ = bg->anchoredPosition();
        if (mode != Mode::Fixed) bg->entity()->SetActive(false);
    }
}

void Joystick::Update() {
    // While a controller drives the game the joystick is hidden and must not hold a direction.
    if (hideWhileController && Input::usingController() && isPressed()) Release();
    FeedAxes();
}

void Joystick::OnDisable() {
    Release();
    FeedAxes();
}

float Joystick::Horizontal() const {
    return snapX ? SnapAxis(input_.x, true) : input_.x;
}
float Joystick::Vertical() const {
    return snapY ? SnapAxis(input_.y, false) : input_.y;
}

// With both axes on, the angle of the whole input decides: (0.3, 0.9) lies about 18 degrees from
// up, so x reads 0 and y reads 1. With a single axis the sign alone is enough.
float Joystick::SnapAxis(float value, bool xAxis) const {
    if (value == 0) return 0;
    if (axisOptions != AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
    // Angle from straight up, 0..180: each axis owns the sectors around its own direction.
    float angle = std::fabs(Vector2::SignedAngle(Vector2::up(), input_));
    if (xAxis) {
        if (angle < 22.5f || angle > 157.5f) return 0;
    } else {
        if (angle > 67.5f && angle < 112.5f) return 0;
    }
    return value > 0 ? 1.0f : -1.0f;
}

void Joystick::FeedAxes() {
    if (!feedInputAxes) return;
    Input::SetVirtualAxis("Horizontal", Horizontal());
    Input::SetVirtualAxis("Vertical", Vertical());
}

void Joystick::PlaceBackgroundAt(Vector2 screen) {
    RectTransform* bg = background.get();
    if (!bg) return;
    Transform* parent = bg->transform()->parent();
    Vector3 q3 = parent ? parent->InverseTransformPoint(Vector3{screen.x, screen.y, 0})
                        : Vector3{screen.x, screen.y, 0};
    Vector2 q{q3.x, q3.y};
    Vector2 size = bg->size();
    Vector2 pivot = bg->pivot();
    Vector3 lp = bg->transform()->localPosition();
    Vector2 ap = bg->anchoredPosition();
    // The local position minus the anchored position is the fixed offset between the two, which
    // turns a point in the parent's space into an anchored position.
    Vector2 reference{lp.x - ap.x, lp.y - ap.y};
    // The background's centre goes under the finger.
    Vector2 pivotAt{q.x + (pivot.x - 0.5f) * size.x, q.y + (pivot.y - 0.5f) * size.y};
    bg->SetAnchoredPosition(pivotAt - reference);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (isPressed() && e.pointerId != pointerId_) return;  // one finger steers
    if (hideWhileController && Input::usingController()) return;
    pointerId_ = e.pointerId;
    if (mode != Mode::Fixed) {
        if (RectTransform* bg = background.get()) {
            bg->entity()->SetActive(true);
            PlaceBackgroundAt(e.position);
        }
    }
    OnDrag(e);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    RectTransform* bg = background.get();
    if (!bg) return;
    Rect r = bg->rect();
    Vector2 radius{r.width / 2, r.height / 2};
    // An empty background would divide by zero below.
    if (radius.x <= 0 || radius.y <= 0) return;
    // Subtracting the centre measures the offset from the middle of the disc, whatever its pivot.
    Vector2 local = bg->ScreenToLocal(e.position) - r.center();
    Vector2 in{local.x / radius.x, local.y / radius.y};
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;

    float m = in.magnitude();
    if (mode == Mode::Dynamic && m > moveThreshold) {
        // Drag the background along so the finger stays at the threshold.
        Vector2 n = in / m;
        // With radius 100 and threshold 1, a finger at 1.5 moves the background by 50 units, times
        // its scale to suit the parent's space.
        Vector2 shift{n.x * (m - moveThreshold) * radius.x, n.y * (m - moveThreshold) * radius.y};
        Vector3 s = bg->transform()->localScale();
        bg->SetAnchoredPosition(bg->anchoredPosition() + Vector2{shift.x * s.x, shift.y * s.y});
    }
    if (m <= deadZone || m == 0) {
        in = {};
    } else if (m > 1) {
        in = in / m;
    }
    if ((directions == 4 || directions == 8) && !(in == Vector2{})) {
        float len = in.magnitude();
        float step = 2 * Mathf::PI / static_cast<float>(directions);
        // With 8 directions the step is 45 degrees, so an input at 50 degrees turns to 45 and
        // keeps its length.
        float a = std::round(std::atan2(in.y, in.x) / step) * step;
        in = {Clean(std::cos(a) * len), Clean(std::sin(a) * len)};
    }
    input_ = in;
    if (RectTransform* h = handle.get())
        h->SetAnchoredPosition({in.x * radius.x * handleRange, in.y * radius.y * handleRange});
    FeedAxes();
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    Release();
    FeedAxes();
}

void Joystick::Release() {
    // From here on, drags of a finger that is still down fail the id check until a new press.
    pointerId_ = kNoPointer;
    input_ = {};
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition({});
    if (RectTransform* bg = background.get()) {
        if (mode != Mode::Fixed) {
            bg->SetAnchoredPosition(fixedPosition_);
            bg->entity()->SetActive(false);
        }
    }
}

}  // namespace engine
