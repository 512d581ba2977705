#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <charconv>
#include <utility>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/value_text.h"
#include "engine/storage/internal/prefs_snapshot.h"

namespace engine {

// The connection and its prepared statements, kept for the store's lifetime: preferences
// are read often, and preparing the same few statements each time is most of the cost.
struct PreferenceStore::Db {
    sqlite3* handle = nullptr;
    std::vector<std::pair<const char*, sqlite3_stmt*>> statements;  // keyed by SQL literal

    sqlite3_stmt* Prepare(const char* sql) {
        for (auto& [text, stmt] : statements)
            if (text == sql) return stmt;
        sqlite3_stmt* stmt = nullptr;
        if (!handle || sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                          nullptr) != SQLITE_OK)
            return nullptr;
        statements.emplace_back(sql, stmt);
        return stmt;
    }
    ~Db() {
        for (auto& [text, stmt] : statements) sqlite3_finalize(stmt);
        if (handle) sqlite3_close(handle);
    }
};

namespace {

// A cached statement, reset for the next use when the call is done.
class Statement {
  public:
    Statement(PreferenceStore::Db& db, const char* sql) : stmt_(db.Prepare(sql)) {}
    ~Statement() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void Bind(int i, std::string_view text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, int value) { sqlite3_bind_int(stmt_, i, value); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        log::Warning(std::string("[prefs] ") + (err ? err : "sqlite error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Results that come from the surroundings, not the file: a locked, unwritable or
// unreachable store may be healthy and must be left alone. Anything else (not a database,
// corrupt, a schema the store's statements do not fit) is damage.
bool IsLockWait(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsSurroundings(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Runs a statement that returns no rows, or rows to ignore.
int Run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// "ok", or what "PRAGMA quick_check" found wrong; the SQLite result in `code`.
std::string QuickCheck(sqlite3* db, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (code != SQLITE_OK) return sqlite3_errmsg(db);
    std::string result;
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        result = text ? text : "";
        code = SQLITE_OK;
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return result;
}

// Empty when the prefs table has the columns the store reads and writes (the key unique,
// as the upsert needs), else what is wrong with it. `code` gets the SQLite result.
std::string ShapeProblem(sqlite3* db, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &stmt,
                              nullptr);
    if (code != SQLITE_OK) return sqlite3_errmsg(db);
    bool key = false, keyIsPrimary = false, type = false, value = false;
    int columns = 0;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++columns;
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string_view name = text ? text : "";
        if (name == "key") {
            key = true;
            keyIsPrimary = sqlite3_column_int(stmt, 1) == 1;
        }
        type = type || name == "type";
        value = value || name == "value";
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) return sqlite3_errmsg(db);
    code = SQLITE_OK;
    if (!key) return "the prefs table has no \"key\" column";
    if (!type) return "the prefs table has no \"type\" column";
    if (!value) return "the prefs table has no \"value\" column";
    if (!keyIsPrimary) return "the prefs table's \"key\" is not its primary key";
    if (columns != 3) return "the prefs table has " + std::to_string(columns) + " columns, not 3";
    return {};
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, std::chrono::milliseconds lockWait)
    : file_(std::move(file)), lockWait_(lockWait) {
    const OpenResult first = Open();
    if (first.status == OpenStatus::Ok) return;
    db_.reset();
    if (first.status == OpenStatus::Unavailable) {
        // Healthy as far as we know (locked by another process, say): never move it aside.
        log::Error("[prefs] preference store " + file_.string() + " cannot be used (" +
                   first.reason + "); preferences are not saved in this run");
        saved_ = false;
        return;
    }
    // Keep the damaged file for inspection, start afresh.
    std::error_code ec;
    const bool present =
        std::filesystem::exists(file_, ec) || std::filesystem::is_symlink(file_, ec);
    if (!present) {
        // Nothing there to move aside: the folder itself refuses a new store.
        log::Error("[prefs] cannot create preference store " + file_.string() + " (" +
                   first.reason + "); progress will not be saved");
        saved_ = false;
        OpenInMemory(false);
        return;
    }
    movedAside_ = files::MoveAside(file_);
    if (movedAside_.empty()) {
        // Never start over on top of a file that is still there: it may be fine to a
        // later run (or to a person) once whatever stood in the way is gone.
        log::Warning("[prefs] preference store " + file_.string() + " was unreadable (" +
                     first.reason +
                     ") and cannot be moved aside; it is left as it is and this run starts from "
                     "defaults; progress will not be saved");
        saved_ = false;
        OpenInMemory(false);
        return;
    }
    // Its journal belongs to it; left behind it would be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = file_;
        side += suffix;
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::path sideAside = movedAside_;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, ec);
        if (ec) std::filesystem::remove(side, ec);
    }
    log::Warning("[prefs] preference store " + file_.string() + " was unreadable (" + first.reason +
                 "); moved aside to " + movedAside_.string() + " and started a fresh one");
    const OpenResult fresh = Open();
    if (fresh.status != OpenStatus::Ok) {
        log::Error("[prefs] cannot create preference store " + file_.string() + ": " +
                   fresh.reason + "; progress will not be saved");
        saved_ = false;
        OpenInMemory(false);
    }
}

PreferenceStore::PreferenceStore(std::filesystem::path file, ReadOnly) : file_(std::move(file)) {
    saved_ = false;
    std::error_code ec;
    if (std::filesystem::exists(file_, ec)) {
        if (OpenInMemory(true)) {
            log::Info("[prefs] read " + file_.string() + " without writing to it; changes last " +
                      "for this run only");
            return;
        }
        log::Warning("[prefs] preference store " + file_.string() +
                     " cannot be read; it is left as it is and this run starts from defaults");
    }
    if (!OpenInMemory(false)) log::Error("[prefs] cannot start a preference store in memory");
}

bool PreferenceStore::OpenInMemory(bool copyFile) {
    db_ = std::make_unique<Db>();
    std::string problem;
    db_->handle =
        copyFile ? prefs_snapshot::OpenCopy(file_, &problem) : prefs_snapshot::OpenEmpty(&problem);
    int code = SQLITE_OK;
    if (db_->handle && QuickCheck(db_->handle, code) == "ok" && code == SQLITE_OK &&
        Exec(db_->handle,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
             "type INTEGER NOT NULL, value TEXT NOT NULL)") &&
        ShapeProblem(db_->handle, code).empty() && code == SQLITE_OK)
        return true;
    if (!problem.empty()) log::Warning("[prefs] " + file_.string() + ": " + problem);
    db_ = std::make_unique<Db>();
    return false;
}

PreferenceStore::~PreferenceStore() = default;

PreferenceStore::OpenResult PreferenceStore::Open() {
    db_ = std::make_unique<Db>();
    std::error_code ec;
    const bool onDisk = file_ != kInMemory;
    if (onDisk && file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    // SQLite would block on a pipe and read a device without end.
    if (onDisk && std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec))
        return {OpenStatus::Damaged, "not a regular file"};
    // Neither can a journal beside it be one; such a thing holds no data of ours.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!onDisk) break;
        std::filesystem::path side = file_;
        side += suffix;
        if (!files::PrepareAppend(side))
            return {OpenStatus::Unavailable, side.string() + " is in the way"};
    }
    const auto fail = [this](int code) {
        const std::string why = db_->handle ? sqlite3_errmsg(db_->handle) : sqlite3_errstr(code);
        if (IsLockWait(code))
            return OpenResult{OpenStatus::Unavailable, "locked by another process: " + why};
        if (IsSurroundings(code)) return OpenResult{OpenStatus::Unavailable, why};
        return OpenResult{OpenStatus::Damaged, why};
    };
    int code = sqlite3_open_v2(file_.c_str(), &db_->handle,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    if (code != SQLITE_OK) return fail(code);
    // Another process may hold the store for a moment (a backup, a second copy of the
    // game): wait for it rather than take it for damage.
    sqlite3_busy_timeout(db_->handle, static_cast<int>(lockWait_.count()));
    const std::string check = QuickCheck(db_->handle, code);
    if (code != SQLITE_OK) return fail(code);
    if (check != "ok") return {OpenStatus::Damaged, "integrity check: " + check};
    if ((code = Run(db_->handle, "PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (code = Run(db_->handle, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (code = Run(db_->handle,
                    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                    "type INTEGER NOT NULL, value TEXT NOT NULL)")) != SQLITE_OK)
        return fail(code);
    const std::string shape = ShapeProblem(db_->handle, code);
    if (code != SQLITE_OK) return fail(code);
    if (!shape.empty()) return {OpenStatus::Damaged, shape};
    // Every statement the store uses must compile against this table, or reads would give
    // defaults and writes vanish.
    for (const char* sql : {kSelect, kUpsert, kHas, kDelete})
        if (!db_->Prepare(sql)) return fail(sqlite3_extended_errcode(db_->handle));
    return {OpenStatus::Ok, {}};
}

std::optional<std::string> PreferenceStore::Read(std::string_view key) const {
    if (!db_ || !db_->handle) return std::nullopt;
    Statement s(*db_, kSelect);
    if (!s) return std::nullopt;
    s.Bind(1, key);
    const int code = sqlite3_step(s.get());
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        log::Warning("[prefs] read failed for " + std::string(key) + ": " +
                     sqlite3_errmsg(db_->handle) + "; using the default");
        return std::nullopt;
    }
    // The text whatever type it was written as: a number stored as text still reads.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    const int size = sqlite3_column_bytes(s.get(), 1);
    return std::string(text ? text : "", static_cast<size_t>(size));
}

void PreferenceStore::WarnUnreadable(std::string_view key, std::string_view text,
                                     std::string_view expected, std::string_view fallback) const {
    // Once per key and run: settings are read on every use.
    std::string& kinds = warned_[std::string(key)];
    if (kinds.find(expected) != std::string::npos) return;
    kinds += expected;
    std::string shown(text.substr(0, 64));
    if (text.size() > 64) shown += "...";
    log::Warning("[prefs] stored \"" + std::string(key) + "\" = \"" + shown + "\" is not " +
                 std::string(expected) + "; using " + std::string(fallback));
}

void PreferenceStore::Write(std::string_view key, Type type, std::string_view value) {
    ++revision_;
    if (!db_ || !db_->handle) {
        log::Warning("[prefs] store not open; dropped write of " + std::string(key));
        return;
    }
    warned_.erase(std::string(key));
    Statement s(*db_, kUpsert);
    if (!s) {
        log::Warning("[prefs] cannot write " + std::string(key) + ": " +
                     sqlite3_errmsg(db_->handle));
        return;
    }
    s.Bind(1, key);
    s.Bind(2, static_cast<int>(type));
    s.Bind(3, value);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        log::Warning("[prefs] write failed for " + std::string(key) + ": " +
                     sqlite3_errmsg(db_->handle));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto v = Read(key);
    if (!v) return defaultValue;
    if (auto n = value_text::ParseInt(*v)) return *n;
    WarnUnreadable(key, *v, "a whole number in the int range", std::to_string(defaultValue));
    return defaultValue;
}
void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, Type::Int, std::to_string(value));
}
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Read(key);
    if (!v) return defaultValue;
    if (auto n = value_text::ParseFloat(*v)) return *n;
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, defaultValue);
    WarnUnreadable(key, *v, "a finite number", std::string_view(buf, static_cast<size_t>(p - buf)));
    return defaultValue;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    Write(key, Type::Float, std::string_view(buf, static_cast<size_t>(p - buf)));
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Read(key);
    return v ? *v : std::string(defaultValue);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Type::String, value);
}
bool PreferenceStore::HasKey(std::string_view key) const {
    if (!db_ || !db_->handle) return false;
    Statement s(*db_, kHas);
    if (!s) return false;
    s.Bind(1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}
void PreferenceStore::DeleteKey(std::string_view key) {
    ++revision_;
    if (!db_ || !db_->handle) return;
    Statement s(*db_, kDelete);
    if (!s) return;
    s.Bind(1, key);
    sqlite3_step(s.get());
    warned_.erase(std::string(key));
}
void PreferenceStore::DeleteAll() {
    ++revision_;
    if (db_ && db_->handle) Exec(db_->handle, "DELETE FROM prefs");
    warned_.clear();
}

void PreferenceStore::Begin() {
    if (depth_++ > 0 || !db_ || !db_->handle) return;
    // IMMEDIATE: take the write lock now, so the commit cannot fail on a reader's lock.
    if (!Exec(db_->handle, "BEGIN IMMEDIATE"))
        log::Warning("[prefs] no transaction; the writes of this save commit one by one");
}

void PreferenceStore::Commit() {
    DASHFALL_ASSERT(depth_ > 0, "a Commit matching an earlier Begin");
    if (--depth_ > 0 || !db_ || !db_->handle) return;
    if (sqlite3_get_autocommit(db_->handle)) return;  // Begin failed: nothing is open
    if (!Exec(db_->handle, "COMMIT")) {
        Exec(db_->handle, "ROLLBACK");
        ++revision_;
        log::Warning("[prefs] a save could not be committed; the previous values are kept");
    }
}

// Facade ------------------------------------------------------------------------

PlayerPrefs::Transaction::Transaction() : store_(Store()) {
    if (store_) store_->Begin();
}

PlayerPrefs::Transaction::~Transaction() {
    if (store_) store_->Commit();
}

PreferenceStore* PlayerPrefs::Store() {
    return SubsystemSlot<PreferenceStore>::Get();
}

void PreferenceStore::OnInstalled() {
    SubsystemSlot<PreferenceStore>::Install(this);
}

void PreferenceStore::OnRemoved() {
    SubsystemSlot<PreferenceStore>::Remove(this);
}

namespace {
PreferenceStore* StoreForWrite(std::string_view key) {
    PreferenceStore* s = PlayerPrefs::Store();
    if (!s) log::Warning("[prefs] no live preference store; dropped " + std::string(key));
    return s;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view k, int d) {
    auto* s = Store();
    return s ? s->GetInt(k, d) : d;
}
void PlayerPrefs::SetInt(std::string_view k, int v) {
    if (auto* s = StoreForWrite(k)) s->SetInt(k, v);
}
float PlayerPrefs::GetFloat(std::string_view k, float d) {
    auto* s = Store();
    return s ? s->GetFloat(k, d) : d;
}
void PlayerPrefs::SetFloat(std::string_view k, float v) {
    if (auto* s = StoreForWrite(k)) s->SetFloat(k, v);
}
std::string PlayerPrefs::GetString(std::string_view k, std::string_view d) {
    auto* s = Store();
    return s ? s->GetString(k, d) : std::string(d);
}
void PlayerPrefs::SetString(std::string_view k, std::string_view v) {
    if (auto* s = StoreForWrite(k)) s->SetString(k, v);
}
bool PlayerPrefs::HasKey(std::string_view k) {
    auto* s = Store();
    return s && s->HasKey(k);
}
void PlayerPrefs::DeleteKey(std::string_view k) {
    if (auto* s = Store()) s->DeleteKey(k);
}
void PlayerPrefs::DeleteAll() {
    if (auto* s = Store()) s->DeleteAll();
}

}  // namespace engine
