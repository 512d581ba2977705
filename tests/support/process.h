// Runs a program (the game binary) as a child process and collects what it prints, for
// tests of the executable's behaviour: exit codes, messages, files it leaves.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ChildProcess {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path workingDir;  // empty: the test's own
    std::vector<std::string> unsetEnv;
    std::vector<std::pair<std::string, std::string>> setEnv;
    // Run as the unprivileged "nobody" user (when the test runs as root): root writes
    // through any permission bits, so read-only folders are only read-only to others.
    bool asNobody = false;
};

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally (signal, failed start)
    std::string output;  // stdout and stderr, interleaved
};

ProcessResult RunProcess(const ChildProcess& child);
// The game binary built with these tests.
ProcessResult RunGame(std::vector<std::string> args);

// The uid/gid of "nobody" (65534 when the user database has no entry).
unsigned NobodyId();
// Whether "nobody" may reach `path` with access(2) `mode` (R_OK, X_OK...): a build in a
// private home folder cannot be run as nobody, and the tests that need it say so.
bool NobodyCanAccess(const std::filesystem::path& path, int mode);

}  // namespace testsupport
