#pragma once
// Shared bits of the fuzz targets: one scratch folder per fuzzing process and a way to put the input
// into a file there, for the loaders that read files rather than text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Debug.h"

namespace fuzz_support {

// Removed when the process ends normally; a crash leaves it for a look.
class ScratchDir {
public:
    ScratchDir() {
        // In memory where there is such a folder: the preference store syncs every write, and on a disk
        // that costs more than the input itself.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "shardfall-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline ScratchDir& Scratch() {
    static ScratchDir dir;
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The loaders log every fault they find; at thousands of inputs a second that is noise.
inline void QuietLog() {
    static bool done = [] {
        engine::Debug::SetConsole(false);
        return true;
    }();
    (void)done;
}

// A finding: libFuzzer reports the input that led here.
[[noreturn]] inline void Violated(const char* what) {
    fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz_support
