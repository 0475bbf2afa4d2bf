/*
 * Turns JSON documents into save files and back, optionally encrypted, keeping the previous good
 * file as a backup. A save goes from SaveDoc through SaveText, and Seal if asked, to Put, which
 * does the writing; a load goes from LoadDoc through ReadText and Decode to the parser. The two
 * sides share unreadable_: a failed load marks the file, and a normal save then refuses to replace
 * it until the mark is cleared, for instance by SetAside. Details of a result are left in
 * message_.
 */
#include "platform/persist/SaveKit.h"

#include <sodium.h>

#include <cstring>
#include <system_error>

#include "platform/Debug.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// "SFSAVE", a NUL no text file starts with, and the format version.
constexpr unsigned char kMagic[8] = {'S', 'F', 'S', 'A', 'V', 'E', 0, 1};
// 8 magic bytes and a 24-byte nonce make 32; the cipher text follows, 16 bytes longer than the
// plain text because of its authentication tag.
constexpr size_t kHeader = sizeof kMagic + crypto_secretbox_NONCEBYTES;

bool HasMagic(const std::string& bytes) {
    // The first six bytes alone mark the format, so a file of a newer version is named as such.
    return bytes.size() >= 6 && std::memcmp(bytes.data(), kMagic, 6) == 0;
}
}  // namespace

const char* ToString(SaveResult r) {
    switch (r) {
        case SaveResult::Success:
            return "Success";
        case SaveResult::Error:
            return "Error";
        case SaveResult::EmptyData:
            return "EmptyData";
    }
    return "Error";
}

SaveKit::SaveKit(Options options) : key_(std::move(options)) {}

SaveKit::~SaveKit() = default;

// Returns Error in every case, so a caller can record, log and leave with one "return Fail(...)".
SaveResult SaveKit::Fail(std::string message) {
    message_ = std::move(message);
    Debug::LogWarning(message_);
    return SaveResult::Error;
}

// Gives one spelling per file for lookups: with /home/u as the working folder, "a.json" and
// "./x/../a.json" both give "/home/u/a.json". Only the text is normalized, so two links to one
// file stay different.
std::string SaveKit::KeyOf(const path& file) {
    std::error_code ec;
    path abs = fs::absolute(file, ec);
    return (ec ? file : abs).lexically_normal().string();
}

bool SaveKit::Seal(const std::string& text, std::string& out, std::string& error) {
    const unsigned char* key = key_.Get(error);
    if (!key) return false;
    // For 100 bytes of text this is 32 + 16 + 100 = 148 bytes.
    out.assign(kHeader + crypto_secretbox_MACBYTES + text.size(), '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(p, kMagic, sizeof kMagic);
    unsigned char* nonce = p + sizeof kMagic;
    // A nonce must not repeat under the same key, or the cipher texts would reveal how their plain
    // texts relate; 24 random bytes make a repeat practically impossible. It is not secret, and
    // Decode reads it back from the header.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(p + kHeader, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                          nonce, key);
    return true;
}

bool SaveKit::Decode(const std::string& bytes, std::string& text, bool& wasEncrypted, std::string& error) {
    // The bytes decide, not the caller's encrypt flag, so plain files still load when encryption
    // is on. A file that starts with "SFSAVE" but differs in the next two bytes counts as
    // encrypted and is refused below, not passed on as text.
    wasEncrypted = HasMagic(bytes);
    if (!wasEncrypted) {
        text = bytes;
        return true;
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "encrypted with an unknown format version";
        return false;
    }
    if (bytes.size() < kHeader + crypto_secretbox_MACBYTES) {
        error = "encrypted file is cut short";
        return false;
    }
    const unsigned char* key = key_.Get(error);
    if (!key) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t cipherLen = bytes.size() - kHeader;
    // The size check above keeps this subtraction from wrapping: a 48-byte file gives a cipherLen
    // of 16 and an empty text, and a shorter one has already been refused.
    text.assign(cipherLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), p + kHeader, cipherLen,
                                   p + sizeof kMagic, key) != 0) {
        text.clear();
        error = "cannot decrypt: wrong key or damaged file";
        return false;
    }
    return true;
}

SaveResult SaveKit::SaveText(const path& file, const std::string& text, bool encrypt) {
    std::string bytes, error;
    if (encrypt) {
        if (!Seal(text, bytes, error)) return Fail("cannot save " + file.string() + ": " + error);
    } else {
        bytes = text;
    }
    SaveResult r = Put(file, bytes, false);
    if (r == SaveResult::Success) message_ = "Saved " + file.string() + (encrypt ? " (encrypted)" : "");
    return r;
}

// Returns an empty string when the text is acceptable. Without a registered check, valid JSON
// syntax is enough; with one, the parsed document goes to it. The false argument makes parse
// report errors through is_discarded instead of throwing.
std::string SaveKit::KindProblem(const path& file, const std::string& text) const {
    auto it = kindChecks_.find(KeyOf(file));
    if (it == kindChecks_.end()) return nlohmann::json::accept(text) ? "" : "not valid JSON";
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "not valid JSON";
    return it->second(doc);
}

// The old file goes to the backup before the new one is written. With v1 in the file and v0 in the
// backup, saving v2 first makes the backup v1 and then the file v2, so a crash in between leaves
// v1 in both. For an old file that was read but makes no sense, setAsideUnreadable chooses between
// refusing the save (false) and moving that file away first (true).
SaveResult SaveKit::Put(const path& file, const std::string& bytes, bool setAsideUnreadable) {
    std::string error;
    if (unreadable_.count(KeyOf(file)) && !setAsideUnreadable)
        return Fail("not saving over " + file.string() +
                    ": its last load failed; set it aside first so it is not lost");
    std::string old;
    switch (SafeFile::ReadAll(file, old, error)) {
        case SafeFile::ReadStatus::Missing:
            break;
        case SafeFile::ReadStatus::Failed:
            return Fail("not saving over " + file.string() + ": " + error);
        case SafeFile::ReadStatus::Ok: {
            if (old.empty() && !setAsideUnreadable) break;  // nothing worth a backup; the older .bak stays
            std::string oldText;
            bool oldEncrypted = false;
            // Also receives Decode's error text, which is why the branch for a failed Decode is
            // empty.
            std::string problem;
            if (old.empty())
                problem = "empty file";
            else if (!Decode(old, oldText, oldEncrypted, problem))
                ;
            else
                problem = KindProblem(file, oldText);
            if (!problem.empty()) {
                if (!setAsideUnreadable)
                    return Fail("not saving over " + file.string() + ": it is unreadable (" + problem +
                                "); set it aside first so it is not lost");
                // Kept for whoever wants to look; the good backup stays as it is.
                if (SetAside(file).empty()) return SaveResult::Error;
                break;
            }
            // The raw bytes are copied, so an encrypted save stays encrypted in the backup; the
            // decoded text served only as a test.
            if (!SafeFile::WriteAtomic(BackupPath(file), old, error, 0600, fault_))
                return Fail("cannot keep the backup of " + file.string() + ": " + error);
            break;
        }
    }
    SafeFile::RemoveStaleTemps(file);
    SafeFile::RemoveStaleTemps(BackupPath(file));
    if (!SafeFile::WriteAtomic(file, bytes, error, 0600, fault_))
        return Fail("cannot save " + file.string() + ": " + error);
    message_ = "Saved " + file.string();
    return SaveResult::Success;
}

// Builds the same text as SaveDoc but hands back the finished bytes, in the form WriteBytes takes,
// instead of writing them.
SaveResult SaveKit::Encode(const path& file, const nlohmann::ordered_json& doc, bool encrypt, std::string& bytes) {
    if (doc.is_null()) {
        message_ = "nothing to save to " + file.string();
        return SaveResult::EmptyData;
    }
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    if (!encrypt) {
        bytes = std::move(text);
        return SaveResult::Success;
    }
    std::string error;
    if (!Seal(text, bytes, error)) return Fail("cannot save " + file.string() + ": " + error);
    return SaveResult::Success;
}

// Unlike SaveText, this gets past the unreadable_ mark, and an old file that is empty is set aside
// rather than overwritten.
SaveResult SaveKit::WriteBytes(const path& file, const std::string& bytes) {
    return Put(file, bytes, true);
}

template <typename Json>
SaveResult SaveKit::SaveDoc(const path& file, const Json& doc, bool encrypt) {
    if (doc.is_null()) {
        message_ = "nothing to save to " + file.string();
        return SaveResult::EmptyData;
    }
    // A stray invalid UTF-8 byte in one string must not cost the whole save.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    return SaveText(file, text, encrypt);
}

SaveResult SaveKit::ReadText(const path& file, std::string& text, bool& wasEncrypted) {
    std::string bytes, error;
    switch (SafeFile::ReadAll(file, bytes, error)) {
        case SafeFile::ReadStatus::Missing:
            message_ = "no file at " + file.string();
            return SaveResult::EmptyData;
        case SafeFile::ReadStatus::Failed:
            return Fail(error);
        case SafeFile::ReadStatus::Ok:
            break;
    }
    if (bytes.empty()) {
        message_ = file.string() + " is empty";
        return SaveResult::EmptyData;
    }
    if (!Decode(bytes, text, wasEncrypted, error)) return Fail(file.string() + ": " + error);
    return SaveResult::Success;
}

// out is changed only on Success, so a caller's defaults survive a missing, empty or damaged file.
template <typename Json>
SaveResult SaveKit::LoadDoc(const path& file, Json& out, bool encrypt) {
    std::string text;
    bool wasEncrypted = false;
    SaveResult r = ReadText(file, text, wasEncrypted);
    // A missing or empty file is EmptyData and is not marked, as there is no content for a later
    // save to destroy.
    if (r == SaveResult::Error) MarkUnreadable(file);
    if (r != SaveResult::Success) return r;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& ex) {
        MarkUnreadable(file);
        return Fail(file.string() + " is not valid JSON: " + ex.what());
    }
    // Cleared before the null test: a file holding just "null" is readable even though it gives no
    // data.
    unreadable_.erase(KeyOf(file));
    if (doc.is_null()) {
        message_ = file.string() + " holds no data";
        return SaveResult::EmptyData;
    }
    out = std::move(doc);
    message_ = "Loaded " + file.string();
    if (wasEncrypted != encrypt)
        message_ += wasEncrypted ? " (encrypted file)" : " (plain file; the next save encrypts it)";
    return SaveResult::Success;
}

SaveResult SaveKit::Save(const path& file, const nlohmann::json& doc, bool encrypt) {
    return SaveDoc(file, doc, encrypt);
}
SaveResult SaveKit::Save(const path& file, const nlohmann::ordered_json& doc, bool encrypt) {
    return SaveDoc(file, doc, encrypt);
}
SaveResult SaveKit::Load(const path& file, nlohmann::json& out, bool encrypt) {
    return LoadDoc(file, out, encrypt);
}
SaveResult SaveKit::Load(const path& file, nlohmann::ordered_json& out, bool encrypt) {
    return LoadDoc(file, out, encrypt);
}
// Nothing is copied back: the main file stays as it is, and a failed load marks the backup's path
// instead of the main one.
SaveResult SaveKit::LoadBackup(const path& file, nlohmann::json& out, bool encrypt) {
    return LoadDoc(BackupPath(file), out, encrypt);
}
SaveResult SaveKit::LoadBackup(const path& file, nlohmann::ordered_json& out, bool encrypt) {
    return LoadDoc(BackupPath(file), out, encrypt);
}

SaveKit::path SaveKit::SetAside(const path& file) {
    std::string error;
    path aside = SafeFile::MoveAside(file, ".unreadable", error);
    if (aside.empty()) {
        Fail("cannot set " + file.string() + " aside: " + error);
        return {};
    }
    // The name is free now, so the next save can create the file anew.
    unreadable_.erase(KeyOf(file));
    message_ = "kept unreadable " + file.string() + " as " + aside.string();
    Debug::LogWarning(message_);
    return aside;
}

bool SaveKit::Delete(const path& file) {
    bool ok = true;
    // Both files are tried even if the first fails. fs::remove sets no error for a file that does
    // not exist, so deleting twice succeeds.
    for (const path& p : {file, BackupPath(file)}) {
        std::error_code ec;
        fs::remove(p, ec);
        if (ec) {
            Fail("cannot delete " + p.string() + ": " + ec.message());
            ok = false;
        }
    }
    if (!ok) return false;
    unreadable_.erase(KeyOf(file));
    message_ = "deleted " + file.string();
    return true;
}

}  // namespace engine
