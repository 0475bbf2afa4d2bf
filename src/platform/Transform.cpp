/*
 * Keeps local values as the stored state and derives world values through the parent chain.
 * Setters write local fields and call MarkDirty, which flags the subtree; the next
 * localToWorldMatrix call rebuilds the cached matrix. World setters convert into the parent's
 * frame first. SetParent reads the world values, relinks, and then solves for new local ones.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/Entity.h"

namespace engine {

// The walk goes on below children that are already dirty, so version_ rises for each descendant at
// each change.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    localEuler_ = localRotation_.eulerAngles();
    MarkDirty();
}

// Stores the angles as given, so 370 degrees reads back as 370 instead of being re-derived from
// the quaternion.
void Transform::SetLocalEulerAngles(Vector3 e) {
    localEuler_ = e;
    localRotation_ = Quaternion::Euler(e);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
        // The parent stands on the left: a child at local x = 1 under an unrotated parent at x =
        // 10 with scale 2 lands at 10 + 2 * 1 = 12.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vector3 Transform::eulerAngles() const { return parent_ ? rotation().eulerAngles() : localEuler_; }

void Transform::SetEulerAngles(Vector3 e) {
    if (!parent_) {
        SetLocalEulerAngles(e);
        return;
    }
    SetRotation(Quaternion::Euler(e));
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vector3 Transform::right() const { return rotation() * Vector3{1, 0, 0}; }
Vector3 Transform::up() const { return rotation() * Vector3{0, 1, 0}; }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) return;  // would make a cycle
    // These must be read before the detach, since all three depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (parent_->rotation().inverse() * wr).normalized();
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under parent scale 2 gives local 3; a parent scale near zero keeps the
            // world value, which avoids a division by zero.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
        localEuler_ = localRotation_.eulerAngles();
    }
    MarkDirty();
    entity_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The range is that of the list without this transform: moving A to 1 in A, B, C gives B, A,
    // C, and the size passed by SetAsLastSibling clamps to the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->entity_->name() == head) {
            if (slash == std::string_view::npos) return c;
            // A miss goes on to the next sibling of the same name, so for "a/b" a second "a" is
            // tried when the first has no "b".
            if (Transform* r = c->Find(name.substr(slash + 1))) return r;
        }
    }
    return nullptr;
}

// A transform counts as its own child here; a null other gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
