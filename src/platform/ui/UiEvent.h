#pragma once
// A list of actions bound to a widget (a button's click, a slider's change). Actions may add or remove
// actions while they run; the change applies from the next call.
#include <functional>
#include <utility>
#include <vector>

#include "platform/Debug.h"

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Action = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Action a) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(a)});
        return id;
    }
    bool RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs the actions in the order they were added; one that throws is logged and the rest still run.
    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            try {
                l.action(args...);
            } catch (const std::exception& ex) {
                Debug::LogErrorf("Exception in a UI action: {}", ex.what());
            }
        }
    }

private:
    struct Listener {
        int id;
        Action action;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
