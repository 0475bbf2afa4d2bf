#pragma once
// The per-user folder that holds preferences, save files, the save key and the analytics log.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    static constexpr const char* kEnvironmentVariable = "SHARDFALL_DATA_DIR";

    // Picks the folder: the command-line value when not empty, else $SHARDFALL_DATA_DIR when set and not
    // empty, else SDL's per-user preference path. Creates it when missing.
    static DataFolder Resolve(std::string_view commandLineDir = {});

    bool ok() const { return error_.empty(); }
    // Why the folder cannot be used (empty when ok).
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    // Where the choice came from, for the start-up log line.
    const std::string& source() const { return source_; }
    // A file inside the folder.
    std::filesystem::path File(std::string_view name) const { return path_ / std::filesystem::path(name); }

private:
    std::filesystem::path path_;
    std::string source_;
    std::string error_;
};

}  // namespace engine
