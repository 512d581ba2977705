// The data folder as a shared resource: whether it can be written, and an advisory lock
// that keeps a second copy of the game off a folder already in use.
#pragma once
#include <filesystem>
#include <string>

namespace engine::files {

// Whether new files can be made in `dir`, found by creating and removing one. Permission
// bits cannot tell: root ignores them, and a read-only mount refuses even root.
bool CanCreateFilesIn(const std::filesystem::path& dir);

// An exclusive flock on the folder itself (works on read-only folders too), held while
// the object lives and released by the kernel if the process dies.
class FolderLock {
  public:
    enum class Status {
        Held,    // this process holds the lock
        Busy,    // another process holds it
        Failed,  // the folder cannot be opened; `error()` says why
    };

    explicit FolderLock(const std::filesystem::path& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status status() const { return status_; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    Status status_ = Status::Failed;
    std::string error_;
};

}  // namespace engine::files
