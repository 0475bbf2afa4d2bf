/*
 * Turns anchors, pivot and size delta into a Transform position and a cached size. Setters place
 * the element and its subtree immediately, while new elements and changed parents are only marked,
 * and LayoutDirty later redoes the marked subtrees from the top down. Sizes depend on the parent's
 * size, so one global edit counter tells whether a cached size is still good. The anchored
 * position is not stored: it is the Transform's local position minus the reference last placed
 * against, so it must be read before that reference is replaced.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {
// Bumped by every edit that can change a size (anchors, size, a new parent, an element added or
// removed); a cached size is good while its stamp matches.
uint32_t g_sizeEdits = 1;
uint64_t g_laidOut = 0;

// Skips 0 when the counter wraps, because 0 is the stamp of an element whose size was never worked
// out and must not match.
void SizesChanged() {
    if (++g_sizeEdits == 0) g_sizeEdits = 1;
}

// Elements made since the last pass. Never freed: elements outliving the statics still take
// themselves out of it.
std::vector<RectTransform*>& NewElements() {
    static auto* list = new std::vector<RectTransform*>();
    return *list;
}

// Builds the path from the element upward by prepending, so the outermost name comes first, as in
// Canvas/Panel/Label.
std::string PathOf(const Entity* e) {
    std::string path = e->name();
    for (const Entity* p = e->parentEntity(); p; p = p->parentEntity()) path = p->name() + "/" + path;
    return path;
}

// Nine significant digits tell two different floats apart, so a reported mismatch does not print
// as two equal numbers.
std::string Show(Vector2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}
}  // namespace

RectTransform::RectTransform() {
    // An element put between a parent and its children changes what they size from.
    SizesChanged();
    isNew_ = true;
    NewElements().push_back(this);
}

RectTransform::~RectTransform() {
    SizesChanged();
    // The list holds raw pointers, so an element destroyed before the next pass must take itself
    // out or TakeNewElements would follow a dangling one. isNew_ spares the search for the others.
    if (isNew_) std::erase(NewElements(), this);
}

void RectTransform::NoteSizesChanged() {
    SizesChanged();
}

uint64_t RectTransform::laidOutCount() {
    return g_laidOut;
}

void RectTransform::TakeNewElements() {
    auto& list = NewElements();
    for (size_t i = 0; i < list.size(); ++i) {
        RectTransform* rt = list[i];
        rt->isNew_ = false;
        // An element without an entity has no place in a hierarchy to mark; it just leaves the
        // list.
        if (rt->entity()) rt->MarkLayoutDirty();
    }
    list.clear();
}

void RectTransform::MarkLayoutDirty() {
    layoutDirty_ = true;
    // Up to the first element already marked: everything above that one is marked too.
    for (RectTransform* p = parentRect(); p && !p->childDirty_ && !p->layoutDirty_; p = p->parentRect())
        p->childDirty_ = true;
}

// Kept where it is in its parent's frame (the pool puts it in place after parenting): the next pass
// places it against its new parent, as a full layout would.
void RectTransform::OnTransformParentChanged() {
    SizesChanged();
    MarkLayoutDirty();
}

void RectTransform::ClearMarks() {
    layoutDirty_ = false;
    childDirty_ = false;
}

// Looks at the direct parent only. If that entity has no RectTransform the result is null, and the
// element is laid out against a zero rectangle at the origin.
RectTransform* RectTransform::parentRect() const {
    Entity* p = entity() ? entity()->parentEntity() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Goes all the way up instead of stopping at the first canvas, so with nested canvases the
    // outermost one wins.
    for (Entity* e = entity(); e; e = e->parentEntity())
        if (Canvas* c = e->GetComponent<Canvas>()) found = c;
    return found;
}

Vector2 RectTransform::ParentSize() const {
    if (RectTransform* p = parentRect()) return p->size();
    return {};
}

// The parent's frame has its origin at the parent's pivot, so a 200 x 100 parent with a centred
// pivot has its corner at (-100, -50).
Vector2 RectTransform::ParentMin() const {
    if (RectTransform* p = parentRect()) {
        Vector2 s = p->size();
        return {-p->pivot_.x * s.x, -p->pivot_.y * s.y};
    }
    return {};
}

// The point between the anchors at the pivot's fraction, in the parent's frame. With a parent 200
// wide starting at -100, anchors 0.25 to 0.75 and pivot 0, f.x is 0.25 and the reference x is -100
// + 50 = -50.
Vector2 RectTransform::AnchorReference() const {
    Vector2 ps = ParentSize();
    Vector2 pm = ParentMin();
    Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pm.x + ps.x * f.x, pm.y + ps.y * f.y};
}

// A stale stamp makes this ask the parent, which refreshes itself the same way, so one read can
// renew the whole chain above. With a parent 200 wide, anchors 0 to 1 and a delta of -20, the
// width is 180. Without a parent rectangle the size is sizeDelta_ alone.
Vector2 RectTransform::size() const {
    if (sizeStamp_ != g_sizeEdits) {
        Vector2 ps = ParentSize();
        size_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
        sizeStamp_ = g_sizeEdits;
    }
    return size_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = transform()->localPosition();
    return {lp.x - placedReference_.x, lp.y - placedReference_.y};
}

void RectTransform::Place(Vector2 anchored) { PlaceAt(AnchorReference(), anchored); }

// From here on anchoredPosition() is measured from the new reference, so callers must have fetched
// the old anchored position already. The local z is kept, and an unchanged position is not written
// to the Transform again.
void RectTransform::PlaceAt(Vector2 ref, Vector2 anchored) {
    placedReference_ = ref;
    Vector3 lp = transform()->localPosition();
    Vector3 want{ref.x + anchored.x, ref.y + anchored.y, lp.z};
    if (!(want == lp)) transform()->SetLocalPosition(want);
}

void RectTransform::Relayout() {
    if (Canvas* c = entity()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->PlaceOnScreen();
        return;
    }
    Place(anchoredPosition());
}

void RectTransform::RelayoutChildren() {
    const Vector2 s = size();
    LayoutChildren(s, {-pivot_.x * s.x, -pivot_.y * s.y});
}

// Looks up the parent's rectangle once; LayoutDown hands rectangles on from there.
void RectTransform::RelayoutTree() {
    Vector2 ps, pm;
    if (RectTransform* p = parentRect()) {
        ps = p->size();
        pm = {-p->pivot_.x * ps.x, -p->pivot_.y * ps.y};
    }
    LayoutDown(ps, pm);
}

// One pass from the top: each element learns its parent's rectangle from the caller instead of
// asking up the hierarchy again (which made a deep tree cost the square of its depth).
void RectTransform::LayoutDown(Vector2 parentSize, Vector2 parentMin) {
    ++g_laidOut;
    // Everything below is about to be redone, so the marks are dropped here and again for each
    // element the recursion reaches.
    ClearMarks();
    if (Canvas* c = entity()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->PlaceOnScreen();
    } else {
        const Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                        anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
        const Vector2 ref{parentMin.x + parentSize.x * f.x, parentMin.y + parentSize.y * f.y};
        // Against the same reference the element is already in place (re-adding the anchored
        // position would only round it).
        if (!(ref == placedReference_)) PlaceAt(ref, anchoredPosition());
    }
    const Vector2 s{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                    parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    // Stores the size worked out from the caller's rectangle under the current stamp, so a later
    // size() need not climb to the parent until the next edit.
    size_ = s;
    sizeStamp_ = g_sizeEdits;
    LayoutChildren(s, {-pivot_.x * s.x, -pivot_.y * s.y});
}

// A dirty element is redone with its whole subtree. One with only childDirty_ keeps its own place
// and passes the search on to its marked children, so unmarked branches are not entered.
void RectTransform::LayoutDirty() {
    if (layoutDirty_) {
        RelayoutTree();
        return;
    }
    if (!childDirty_) return;
    childDirty_ = false;
    const Vector2 s = size();
    const Vector2 min{-pivot_.x * s.x, -pivot_.y * s.y};
    const auto& children = transform()->children();
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* rt = children[i]->entity()->GetComponent<RectTransform>();
        if (!rt || !(rt->layoutDirty_ || rt->childDirty_)) continue;
        // The parent rectangle is already known here, so a dirty child can go straight to
        // LayoutDown instead of looking it up through RelayoutTree.
        if (rt->layoutDirty_)
            rt->LayoutDown(s, min);
        else
            rt->LayoutDirty();
    }
}

void RectTransform::CheckAgainstFullLayout(std::vector<std::string>& out) const {
    // The parent's rectangle worked out afresh from the top, without the cached sizes.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* p = parentRect(); p; p = p->parentRect()) chain.push_back(p);
    Vector2 ps{}, pm{};
    // The chain runs from the nearest parent to the topmost, so it is walked backwards: each size
    // needs the one above it. The test comes before the decrement, so the unsigned index stops at
    // 0 and an empty chain does no rounds.
    for (size_t i = chain.size(); i-- > 0;) {
        const RectTransform* p = chain[i];
        if (p->layoutDirty_ || p->isNew_) return;  // waiting for the pass, which redoes all of it
        const Vector2 s{ps.x * (p->anchorMax_.x - p->anchorMin_.x) + p->sizeDelta_.x,
                        ps.y * (p->anchorMax_.y - p->anchorMin_.y) + p->sizeDelta_.y};
        ps = s;
        pm = {-p->pivot_.x * s.x, -p->pivot_.y * s.y};
    }
    CheckDown(ps, pm, out);
}

// Compares the cached size and the last used reference with freshly computed ones. Marked or new
// elements are skipped with all that is under them, since they are expected to be out of date
// until the pass.
void RectTransform::CheckDown(Vector2 parentSize, Vector2 parentMin, std::vector<std::string>& out) const {
    if (layoutDirty_ || isNew_) return;
    const Vector2 s{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                    parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    if (!(size() == s))
        out.push_back(PathOf(entity()) + ": size " + Show(size()) + ", a full layout gives " + Show(s));
    const Canvas* c = entity()->GetComponent<Canvas>();
    // A root canvas is positioned by PlaceOnScreen, not by its anchors, so there is no reference
    // to compare.
    if (!c || !c->isRootCanvas()) {
        const Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                        anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
        const Vector2 ref{parentMin.x + parentSize.x * f.x, parentMin.y + parentSize.y * f.y};
        if (!(ref == placedReference_))
            out.push_back(PathOf(entity()) + ": placed against " + Show(placedReference_) +
                          ", a full layout places it against " + Show(ref));
    }
    const Vector2 min{-pivot_.x * s.x, -pivot_.y * s.y};
    const auto& children = transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        if (const RectTransform* rt = children[i]->entity()->GetComponent<RectTransform>())
            rt->CheckDown(s, min, out);
}

void RectTransform::LayoutChildren(Vector2 size, Vector2 min) {
    const auto& children = transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        if (RectTransform* rt = children[i]->entity()->GetComponent<RectTransform>()) rt->LayoutDown(size, min);
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Place(p);
}

// The element itself need not move: its anchor reference depends on the parent, the anchors and
// the pivot, not on its own size. Its children do, and the counter must be bumped before they are
// laid out or size() would return the old cached value.
void RectTransform::SetSizeDelta(Vector2 s) {
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    SizesChanged();
    RelayoutChildren();
}

void RectTransform::SetAnchorMin(Vector2 a) {
    SetAnchors(a, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Read before the new reference is placed, so the element keeps its offset from the anchors
    // while the anchors move.
    Vector2 ap = anchoredPosition();
    // Equal anchors leave the counter alone, which spares every other element from working its
    // size out again.
    if (!(min == anchorMin_ && max == anchorMax_)) SizesChanged();
    anchorMin_ = min;
    anchorMax_ = max;
    Place(ap);
    RelayoutChildren();
}

// The size does not depend on the pivot, so the cached sizes stay good. The children still need
// placing because the frame's origin moves: for a width of 100, going from pivot 0.5 to 0 shifts
// the left edge from -50 to 0.
void RectTransform::SetPivot(Vector2 p) {
    Vector2 ap = anchoredPosition();
    pivot_ = p;
    Place(ap);
    RelayoutChildren();
}

// Solves the size formula for the delta. With a parent 200 wide and anchors 0 to 0.5, a width of
// 150 needs a delta of 150 - 100 = 50. The other axis keeps its delta.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    Vector2 ps = ParentSize();
    Vector2 d = sizeDelta_;
    if (axis == Axis::Horizontal)
        d.x = s - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        d.y = s - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // With left 10, right 30, a centred pivot and a parent 200 wide, the delta is -40, the width
    // 160 and the anchored x -10. The left edge is then at -90, which is 10 inside the parent's
    // -100.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    SizesChanged();
    // The pivot's point moves with unequal margins.
    Place({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
    RelayoutChildren();
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform* t = transform();
    auto at = [&](float x, float y) {
        Vector3 w = t->TransformPoint(Vector3{x, y, 0});
        return Vector2{w.x, w.y};
    };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

// Takes the extremes of all four corners, because under rotation the first corner need not be the
// lowest or leftmost one.
Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::canvasRect() const {
    Rect s = screenRect();
    Canvas* c = rootCanvas();
    // Pixels divided by the scale factor give canvas units: at factor 2, 300 pixels become 150
    // units. Without a canvas the pixels are returned unchanged.
    float k = c ? c->scaleFactor() : 1.0f;
    return {s.x / k, s.y / k, s.width / k, s.height / k};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    Vector3 l = transform()->InverseTransformPoint(Vector3{screen.x, screen.y, transform()->position().z});
    return {l.x, l.y};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    Vector3 w = transform()->TransformPoint(Vector3{local.x, local.y, 0});
    return {w.x, w.y};
}

// Tests in the element's own frame, so a rotated or scaled element is hit by its actual shape and
// not by its screen bounds. Padding of 5 on each side moves the corner by -5 and adds 10 to width
// and height.
bool RectTransform::ContainsScreenPoint(Vector2 screen, const float padding[4]) const {
    Rect r = rect();
    if (padding) {
        r.x -= padding[0];
        r.y -= padding[1];
        r.width += padding[0] + padding[2];
        r.height += padding[1] + padding[3];
    }
    return r.Contains(ScreenToLocal(screen));
}

Entity* CreateUiElement(Entity* parent, std::string name, Vector2 anchoredPosition, Vector2 size) {
    Scene* scene = parent ? parent->scene() : nullptr;
    // Checked before the name is moved away below, since the message needs it.
    if (!scene) throw std::invalid_argument("CreateUiElement: \"" + name + "\" needs a parent on a canvas");
    Entity* e = scene->CreateEntity(std::move(name), parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return e;
}

}  // namespace engine
