/*
 * Reads and replaces whole files, and keeps the process-wide data folder that DataPath builds on.
 * WriteTextAtomic prepares new content under a ".tmp" name and renames it into place; a leftover
 * from an interrupted write is deleted when SetDataDir next binds that folder. MoveAside renames
 * an unwanted file to a free numbered name, and PrepareAppend uses it to clear a log's path.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine::files {
namespace {
std::filesystem::path g_dataDir;  // bound by the live engine
}

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "dashfall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dashfall";
    return std::filesystem::current_path() / "dashfall-data";
}

const std::filesystem::path& DataDir() {
    // Without an earlier SetDataDir, the first call settles on the default and later calls return
    // the same folder.
    if (g_dataDir.empty()) g_dataDir = DefaultDataDir();
    return g_dataDir;
}

void SetDataDir(const std::filesystem::path& dir) {
    // Bound even if creating it fails below, so DataPath still points here.
    g_dataDir = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        log::Warning("[files] cannot create data folder " + dir.string() + ": " + ec.message());
        return;
    }
    // Call SetDataDir before any write into this folder starts: the sweep cannot tell a temporary
    // in use from a leftover.
    RemoveStaleTemporaries(dir);
}

std::filesystem::path DataPath(std::string_view fileName) {
    // `fileName` must be relative; joining an absolute path would replace the folder.
    return DataDir() / fileName;
}

std::optional<std::string> ReadText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // Non-blocking open: a pipe at the name must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is an ordinary case, so it gets no warning.
        if (errno != ENOENT)
            log::Warning("[files] cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the one read even if the name changes
    // meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log::Warning("[files] " + path.string() + " is not a regular file; not read");
        return std::nullopt;
    }
    // The limit is inclusive: with maxBytes 100, a file of 100 bytes is read and one of 101 is
    // refused.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        log::Warning("[files] " + path.string() + " is larger than " + std::to_string(maxBytes) +
                     " bytes; not read");
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived; try again.
            if (errno == EINTR) continue;
            ::close(fd);
            log::Warning("[files] cannot read " + path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            log::Warning("[files] " + path.string() + " is larger than " +
                         std::to_string(maxBytes) + " bytes; not read");
            return std::nullopt;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    // An error here is not reported, since the open below then fails and warns.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    // A fresh file each time: whatever sits at the temporary name (a leftover, a pipe, a
    // link) is replaced rather than opened.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
        log::Warning("[files] cannot replace " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    // A folder at the temporary name passes the unlink check as EISDIR; O_EXCL makes the open fail
    // on it here.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::Warning("[files] cannot write " + tmp.string());
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on with
        // the remaining 5904.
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
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data.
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
        // rename would replace an existing file, so taken numbers are skipped to keep earlier
        // copies: with 1 and 2 present, this one becomes ".corrupt-3".
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) return {};
        return target;
    }
    // All 999 names are taken; the file stays where it is.
    return {};
}

bool PrepareAppend(const std::filesystem::path& path) {
    std::error_code ec;
    // status() follows links, so whether the name is itself a link is asked separately. A link to
    // nothing reads as not_found but is still moved aside, while a link to a regular file may
    // stay.
    const auto st = std::filesystem::status(path, ec);
    const bool linked = std::filesystem::is_symlink(path, ec);
    if (!linked && (st.type() == std::filesystem::file_type::not_found ||
                    st.type() == std::filesystem::file_type::regular))
        return true;
    if (linked && st.type() == std::filesystem::file_type::regular) return true;
    const auto aside = MoveAside(path);
    log::Warning("[files] " + path.string() + " is not a regular file; moved aside to " +
                 (aside.empty() ? std::string("(failed)") : aside.string()));
    return !aside.empty();
}

int RemoveStaleTemporaries(const std::filesystem::path& dir) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // "save.json.tmp" has the extension ".tmp" and the stem "save.json"; a file named just
        // ".tmp" has no extension and is kept.
        const auto& p = it->path();
        // Only our own leftovers: "<name>.tmp" beside a name, and never a folder.
        if (p.extension() != ".tmp" || p.stem().empty()) continue;
        // Separate from `ec`, which the loop condition reads: trouble with one entry must not end
        // the sweep.
        std::error_code typeEc;
        // is_directory follows links, so a link to a folder needs the second test; removing it
        // deletes the link, not its target.
        if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) continue;
        std::error_code rmEc;
        // False without an error means the file was already gone, so it is neither counted nor
        // warned about.
        if (std::filesystem::remove(p, rmEc)) {
            log::Info("[files] removed " + p.filename().string() + " left by an interrupted save");
            ++removed;
        } else if (rmEc) {
            log::Warning("[files] cannot remove " + p.string() + ": " + rmEc.message());
        }
    }
    return removed;
}

}  // namespace engine::files
