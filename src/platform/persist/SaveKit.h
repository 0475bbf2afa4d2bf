#pragma once
// Save files: the JSON document of a record written to a path, optionally encrypted.
//
// Writes are atomic (temporary file in the same folder, fsync, rename) and the file being replaced is
// first kept as "<name>.bak". An unreadable file is never overwritten: Save refuses to replace a file
// that does not decode now (bad JSON, failed authentication, wrong key) or that the last Load of it
// reported as Error (also a record that did not fit), until the game has called SetAside, which
// renames it to "<name>.unreadable-<timestamp>". LoadBackup reads the ".bak", so the game can go on
// from the last good copy and say so. The usual recovery: Load -> Error, SetAside, LoadBackup.
//
// Encrypted files start with an 8-byte header ("SFSAVE", NUL, version) followed by a random nonce
// and the libsodium secretbox of the JSON text. Load recognises the form by that header, whatever its
// encrypt switch says: plain files from development or older builds still load with encrypt=true and
// become encrypted at the next save; an encrypted file loads with encrypt=false when the key is at
// hand. The switch decides how the file is written.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/persist/SafeFile.h"
#include "platform/persist/SaveKey.h"

namespace engine {

enum class SaveResult { Success = 0, Error = 1, EmptyData = 2 };
// "Success", "Error", "EmptyData".
const char* ToString(SaveResult r);

class SaveKit {
public:
    using Options = SaveKey::Config;
    using path = std::filesystem::path;

    explicit SaveKit(Options options);
    ~SaveKit();
    SaveKit(const SaveKit&) = delete;
    SaveKit& operator=(const SaveKit&) = delete;

    // A null document is EmptyData and writes nothing.
    SaveResult Save(const path& file, const nlohmann::json& doc, bool encrypt);
    SaveResult Save(const path& file, const nlohmann::ordered_json& doc, bool encrypt);
    // Missing or zero-byte file, or a JSON null: EmptyData. Unreadable: Error. out is changed only
    // on Success.
    SaveResult Load(const path& file, nlohmann::json& out, bool encrypt);
    SaveResult Load(const path& file, nlohmann::ordered_json& out, bool encrypt);
    // The bytes Save would write for doc (encrypted when asked), without writing them.
    SaveResult Encode(const path& file, const nlohmann::ordered_json& doc, bool encrypt, std::string& bytes);
    // Writes bytes made by Encode as Save does (the current good file becomes the backup). A current
    // file that does not decode, or that the kind check of the file rejects, is set aside first
    // ("<name>.unreadable-<timestamp>") instead of being kept as the backup or refused.
    SaveResult WriteBytes(const path& file, const std::string& bytes);

    // What a good file of this path holds: returns why doc is not that (empty when it is). Used to keep
    // a wrong record (swapped files, an empty object) from becoming the backup.
    using KindCheck = std::function<std::string(const nlohmann::ordered_json& doc)>;
    void SetKindCheck(const path& file, KindCheck check) { kindChecks_[KeyOf(file)] = std::move(check); }
    // Why the JSON text is not a good file for this path (empty when it is).
    std::string KindProblem(const path& file, const std::string& text) const;

    // Load of "<file>.bak".
    SaveResult LoadBackup(const path& file, nlohmann::json& out, bool encrypt);
    SaveResult LoadBackup(const path& file, nlohmann::ordered_json& out, bool encrypt);

    // Any record type with to_json / from_json. ordered_json keeps the record's field order in the file.
    template <typename T, typename Json = nlohmann::ordered_json>
    SaveResult SaveRecord(const path& file, const T& record, bool encrypt);
    // A file whose JSON does not fit the record is Error; record is changed only on Success.
    template <typename T, typename Json = nlohmann::ordered_json>
    SaveResult LoadRecord(const path& file, T& record, bool encrypt);
    template <typename T, typename Json = nlohmann::ordered_json>
    SaveResult LoadRecordBackup(const path& file, T& record, bool encrypt);

    // Renames an unreadable file to "<file>.unreadable-<timestamp>"; returns the new path (empty on
    // failure, with LastMessage saying why).
    path SetAside(const path& file);
    // Removes the file and its backup: a deliberate clear should not come back from the backup.
    bool Delete(const path& file);

    // What the last operation did or why it failed, in words fit for the log.
    const std::string& LastMessage() const { return message_; }
    static path BackupPath(const path& file) { return path(file.string() + ".bak"); }

    // Makes the next writes fail at a chosen stage, as a crash or a full disk would.
    void SetFaultHook(SafeFile::FaultHook hook) { fault_ = std::move(hook); }

private:
    template <typename Json>
    SaveResult SaveDoc(const path& file, const Json& doc, bool encrypt);
    template <typename Json>
    SaveResult LoadDoc(const path& file, Json& out, bool encrypt);

    SaveResult SaveText(const path& file, const std::string& text, bool encrypt);
    SaveResult Put(const path& file, const std::string& bytes, bool setAsideUnreadable);
    // Reads and decodes a file into JSON text.
    SaveResult ReadText(const path& file, std::string& text, bool& wasEncrypted);
    bool Seal(const std::string& text, std::string& out, std::string& error);
    bool Decode(const std::string& bytes, std::string& text, bool& wasEncrypted, std::string& error);
    SaveResult Fail(std::string message);
    // Files whose last Load failed; Save keeps its hands off them until SetAside or Delete.
    static std::string KeyOf(const path& file);
    void MarkUnreadable(const path& file) { unreadable_.insert(KeyOf(file)); }

    SaveKey key_;
    std::set<std::string> unreadable_;
    std::map<std::string, KindCheck> kindChecks_;
    SafeFile::FaultHook fault_;
    std::string message_;
};

template <typename T, typename Json>
SaveResult SaveKit::SaveRecord(const path& file, const T& record, bool encrypt) {
    Json doc;
    try {
        doc = record;
    } catch (const std::exception& ex) {
        return Fail("cannot write the record for " + file.string() + ": " + ex.what());
    }
    return Save(file, doc, encrypt);
}

template <typename T, typename Json>
SaveResult SaveKit::LoadRecord(const path& file, T& record, bool encrypt) {
    Json doc;
    SaveResult r = Load(file, doc, encrypt);
    if (r != SaveResult::Success) return r;
    try {
        record = doc.template get<T>();
    } catch (const std::exception& ex) {
        MarkUnreadable(file);
        return Fail(file.string() + " does not hold the expected record: " + ex.what());
    }
    return r;
}

template <typename T, typename Json>
SaveResult SaveKit::LoadRecordBackup(const path& file, T& record, bool encrypt) {
    Json doc;
    SaveResult r = LoadBackup(file, doc, encrypt);
    if (r != SaveResult::Success) return r;
    try {
        record = doc.template get<T>();
    } catch (const std::exception& ex) {
        return Fail(BackupPath(file).string() + " does not hold the expected record: " + ex.what());
    }
    return r;
}

}  // namespace engine
