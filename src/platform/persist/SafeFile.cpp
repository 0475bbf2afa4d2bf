/*
 * Reads and replaces whole files with POSIX calls, reporting trouble through return values and an
 * error string. WriteAtomic builds the new content under a temporary name from TempPrefix, and
 * RemoveStaleTemps finds leftovers by that same prefix, so the two depend on one naming rule.
 * MoveAside gives a file a timestamped name, and like WriteAtomic it ends a successful rename with
 * SyncFolder. The functions share no state.
 */
#include "platform/persist/SafeFile.h"

#include "platform/FrameCost.h"
#include "platform/persist/BrowserStorage.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string ErrnoText() {
    return std::strerror(errno);
}

// A bare name such as "save.json" has an empty parent path, which open() would reject, so it
// becomes ".".
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string TempPrefix(const fs::path& path) {
    return path.filename().string() + ".tmp-";
}

// write() may take fewer bytes than asked: of 10000 bytes, a first call that takes 4096 leaves
// 5904 for the next round. A signal before any byte is written gives EINTR, and the same range is
// tried again.
bool WriteAllFd(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

SafeFile::ReadStatus SafeFile::ReadAll(const fs::path& path, std::string& out, std::string& error,
                                       size_t maxBytes) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = fmt::format("cannot open {}: {}", path.string(), ErrnoText());
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("{} is not a regular file", path.string());
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = fmt::format("{} is too large ({} bytes)", path.string(), st.st_size);
        ::close(fd);
        return ReadStatus::Failed;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = fmt::format("cannot read {}: {}", path.string(), ErrnoText());
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // Checked again on the bytes really read, because the file can outgrow the size that fstat
        // reported.
        if (out.size() > maxBytes) {
            error = fmt::format("{} is too large", path.string());
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool SafeFile::WriteAtomic(const fs::path& path, std::string_view bytes, std::string& error, unsigned mode,
                           const FaultHook& fault) {
    FrameCost::Scope cost(Work::Saves);
    const fs::path folder = FolderOf(path);
    std::random_device rd;
    fs::path temp;
    int fd = -1;
    // O_EXCL makes open() fail rather than reuse an existing file. Only that EEXIST is worth a new
    // random name, up to 20 times; an error such as a missing folder ends the loop at once.
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temp = folder / fmt::format("{}{}-{:08x}", TempPrefix(path), ::getpid(), rd());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = fmt::format("cannot create a temporary file in {}: {}", folder.string(), ErrnoText());
        return false;
    }
    // Callers format their message before this runs, so the close and unlink here cannot overwrite
    // the errno it reports.
    auto fail = [&](std::string why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        error = std::move(why);
        return false;
    };
    if (!WriteAllFd(fd, bytes)) return fail(fmt::format("cannot write {}: {}", temp.string(), ErrnoText()));
    if (fault && fault(Stage::TempWritten)) return fail("write interrupted after the temporary file");
    // The data must be on the disk before the rename; otherwise a power cut could leave the target
    // name on an empty or partial file.
    if (::fsync(fd) != 0) return fail(fmt::format("cannot flush {}: {}", temp.string(), ErrnoText()));
    if (::close(fd) != 0) {
        // The descriptor must not be closed twice, as its number may already belong to another
        // open file; -1 makes fail skip it.
        fd = -1;
        return fail(fmt::format("cannot close {}: {}", temp.string(), ErrnoText()));
    }
    fd = -1;
    if (fault && fault(Stage::BeforeRename)) return fail("write interrupted before the rename");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(fmt::format("cannot replace {}: {}", path.string(), ErrnoText()));
    SyncFolder(folder);
    BrowserStorage::MarkWritten();
    return true;
}

fs::path SafeFile::MoveAside(const fs::path& path, std::string_view tag, std::string& error) {
    const std::string base = path.string() + std::string(tag) + "-" + TimestampUtc();
    std::error_code ec;
    for (int i = 0; i < 1000; ++i) {
        // "a.json" with the tag ".unreadable" becomes "a.json.unreadable-20240501T123000Z", then
        // the same with "-1", "-2" and so on up to "-999".
        fs::path target = i == 0 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, i));
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) {
            error = fmt::format("cannot rename {} to {}: {}", path.string(), target.string(), ErrnoText());
            return {};
        }
        SyncFolder(FolderOf(path));
        return target;
    }
    error = fmt::format("no free name to set {} aside", path.string());
    return {};
}

void SafeFile::RemoveStaleTemps(const fs::path& path) {
    const std::string prefix = TempPrefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "a.json" the prefix is "a.json.tmp-", so "a.json.tmp-17-0000beef" goes while
        // "a.json.bak.tmp-17-0000beef" stays.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            // A separate error code, so one file that cannot be removed does not end the loop,
            // which stops when ec is set.
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
}

std::string SafeFile::TimestampUtc() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool SafeFile::SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace engine
