/*
 * Keeps entities built from templates for reuse: Take pops the most recently returned one for a
 * template or instantiates another, and GiveBack deactivates it now or queues it. entries_ holds
 * the state by entity id, while free_ and pending_ hold only references that may have gone stale,
 * so Take and OnUpdate check each reference against entries_ before acting. Delayed returns happen
 * in OnUpdate, so it has to run regularly.
 */
#include "platform/ObjectPool.h"

#include <algorithm>

#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace engine {

Entity* ObjectPool::Take(const EntityTemplate* tpl, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!tpl) return nullptr;
    auto& list = free_[tpl];
    while (!list.empty()) {
        Entity* e = list.back().get();
        list.pop_back();
        // A kept entity may have been destroyed since; its leftover reference is dropped and the
        // search goes on.
        if (!e || e->destroyPending()) continue;
        auto it = entries_.find(e->id());
        if (it == entries_.end() || !it->second.free) continue;
        it->second.free = false;
        if (parent != &e->transform() && e->transform().parent() != parent) e->transform().SetParent(parent, false);
        e->transform().SetPosition(position);
        e->transform().SetRotation(rotation);
        e->SetActive(true);
        return e;
    }
    Entity* e = Instantiate(tpl, position, rotation, parent, &scene_);
    if (!e) return nullptr;
    e->SetActive(true);
    entries_[e->id()] = Entry{tpl, false, false, 0};
    return e;
}

Entity* ObjectPool::Take(const std::string& templatePath, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    return Take(Resources::Load(templatePath), position, rotation, parent);
}

void ObjectPool::GiveBack(Entity* e, float delay) {
    if (!e) return;
    auto it = entries_.find(e->id());
    if (it == entries_.end()) {
        Debug::LogWarningf("'{}' was not taken from the pool; deactivating it", e->name());
        e->SetActive(false);
        return;
    }
    Entry& entry = it->second;
    if (entry.free) return;
    if (delay <= 0) {
        ReturnNow(e, entry);
        return;
    }
    float at = Time::time + delay;
    if (entry.pendingReturn) {
        // Given back at time 10 with delay 5, then at 12 with delay 1, it returns at 13.
        entry.returnAt = std::min(entry.returnAt, at);
        return;
    }
    entry.pendingReturn = true;
    entry.returnAt = at;
    pending_.push_back(e->ref());
}

void ObjectPool::ReturnNow(Entity* e, Entry& entry) {
    entry.pendingReturn = false;
    // Marked free before SetActive, so giving back the same entity during its deactivation ends at
    // the free check in GiveBack.
    entry.free = true;
    e->SetActive(false);
    free_[entry.tpl].push_back(e->ref());
}

void ObjectPool::OnUpdate() {
    if (pending_.empty()) return;
    for (size_t i = 0; i < pending_.size();) {
        Entity* e = pending_[i].get();
        auto it = e ? entries_.find(e->id()) : entries_.end();
        // Covers a queued entity that was destroyed or has already returned through an immediate
        // give back.
        if (!e || it == entries_.end() || !it->second.pendingReturn) {
            // The last reference takes this slot and i stays put, so the moved one is checked
            // next.
            pending_[i] = pending_.back();
            pending_.pop_back();
            continue;
        }
        if (Time::time >= it->second.returnAt) {
            ReturnNow(e, it->second);
            pending_[i] = pending_.back();
            pending_.pop_back();
            continue;
        }
        ++i;
    }
}

void ObjectPool::OnEntityDestroyed(Entity* e) { entries_.erase(e->id()); }

bool ObjectPool::IsPooled(const Entity* e) const { return e && entries_.count(e->id()) > 0; }

size_t ObjectPool::FreeCount(const EntityTemplate* tpl) const {
    size_t n = 0;
    // Counts entries_ because a free_ list may still hold references to destroyed entities.
    for (auto& [id, en] : entries_)
        if (en.tpl == tpl && en.free) ++n;
    return n;
}

size_t ObjectPool::CreatedCount(const EntityTemplate* tpl) const {
    size_t n = 0;
    for (auto& [id, en] : entries_)
        if (en.tpl == tpl) ++n;
    return n;
}

Entity* PoolTake(const EntityTemplate* tpl, Vector3 position, Quaternion rotation, Transform* parent) {
    Scene& s = parent ? *parent->entity()->scene() : ActiveScene();
    return ObjectPool::Of(s).Take(tpl, position, rotation, parent);
}

void PoolGiveBack(Entity* e, float delay) {
    if (e && e->scene()) ObjectPool::Of(*e->scene()).GiveBack(e, delay);
}

}  // namespace engine
