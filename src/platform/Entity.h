#pragma once
// An object of a scene: name, tag, layer, activation, a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace engine {

class Scene;
class Entity;

// A weak reference that turns null once the entity is really gone (after the deferred destroy).
class EntityRef {
public:
    EntityRef() = default;
    explicit EntityRef(const Entity* e);
    Entity* get() const;
    explicit operator bool() const { return get() != nullptr; }
    Entity* operator->() const { return get(); }
    bool operator==(const EntityRef& o) const { return get() == o.get(); }

private:
    std::weak_ptr<Entity*> life_;
};

// A weak reference to a component of a live entity.
template <typename T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* c) : life_(c ? c->LifeToken() : std::weak_ptr<bool>{}), ptr_(c) {}  // NOLINT: implicit
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<bool> life_;
    T* ptr_ = nullptr;
};

namespace detail {
template <typename T>
struct ComponentTypeTag {
    static constexpr char key = 0;
};
}  // namespace detail
// One address per class, the same in every translation unit.
template <typename T>
const void* ComponentTypeKey() {
    return &detail::ComponentTypeTag<std::remove_cv_t<T>>::key;
}

class Entity {
public:
    Entity(Scene* scene, std::string name);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    Scene* scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Entity* parentEntity() const { return transform_.parent() ? transform_.parent()->entity() : nullptr; }
    Entity* rootEntity() { return transform_.root()->entity(); }
    EntityRef ref() const { return EntityRef(this); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    // Marked for destruction at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->callbacks_ = CallbacksOf<T>();
        raw->typeKey_ = ComponentTypeKey<T>();
        Attach(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (T* t = As<T>(c.get())) out.push_back(t);
    }
    // Depth first, this entity first; inactive children are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->entity()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* ch : transform_.children())
            ch->entity()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() {
        for (Entity* e = this; e; e = e->parentEntity())
            if (T* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child entity helpers.
    Entity* CreateChild(std::string name);
    Entity* FindChild(std::string_view path) const {
        Transform* t = transform_.Find(path);
        return t ? t->entity() : nullptr;
    }

    // The component as a T, or nullptr. Look-ups run every frame over every component, so the exact
    // class is matched by its key, and whether one class is a kind of another is asked of
    // dynamic_cast once and then remembered.
    template <typename T>
    static T* As(Component* c) {
        const void* want = ComponentTypeKey<T>();
        if constexpr (std::is_base_of_v<Component, T>) {
            if (c->typeKey_ == want) return static_cast<T*>(c);
            if constexpr (std::is_final_v<T>)
                if (c->typeKey_) return nullptr;
        }
        if (!c->typeKey_) return dynamic_cast<T*>(c);
        int8_t& known = KindOfMemo(c->typeKey_, want);
        if (known == 0) return nullptr;
        T* t = dynamic_cast<T*>(c);
        known = t ? 1 : 0;
        return t;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class EntityRef;
    // The remembered answer for (concrete class, wanted class): 1 yes, 0 no, -1 not known yet.
    static int8_t& KindOfMemo(const void* have, const void* want);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the scene has the entity
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    std::shared_ptr<Entity*> life_;
};

}  // namespace engine
