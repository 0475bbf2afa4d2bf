/*
 * Owns a tree of entities and takes their components through a fixed life cycle. ActivateComponent
 * runs Awake and OnEnable and queues the component for RunStarts; the Run methods then call the
 * frame callbacks of components that have started. Destruction is split: Destroy marks and queues,
 * and FlushDestroys frees later, which must happen outside the phase loops. The phase lists, the
 * start queue and the batch list hold raw component pointers, so a component has to leave them
 * before it is freed. Callbacks may create, destroy or move things, so state flags are set before
 * the lifecycle calls.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/Time.h"

namespace engine {
namespace {
// Position ties a flag to its list: entry i here goes with lists_[i] and listIndex_[i], and
// RunUpdate, RunFixedUpdate and RunLateUpdate read lists 0, 1 and 2. A new order must be made in
// all of them.
constexpr uint32_t kListFlags[3] = {kCbUpdate, kCbFixedUpdate, kCbLateUpdate};
}

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    tearingDown_ = true;
    // Deactivate and destroy every root; the children go with them.
    std::vector<Entity*> roots;
    for (auto& e : entities_)
        if (!e->transform_.parent()) roots.push_back(e.get());
    for (Entity* r : roots) {
        r->destroyPending_ = true;
        r->RefreshActive(false);
    }
    for (auto& e : entities_)
        for (auto& c : e->components_)
            if (c->awoken_ && !c->destroyed_) {
                // Set before the callback, so a Destroy of the same component from inside its
                // OnDestroy returns at once.
                c->destroyed_ = true;
                Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            }
    routines_.StopAll();
    // Services may hold references into entities (bodies, renderers): drop them before the entities.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->service.reset();
    services_.clear();
    // Entities are freed one by one below; with the child lists emptied, no transform still lists
    // a child that has already gone.
    for (auto& e : entities_) e->transform_.children_.clear();
    entities_.clear();
}

void Scene::ReportException(Component* c, const char* what, const char* message) {
    Debug::LogErrorf("Exception in {}.{}: {}", DescribeComponent(c), what, message);
}

Entity* Scene::CreateEntity(std::string name, Entity* parent) {
    auto owned = std::make_unique<Entity>(this, std::move(name));
    Entity* e = owned.get();
    entities_.push_back(std::move(owned));
    if (parent) {
        e->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&e->transform_);
        e->transform_.MarkDirty();
        // A child starts with its parent's effective state, so one made under an inactive parent
        // gets no Awake until the hierarchy becomes active.
        e->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        e->activeInHierarchy_ = true;
    }
    return e;
}

void Scene::AddService(std::type_index t, std::unique_ptr<SceneService> s) {
    int ord = s->order();
    // Finds the first slot with a greater order, so services of equal order keep their order of
    // creation. With orders 0, 10, 20 in place, a new 10 goes between the old 10 and the 20.
    auto it = std::find_if(services_.begin(), services_.end(),
                           [&](const ServiceSlot& slot) { return slot.service->order() > ord; });
    services_.insert(it, ServiceSlot{t, std::move(s)});
}

void Scene::Register(Component* c) {
    for (int i = 0; i < 3; ++i) {
        // A negative index means "not in this list", so registering twice adds no second entry.
        if ((c->callbacks_ & kListFlags[i]) && c->listIndex_[i] < 0) {
            c->listIndex_[i] = static_cast<int>(lists_[i].size());
            lists_[i].push_back(c);
        }
    }
}

// Leaves a null in the slot instead of erasing it, because a phase loop may be walking the list by
// index right now. CompactLists closes the gaps later.
void Scene::Unregister(Component* c) {
    for (int i = 0; i < 3; ++i) {
        int idx = c->listIndex_[i];
        if (idx >= 0 && idx < static_cast<int>(lists_[i].size()) && lists_[i][idx] == c) {
            lists_[i][idx] = nullptr;
            listsDirty_ = true;
        }
        c->listIndex_[i] = -1;
    }
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
    c->startQueued_ = false;
}

void Scene::CompactLists() {
    if (!listsDirty_) return;
    for (int i = 0; i < 3; ++i) {
        auto& l = lists_[i];
        size_t w = 0;
        // Keeps the call order and rewrites the stored indices. [A, null, C] becomes [A, C], and
        // C's index goes from 2 to 1; a stale index would make Unregister miss its slot.
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[r]->listIndex_[i] = static_cast<int>(w);
            l[w++] = l[r];
        }
        l.resize(w);
    }
    listsDirty_ = false;
}

void Scene::ActivateComponent(Component* c) {
    // The entity may have moved scenes while its activation waited (DontDestroyOnLoad in an Awake).
    if (c->entity_->scene_ != this) {
        c->entity_->scene_->ActivateComponent(c);
        return;
    }
    // Only the pointer is kept while a batch is open. EndBatch calls this method again, and the
    // checks below then judge the state of that moment.
    if (batchDepth_ > 0) {
        batchPending_.push_back(c);
        return;
    }
    Entity* e = c->entity_;
    if (c->destroyed_ || !e->activeInHierarchy_) return;
    if (!c->awoken_) {
        // Set before Awake, so an activation triggered from inside Awake cannot run it a second
        // time.
        c->awoken_ = true;
        Register(c);
        Guard(c, "Awake", [&] { c->Awake(); });
        // Awake may have destroyed the component or switched its entity off; OnEnable and Start
        // must not follow then.
        if (c->destroyed_ || !e->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
    // A disabled component has had its Awake but is not queued; it gets here again when it is next
    // activated.
    if (c->enabled_ && !c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

// OnDisable runs only to match an earlier OnEnable, while routines stop in either case. The
// component stays in the phase lists, whose loops skip it until it is active again.
void Scene::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    routines_.StopAllOf(c);
}

void Scene::EndBatch() {
    // Only the outermost close goes on: with depth 2 the first call leaves 1 and returns, the
    // second reaches 0 and runs the list. A call with no open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Activation steps may open new batches (a template made in Awake); take the list as it stands.
    std::vector<Component*> pending;
    pending.swap(batchPending_);
    if (pending.empty()) return;
    FrameCost::Scope cost(Work::Starts);
    for (Component* c : pending) ActivateComponent(c);
}

void Scene::RunStarts() {
    // Components made during these Starts get theirs on the next pass.
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    if (queue.empty()) return;
    FrameCost::Scope cost(Work::Starts);
    for (Component* c : queue) {
        // Cleared before the checks, so a component skipped here as inactive can be queued again.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) continue;  // will queue again on its next activation
        // Set before the call: a Start that throws is logged, not repeated, and the component
        // still counts as started for the phase loops.
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void Scene::RunFixedUpdate() {
    auto& l = lists_[1];
    // The size is taken once, so a component registered during this loop waits for the next pass.
    // Access by index stays valid when the list grows and reallocates.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
    routines_.RunFixedStep();
}

void Scene::RunFixedServices(float dt) {
    // Indexed, with the size read each round, because a hook may create another service through
    // Service<T>() and make the vector reallocate.
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnFixedStep(dt);
}

void Scene::RunUpdate() {
    auto& l = lists_[0];
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guard(c, "Update", [&] { c->Update(); });
    }
}

void Scene::RunUpdateServices() {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnUpdate();
}

void Scene::RunLateUpdate() {
    auto& l = lists_[2];
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void Scene::RunLateServices() {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnLateUpdate();
}

void Scene::RunRender() {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnRender();
}

void Scene::Destroy(Entity* e, float delay) {
    if (!e || e->scene_ != this || e->destroyPending_) return;
    // A delayed entity is not marked yet, so lookups still find it until its time. At time 10 a
    // delay of 2.5 stores 12.5.
    if (delay > 0) {
        delayed_.push_back({e->ref(), Time::time + delay});
        return;
    }
    MarkDestroy(e);
    // Only the top entity is queued; DestroyNow takes its children along.
    destroyQueue_.push_back(e->ref());
}

// Marks the whole subtree at once, so Find and the tag searches skip it from now on, although the
// entities exist until FlushDestroys.
void Scene::MarkDestroy(Entity* e) {
    e->destroyPending_ = true;
    for (Transform* ch : e->transform_.children()) MarkDestroy(ch->entity());
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    componentDestroyQueue_.push_back(c);
}

void Scene::RunDelayedDestroys() {
    if (delayed_.empty()) return;
    for (size_t i = 0; i < delayed_.size();) {
        Entity* e = delayed_[i].e.get();
        if (!e) {
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else if (Time::time >= delayed_[i].at) {
            // The next entry slides into slot i, so i is not advanced.
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            Destroy(e, 0);
        } else {
            ++i;
        }
    }
}

// Undoes what the component went through: OnDisable only after OnEnable, OnDestroy only after
// Awake. It then clears the raw pointers to it, and only after that does the erase free it.
void Scene::RemoveComponentNow(Component* c) {
    Entity* e = c->entity_;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    routines_.StopAllOf(c);
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    Unregister(c);
    batchPending_.erase(std::remove(batchPending_.begin(), batchPending_.end(), c), batchPending_.end());
    auto& comps = e->components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) {
            comps.erase(comps.begin() + static_cast<long>(i));
            break;
        }
}

void Scene::DestroyNow(Entity* e) {
    // Children first, so a parent's OnDestroy still sees a consistent tree above it.
    while (!e->transform_.children().empty()) DestroyNow(e->transform_.children().back()->entity());
    e->RefreshActive(false);
    for (auto& c : e->components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
        routines_.StopAllOf(c.get());
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        }
        // Also covers components that never had Awake, which get no OnDestroy.
        c->destroyed_ = true;
        Unregister(c.get());
        batchPending_.erase(std::remove(batchPending_.begin(), batchPending_.end(), c.get()), batchPending_.end());
    }
    // Services hear of it while the entity and its components still exist.
    for (auto& s : services_) s.service->OnEntityDestroyed(e);
    // Takes the entity out of its parent's child list; the loop over children in the parent's own
    // DestroyNow ends only because of this.
    e->transform_.DetachFromParent();
    for (size_t i = 0; i < entities_.size(); ++i) {
        if (entities_[i].get() == e) {
            // The last entity fills the gap, which avoids shifting the rest, so entities_ does not
            // keep creation order.
            entities_[i] = std::move(entities_.back());
            entities_.pop_back();
            break;
        }
    }
}

void Scene::FlushDestroys() {
    // Components go before entities, because this queue holds raw pointers and DestroyNow frees
    // its entity's components. The queue is swapped out and the loop repeats, since OnDestroy may
    // queue more.
    while (!componentDestroyQueue_.empty()) {
        std::vector<Component*> q;
        q.swap(componentDestroyQueue_);
        for (Component* c : q) RemoveComponentNow(c);
    }
    while (!destroyQueue_.empty()) {
        std::vector<EntityRef> q;
        q.swap(destroyQueue_);
        for (auto& r : q)
            if (Entity* e = r.get()) DestroyNow(e);
    }
    CompactLists();
}

void Scene::MoveEntityTo(Entity* root, Scene& other) {
    if (!root || root->scene_ != this || &other == this) return;
    // A child is cut from its parent first, so no parent link crosses two scenes.
    if (root->transform_.parent()) root->transform_.SetParent(nullptr, true);
    std::vector<Entity*> stack{root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        for (Transform* ch : e->transform_.children()) stack.push_back(ch->entity());
        for (auto& s : services_) s.service->OnEntityMoved(e, other);
        for (auto& c : e->components_) {
            // Read before Unregister, which clears the flag and the queue entry.
            bool queued = c->startQueued_;
            Unregister(c.get());
            routines_.MoveOwnerTo(c.get(), other.routines_);
            // A component without Awake is left out; ActivateComponent registers it when its turn
            // comes.
            if (c->awoken_) other.Register(c.get());
            if (queued) {
                c->startQueued_ = true;
                other.startQueue_.push_back(c.get());
            }
        }
        for (size_t i = 0; i < entities_.size(); ++i) {
            if (entities_[i].get() == e) {
                other.entities_.push_back(std::move(entities_[i]));
                entities_[i] = std::move(entities_.back());
                entities_.pop_back();
                break;
            }
        }
        // Changed last, so the service hooks above still see the old scene. Entries left in this
        // scene's batch list are passed on by ActivateComponent.
        e->scene_ = &other;
    }
}

// For "a/b/c" the root must be named "a", and FindChild gets "b/c". If that root lacks the path,
// the search goes on to other roots of the same name. Inactive roots count, unlike in the tag
// searches.
Entity* Scene::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (auto& e : entities_) {
        if (e->transform_.parent() || e->destroyPending_ || e->name_ != head) continue;
        if (slash == std::string_view::npos) return e.get();
        if (Entity* r = e->FindChild(name.substr(slash + 1))) return r;
    }
    return nullptr;
}

Entity* Scene::FindWithTag(std::string_view tag) const {
    for (auto& e : entities_)
        if (!e->destroyPending_ && e->activeInHierarchy_ && e->tag_ == tag) return e.get();
    return nullptr;
}

// Appends to out without clearing it.
void Scene::FindAllWithTag(std::string_view tag, std::vector<Entity*>& out) const {
    for (auto& e : entities_)
        if (!e->destroyPending_ && e->activeInHierarchy_ && e->tag_ == tag) out.push_back(e.get());
}

}  // namespace engine
