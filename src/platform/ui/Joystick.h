#pragma once
// On-screen joystick: a background disc with a handle that follows the finger. Horizontal and
// Vertical read -1..1 from the handle's offset relative to the background's radius.
//
// The element carrying the joystick is its touch area (give it a graphic, transparent if need be);
// the background and handle are elements below it. Fixed: the background stays put. Floating: the
// background appears where the finger lands and hides on release. Dynamic: like floating, and the
// background follows a finger that pulls past moveThreshold. It hides (and reads 0) while a game
// controller is in use, through a CanvasGroup on its element.
#include "platform/Entity.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    enum class Mode { Fixed, Floating, Dynamic };
    enum class AxisOptions { Both, Horizontal, Vertical };

    ComponentRef<RectTransform> background;
    ComponentRef<RectTransform> handle;
    Mode mode = Mode::Fixed;
    AxisOptions axisOptions = AxisOptions::Both;
    // How far the handle travels, as a fraction of the background's radius.
    float handleRange = 1.0f;
    // Offsets below this fraction of the radius read 0.
    float deadZone = 0.0f;
    // Per-axis snapping: the axis reads -1, 0 or 1 (with both axes snapped: eight directions).
    bool snapX = false;
    bool snapY = false;
    // 4 or 8: the direction is turned to the nearest of that many directions (length kept); 0: free.
    int directions = 0;
    // Dynamic mode: beyond this fraction of the radius the background follows the finger.
    float moveThreshold = 1.0f;
    // Feed the "Horizontal" / "Vertical" input axes.
    bool feedInputAxes = true;
    bool hideWhileController = true;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The raw offset after dead zone and clamping, before snapping.
    Vector2 rawInput() const { return input_; }
    bool isPressed() const { return pointerId_ != kNoPointer; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    static constexpr int kNoPointer = -1000;
    void Release();
    void FeedAxes();
    float SnapAxis(float value, bool xAxis) const;
    void PlaceBackgroundAt(Vector2 screen);

    Vector2 input_;
    int pointerId_ = kNoPointer;
    Vector2 fixedPosition_;  // the background's anchored position at start (fixed mode returns there)
};

}  // namespace engine
