#pragma once
// Values the publisher can change without a new build, each read with the game's own fallback.
#include <string>
#include <string_view>

namespace engine {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual bool GetBool(std::string_view key, bool fallback = false) const = 0;
};

}  // namespace engine
