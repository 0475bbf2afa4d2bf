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
#include <cstdint>
#include <string>
#include <vector>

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

    // The setters place the element and everything under it at once. What changes a placement behind
    // their back (a new parent, a newly added element) marks it instead, and the frame's layout pass
    // (LayoutDirty from each root canvas) redoes only the marked subtrees; the rest keeps its place.
    void MarkLayoutDirty();
    // Redoes the marked subtrees under this element, from the top down.
    void LayoutDirty();
    // Marks the elements added since the last pass (their placement waits for it, as their parent
    // may not have been laid out when they were made); the pass calls this first.
    static void TakeNewElements();
    // Appends a line for each element under this one (this one included) whose rectangle or placement
    // differs from what a full layout would give now; nothing is changed.
    void CheckAgainstFullLayout(std::vector<std::string>& out) const;
    // Elements laid out so far (by the pass and by the setters), for the UI's per-frame figures.
    static uint64_t laidOutCount();

    RectTransform();
    ~RectTransform() override;
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    static void NoteSizesChanged();
    void CheckDown(Vector2 parentSize, Vector2 parentMin, std::vector<std::string>& out) const;
    void ClearMarks();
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
    // The size, valid while sizeStamp_ matches the count of size-changing edits (any edit anywhere
    // makes every element work its size out again on the next read, from its parent's).
    mutable Vector2 size_{};
    mutable uint32_t sizeStamp_ = 0;
    bool layoutDirty_ = false;  // this element and everything under it wait for the pass
    bool childDirty_ = false;   // something under this element does
    bool isNew_ = false;        // in the list of elements added since the last pass
};

// A new screen element under a parent (an element or a canvas), anchored at the parent's centre.
Entity* CreateUiElement(Entity* parent, std::string name, Vector2 anchoredPosition = {},
                        Vector2 size = {100, 100});

}  // namespace engine
