#pragma once
// Base of every behaviour attached to an entity. Override only the callbacks you need:
// a component is put in a callback's list only when its class overrides that callback.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Routine.h"

namespace engine {

class Entity;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;

enum ComponentCallback : uint32_t {
    kCbUpdate = 1u << 0,
    kCbFixedUpdate = 1u << 1,
    kCbLateUpdate = 1u << 2,
    kCbCollisionEnter = 1u << 3,
    kCbCollisionStay = 1u << 4,
    kCbCollisionExit = 1u << 5,
    kCbTriggerEnter = 1u << 6,
    kCbTriggerStay = 1u << 7,
    kCbTriggerExit = 1u << 8,
    kCbParentChanged = 1u << 9,
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Entity* entity() const { return entity_; }
    Transform* transform() const;
    Scene* scene() const;

    // A disabled component keeps its state but gets no updates.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    uint32_t callbacks() const { return callbacks_; }

    // Routines started here stop when the entity is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The entity was put under another parent (or none).
    virtual void OnTransformParentChanged() {}

    // Contacts, delivered after the physics step.
    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnCollisionStay(const Collision2D&) {}
    virtual void OnCollisionExit(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D*) {}
    virtual void OnTriggerStay(Collider2D*) {}
    virtual void OnTriggerExit(Collider2D*) {}

    // Expires when the component is gone; backs ComponentRef.
    std::weak_ptr<bool> LifeToken() {
        if (!life_) life_ = std::make_shared<bool>(true);
        return life_;
    }

    // Readable type name, for logs.
    std::string TypeName() const;

private:
    friend class Entity;
    friend class Scene;
    Entity* entity_ = nullptr;
    const void* typeKey_ = nullptr;  // the concrete class, for look-ups by type (set by AddComponent)
    uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool startQueued_ = false;
    bool destroyed_ = false;
    int listIndex_[3] = {-1, -1, -1};
    std::shared_ptr<bool> life_;
};

// "Entity/Type" for log lines.
std::string DescribeComponent(const Component* c);

// Which callbacks a component class overrides (compile time).
template <typename T>
constexpr uint32_t CallbacksOf() {
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCbUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCbFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCbLateUpdate;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision2D&)>)
        m |= kCbCollisionEnter;
    if (!std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision2D&)>)
        m |= kCbCollisionStay;
    if (!std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision2D&)>)
        m |= kCbCollisionExit;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider2D*)>) m |= kCbTriggerEnter;
    if (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider2D*)>) m |= kCbTriggerStay;
    if (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider2D*)>) m |= kCbTriggerExit;
    if (!std::is_same_v<decltype(&T::OnTransformParentChanged), void (Component::*)()>) m |= kCbParentChanged;
    return m;
}

}  // namespace engine
