/*
 * Sends each log line to stderr, an optional file and the registered listeners. One process-wide
 * LogState holds all of it, and its mutex is taken by each public function that touches it, while
 * helpers such as CloseFile count on the caller holding it. The file is either a plain one that
 * SetFile appends to or a stamped run file from StartRunFile, and opening one closes the other.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/storage/files.h"
#include <unistd.h>

namespace engine::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    std::ofstream file;
    bool stamped = false;  // a run file: lines carry the seconds since its start
    std::chrono::steady_clock::time_point runStart;
    bool quiet = false;
};

LogState& State() {
    static LogState state;  // the process has one log
    return state;
}

const char* Prefix(Level level) {
    switch (level) {
        case Level::Warning:
            return "W ";
        case Level::Error:
            return "E ";
        default:
            return "I ";
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "[  12.345] ": wide enough that a long session's lines stay aligned.
void WriteStamp(std::ofstream& file, double seconds) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "[%8.3f] ", seconds);
    // snprintf returns the length the full text would have had, so the count is capped at 31 to
    // stay inside the buffer and leave out the terminating zero.
    if (n > 0) file.write(buf, std::min<int>(n, sizeof buf - 1));
}

void CloseFile(LogState& s) {
    if (!s.file.is_open()) return;
    if (s.stamped) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "==== run ended after %.1f s ====\n",
                      SecondsSince(s.runStart));
        s.file << buf;
    }
    s.file.close();
    // Reset so that a plain file opened next gets neither stamps nor a closing line.
    s.stamped = false;
}

bool Rotate(const std::filesystem::path& path, int keptRuns) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    auto numbered = [&](int n) {
        std::filesystem::path p = path;
        p += "." + std::to_string(n);
        return p;
    };
    if (keptRuns <= 0) return std::filesystem::remove(path, ec);
    // Goes from the oldest down, so no file is overwritten before it has moved: with keptRuns 3,
    // ".2" replaces ".3", then ".1" becomes ".2", and the current file takes ".1" last.
    for (int n = keptRuns; n > 1; --n) {
        const std::filesystem::path from = numbered(n - 1);
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, numbered(n), ec);
    }
    std::filesystem::rename(path, numbered(1), ec);
    return !ec;
}

}  // namespace

void Write(Level level, std::string_view message) {
    LogState& s = State();
    std::vector<Listener> copy;
    {
        std::lock_guard lock(s.mutex);
        // Quiet holds back info and warnings on stderr only; errors still show, and the file and
        // listeners get every level.
        if (!s.quiet || level == Level::Error)
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                         message.data());
        if (s.file.is_open()) {
            if (s.stamped) WriteStamp(s.file, SecondsSince(s.runStart));
            s.file << Prefix(level) << message << '\n';
            // Flushed per line, so lines already logged are not left in the stream's buffer if the
            // process dies.
            s.file.flush();
        }
        // Listeners are copied under the lock and called after it is released, so one may log, add
        // or remove listeners without deadlocking on this non-recursive mutex. One removed by
        // another thread meanwhile can still get this line.
        copy.reserve(s.listeners.size());
        for (auto& [id, fn] : s.listeners) copy.push_back(fn);
    }
    for (auto& fn : copy) fn(level, message);
}

void Info(std::string_view message) {
    Write(Level::Info, message);
}
void Warning(std::string_view message) {
    Write(Level::Warning, message);
}
void Error(std::string_view message) {
    Write(Level::Error, message);
}

int AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused on removal, so an old id cannot remove a newer listener.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& e) { return e.first == id; });
}

void SetFile(const std::filesystem::path& path) {
    // Before the lock: it may log. A pipe at the name would block the open.
    const bool openable = path.empty() || files::PrepareAppend(path);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed even if the new path cannot be opened; lines then go to stderr and
    // listeners only.
    CloseFile(s);
    if (path.empty() || !openable) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
}

bool StartRunFile(const std::filesystem::path& path, int keptRuns) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The new file first: where it cannot be made, the old logs stay where they are.
    std::filesystem::path fresh = path;
    fresh += ".new";
    std::filesystem::remove(fresh, ec);  // a leftover of ours (a pipe there would block)
    s.file.open(fresh, std::ios::trunc);
    if (!s.file) return false;
    bool placed = Rotate(path, keptRuns);
    if (placed) {
        // The stream stays open across the rename: on POSIX an open file follows its new name, so
        // later writes land at the final path.
        std::filesystem::rename(fresh, path, ec);
        placed = !ec;
    }
    if (!placed) {
        s.file.close();
        std::filesystem::remove(fresh, ec);
        return false;
    }
    s.stamped = true;
    // Zero point for the line stamps and the run's length; a steady clock keeps both right when
    // the wall clock is changed.
    s.runStart = std::chrono::steady_clock::now();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %z", &local);
    s.file << "==== Dashfall run started " << date << " (pid " << ::getpid() << ") ====\n";
    s.file.flush();
    return true;
}

void SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace engine::log
