#pragma once
// What a screen element can answer: a component implements the interfaces it needs. Events go to the
// top-most element under the pointer and bubble up to the nearest ancestor (or itself) that answers.
#include "platform/Math.h"
#include "platform/input/Input.h"

namespace engine {

class Entity;

struct PointerEventData {
    // Finger id, or Input::kMouseFingerId for the mouse.
    int pointerId = 0;
    // Screen pixels, origin bottom-left.
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    MouseButton button = MouseButton::Left;
    // The top-most element under the pointer (may be null) and the element that took the press.
    Entity* pointerEnter = nullptr;
    Entity* pointerPress = nullptr;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Goes to the element that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// Every move of a held pointer that was pressed on this element.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
