#pragma once
// Small persistent values by key (ints, floats, strings) in one SQLite file of the data folder.
//
// Durability: WAL journal with synchronous=FULL, so every Set/Delete has been synced to the disk when
// it returns. synchronous=NORMAL would only survive an app crash; a phone that loses power or kills the
// process during the next checkpoint could lose the last writes. Writes are rare (a few per scene), so
// the one fsync per write costs nothing a player notices.
//
// A key holds one value of one type; setting another type replaces it. Reading with the other getters
// converts (see Get* below). A damaged or foreign database file is kept aside as
// "preferences.db.corrupt-<timestamp>" and the store starts empty; when even a fresh file cannot be
// made, the store keeps values in memory for this session and says so in the log.
#include <filesystem>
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

    // Opens (or creates) the store file; never throws.
    explicit PreferenceStore(const std::filesystem::path& file);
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

    // Each returns false (and logs) when the value could not be stored durably.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every key with its value, sorted by key.
    std::vector<Entry> Keys() const;

    // False when the store fell back to memory (values end with the process).
    bool persistent() const { return persistent_; }
    const std::filesystem::path& file() const { return file_; }

private:
    enum Stmt { kGet, kSet, kHas, kDelete, kDeleteAll, kKeys, kStmtCount };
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

    std::filesystem::path file_;
    mutable sqlite3* db_ = nullptr;
    mutable sqlite3_stmt* stmts_[kStmtCount] = {};
    mutable bool persistent_ = false;
};

}  // namespace engine
