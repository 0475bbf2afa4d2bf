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
#include "platform/persist/PersistNotices.h"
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
constexpr size_t kCheckSize = 8;
constexpr std::string_view kCheckPrefix = "check ";

std::string CheckHex(const unsigned char* key) {
    static const unsigned char kContext[] = "shardfall save key check";
    unsigned char check[kCheckSize];
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, sizeof check);
    crypto_generichash_update(&st, kContext, sizeof kContext - 1);
    crypto_generichash_update(&st, key, SaveKey::kSize);
    crypto_generichash_final(&st, check, sizeof check);
    char hex[kCheckSize * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, check, sizeof check);
    return hex;
}

// One copy of the per-install key as read from its file.
struct InstallCopy {
    enum State { Missing, Damaged, Unchecked, Good } state = Missing;
    std::array<unsigned char, SaveKey::kSize> key{};
    std::string why;
    ~InstallCopy() { sodium_memzero(key.data(), key.size()); }
    bool usable() const { return state == Unchecked || state == Good; }
};

void ReadInstallCopy(const fs::path& path, InstallCopy& out) {
    std::string bytes, error;
    switch (SafeFile::ReadAll(path, bytes, error, 4096)) {
        case SafeFile::ReadStatus::Missing:
            out.state = InstallCopy::Missing;
            return;
        case SafeFile::ReadStatus::Failed:
            out.state = InstallCopy::Damaged;
            out.why = error;
            return;
        case SafeFile::ReadStatus::Ok:
            break;
    }
    std::string_view text = bytes;
    size_t nl = text.find('\n');
    std::string_view first = Trim(text.substr(0, nl));
    std::string_view rest = nl == std::string_view::npos ? std::string_view{} : Trim(text.substr(nl + 1));
    size_t len = 0;
    // Never read as raw bytes: a cut-short hex file must not pass for a binary key.
    if (!LooksHex(first) ||
        sodium_hex2bin(out.key.data(), out.key.size(), first.data(), first.size(), nullptr, &len, nullptr) != 0 ||
        len != SaveKey::kSize) {
        out.state = InstallCopy::Damaged;
        out.why = bytes.empty() ? "the file is empty" : "it holds no key";
    } else if (rest.empty()) {
        out.state = InstallCopy::Unchecked;
    } else if (rest.substr(0, kCheckPrefix.size()) == kCheckPrefix &&
               Trim(rest.substr(kCheckPrefix.size())) == CheckHex(out.key.data())) {
        out.state = InstallCopy::Good;
    } else {
        out.state = InstallCopy::Damaged;
        out.why = "its check value does not match";
    }
    sodium_memzero(bytes.data(), bytes.size());
}
}  // namespace

std::string SaveKey::KeyFileText(const unsigned char* key) {
    char hex[kSize * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, key, kSize);
    std::string text = std::string(hex) + "\n" + std::string(kCheckPrefix) + CheckHex(key) + "\n";
    sodium_memzero(hex, sizeof hex);
    return text;
}

SaveKey::SaveKey(Config config) : config_(std::move(config)) {}

SaveKey::~SaveKey() {
    sodium_memzero(key_.data(), key_.size());
    sodium_memzero(config_.hexKey.data(), config_.hexKey.size());
}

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
    std::string_view firstLine = Trim(std::string_view(bytes).substr(0, bytes.find('\n')));
    if (LooksHex(Trim(bytes))) {
        ok = ParseHex(bytes, error);
    } else if (LooksHex(firstLine) && bytes.find(kCheckPrefix) != std::string::npos) {
        InstallCopy copy;
        ReadInstallCopy(path, copy);
        ok = copy.state == InstallCopy::Good;
        if (ok)
            key_ = copy.key;
        else
            error = "save key file " + path.string() + " is damaged (" + copy.why + ")";
    } else if (bytes.size() == kSize) {
        std::memcpy(key_.data(), bytes.data(), kSize);
        ok = true;
    } else {
        error = "save key file " + path.string() + " holds no key (expected 64 hexadecimal digits)";
    }
    sodium_memzero(bytes.data(), bytes.size());
    if (!ok) return false;
    struct stat st {};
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
    std::string text = KeyFileText(raw);
    sodium_memzero(raw, sizeof raw);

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
    ok = (::close(fd) == 0) && ok;
    sodium_memzero(text.data(), text.size());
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
        if (LooksHex(Trim(env))) {
            ok = ParseHex(env, error);
            source_ = std::string(kEnvironmentVariable);
        } else {
            ok = ReadKeyFile(env, error);
            source_ = std::string("key file ") + env + " (" + kEnvironmentVariable + ")";
        }
    } else {
        ok = GetInstallKey(error);
    }
    if (!ok) {
        sodium_memzero(key_.data(), key_.size());
        error = source_ + ": " + error;
        return nullptr;
    }
    ready_ = true;
    return key_.data();
}

bool SaveKey::GetInstallKey(std::string& error) {
    const fs::path file = config_.dataFolder / kFileName;
    const fs::path bak = fs::path(file.string() + kBackupSuffix);
    source_ = "key file " + file.string();
    InstallCopy main, second;
    ReadInstallCopy(file, main);
    ReadInstallCopy(bak, second);

    if (main.state == InstallCopy::Missing && second.state == InstallCopy::Missing) {
        if (config_.readOnly) {
            error = "there is no save key";
            return false;
        }
        std::string createError;
        // Another run may win the race to create it; reading it then is right either way.
        if (CreateKeyFile(file, createError))
            Debug::Logf("Made a new save key file {}", file.string());
        else if (std::error_code ec; !fs::exists(file, ec)) {
            error = createError;
            return false;
        }
        ReadInstallCopy(file, main);
    }

    // A checked copy wins over one without a check; the main file wins a tie.
    const InstallCopy* use = nullptr;
    if (main.state == InstallCopy::Good)
        use = &main;
    else if (second.state == InstallCopy::Good)
        use = &second;
    else if (main.usable())
        use = &main;
    else if (second.usable())
        use = &second;

    auto mend = [&](const fs::path& path, InstallCopy& copy, const char* what) {
        if (config_.readOnly) return;
        std::string e;
        if (copy.state == InstallCopy::Damaged) {
            fs::path aside = SafeFile::MoveAside(path, ".damaged", e);
            Debug::LogWarningf("Save key {} is damaged ({}); kept it as {}", path.string(), copy.why,
                               aside.empty() ? "(could not be kept: " + e + ")" : aside.filename().string());
        }
        std::string text = KeyFileText(use->key.data());
        if (!SafeFile::WriteAtomic(path, text, e, 0600))
            Debug::LogErrorf("Save key: cannot write {} ({}): {}", what, path.string(), e);
        sodium_memzero(text.data(), text.size());
    };

    if (!use) {
        // Both copies damaged: the old saves cannot be decrypted any more. A new key lets play go on;
        // the damaged copies stay beside it in case one can be mended by hand.
        error = "both copies of the save key are damaged (" + main.why + "; " + second.why + ")";
        if (config_.readOnly) return false;
        std::string e;
        for (const fs::path& p : {file, bak})
            if (std::error_code ec; fs::exists(p, ec)) SafeFile::MoveAside(p, ".damaged", e);
        if (!CreateKeyFile(file, e)) {
            error += "; cannot make a new one: " + e;
            return false;
        }
        ReadInstallCopy(file, main);
        if (main.state != InstallCopy::Good) return false;
        use = &main;
        Debug::LogErrorf("Save key: {}; made a new key, saves written with the old one cannot be read", error);
        if (config_.notices) config_.notices->StartedAfresh("the save key");
        error.clear();
    }
    if (use == &second && main.state != InstallCopy::Good) {
        mend(file, main, "the key");
        if (main.state != InstallCopy::Unchecked && config_.notices)
            config_.notices->Restored("the save key");
        if (main.state != InstallCopy::Unchecked)
            Debug::LogWarningf("Save key restored from {}", bak.string());
    } else if (use == &main && main.state == InstallCopy::Unchecked) {
        mend(file, main, "the key with its check");
    }
    if (second.state != InstallCopy::Good || second.key != use->key) mend(bak, second, "the second copy");
    key_ = use->key;
    return true;
}

}  // namespace engine
