#include "platform/persist/PreferenceStore.h"

#include "platform/persist/BrowserStorage.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <system_error>

#include "platform/Debug.h"
#include "platform/NumberText.h"
#include "platform/persist/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type, so SQLite stores each value exactly as bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

constexpr const char* kSql[] = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
};

void BindText(sqlite3_stmt* st, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not the empty string.
    sqlite3_bind_text(st, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

bool IsDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

int RoundToInt(double v, int fallback) {
    if (std::isnan(v)) return fallback;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(v));
}

bool ParseNumber(std::string_view s, double& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    return engine::ParseDouble(s, out);
}

void ReadEntry(sqlite3_stmt* st, int typeCol, PreferenceStore::Entry& e) {
    int type = sqlite3_column_int(st, typeCol);
    int col = typeCol + 1;
    switch (type) {
        case 1:
            e.type = PreferenceStore::Type::Float;
            e.floatValue = static_cast<float>(sqlite3_column_double(st, col));
            break;
        case 2: {
            e.type = PreferenceStore::Type::String;
            const unsigned char* text = sqlite3_column_text(st, col);
            int n = sqlite3_column_bytes(st, col);
            e.stringValue.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(n));
            break;
        }
        default:
            e.type = PreferenceStore::Type::Int;
            e.intValue = static_cast<int>(sqlite3_column_int64(st, col));
            break;
    }
}
}  // namespace

std::string PreferenceStore::Entry::ValueText() const {
    switch (type) {
        case Type::Int:
            return std::to_string(intValue);
        case Type::Float:
            return fmt::format("{}", floatValue);
        case Type::String:
            return stringValue;
    }
    return {};
}

const char* PreferenceStore::Entry::TypeName() const {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
    }
    return "?";
}

// Resets the statement whatever way the scope is left.
struct PreferenceStore::StmtScope {
    sqlite3_stmt* st;
    ~StmtScope() {
        if (st) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
};

PreferenceStore::PreferenceStore(const fs::path& file) : file_(file) {
    Open();
}

PreferenceStore::~PreferenceStore() {
    Close();
}

void PreferenceStore::Close() const {
    for (auto*& st : stmts_) {
        if (st) sqlite3_finalize(st);
        st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PreferenceStore::OpenOutcome PreferenceStore::TryOpen(const std::string& target, std::string& error) const {
    Close();
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto outcome = [&](int code, bool schemaStep) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        std::error_code ec;
        bool exists = target != ":memory:" && fs::exists(fs::path(target), ec);
        int primary = code & 0xff;
        // A file that SQLite cannot read as our store is set aside; a full disk, a read-only folder or a
        // lock held by another program is not the file's fault and leaves it where it is.
        bool damaged = IsDamaged(code) || (schemaStep && primary == SQLITE_ERROR) ||
                       (exists && (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM));
        Close();
        return damaged ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };
    if (rc != SQLITE_OK) return outcome(rc, false);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // journal_mode answers with a row naming the mode in force.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            mode = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return outcome(rc, false);
    if (mode != "wal" && target != ":memory:")
        Debug::LogWarningf("Preference store: journal mode is '{}', not WAL", mode);

    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return outcome(rc, false);
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return outcome(rc, false);

    // quick_check reads every page: cheap for a store of a few hundred keys, and it finds a damaged
    // page now rather than in the middle of a run.
    st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        verdict = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return outcome(rc, false);
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        Close();
        return OpenOutcome::Damaged;
    }

    for (int i = 0; i < kStmtCount; ++i) {
        rc = sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr);
        // A table of the same name with other columns is not our store.
        if (rc != SQLITE_OK) return outcome(rc, true);
    }
    return OpenOutcome::Ok;
}

bool PreferenceStore::SetAsideDamaged(const std::string& why) const {
    std::string moveError;
    fs::path aside = SafeFile::MoveAside(file_, ".corrupt", moveError);
    if (aside.empty()) {
        Debug::LogErrorf("Preference store {} is damaged ({}) and could not be set aside: {}", file_.string(),
                         why, moveError);
        return false;
    }
    // The journal belongs to the damaged file; keep it with it.
    std::error_code ec;
    fs::path wal = file_.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
    fs::remove(file_.string() + "-shm", ec);
    Debug::LogErrorf("Preference store {} is damaged ({}); kept it as {} and started a fresh store",
                     file_.string(), why, aside.filename().string());
    return true;
}

void PreferenceStore::Open() const {
    std::string error;
    OpenOutcome o = TryOpen(file_.string(), error);
    if (o == OpenOutcome::Damaged && SetAsideDamaged(error)) o = TryOpen(file_.string(), error);
    if (o == OpenOutcome::Ok) {
        persistent_ = true;
        return;
    }
    persistent_ = false;
    Debug::LogErrorf(
        "Preference store {} cannot be opened ({}); settings and progress will not be kept "
        "after this session",
        file_.string(), error);
    if (TryOpen(":memory:", error) != OpenOutcome::Ok)
        Debug::LogErrorf("Preference store: even an in-memory store failed ({})", error);
}

void PreferenceStore::Recover(const std::string& why) const {
    Close();
    if (persistent_) {
        SetAsideDamaged(why);
        Open();
        return;
    }
    std::string error;
    Debug::LogErrorf("Preference store: the in-memory store failed ({}); starting it again", why);
    TryOpen(":memory:", error);
}

void PreferenceStore::StepFailed(StmtScope& scope, int rc, std::string_view what,
                                 std::string_view key) const {
    std::string msg = sqlite3_errmsg(db_);
    if (IsDamaged(rc)) {
        // Recovery finalizes the statements; the scope must not touch this one again.
        sqlite3_reset(scope.st);
        scope.st = nullptr;
        Recover(msg);
    } else if (key.empty()) {
        Debug::LogErrorf("Preference store: cannot {}: {}", what, msg);
    } else {
        Debug::LogErrorf("Preference store: cannot {} '{}': {}", what, key, msg);
    }
}

bool PreferenceStore::Lookup(std::string_view key, Entry& out) const {
    sqlite3_stmt* st = stmts_[kGet];
    if (!st) return false;
    StmtScope scope{st};
    BindText(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        ReadEntry(st, 0, out);
        return true;
    }
    if (rc != SQLITE_DONE) StepFailed(scope, rc, "read", key);
    return false;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    Entry e;
    if (!Lookup(key, e)) return fallback;
    switch (e.type) {
        case Type::Int:
            return e.intValue;
        case Type::Float:
            return RoundToInt(e.floatValue, fallback);
        case Type::String: {
            double v;
            return ParseNumber(e.stringValue, v) ? RoundToInt(v, fallback) : fallback;
        }
    }
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    Entry e;
    if (!Lookup(key, e)) return fallback;
    switch (e.type) {
        case Type::Int:
            return static_cast<float>(e.intValue);
        case Type::Float:
            return e.floatValue;
        case Type::String: {
            double v;
            return ParseNumber(e.stringValue, v) ? static_cast<float>(v) : fallback;
        }
    }
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    Entry e;
    if (!Lookup(key, e)) return std::string(fallback);
    return e.ValueText();
}

bool PreferenceStore::Write(std::string_view key, Type type, int i, double f, std::string_view s) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3_stmt* st = stmts_[kSet];
        if (!st) break;
        StmtScope scope{st};
        BindText(st, 1, key);
        sqlite3_bind_int(st, 2, static_cast<int>(type));
        switch (type) {
            case Type::Int:
                sqlite3_bind_int(st, 3, i);
                break;
            case Type::Float:
                sqlite3_bind_double(st, 3, f);
                break;
            case Type::String:
                BindText(st, 3, s);
                break;
        }
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            BrowserStorage::MarkWritten();
            return true;
        }
        bool retry = IsDamaged(rc) && attempt == 0;
        StepFailed(scope, rc, "write", key);
        // A damaged file has been replaced by a fresh one: the value goes there.
        if (!retry) return false;
    }
    Debug::LogErrorf("Preference store: cannot write '{}': store unavailable", key);
    return false;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Write(key, Type::Int, value, 0, {});
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Write(key, Type::Float, 0, value, {});
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Type::String, 0, 0, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    sqlite3_stmt* st = stmts_[kHas];
    if (!st) return false;
    StmtScope scope{st};
    BindText(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) StepFailed(scope, rc, "read", key);
    return false;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* st = stmts_[kDelete];
    if (!st) return false;
    StmtScope scope{st};
    BindText(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        BrowserStorage::MarkWritten();
        return true;
    }
    StepFailed(scope, rc, "delete", key);
    return false;
}

bool PreferenceStore::DeleteAll() {
    sqlite3_stmt* st = stmts_[kDeleteAll];
    if (!st) return false;
    StmtScope scope{st};
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        BrowserStorage::MarkWritten();
        return true;
    }
    StepFailed(scope, rc, "delete all keys", {});
    return false;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Keys() const {
    std::vector<Entry> out;
    sqlite3_stmt* st = stmts_[kKeys];
    if (!st) return out;
    StmtScope scope{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Entry e;
        const unsigned char* k = sqlite3_column_text(st, 0);
        e.key.assign(k ? reinterpret_cast<const char*>(k) : "",
                     static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        ReadEntry(st, 1, e);
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) StepFailed(scope, rc, "list keys", {});
    return out;
}

}  // namespace engine
