#pragma once
// Where the game reports analytics events: a name and optional parameters.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Never throws; a sink that cannot record an event logs why.
    virtual void LogEvent(std::string_view name, const nlohmann::json& params) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, nlohmann::json::object()); }
};

}  // namespace engine
