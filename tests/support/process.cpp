/*
 * Starts child processes with fork and exec and gathers their output through one pipe, or forks
 * briefly to test a path's access as another user. Changes of user, folder and environment happen
 * in the child, so the test process keeps its own.
 */
#include "tests/support/process.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

unsigned NobodyId() {
    const passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_uid : 65534u;
}

bool NobodyCanAccess(const std::filesystem::path& path, int mode) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const unsigned id = NobodyId();
        // Groups and gid go before the uid, because giving up root first would take away the right
        // to change them. Without root these calls fail and the answer is false.
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(2);
        _exit(access(path.c_str(), mode) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProcessResult RunProcess(const ChildProcess& child) {
    ProcessResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        // Both streams share one pipe, which keeps their output in the order it was written.
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        for (const auto& name : child.unsetEnv) unsetenv(name.c_str());
        for (const auto& [name, value] : child.setEnv) setenv(name.c_str(), value.c_str(), 1);
        if (!child.workingDir.empty() && chdir(child.workingDir.c_str()) != 0) _exit(126);
        if (child.asNobody && geteuid() == 0) {
            const unsigned id = NobodyId();
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(125);
        }
        std::vector<char*> argv;
        std::string program = child.program.string();
        argv.push_back(program.data());
        std::vector<std::string> args = child.args;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        // Reached only when the program could not be started. _exit leaves out the exit handlers
        // and buffered output copied from the test process.
        _exit(127);
    }
    // While the parent holds a write end, read would never report the end of the output.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    // Reading comes before waitpid: a child that fills the pipe would block, and waiting for it
    // first would hang both.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        result.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ProcessResult RunGame(std::vector<std::string> args) {
    ChildProcess child;
    child.program = DASHFALL_BINARY;
    child.args = std::move(args);
    return RunProcess(child);
}

}  // namespace testsupport
