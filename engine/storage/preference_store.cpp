#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <charconv>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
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

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        log::Warning(std::string("[prefs] ") + (err ? err : "sqlite error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool Healthy(PreferenceStore::Db& db) {
    Statement check(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return text && std::string_view(text) == "ok";
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (Open()) return;
    // Keep the damaged file for inspection, start afresh.
    db_.reset();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        log::Error("[prefs] cannot create preference store " + file_.string() +
                   "; progress will not be saved");
        saved_ = false;
        OpenInMemory(false);
        return;
    }
    movedAside_ = files::MoveAside(file_);
    if (movedAside_.empty()) {
        // Never start over on top of a file that is still there: it may be fine to a
        // later run (or to a person) once whatever stood in the way is gone.
        log::Warning("[prefs] preference store " + file_.string() +
                     " was unreadable and cannot be moved aside; it is left as it is and this "
                     "run starts from defaults; progress will not be saved");
        saved_ = false;
        OpenInMemory(false);
        return;
    }
    log::Warning("[prefs] preference store " + file_.string() + " was unreadable; moved aside to " +
                 movedAside_.string() + " and started a fresh one");
    if (!Open()) {
        log::Error("[prefs] cannot create preference store " + file_.string() +
                   "; progress will not be saved");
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
    if (db_->handle && Healthy(*db_) &&
        Exec(db_->handle,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
             "type INTEGER NOT NULL, value TEXT NOT NULL)"))
        return true;
    if (!problem.empty()) log::Warning("[prefs] " + file_.string() + ": " + problem);
    db_ = std::make_unique<Db>();
    return false;
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::Open() {
    db_ = std::make_unique<Db>();
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_->handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_->handle, 2000);
    if (!Healthy(*db_)) return false;
    return Exec(db_->handle, "PRAGMA journal_mode=WAL") &&
           Exec(db_->handle, "PRAGMA synchronous=FULL") &&
           Exec(db_->handle,
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                "type INTEGER NOT NULL, value TEXT NOT NULL)");
}

std::optional<std::string> PreferenceStore::Read(std::string_view key, Type type) const {
    if (!db_ || !db_->handle) return std::nullopt;
    Statement s(*db_, "SELECT type, value FROM prefs WHERE key = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    if (sqlite3_column_int(s.get(), 0) != static_cast<int>(type)) return std::nullopt;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    const int size = sqlite3_column_bytes(s.get(), 1);
    return std::string(text ? text : "", static_cast<size_t>(size));
}

void PreferenceStore::Write(std::string_view key, Type type, std::string_view value) {
    if (!db_ || !db_->handle) {
        log::Warning("[prefs] store not open; dropped write of " + std::string(key));
        return;
    }
    Statement s(*db_,
                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!s) return;
    s.Bind(1, key);
    s.Bind(2, static_cast<int>(type));
    s.Bind(3, value);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        log::Warning("[prefs] write failed for " + std::string(key) + ": " +
                     sqlite3_errmsg(db_->handle));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto v = Read(key, Type::Int);
    if (!v) return defaultValue;
    int out = defaultValue;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    return ec == std::errc() ? out : defaultValue;
}
void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, Type::Int, std::to_string(value));
}
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Read(key, Type::Float);
    if (!v) return defaultValue;
    float out = defaultValue;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    return ec == std::errc() ? out : defaultValue;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    Write(key, Type::Float, std::string_view(buf, static_cast<size_t>(p - buf)));
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Read(key, Type::String);
    return v ? *v : std::string(defaultValue);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Type::String, value);
}
bool PreferenceStore::HasKey(std::string_view key) const {
    if (!db_ || !db_->handle) return false;
    Statement s(*db_, "SELECT 1 FROM prefs WHERE key = ?1");
    if (!s) return false;
    s.Bind(1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}
void PreferenceStore::DeleteKey(std::string_view key) {
    if (!db_ || !db_->handle) return;
    Statement s(*db_, "DELETE FROM prefs WHERE key = ?1");
    if (!s) return;
    s.Bind(1, key);
    sqlite3_step(s.get());
}
void PreferenceStore::DeleteAll() {
    if (db_ && db_->handle) Exec(db_->handle, "DELETE FROM prefs");
}

// Facade ------------------------------------------------------------------------

PreferenceStore* PlayerPrefs::Store() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<PreferenceStore>() : nullptr;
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
