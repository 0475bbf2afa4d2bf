#pragma once
// A scene: its entities, per-callback component lists, routines, services (physics, tweens, pool...)
// and the deferred destroys. Scenes are built by registered builder functions (SceneManager).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {

class Scene;

// A per-scene system with hooks into the frame (physics world, tween manager, pool, renderers...).
class SceneService {
public:
    virtual ~SceneService() = default;
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
    virtual void OnFixedStep(float /*dt*/) {}   // after FixedUpdate and the physics-step routines
    virtual void OnUpdate() {}                  // after Update and the frame routines
    virtual void OnLateUpdate() {}              // after LateUpdate (tweens run here)
    virtual void OnRender() {}
    virtual void OnEntityDestroyed(Entity* /*e*/) {}
    virtual void OnEntityMoved(Entity* /*e*/, Scene& /*to*/) {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    void Destroy(Entity* e, float delay = 0);
    void Destroy(Component* c);
    // Moves a root entity and its children to another scene (surviving a scene change).
    void MoveEntityTo(Entity* root, Scene& other);

    Entity* Find(std::string_view name) const;  // root entities by name; "a/b" walks down
    Entity* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Entity*>& out) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& e : entities_) {
            if (e->destroyPending_ || (!includeInactive && !e->activeInHierarchy_)) continue;
            if (T* t = e->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }
    size_t entityCount() const { return entities_.size(); }

    RoutineScheduler& routines() { return routines_; }

    // Services: one instance per type, made on first use with T(Scene&).
    template <typename T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        AddService(std::type_index(typeid(T)), std::move(owned));
        return *raw;
    }
    template <typename T>
    T* FindService() const {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    // While a batch is open, creation and activation steps wait; closing the outermost batch runs them
    // in order, so every component of a freshly built entity or scene exists before any Awake.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    struct Batch {
        explicit Batch(Scene& s) : scene(s) { s.BeginBatch(); }
        ~Batch() { scene.EndBatch(); }
        Scene& scene;
    };

    // Frame phases, called by the app loop.
    void RunStarts();
    void RunFixedUpdate();
    void RunFixedServices(float dt);
    void RunUpdate();
    void RunUpdateServices();
    void RunLateUpdate();
    void RunLateServices();
    void RunRender();
    void RunDelayedDestroys();  // timers of Destroy(e, delay)
    void FlushDestroys();

    // Runs one component callback; an exception is logged with the entity and component and swallowed.
    template <typename F>
    static void Guard(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& ex) {
            ReportException(c, what, ex.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }
    static void ReportException(Component* c, const char* what, const char* message);

private:
    friend class Entity;
    friend class Component;
    void AddService(std::type_index t, std::unique_ptr<SceneService> s);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void Register(Component* c);
    void Unregister(Component* c);
    void MarkDestroy(Entity* e);
    void DestroyNow(Entity* e);
    void RemoveComponentNow(Component* c);
    void CompactLists();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Component*> lists_[3];  // Update, FixedUpdate, LateUpdate
    bool listsDirty_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Component*> batchPending_;
    int batchDepth_ = 0;
    std::vector<EntityRef> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct Delayed {
        EntityRef e;
        float at;
    };
    std::vector<Delayed> delayed_;
    RoutineScheduler routines_;
    struct ServiceSlot {
        std::type_index type;
        std::unique_ptr<SceneService> service;
    };
    std::vector<ServiceSlot> services_;
    bool tearingDown_ = false;
};

}  // namespace engine
