/*
 * Serves named settings from a JSON file, with the caller's fallback whenever a value is absent or
 * unusable. Reload reads the file into values_, and the constructor calls it once. Each getter
 * looks its key up through Find and converts leniently between numbers, booleans and text. A
 * missing key returns the fallback silently, while a value of the wrong type also logs a warning
 * through WarnType.
 */
#include "platform/services/FileRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "platform/Debug.h"
#include "platform/NumberText.h"
#include "platform/persist/SafeFile.h"

namespace engine {

namespace {
// The result points into the caller's characters, so it lives only as long as they do.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseNumber(std::string_view s, double& out) {
    s = Trim(s);
    // A leading plus sign is dropped before parsing, so "+5" is handed on as "5".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    return engine::ParseDouble(s, out);
}

// Booleans count as 1 and 0 and text is parsed as a number. Null, arrays and objects give false
// and leave out untouched.
bool ToNumber(const nlohmann::json& v, double& out) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    if (v.is_string()) return ParseNumber(v.get_ref<const std::string&>(), out);
    return false;
}
}  // namespace

FileRemoteConfig::FileRemoteConfig(std::filesystem::path file) : file_(std::move(file)) {
    Reload();
}

bool FileRemoteConfig::Reload() {
    // The old state goes first, so each failure below leaves an empty object and the getters fall
    // back. Clearing warned_ lets a bad value be reported again after a reload.
    values_ = nlohmann::json::object();
    loaded_ = false;
    warned_.clear();
    std::string text, error;
    switch (SafeFile::ReadAll(file_, text, error, 4u << 20)) {
        case SafeFile::ReadStatus::Missing:
            Debug::Logf("Remote config: no file {}; using the built-in values", file_.string());
            return false;
        case SafeFile::ReadStatus::Failed:
            Debug::LogWarningf("Remote config: {}; using the built-in values", error);
            return false;
        case SafeFile::ReadStatus::Ok:
            break;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogWarningf("Remote config: {} is not valid JSON; using the built-in values", file_.string());
        return false;
    }
    // A list or a bare number is valid JSON but has no names to look up.
    if (!doc.is_object()) {
        Debug::LogWarningf(
            "Remote config: {} must hold a JSON object of name -> value; using the built-in "
            "values",
            file_.string());
        return false;
    }
    values_ = std::move(doc);
    loaded_ = true;
    return true;
}

// The pointer leads into values_, so it must not be kept across a Reload.
const nlohmann::json* FileRemoteConfig::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void FileRemoteConfig::WarnType(std::string_view key, const char* wanted) const {
    // One warning per key and load, even if the setting is read every frame.
    if (warned_.count(key)) return;
    warned_.emplace(key);
    Debug::LogWarningf("Remote config: '{}' in {} is not {}; using the built-in value", key, file_.string(),
                       wanted);
}

bool FileRemoteConfig::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string FileRemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return std::string(fallback);
    if (v->is_string()) return v->get<std::string>();
    // Numbers and booleans are given as their JSON text: 5 becomes "5" and true becomes "true".
    if (v->is_number() || v->is_boolean()) return v->dump();
    WarnType(key, "a string");
    return std::string(fallback);
}

int FileRemoteConfig::GetInt(std::string_view key, int fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_number_integer()) {
        // A value beyond the int range is clamped rather than wrapped.
        if (v->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(v->get<uint64_t>(), INT_MAX));
        int64_t i = v->get<int64_t>();
        return static_cast<int>(std::clamp<int64_t>(i, INT_MIN, INT_MAX));
    }
    double d;
    // NaN is turned away because it has no integer value, and it passes both range tests below.
    if (ToNumber(*v, d) && !std::isnan(d)) {
        // The range is checked before rounding, so the cast cannot overflow. Halves round away
        // from zero: 2.5 gives 3 and -2.5 gives -3.
        if (d >= INT_MAX) return INT_MAX;
        if (d <= INT_MIN) return INT_MIN;
        return static_cast<int>(std::lround(d));
    }
    WarnType(key, "a number");
    return fallback;
}

float FileRemoteConfig::GetFloat(std::string_view key, float fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    double d;
    if (ToNumber(*v, d)) return static_cast<float>(d);
    WarnType(key, "a number");
    return fallback;
}

bool FileRemoteConfig::GetBool(std::string_view key, bool fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Any non-zero number is true, 0.5 included.
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        std::string s(Trim(v->get_ref<const std::string&>()));
        // Case and surrounding blanks do not matter, so " Yes " is true. Other text, even "2",
        // ends in the warning and the fallback, unlike the number 2.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true" || s == "yes" || s == "1") return true;
        if (s == "false" || s == "no" || s == "0") return false;
    }
    WarnType(key, "a yes/no value");
    return fallback;
}

}  // namespace engine
