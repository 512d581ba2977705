/*
 * Makes scratch folders for tests and lists folder contents by name.
 */
#include "tests/support/headless.h"

#include <unistd.h>

#include <atomic>

namespace testsupport {

std::filesystem::path MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates
    // calls within one. Clearing the path first drops leftovers from an earlier process with the
    // same id.
    auto dir =
        std::filesystem::temp_directory_path() /
        ("dashfall-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::set<std::string> FileNames(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

}  // namespace testsupport
