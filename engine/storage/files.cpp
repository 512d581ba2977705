#include "engine/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine::files {
namespace {
std::filesystem::path g_dataDir;  // bound by the live engine
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "dashfall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dashfall";
    return std::filesystem::current_path() / "dashfall-data";
}

const std::filesystem::path& DataDir() {
    if (g_dataDir.empty()) g_dataDir = DefaultDataDir();
    return g_dataDir;
}

void SetDataDir(const std::filesystem::path& dir) {
    g_dataDir = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log::Warning("[files] cannot create data folder " + dir.string() + ": " + ec.message());
}

std::filesystem::path DataPath(std::string_view fileName) {
    return DataDir() / fileName;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::Warning("[files] cannot write " + tmp.string());
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            std::filesystem::remove(tmp, ec);
            log::Warning("[files] short write to " + tmp.string());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(tmp, ec);
        log::Warning("[files] cannot replace " + path.string());
        return false;
    }
    // Make the rename itself durable.
    if (path.has_parent_path()) {
        int dfd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

std::string AsideNote(const std::filesystem::path& aside) {
    return aside.empty() ? "left where it is (it cannot be moved aside)"
                         : "kept as " + aside.string();
}

std::filesystem::path MoveAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path target = path;
        target += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) return {};
        return target;
    }
    return {};
}

}  // namespace engine::files
