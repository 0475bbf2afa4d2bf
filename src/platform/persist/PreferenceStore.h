#pragma once
// Small persistent values by key (ints, floats, strings) in one SQLite file of the data folder.
//
// Durability: WAL journal with synchronous=FULL, so a Set outside a batch has been synced to the disk
// when it returns true. synchronous=NORMAL would only survive an app crash; a phone that loses power or
// kills the process during the next checkpoint could lose the last writes.
//
// Batches: between Begin() and Commit() writes only reach memory, and Commit() stores them all in one
// transaction, together with any save-file bytes staged with StageFile(). Those bytes are kept in the
// store's journal table until the file has been written, and RollForward() (at start-up) finishes a
// write that a crash interrupted: a purchase's charge and its item change reach the disk together.
//
// A write that cannot be stored (a full disk, a locked or read-only file) stays in memory, reads see
// it, and Flush() tries again; the busy timeout is short so a lock held elsewhere never stalls a frame.
//
// A key holds one value of one type; setting another type replaces it. Reading with the other getters
// converts (see Get* below). A damaged or foreign database file is kept aside as
// "preferences.db.corrupt-<timestamp>" and the last backup ("preferences.db.bak", made by Backup()) is
// restored, else the store starts empty. A file that cannot be opened for other reasons (permissions,
// a journal owned by another user) is left as it is: the store keeps values in memory for this session
// and says so in the log.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.db";

    enum class Type { Int = 0, Float = 1, String = 2 };
    struct Entry {
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
        // The value as text: "12", "0.5", or the string itself.
        std::string ValueText() const;
        const char* TypeName() const;
    };

    struct Options {
        class PersistNotices* notices = nullptr;  // told of restores and failing writes
    };

    // Opens (or creates) the store file; never throws.
    explicit PreferenceStore(const std::filesystem::path& file);
    PreferenceStore(const std::filesystem::path& file, Options options);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Missing key: the fallback. Another type: converted. GetInt of a float rounds to the nearest
    // integer (clamped to the int range; NaN and infinities give the fallback); GetInt / GetFloat of a string
    // parse the whole string as a number and give the fallback when it is not one; GetFloat of an int is the
    // int; GetFloat gives the fallback for anything not finite; GetString of a number is its shortest
    // exact decimal text.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // Each returns false (and logs) when the value could not be stored durably; it is kept in memory
    // then and stored by a later Flush().
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // Kept in memory (reads see it) and stored with the next write, Commit or Flush, or when the store
    // closes: for values that change in a fight frame, which must not wait for the disk.
    void SetIntDeferred(std::string_view key, int value);

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every key with its value, sorted by key.
    std::vector<Entry> Keys() const;

    // Batches nest; the outermost Commit stores everything in one transaction. Returns false when it
    // could not (the values stay in memory and a later Flush stores them).
    void Begin() { ++batchDepth_; }
    bool Commit();
    bool inBatch() const { return batchDepth_ > 0; }

    // Writes the bytes to path when the batch commits (at once outside a batch), through the file
    // writer, after the values of the batch are stored.
    void StageFile(const std::filesystem::path& path, std::string bytes);
    using FileWriter = std::function<bool(const std::filesystem::path&, const std::string&)>;
    void SetFileWriter(FileWriter writer) { fileWriter_ = std::move(writer); }
    // Writes the files a crash left in the journal; run once at start-up, before the files are read.
    void RollForward();

    // Stores what is pending in memory; true when nothing is left pending.
    bool Flush();
    // The file's newest bytes are not on the disk yet.
    bool filePending(const std::filesystem::path& path) const {
        const std::string name = JournalName(path);
        return stagedFiles_.count(name) > 0 || journalFiles_.count(name) > 0;
    }
    bool hasPending() const { return !pending_.empty() || !stagedFiles_.empty() || !journalFiles_.empty(); }

    // Copies the store to "preferences.db.bak" with SQLite's online backup (atomically replaced).
    bool Backup();
    static std::filesystem::path BackupPath(const std::filesystem::path& file) {
        return std::filesystem::path(file.string() + ".bak");
    }

    // False when the store fell back to memory (values end with the process).
    bool persistent() const { return persistent_; }
    const std::filesystem::path& file() const { return file_; }
    // Why the last write or open failed (empty when all is well).
    const std::string& lastError() const { return lastError_; }

private:
    enum Stmt {
        kGet, kSet, kHas, kDelete, kDeleteAll, kKeys,
        kJournalPut, kJournalDel, kJournalAll, kBegin, kCommit, kRollback,
        kStmtCount
    };
    enum class OpenOutcome { Ok, Damaged, Failed };

    struct StmtScope;

    // Opening and recovery are const because a read can find the file damaged; the connection is the
    // mutable part, the stored values are what const protects.
    void Open() const;
    OpenOutcome TryOpen(const std::string& target, std::string& error) const;
    void Close() const;
    // Renames the file (and its journal) to "<file>.corrupt-<timestamp>".
    bool SetAsideDamaged(const std::string& why) const;
    // A damaged file found while running: keep it aside and go on with a fresh one.
    void Recover(const std::string& why) const;
    // A step that did not finish: logs, and recovers when the file turned out damaged.
    void StepFailed(StmtScope& scope, int rc, std::string_view what, std::string_view key) const;
    bool Lookup(std::string_view key, Entry& out) const;
    bool Write(std::string_view key, Type type, int i, double f, std::string_view s);
    int StoreEntry(const Entry& e);
    int JournalPut(const std::string& name, const std::string& bytes);
    int Exec(Stmt which);
    bool WriteJournalFiles();
    // The journal's name for a file: its name alone when it sits beside the store.
    std::string JournalName(const std::filesystem::path& path) const;
    std::filesystem::path JournalPath(const std::string& name) const;
    // A damaged file has been set aside: the last backup made by Backup() takes its place when it
    // opens, else a fresh store starts.
    void ReplaceDamaged() const;
    bool RestoreBackup() const;
    void Failing(const std::string& why) const;
    void Working() const;

    std::filesystem::path file_;
    mutable sqlite3* db_ = nullptr;
    mutable sqlite3_stmt* stmts_[kStmtCount] = {};
    mutable bool persistent_ = false;
    // The values read so far came from the real file (false for a memory store that stands in for a
    // file that could not be opened: its values must never be written over the real ones).
    mutable bool anchored_ = true;
    Options options_;
    int batchDepth_ = 0;
    std::map<std::string, Entry, std::less<>> pending_;
    // Staged files not yet in the journal, and journal rows whose file is not yet written (or whose row
    // is not yet removed), by the name the journal keeps.
    std::map<std::string, std::string> stagedFiles_;
    std::map<std::string, std::string> journalFiles_;
    FileWriter fileWriter_;
    mutable std::string lastError_;
};

}  // namespace engine
