/*
 * Keeps an entity's active state in step with its parent and passes changes to its components and
 * children. SetActive and OnParentChanged both go through RefreshActive, which asks the scene to
 * activate or deactivate each component. EntityRef watches a shared cell holding the entity's
 * address, so a reference can outlive its entity.
 */
#include "platform/Entity.h"

#include <atomic>

#include "platform/Scene.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextEntityId{1};
}

EntityRef::EntityRef(const Entity* e) {
    if (e) life_ = e->life_;
}

Entity* EntityRef::get() const {
    auto p = life_.lock();
    return p ? *p : nullptr;
}

Entity::Entity(Scene* scene, std::string name)
    : id_(g_nextEntityId++), name_(std::move(name)), scene_(scene), transform_(this),
      life_(std::make_shared<Entity*>(this)) {}

// Cleared before the members are destroyed, so references already give null while the components
// are being torn down.
Entity::~Entity() { *life_ = nullptr; }

// Returns the remembered answer for this pair, or -1 when the caller must work it out and store it
// through the reference. Store it before the next call, which may hand the same slot to another
// pair. The table is per thread, so it needs no lock.
int8_t& Entity::KindOfMemo(const void* have, const void* want) {
    // A small direct-mapped table: a collision only costs one more dynamic_cast.
    struct Slot {
        const void* have = nullptr;
        const void* want = nullptr;
        int8_t known = -1;
    };
    static constexpr int kBits = 11;
    thread_local Slot table[1 << kBits];
    const uint64_t h = (reinterpret_cast<uintptr_t>(have) * 0x9E3779B97F4A7C15ull) ^
                       (reinterpret_cast<uintptr_t>(want) * 0xC2B2AE3D27D4EB4Full);
    // The top 11 bits, where the multiplication mixes best, give an index from 0 to 2047.
    Slot& s = table[h >> (64 - kBits)];
    if (s.have != have || s.want != want) {
        s.have = have;
        s.want = want;
        s.known = -1;
    }
    return s.known;
}

void Entity::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void Entity::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->entity_ = this;
    components_.push_back(std::move(c));
    // Comes last, so callbacks already see the owner and the full list. Under an inactive entity,
    // activation waits for RefreshActive.
    if (activeInHierarchy_) scene_->ActivateComponent(raw);
}

Entity* Entity::CreateChild(std::string name) { return scene_->CreateEntity(std::move(name), this); }

void Entity::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Entity* p = parentEntity();
    // An entity without a parent counts as having an active one.
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void Entity::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyPending_;
    if (now == activeInHierarchy_) return;
    // Set before any callback, so nested calls compare against the new state.
    activeInHierarchy_ = now;
    // Components of this entity first, then its children (deactivation in the same order).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) scene_->ActivateComponent(c);
        else scene_->DeactivateComponent(c);
        if (activeInHierarchy_ != now) return;  // a callback flipped us again; that call finished the job
    }
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->entity()->RefreshActive(activeInHierarchy_);
}

void Entity::OnParentChanged() {
    Entity* p = parentEntity();
    RefreshActive(p ? p->activeInHierarchy_ : true);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Sent after the active state is settled, and to disabled components too.
        if ((c->callbacks_ & kCbParentChanged) && !c->destroyed_) c->OnTransformParentChanged();
    }
}

}  // namespace engine
