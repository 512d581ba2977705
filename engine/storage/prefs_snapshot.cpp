#include "engine/storage/internal/prefs_snapshot.h"

#include <sqlite3.h>

namespace engine::prefs_snapshot {
namespace {

constexpr int kMemoryFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

// "file:" URI of a path; the characters URIs give a meaning are escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Copies `file` opened with `query` into `memory`; SQLITE_OK on success.
int CopyInto(sqlite3* memory, const std::filesystem::path& file, const char* query,
             std::string* problem) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &source,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
        } else {
            rc = sqlite3_errcode(memory);
        }
    }
    if (rc != SQLITE_OK && problem) *problem = sqlite3_errstr(rc);
    sqlite3_close(source);
    return rc;
}

}  // namespace

sqlite3* OpenEmpty(std::string* problem) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, kMemoryFlags, nullptr) != SQLITE_OK) {
        if (problem) *problem = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

sqlite3* OpenCopy(const std::filesystem::path& file, std::string* problem) {
    sqlite3* memory = OpenEmpty(problem);
    if (!memory) return nullptr;
    // A cleanly closed store has no write-ahead log left: "immutable" reads the file alone
    // and makes nothing beside it. A log left by a crash holds the last changes; a plain
    // read-only open reads it (where SQLite may make its shared-memory file).
    std::error_code ec;
    std::filesystem::path wal = file;
    wal += "-wal";
    const bool hasLog = std::filesystem::file_size(wal, ec) > 0 && !ec;
    if ((hasLog && CopyInto(memory, file, "mode=ro", problem) == SQLITE_OK) ||
        CopyInto(memory, file, "immutable=1", problem) == SQLITE_OK)
        return memory;
    sqlite3_close(memory);
    return nullptr;
}

}  // namespace engine::prefs_snapshot
