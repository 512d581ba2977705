/*
 * Tests a folder by creating a file in it, and locks one through a descriptor that stays open as
 * long as the lock object.
 */
#include "engine/storage/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::files {

bool CanCreateFilesIn(const std::filesystem::path& dir) {
    std::filesystem::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

FolderLock::FolderLock(const std::filesystem::path& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // status_ keeps its initial Failed here.
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    // LOCK_NB returns at once instead of waiting for the other holder.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        status_ = Status::Held;
        return;
    }
    // Saved first, because the close below may overwrite errno.
    const int err = errno;
    status_ = err == EWOULDBLOCK ? Status::Busy : Status::Failed;
    error_ = std::strerror(err);
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine::files
