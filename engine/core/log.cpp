#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/storage/files.h"

namespace engine::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    std::ofstream file;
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

}  // namespace

void Write(Level level, std::string_view message) {
    LogState& s = State();
    std::vector<Listener> copy;
    {
        std::lock_guard lock(s.mutex);
        if (!s.quiet || level == Level::Error)
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                         message.data());
        if (s.file.is_open()) {
            s.file << Prefix(level) << message << '\n';
            s.file.flush();
        }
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
    if (s.file.is_open()) s.file.close();
    if (path.empty() || !openable) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
}

void SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace engine::log
