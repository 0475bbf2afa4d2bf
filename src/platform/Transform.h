/*
 * Declares a hierarchy node whose local position, rotation and scale are the stored state, while
 * world values are worked out on demand. parent_ and children_ are two sides of one link and must
 * change together. Const getters may refill the cached matrix, which is why it is mutable.
 */
#pragma once
// Position, rotation and scale of an entity, with its parent and ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine {

class Entity;

class Transform {
public:
    explicit Transform(Entity* owner) : entity_(owner) {}
    // Parent and children hold this object's address, so a copy would not be part of the
    // hierarchy.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity* entity() const { return entity_; }

    // Local frame.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World frame.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;
    Vector3 right() const;
    Vector3 up() const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Adds to the stored angles, so turns add up past a full circle: 350 + 20 gives 370.
    void Rotate(float degreesZ) { SetLocalEulerAngles(localEuler_ + Vector3{0, 0, degreesZ}); }

    const Matrix4& localToWorldMatrix() const;
    // Inverted anew at each call; keep the result when converting many points.
    Matrix4 worldToLocalMatrix() const { return localToWorldMatrix().inverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    // Applies rotation without scale or position, so the length of d is kept.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale (as far as a scale can be kept).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // at() throws std::out_of_range for a bad index; a negative one wraps to a huge size_t and
    // throws too.
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    Transform* Find(std::string_view name) const;  // direct children; "a/b" walks down
    bool IsChildOf(const Transform* other) const;

    // Bumped whenever the world matrix may have changed (own change or an ancestor's).
    uint32_t version() const { return version_; }

private:
    friend class Entity;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    Entity* entity_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    // Degrees kept next to the quaternion, because many sets of angles give the same rotation.
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_;
    // While true, world_ is out of date and must not be read directly.
    mutable bool dirty_ = true;
    // Starts at 1, so a reader that begins with 0 sees a change.
    uint32_t version_ = 1;
};

}  // namespace engine
