#pragma once
// Turns touches and the mouse into pointer events on screen elements. Every frame (after input), each
// pointer is hit-tested against the canvases top-most first; only the top-most graphic is hit, so a
// touch that lands on a widget never reaches what lies beneath it. Hover gives enter / exit (for the
// element and its ancestors), a press gives down, a release gives up to the element that took the press
// and click when it ends on that same element; moves of a held pointer give drag.
#include <vector>

#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Graphic;

// One graphic in draw order, with the canvas groups above it applied.
struct UiItem {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running UI (null when there is none).
    static EventSystem* current();

    // Hit-tests and sends the events of this frame; items are the graphics in draw order.
    void Process(const std::vector<UiItem>& items);

    // The top-most graphic's entity under a screen point, or null.
    Entity* Raycast(Vector2 screen) const;
    // Every graphic under the point, top-most first.
    void RaycastAll(Vector2 screen, std::vector<Entity*>& out) const;

    // For game code: the pointer is over a screen element, or was pressed on one and is still held
    // (a joystick drag that leaves the joystick stays the UI's).
    bool IsPointerOverUI(int pointerId) const;
    // Any pointer.
    bool IsPointerOverUI() const;
    static bool PointerOverUI(int pointerId) { return current() && current()->IsPointerOverUI(pointerId); }
    // The top-most element under the pointer as of this frame's processing.
    Entity* hovered(int pointerId) const;

    // Ends every press, hover and drag (the UI goes away, focus is lost).
    void ResetPointers();

private:
    struct Pointer {
        int id = 0;
        bool seen = false;
        bool pressed = false;
        bool pressedOnUi = false;
        bool dragging = false;
        Vector2 position;
        Vector2 pressPosition;
        EntityRef hit;
        EntityRef pressHit;     // the element hit when the press began
        EntityRef clickTarget;  // nearest click handler at the press
        EntityRef dragTarget;
        std::vector<EntityRef> hoverChain;  // hit element and its ancestors
    };

    Pointer& PointerFor(int id);
    void Handle(Pointer& p, Vector2 pos, bool began, bool ended, bool canceled, bool hover);
    void UpdateHover(Pointer& p, Entity* hit, PointerEventData& data);
    void Release(Pointer& p, Vector2 pos, bool canceled, Entity* hit);

    const std::vector<UiItem>* items_ = nullptr;
    std::vector<Pointer> pointers_;
    std::vector<EntityRef> scratchChain_;
    bool processing_ = false;
    bool resetRequested_ = false;
};

}  // namespace engine
