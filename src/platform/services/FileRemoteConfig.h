#pragma once
// Remote configuration read from a local JSON file holding one object of name -> value.
// Conversions: a number or bool read as a string gives its JSON text ("45", "true"); a string read as
// a number is parsed; a bool reads as 1 / 0; GetBool accepts true/false, numbers (non-zero is true)
// and the strings "true"/"false"/"yes"/"no"/"1"/"0". Numbers must be finite ("inf", "nan" and 1e400
// are not settings) and, for GetFloat, within the float range. Anything else gives the fallback and one
// warning per key. A missing or broken file logs once and every read gives its fallback.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/services/IRemoteConfig.h"

namespace engine {

class FileRemoteConfig final : public IRemoteConfig {
public:
    explicit FileRemoteConfig(std::filesystem::path file);

    // Reads the file again; false (with one log line) when it is missing or broken.
    bool Reload();
    bool loaded() const { return loaded_; }

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    bool GetBool(std::string_view key, bool fallback = false) const override;

private:
    const nlohmann::json* Find(std::string_view key) const;
    void WarnType(std::string_view key, const char* wanted) const;

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool loaded_ = false;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
