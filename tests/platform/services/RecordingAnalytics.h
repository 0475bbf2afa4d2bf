#pragma once
// Test double: keeps every analytics event in memory for the test to read.
#include <string>
#include <vector>

#include "platform/services/IAnalytics.h"

namespace testing_support {

class RecordingAnalytics final : public engine::IAnalytics {
public:
    struct Event {
        std::string name;
        nlohmann::json params;
    };
    using IAnalytics::LogEvent;
    void LogEvent(std::string_view name, const nlohmann::json& params) override {
        events.push_back({std::string(name), params});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name);
        return out;
    }
    std::vector<Event> events;
};

}  // namespace testing_support
