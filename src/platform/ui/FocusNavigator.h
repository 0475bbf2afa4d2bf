#pragma once
// Keyboard and controller focus for the screen UI, as console and desktop games do it. Every frame,
// after the pointer events, it finds the widgets of the front-most panel (the widgets drawn above the
// top-most element that covers the whole screen and takes touches; the whole UI when none does) that a
// pointer could reach at their centre, keeps one of them focused, and:
//   arrows, WASD, the d-pad and the left stick move the focus to the nearest widget in that direction
//   (held, they repeat); left and right on a slider change its value instead;
//   "Submit" (Return, Space, A) clicks the focused widget;
//   "Cancel" (Escape, Backspace, B) clicks the panel's back widget (NavigationHint::back).
// A new panel starts on its primary widget (NavigationHint::primary), else its top-left one; closing
// it gives the focus back to where it was on the panel beneath. The ring around the focused widget
// shows only while keys or a pad are in use: a mouse move or a touch hides it.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {

class EventSystem;
class Renderer;
class Selectable;
struct UiItem;

// Marks a widget (or, with skip, a whole subtree) for the focus navigation.
class NavigationHint final : public Component {
public:
    // Where focus starts when the panel comes up (the highest priority wins).
    bool primary = false;
    int priority = 0;
    // "Cancel" clicks this widget (a close or back button).
    bool back = false;
    // Nothing in this subtree takes focus (the run's heads-up buttons, played with the run's own keys).
    bool skip = false;
};

// Shorthands for the builders of panels.
inline void MarkBack(Entity* e) {
    if (e) (e->GetComponent<NavigationHint>() ? e->GetComponent<NavigationHint>() : e->AddComponent<NavigationHint>())->back = true;
}
inline void MarkPrimary(Entity* e, int priority = 0) {
    if (!e) return;
    auto* h = e->GetComponent<NavigationHint>() ? e->GetComponent<NavigationHint>() : e->AddComponent<NavigationHint>();
    h->primary = true;
    h->priority = priority;
}

class FocusNavigator {
public:
    static constexpr float kRepeatDelay = 0.4f;   // s held before a direction repeats
    static constexpr float kRepeatPeriod = 0.1f;  // s between repeats
    static constexpr float kStickThreshold = 0.5f;
    // A panel ignores "Submit" this long after it comes up, so a jump pressed as a perk roll or the
    // defeat screen appears picks nothing.
    static constexpr float kSubmitGuard = 0.3f;

    // The navigator of the running UI (null when there is none).
    static FocusNavigator* current();

    FocusNavigator();
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // Reads this frame's input and acts on it; call after the pointer events of the frame.
    void Process(const std::vector<UiItem>& items, EventSystem& events, float unscaledDt);
    // Draws the ring around the focused widget, when it shows.
    void Draw(Renderer& r) const;

    Entity* focused() const { return focus_.get(); }
    // Moves the focus (ignored for an entity that cannot take it this frame; it is then taken on the
    // next frame it can).
    void SetFocus(Entity* e);
    bool ringVisible() const;
    // The widgets that can take focus this frame, in draw order.
    const std::vector<Entity*>& candidates() const { return candidates_; }

    // While held, nothing navigates, submits or goes back (a key binding screen waiting for a key).
    void SetCaptured(bool on) { captured_ = on; }
    bool captured() const { return captured_; }
    // "Cancel" was used by a panel's back widget this frame: game code that also reads "Cancel" (the
    // run's pause) leaves it alone.
    bool backHandledThisFrame() const { return backHandled_; }
    static bool BackHandledThisFrame() { return current() && current()->backHandledThisFrame(); }

    // The ring's colour (the game sets its wave accent).
    static void SetRingColor(Color c);
    static Color ringColor();

private:
    enum class Dir { None, Up, Down, Left, Right };
    void Gather(const std::vector<UiItem>& items, EventSystem& events);
    bool IsCandidate(Entity* e) const;
    Entity* DefaultFocus() const;
    Entity* Nearest(Vector2 from) const;
    Entity* InDirection(Entity* from, Dir d) const;
    Dir HeldDirection() const;
    Dir RepeatedDirection(float dt);
    void Click(Entity* e);
    void Remember(Entity* panel, Entity* focus);
    Entity* Recall(Entity* panel) const;

    std::vector<Entity*> candidates_;
    EntityRef focus_;
    EntityRef panel_;  // the element that bounds the front-most panel (null: the whole UI)
    bool panelKnown_ = false;
    bool autoFocus_ = true;  // focus was placed by us: a primary widget that arrives late takes it
    Vector2 lastFocusCentre_;
    bool hadFocus_ = false;
    EntityRef requested_;
    struct Memory {
        EntityRef panel;
        EntityRef focus;
        bool whole = false;  // the UI without a covering panel
    };
    std::vector<Memory> memory_;
    Dir held_ = Dir::None;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
    bool captured_ = false;
    bool backHandled_ = false;
    float panelAge_ = 0;
    EntityRef beforePanel_;  // the panel before the current one
    bool beforeWhole_ = false;
    bool hasBefore_ = false;
};

}  // namespace engine
