#pragma once
// The layout of a screen element: a rectangle placed by anchors in its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, fractions of the parent's rectangle) give a reference area;
// the element's size is that area's size plus sizeDelta, and its pivot (a fraction of its own
// rectangle) sits at anchoredPosition from the anchors' point at the pivot's fraction. Everything is in
// canvas units (the reference resolution). Rotation and scale come from the entity's Transform, and the
// Transform's local position is kept at the pivot, so the Transform's world frame of a screen element is
// in screen pixels (origin bottom-left). Moving the Transform directly moves the anchored position too.
#include <array>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s);
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 a);
    void SetAnchorMax(Vector2 a);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p);
    // Sets the size on one axis, keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Shorthand: stretch to fill the parent with the given margins (left, bottom, right, top).
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Size in canvas units and the rectangle in the element's own frame (origin at the pivot).
    Vector2 size() const;
    Rect rect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // Bounding rectangle in screen pixels (origin bottom-left).
    Rect screenRect() const;
    // Bounding rectangle in the root canvas's units, origin at its bottom-left corner.
    Rect canvasRect() const;
    // Whether a screen point lies in the rectangle grown by padding (left, bottom, right, top; canvas units).
    bool ContainsScreenPoint(Vector2 screen, const float padding[4] = nullptr) const;
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;

    // The canvas this element is drawn on (the top-most one above it).
    Canvas* rootCanvas() const;
    RectTransform* parentRect() const;

    // Places the Transform from the anchors, keeping the anchored position; then the children.
    void Relayout();
    void RelayoutTree();

private:
    friend class Canvas;
    Vector2 ParentSize() const;
    Vector2 ParentMin() const;  // bottom-left corner of the parent's rectangle in the parent's frame
    Vector2 AnchorReference() const;
    void Place(Vector2 anchored);
    void PlaceAt(Vector2 reference, Vector2 anchored);
    void RelayoutChildren();
    void LayoutDown(Vector2 parentSize, Vector2 parentMin);
    void LayoutChildren(Vector2 size, Vector2 min);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The anchor reference the Transform was last placed against: anchoredPosition = local - this.
    Vector2 placedReference_{};
};

// A new screen element under a parent (an element or a canvas), anchored at the parent's centre.
Entity* CreateUiElement(Entity* parent, std::string name, Vector2 anchoredPosition = {},
                        Vector2 size = {100, 100});

}  // namespace engine
