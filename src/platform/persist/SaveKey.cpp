/*
 * Finds the 32-byte key on the first successful Get and keeps it in memory until the object is
 * destroyed. Get looks at the sources in a fixed order: hex text from the configuration, a
 * configured file, the environment variable, then a key file in the data folder. CreateKeyFile
 * makes that last file when it is absent but never touches key_; the new file is read back through
 * ReadKeyFile like an old one. ready_ is set only after key_ has been filled.
 */
#include "platform/persist/SaveKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/Debug.h"
#include "platform/persist/BrowserStorage.h"
#include "platform/persist/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool LooksHex(std::string_view s) {
    if (s.size() != SaveKey::kSize * 2) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

SaveKey::SaveKey(Config config) : config_(std::move(config)) {}

SaveKey::~SaveKey() {
    // sodium_memzero rather than memset, because the compiler may drop a plain memset on memory
    // that is about to go away.
    sodium_memzero(key_.data(), key_.size());
    sodium_memzero(config_.hexKey.data(), config_.hexKey.size());
}

// Blanks and line ends around the digits are allowed, so the 65 characters of a key file with a
// final newline trim to 64 digits and decode to 32 bytes. Text that fails LooksHex leaves key_
// untouched.
bool SaveKey::ParseHex(std::string_view text, std::string& error) {
    text = Trim(text);
    size_t len = 0;
    if (!LooksHex(text) ||
        sodium_hex2bin(key_.data(), key_.size(), text.data(), text.size(), nullptr, &len, nullptr) != 0 ||
        len != kSize) {
        error = "a save key must be 64 hexadecimal digits";
        return false;
    }
    return true;
}

bool SaveKey::ReadKeyFile(const fs::path& path, std::string& error) {
    std::string bytes, readError;
    switch (SafeFile::ReadAll(path, bytes, readError, 4096)) {
        case SafeFile::ReadStatus::Missing:
            error = "save key file " + path.string() + " does not exist";
            return false;
        case SafeFile::ReadStatus::Failed:
            error = "save key file: " + readError;
            return false;
        case SafeFile::ReadStatus::Ok:
            break;
    }
    bool ok = false;
    // The two forms cannot be confused: hex needs 64 characters after trimming, while a raw key is
    // a file of exactly 32 bytes. A raw key is not trimmed, since a byte equal to a space or
    // newline is part of it; 32 raw bytes plus a newline make 33 and are refused.
    if (LooksHex(Trim(bytes))) {
        ok = ParseHex(bytes, error);
    } else if (bytes.size() == kSize) {
        std::memcpy(key_.data(), bytes.data(), kSize);
        ok = true;
    } else {
        error = "save key file " + path.string() + " holds no key (expected 64 hexadecimal digits)";
    }
    sodium_memzero(bytes.data(), bytes.size());
    if (!ok) return false;
    struct stat st {};
    // Tests the group and other bits: 0644 & 077 is 044 and warns, 0600 & 077 is 0 and does not.
    // The key is used either way.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        Debug::LogWarningf("Save key file {} can be read by other users; it should have mode 0600",
                           path.string());
    return true;
}

namespace {
// File systems without hard links (the browser's) refuse link(); there a single process owns the
// folder, so moving the finished file into place when no key exists yet is just as safe.
bool LinkUnsupported(int err) { return err == EMLINK || err == EPERM || err == ENOSYS || err == ENOTSUP; }
bool MoveIfAbsent(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) {
        // Setting errno lets CreateKeyFile report this case just as it reports link() failing with
        // EEXIST.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

bool SaveKey::CreateKeyFile(const fs::path& path, std::string& error) {
    if (sodium_init() < 0) {
        error = "the crypto library failed to start";
        return false;
    }
    unsigned char raw[kSize];
    randombytes_buf(raw, sizeof raw);
    char hex[kSize * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    sodium_memzero(raw, sizeof raw);
    std::string text = std::string(hex) + "\n";
    sodium_memzero(hex, sizeof hex);

    // Written under a temporary name and linked into place: a crash never leaves a half key file, and
    // link() refuses to replace a key that another run made meanwhile.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    fs::path temp = folder / (path.filename().string() + ".new-" + std::to_string(::getpid()) + "-" +
                              std::to_string(std::random_device{}()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create save key file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close() comes first in the expression so that the descriptor is released even when the write
    // or the flush failed.
    ok = (::close(fd) == 0) && ok;
    sodium_memzero(text.data(), text.size());
    // After link() the file has two names and the unlink below drops the temporary one; after
    // MoveIfAbsent the temporary name is already gone and that unlink finds nothing.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0 && !(LinkUnsupported(errno) && MoveIfAbsent(temp, path))) {
        error = errno == EEXIST
                    ? "save key file " + path.string() + " already exists"
                    : "cannot create save key file " + path.string() + ": " + std::strerror(errno);
        ok = false;
    } else if (!ok) {
        error = "cannot write save key file " + path.string() + ": " + std::strerror(errno);
    }
    ::unlink(temp.c_str());
    if (ok) {
        SafeFile::SyncFolder(folder);
        BrowserStorage::MarkWritten();
    }
    return ok;
}

// The pointer leads into this object, so it is valid only while the SaveKey lives. A failed call
// leaves ready_ false, so a later call tries again.
const unsigned char* SaveKey::Get(std::string& error) {
    if (ready_) return key_.data();
    if (sodium_init() < 0) {
        error = "the crypto library failed to start";
        return nullptr;
    }
    bool ok = false;
    if (!config_.hexKey.empty()) {
        ok = ParseHex(config_.hexKey, error);
        source_ = "configured key";
    } else if (!config_.keyFile.empty()) {
        ok = ReadKeyFile(config_.keyFile, error);
        source_ = "key file " + config_.keyFile.string();
    } else if (const char* env = config_.useEnvironment ? std::getenv(kEnvironmentVariable) : nullptr;
               env && *env) {
        // Exactly 64 hex digits after trimming are the key itself; other text is opened as a file,
        // so a key of 63 digits is looked up as a file name.
        if (LooksHex(Trim(env))) {
            ok = ParseHex(env, error);
            source_ = std::string(kEnvironmentVariable);
        } else {
            ok = ReadKeyFile(env, error);
            source_ = std::string("key file ") + env + " (" + kEnvironmentVariable + ")";
        }
    } else {
        fs::path file = config_.dataFolder / kFileName;
        source_ = "key file " + file.string();
        std::error_code ec;
        // symlink_status also finds a dangling link, so no new key is made where a link already
        // stands; ReadKeyFile then reports the missing file.
        if (!fs::exists(fs::symlink_status(file, ec))) {
            std::string createError;
            // Another run may win the race to create it; reading it then is right either way.
            if (CreateKeyFile(file, createError))
                Debug::Logf("Made a new save key file {}", file.string());
            else if (!fs::exists(file, ec)) {
                error = createError;
                return nullptr;
            }
        }
        ok = ReadKeyFile(file, error);
    }
    if (!ok) {
        sodium_memzero(key_.data(), key_.size());
        error = source_ + ": " + error;
        return nullptr;
    }
    ready_ = true;
    return key_.data();
}

}  // namespace engine
