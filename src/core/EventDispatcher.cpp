#include "core/EventDispatcher.h"

#include <algorithm>
#include <atomic>

#include "platform/Entity.h"
#include "platform/SceneManager.h"

namespace Observer {

EventDispatcher* EventDispatcher::s_instance = nullptr;

uint64_t Callback::NextLambdaId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool Callback::operator==(const Callback& o) const {
    if (lambdaId_ != 0 || o.lambdaId_ != 0) return lambdaId_ == o.lambdaId_;
    if (methodType_ || o.methodType_) {
        return methodType_ && o.methodType_ && *methodType_ == *o.methodType_ && target_ == o.target_ &&
               method_ == o.method_;
    }
    return !fn_ && !o.fn_;
}

EventDispatcher::~EventDispatcher() {
    // A bus whose entity went before its creation step ran (a scene torn down mid-build) must not stay
    // reachable.
    if (s_instance == this) s_instance = nullptr;
}

EventDispatcher& EventDispatcher::Instance() {
    if (s_instance) return *s_instance;
    engine::Entity* e = engine::ActiveScene().CreateEntity(kEntityName);
    // Set before the component's creation step, which a scene still being built runs later.
    auto* d = e->AddComponent<EventDispatcher>();
    if (!s_instance) s_instance = d;
    return *s_instance;
}

void EventDispatcher::Awake() {
    if (s_instance && s_instance != this) {
        engine::Destroy(entity());
        return;
    }
    s_instance = this;
}

void EventDispatcher::OnDestroy() {
    if (s_instance != this) return;
    ClearAllListener();
    s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID id, Callback callback) {
    Chain& chain = _listeners[id];
    auto next =
        chain ? std::make_shared<std::vector<Callback>>(*chain) : std::make_shared<std::vector<Callback>>();
    // Adding an empty callback leaves the chain as it was (the entry exists from now on).
    if (callback) next->push_back(std::move(callback));
    chain = std::move(next);
}

void EventDispatcher::PostEvent(EventID id, const EventParam& param) {
    auto it = _listeners.find(id);
    if (it == _listeners.end()) return;
    if (!it->second || it->second->empty()) {
        _listeners.erase(it);
        return;
    }
    Chain snapshot = it->second;  // keeps the chain alive even if a callback clears the bus
    for (const Callback& cb : *snapshot) cb(param);
}

void EventDispatcher::RemoveListener(EventID id, const Callback& callback) {
    auto it = _listeners.find(id);
    if (it == _listeners.end() || !it->second) return;
    const std::vector<Callback>& old = *it->second;
    auto last = std::find(old.rbegin(), old.rend(), callback);
    if (last == old.rend()) return;
    auto next = std::make_shared<std::vector<Callback>>(old);
    next->erase(next->begin() + (std::distance(last, old.rend()) - 1));
    it->second = std::move(next);
}

void EventDispatcher::ClearAllListener() {
    _listeners.clear();
}

size_t EventDispatcher::ListenerCount(EventID id) const {
    auto it = _listeners.find(id);
    return it == _listeners.end() || !it->second ? 0 : it->second->size();
}

}  // namespace Observer
