#pragma once
// File operations that never leave a half-written file behind: write to a temporary file in the same
// folder, flush it to the disk, then rename it over the target (rename is atomic within a folder).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SafeFile {
public:
    // Points of an atomic write at which a test can make it fail, as a crash or a full disk would.
    enum class Stage { TempWritten, BeforeRename };
    // Returns true to make the write fail at that stage.
    using FaultHook = std::function<bool(Stage)>;

    enum class ReadStatus { Ok, Missing, Failed };
    // Reads a whole file. maxBytes guards against a stray huge file eating memory.
    static ReadStatus ReadAll(const std::filesystem::path& path, std::string& out, std::string& error,
                              size_t maxBytes = 64u << 20);

    // Replaces path with bytes atomically; the folder entry is synced too, so the rename survives a
    // power cut. On failure the old file is untouched and no temporary file is left.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                            unsigned mode = 0600, const FaultHook& fault = {});

    // Renames path to "<path><tag>-<UTC timestamp>" (with a counter when that name is taken) and
    // returns the new path, or an empty path with error set.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag,
                                           std::string& error);

    // Removes "<name>.tmp-*" files left next to path by a write that a crash interrupted.
    static void RemoveStaleTemps(const std::filesystem::path& path);

    // "20240501T123000Z": sortable, and safe in file names.
    static std::string TimestampUtc();

    static bool SyncFolder(const std::filesystem::path& folder);
};

}  // namespace engine
