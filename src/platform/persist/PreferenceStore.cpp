#include "platform/persist/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/NumberText.h"
#include "platform/persist/BrowserStorage.h"
#include "platform/persist/PersistNotices.h"
#include "platform/persist/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Short: a store locked by another program must not hold a frame; the write stays in memory and is
// tried again later.
constexpr int kBusyTimeoutMs = 20;

// The value column has no declared type, so SQLite stores each value exactly as bound. The journal
// holds the bytes of save files committed with a batch until the file itself is written.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kJournalSchema =
    "CREATE TABLE IF NOT EXISTS pending_files (name TEXT PRIMARY KEY NOT NULL, bytes BLOB NOT NULL)";
// Statements up to this one read and write prefs; a foreign table of that name fails them before the
// journal table is added to someone else's file.
constexpr int kPrefsStatements = 6;

constexpr const char* kSql[] = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
    "INSERT INTO pending_files (name, bytes) VALUES (?1, ?2) "
    "ON CONFLICT(name) DO UPDATE SET bytes = excluded.bytes",
    "DELETE FROM pending_files WHERE name = ?1",
    "SELECT name, bytes FROM pending_files ORDER BY name",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};
static_assert(sizeof kSql / sizeof kSql[0] == 12);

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
    if (!std::isfinite(v)) return fallback;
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

// A double past the float range becomes an infinity of its sign instead of an undefined conversion.
float ToFloat(double d) {
    if (std::isnan(d) || std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void ReadEntry(sqlite3_stmt* st, int typeCol, PreferenceStore::Entry& e) {
    int type = sqlite3_column_int(st, typeCol);
    int col = typeCol + 1;
    switch (type) {
        case 1:
            e.type = PreferenceStore::Type::Float;
            e.floatValue = ToFloat(sqlite3_column_double(st, col));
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

PreferenceStore::PreferenceStore(const fs::path& file) : PreferenceStore(file, Options{}) {}

PreferenceStore::PreferenceStore(const fs::path& file, Options options) : file_(file), options_(options) {
    Open();
}

PreferenceStore::~PreferenceStore() {
    // Values still in memory (a run's coins, a write that failed) get one more try at quit.
    if (hasPending()) {
        batchDepth_ = 0;
        Flush();
    }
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
        // A file that SQLite cannot read as our store is set aside; a full disk, a read-only folder, a
        // permission error, a journal owned by another user or a lock held by another program is not
        // the file's fault and leaves it where it is.
        bool damaged = exists && (IsDamaged(code) || (schemaStep && primary == SQLITE_ERROR));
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
        if (i == kPrefsStatements) {
            rc = sqlite3_exec(db_, kJournalSchema, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return outcome(rc, false);
        }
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
    Debug::LogErrorf("Preference store {} is damaged ({}); kept it as {}", file_.string(), why,
                     aside.filename().string());
    return true;
}

bool PreferenceStore::RestoreBackup() const {
    const fs::path bak = BackupPath(file_);
    std::string bytes, error;
    if (SafeFile::ReadAll(bak, bytes, error) != SafeFile::ReadStatus::Ok || bytes.empty()) return false;
    if (!SafeFile::WriteAtomic(file_, bytes, error)) {
        Debug::LogErrorf("Preference store: cannot restore {}: {}", bak.string(), error);
        return false;
    }
    if (TryOpen(file_.string(), error) == OpenOutcome::Ok) return true;
    // The backup is no better; it stays as it is for whoever looks, and the copy goes.
    Debug::LogErrorf("Preference store: the backup {} cannot be used either ({})", bak.string(), error);
    Close();
    std::error_code ec;
    fs::remove(file_, ec);
    fs::remove(file_.string() + "-wal", ec);
    fs::remove(file_.string() + "-shm", ec);
    return false;
}

void PreferenceStore::ReplaceDamaged() const {
    std::string error;
    if (RestoreBackup()) {
        Debug::LogWarningf("Preference store: restored {} from its backup", file_.string());
        if (options_.notices) options_.notices->Restored("coins, wave and settings");
        return;
    }
    if (options_.notices) options_.notices->StartedAfresh("coins, wave and settings");
    TryOpen(file_.string(), error);
}

void PreferenceStore::Open() const {
    std::string error;
    std::error_code ec;
    // SQLite takes an empty file for a new store; with a backup beside it, it is a store cut short.
    if (fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0 &&
        fs::file_size(BackupPath(file_), ec) > 0 && !ec && SetAsideDamaged("the file is empty")) {
        ReplaceDamaged();
        if (db_) {
            persistent_ = true;
            anchored_ = true;
            return;
        }
    }
    OpenOutcome o = TryOpen(file_.string(), error);
    if (o == OpenOutcome::Damaged && SetAsideDamaged(error)) {
        ReplaceDamaged();
        o = db_ ? OpenOutcome::Ok : OpenOutcome::Failed;
    }
    if (o == OpenOutcome::Ok) {
        persistent_ = true;
        anchored_ = true;
        return;
    }
    persistent_ = false;
    anchored_ = false;
    lastError_ = error;
    Debug::LogErrorf(
        "Preference store {} cannot be opened ({}); the file is left as it is, and settings and progress "
        "will not be kept after this session",
        file_.string(), error);
    if (options_.notices) options_.notices->SaveFailing("the preference file cannot be opened: " + error);
    if (TryOpen(":memory:", error) != OpenOutcome::Ok)
        Debug::LogErrorf("Preference store: even an in-memory store failed ({})", error);
}

void PreferenceStore::Recover(const std::string& why) const {
    Close();
    if (persistent_) {
        if (SetAsideDamaged(why)) ReplaceDamaged();
        if (!db_) Open();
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
    if (auto it = pending_.find(key); it != pending_.end()) {
        out = it->second;
        return true;
    }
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
            // A damaged or hand-edited store can hold an infinity or NaN; no caller can use one.
            return std::isfinite(e.floatValue) ? e.floatValue : fallback;
        case Type::String: {
            double v;
            const bool usable = ParseNumber(e.stringValue, v) && std::isfinite(v) &&
                                std::fabs(v) <= std::numeric_limits<float>::max();
            return usable ? static_cast<float>(v) : fallback;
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
    Entry e;
    e.key = std::string(key);
    e.type = type;
    e.intValue = i;
    e.floatValue = static_cast<float>(f);
    e.stringValue = std::string(s);
    pending_[e.key] = std::move(e);
    if (batchDepth_ > 0) return true;
    return Flush();
}

int PreferenceStore::StoreEntry(const Entry& e) {
    sqlite3_stmt* st = stmts_[kSet];
    if (!st) return SQLITE_MISUSE;
    StmtScope scope{st};
    BindText(st, 1, e.key);
    sqlite3_bind_int(st, 2, static_cast<int>(e.type));
    switch (e.type) {
        case Type::Int:
            sqlite3_bind_int(st, 3, e.intValue);
            break;
        case Type::Float:
            sqlite3_bind_double(st, 3, e.floatValue);
            break;
        case Type::String:
            BindText(st, 3, e.stringValue);
            break;
    }
    return sqlite3_step(st);
}

int PreferenceStore::JournalPut(const std::string& name, const std::string& bytes) {
    sqlite3_stmt* st = stmts_[kJournalPut];
    if (!st) return SQLITE_MISUSE;
    StmtScope scope{st};
    BindText(st, 1, name);
    sqlite3_bind_blob(st, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st);
}

int PreferenceStore::Exec(Stmt which) {
    sqlite3_stmt* st = stmts_[which];
    if (!st) return SQLITE_MISUSE;
    StmtScope scope{st};
    return sqlite3_step(st);
}

void PreferenceStore::Failing(const std::string& why) const {
    lastError_ = why;
    if (options_.notices) options_.notices->SaveFailing(why);
}

void PreferenceStore::Working() const {
    lastError_.clear();
    if (options_.notices && persistent_) options_.notices->SaveWorking();
}

bool PreferenceStore::Commit() {
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0) return true;
    return Flush();
}

std::string PreferenceStore::JournalName(const fs::path& path) const {
    if (path.parent_path() == file_.parent_path()) return path.filename().string();
    return path.string();
}

fs::path PreferenceStore::JournalPath(const std::string& name) const {
    fs::path p(name);
    return p.is_absolute() ? p : file_.parent_path() / p;
}

void PreferenceStore::StageFile(const fs::path& path, std::string bytes) {
    std::string name = JournalName(path);
    // Outside a batch, with no older copy of this file waiting, the file alone is the step: the
    // journal is only for writes that must land with values, or that have to wait.
    if (batchDepth_ == 0 && !journalFiles_.count(name) && !stagedFiles_.count(name) && fileWriter_ &&
        fileWriter_(path, bytes)) {
        Flush();  // whatever else is pending, a run's coins among them
        return;
    }
    stagedFiles_[std::move(name)] = std::move(bytes);
    if (batchDepth_ == 0) Flush();
}

bool PreferenceStore::Flush() {
    if (batchDepth_ > 0) return true;
    FrameCost::Scope cost(Work::Saves);
    if (pending_.empty() && stagedFiles_.empty()) return WriteJournalFiles();
    // A memory store standing in for a file that would not open must not write its values over the
    // real ones later; it only keeps them for this session.
    if (!anchored_ && !stagedFiles_.empty()) {
        stagedFiles_.clear();
        Failing("the preference file cannot be opened");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_) break;
        int rc = Exec(kBegin);
        bool ok = rc == SQLITE_DONE;
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = (rc = StoreEntry(it->second)) == SQLITE_DONE;
        for (auto it = stagedFiles_.begin(); ok && it != stagedFiles_.end(); ++it)
            ok = (rc = JournalPut(it->first, it->second)) == SQLITE_DONE;
        if (ok) ok = (rc = Exec(kCommit)) == SQLITE_DONE;
        if (ok) {
            BrowserStorage::MarkWritten();
            pending_.clear();
            for (auto& [name, bytes] : stagedFiles_) journalFiles_[name] = std::move(bytes);
            stagedFiles_.clear();
            Working();
            return WriteJournalFiles();
        }
        const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (db_ && !sqlite3_get_autocommit(db_)) Exec(kRollback);
        if (IsDamaged(rc) && attempt == 0) {
            // A damaged file is replaced (from its backup when it has one); the values go there.
            Recover(msg);
            continue;
        }
        Debug::LogErrorf("Preference store: cannot store {} value(s){}: {}; kept in memory and tried again later",
                         pending_.size(), stagedFiles_.empty() ? "" : " and a save file", msg);
        Failing((rc & 0xff) == SQLITE_FULL ? "the disk is full" : msg);
        return false;
    }
    Failing("store unavailable");
    return false;
}

bool PreferenceStore::WriteJournalFiles() {
    if (journalFiles_.empty()) {
        if (pending_.empty() && stagedFiles_.empty()) Working();
        return true;
    }
    bool all = true;
    std::vector<std::string> written;
    for (auto& [name, bytes] : journalFiles_) {
        const fs::path path = JournalPath(name);
        if (fileWriter_ && fileWriter_(path, bytes)) {
            written.push_back(name);
        } else {
            // The row keeps the bytes; the next Flush (or the next start) writes the file.
            all = false;
            Failing("cannot write " + path.filename().string());
        }
    }
    if (written.empty()) return false;
    // One transaction removes the rows of every file written. Should it fail, the files are written
    // again later with the same bytes: harmless, since every write of these files comes through here.
    int rc = Exec(kBegin);
    for (size_t i = 0; rc == SQLITE_DONE && i < written.size(); ++i) {
        sqlite3_stmt* st = stmts_[kJournalDel];
        if (!st) {
            rc = SQLITE_MISUSE;
            break;
        }
        StmtScope scope{st};
        BindText(st, 1, written[i]);
        rc = sqlite3_step(st);
    }
    if (rc == SQLITE_DONE) rc = Exec(kCommit);
    if (rc != SQLITE_DONE) {
        if (db_ && !sqlite3_get_autocommit(db_)) Exec(kRollback);
        return false;
    }
    BrowserStorage::MarkWritten();
    for (const std::string& name : written) journalFiles_.erase(name);
    if (all && pending_.empty()) Working();
    return all;
}

void PreferenceStore::RollForward() {
    sqlite3_stmt* st = stmts_[kJournalAll];
    if (!st || !anchored_) return;
    {
        StmtScope scope{st};
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* n = sqlite3_column_text(st, 0);
            std::string name(n ? reinterpret_cast<const char*>(n) : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            const void* b = sqlite3_column_blob(st, 1);
            std::string bytes(b ? static_cast<const char*>(b) : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
            Debug::Logf("Preference store: finishing the interrupted write of {}", name);
            journalFiles_[name] = std::move(bytes);
        }
    }
    WriteJournalFiles();
}

bool PreferenceStore::Backup() {
    FrameCost::Scope cost(Work::Saves);
    if (!persistent_ || !db_) return false;
    Flush();
    const fs::path bak = BackupPath(file_);
    SafeFile::RemoveStaleTemps(bak);
    const fs::path temp = fs::path(bak.string() + ".tmp-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove(temp, ec);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(dst, kBusyTimeoutMs);
        // The copy is synced once, whole, before it is put in place: its own writes need no syncs (a
        // crash before the rename leaves only a temporary file, removed at the next backup).
        sqlite3_exec(dst, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main")) {
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(dst);
        }
        // One self-contained file: no journal beside the copy.
        if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    std::string error = rc == SQLITE_OK ? "" : (dst ? sqlite3_errmsg(dst) : sqlite3_errstr(rc));
    sqlite3_close_v2(dst);
    if (rc == SQLITE_OK) {
        int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced || ::rename(temp.c_str(), bak.c_str()) != 0) {
            rc = SQLITE_IOERR;
            error = "cannot put the copy in place";
        } else {
            SafeFile::SyncFolder(file_.parent_path().empty() ? fs::path(".") : file_.parent_path());
        }
    }
    if (rc != SQLITE_OK) {
        fs::remove(temp, ec);
        fs::remove(temp.string() + "-journal", ec);
        Debug::LogWarningf("Preference store: backup to {} failed: {}", bak.string(), error);
        return false;
    }
    BrowserStorage::MarkWritten();
    return true;
}

void PreferenceStore::SetIntDeferred(std::string_view key, int value) {
    Entry e;
    e.key = std::string(key);
    e.intValue = value;
    pending_[e.key] = std::move(e);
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
    if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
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
    pending_.clear();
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
    if (!pending_.empty()) {
        std::map<std::string, Entry, std::less<>> all;
        for (Entry& e : out) all[e.key] = std::move(e);
        for (const auto& [k, e] : pending_) all[k] = e;
        out.clear();
        for (auto& [k, e] : all) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
