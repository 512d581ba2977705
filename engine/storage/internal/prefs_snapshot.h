// SQLite helpers for a preference store that cannot be saved: the data lives in memory
// for the run, starting empty or as a copy of the file on disk (which is never written).
#pragma once
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::prefs_snapshot {

// A fresh, empty in-memory database; null (with `problem` set) on failure.
sqlite3* OpenEmpty(std::string* problem);
// An in-memory copy of `file`, read without writing anything beside it (no journal, no
// lock files); null (with `problem` set) when it cannot be read.
sqlite3* OpenCopy(const std::filesystem::path& file, std::string* problem);

}  // namespace engine::prefs_snapshot
