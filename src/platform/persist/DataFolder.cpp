/*
 * Chooses one folder by precedence, normalises its spelling, creates it if needed and checks
 * access. The first failure fills error_ and returns at once, so callers must test ok() before
 * using the path; a path already chosen stays readable for messages.
 */
#include "platform/persist/DataFolder.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

DataFolder DataFolder::Resolve(std::string_view commandLineDir) {
    DataFolder f;
    if (!commandLineDir.empty()) {
        f.path_ = fs::path(commandLineDir);
        f.source_ = "--data-dir";
    } else if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
        f.path_ = fs::path(env);
        f.source_ = kEnvironmentVariable;
    } else {
        // SDL_GetPrefPath needs no SDL_Init; it also creates the folder.
        char* pref = SDL_GetPrefPath("Shardfall", "Shardfall");
        if (!pref) {
            f.error_ = std::string("cannot find the per-user data folder: ") + SDL_GetError();
            return f;
        }
        f.path_ = fs::path(pref);
        SDL_free(pref);
        f.source_ = "user preference folder";
    }
    // "dir/" and "dir" name the same folder; keep one spelling so the files' paths read cleanly.
    if (!f.path_.has_filename() && f.path_.has_parent_path() && f.path_ != f.path_.root_path())
        f.path_ = f.path_.parent_path();

    std::error_code ec;
    if (fs::exists(f.path_, ec)) {
        if (!fs::is_directory(f.path_, ec)) {
            f.error_ = "data folder " + f.path_.string() + " exists but is not a folder";
            return f;
        }
    } else if (!fs::create_directories(f.path_, ec) && ec) {
        // create_directories also returns false when the folder already exists, so only a set
        // error code counts as failure.
        f.error_ = "cannot create data folder " + f.path_.string() + ": " + ec.message();
        return f;
    }
    // On a folder, execute permission is what allows reaching the files inside, so it is required
    // along with read and write.
    if (::access(f.path_.c_str(), R_OK | W_OK | X_OK) != 0) {
        f.error_ = "data folder " + f.path_.string() +
                   " is not readable and writable: " + std::generic_category().message(errno);
        return f;
    }
    return f;
}

}  // namespace engine
