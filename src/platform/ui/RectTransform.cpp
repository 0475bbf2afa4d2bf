#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Entity* p = entity() ? entity()->parentEntity() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Entity* e = entity(); e; e = e->parentEntity())
        if (Canvas* c = e->GetComponent<Canvas>()) found = c;
    return found;
}

Vector2 RectTransform::ParentSize() const {
    if (RectTransform* p = parentRect()) return p->size();
    return {};
}

Vector2 RectTransform::ParentMin() const {
    if (RectTransform* p = parentRect()) {
        Vector2 s = p->size();
        return {-p->pivot_.x * s.x, -p->pivot_.y * s.y};
    }
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    Vector2 ps = ParentSize();
    Vector2 pm = ParentMin();
    Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pm.x + ps.x * f.x, pm.y + ps.y * f.y};
}

Vector2 RectTransform::size() const {
    Vector2 ps = ParentSize();
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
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
    if (Canvas* c = entity()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->PlaceOnScreen();
    } else {
        const Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                        anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
        PlaceAt({parentMin.x + parentSize.x * f.x, parentMin.y + parentSize.y * f.y}, anchoredPosition());
    }
    const Vector2 s{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                    parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    LayoutChildren(s, {-pivot_.x * s.x, -pivot_.y * s.y});
}

void RectTransform::LayoutChildren(Vector2 size, Vector2 min) {
    const auto& children = transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        if (RectTransform* rt = children[i]->entity()->GetComponent<RectTransform>()) rt->LayoutDown(size, min);
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Place(p);
}

void RectTransform::SetSizeDelta(Vector2 s) {
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    RelayoutChildren();
}

void RectTransform::SetAnchorMin(Vector2 a) {
    SetAnchors(a, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Vector2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Place(ap);
    RelayoutChildren();
}

void RectTransform::SetPivot(Vector2 p) {
    Vector2 ap = anchoredPosition();
    pivot_ = p;
    Place(ap);
    RelayoutChildren();
}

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
    sizeDelta_ = {-(left + right), -(bottom + top)};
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
    if (!scene) throw std::invalid_argument("CreateUiElement: \"" + name + "\" needs a parent on a canvas");
    Entity* e = scene->CreateEntity(std::move(name), parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return e;
}

}  // namespace engine
