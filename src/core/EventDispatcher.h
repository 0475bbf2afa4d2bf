#pragma once
// The event bus of the active scene. It lives on its own entity in that scene, so every scene starts
// with an empty bus and its registrations end with it; objects that survive scene changes register
// again in each scene (their scene controllers see to that).
//
// Posting is synchronous and runs the callbacks in registration order. A callback registered twice runs
// twice. The callbacks run are those registered when the post began: listeners added or removed by a
// callback take effect from the next post. A callback that throws stops that post and the exception
// reaches the poster.
#include <map>
#include <memory>
#include <vector>

#include "core/EventCallback.h"
#include "core/EventID.h"
#include "core/EventParam.h"
#include "platform/Component.h"

namespace Observer {

class EventDispatcher : public engine::Component {
public:
    static constexpr const char* kEntityName = "Singleton - EventDispatcher";

    EventDispatcher() = default;
    ~EventDispatcher() override;

    // The live bus, made on a new entity of the active scene when there is none.
    static EventDispatcher& Instance();
    static bool HasInstance() { return s_instance != nullptr; }

    void RegisterListener(EventID id, Callback callback);
    void PostEvent(EventID id, const EventParam& param = {});
    // Removes the last occurrence of the callback. The entry stays even when it becomes empty; the next
    // post of the event drops it.
    void RemoveListener(EventID id, const Callback& callback);
    void ClearAllListener();

    // For tests and tools: whether the event has an entry, and how many callbacks its chain holds.
    bool HasEntry(EventID id) const { return _listeners.count(id) != 0; }
    size_t ListenerCount(EventID id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // Chains are never changed in place: a change makes a new chain, so a post in progress keeps
    // iterating the one it started with, and a post allocates nothing.
    using Chain = std::shared_ptr<const std::vector<Callback>>;

    static EventDispatcher* s_instance;
    std::map<EventID, Chain> _listeners;
};

// The forms components use; each forwards to EventDispatcher::Instance() and ignores the component.
class EventDispatcherExtension {
public:
    static void RegisterListener(const engine::Component* /*self*/, EventID id, Callback callback) {
        EventDispatcher::Instance().RegisterListener(id, std::move(callback));
    }
    static void PostEvent(const engine::Component* /*self*/, EventID id, const EventParam& param) {
        EventDispatcher::Instance().PostEvent(id, param);
    }
    static void PostEvent(const engine::Component* /*self*/, EventID id) {
        EventDispatcher::Instance().PostEvent(id, EventParam());
    }
};

}  // namespace Observer
