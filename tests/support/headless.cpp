#include "tests/support/headless.h"

#include <unistd.h>

#include <atomic>

namespace testsupport {

std::filesystem::path MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir =
        std::filesystem::temp_directory_path() /
        ("dashfall-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testsupport
