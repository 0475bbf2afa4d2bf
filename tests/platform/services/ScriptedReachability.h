#pragma once
// Test double: reachability that answers from a script, one answer per call; the last one then stays.
#include <deque>

#include "platform/services/IReachability.h"

namespace testing_support {

class ScriptedReachability final : public engine::IReachability {
public:
    explicit ScriptedReachability(std::deque<engine::NetworkReachability> script =
                                      {engine::NetworkReachability::ReachableViaLocalAreaNetwork})
        : script_(std::move(script)) {}

    engine::NetworkReachability Reachability() override {
        ++calls;
        if (script_.empty()) return engine::NetworkReachability::NotReachable;
        engine::NetworkReachability r = script_.front();
        if (script_.size() > 1) script_.pop_front();
        return r;
    }
    void Set(engine::NetworkReachability r) { script_ = {r}; }

    int calls = 0;

private:
    std::deque<engine::NetworkReachability> script_;
};

}  // namespace testing_support
