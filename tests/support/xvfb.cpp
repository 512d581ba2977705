/*
 * Gives the test process a usable X display, reusing one already named in DISPLAY or else forking
 * a private server. The child reports its display number through a pipe; the parent waits for it,
 * then exports DISPLAY. Success and error text stay in a function-local static, so a failed start
 * is not retried and later calls return the same error.
 */
#include "tests/support/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {
namespace {

// The private server: started once, stopped by the destructor at process exit.
class XvfbServer {
  public:
    XvfbServer() { Start(); }
    ~XvfbServer() {
        // pid_ stays -1 if no fork happened, and kill(-1, ...) would signal every process it may
        // reach.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ < 0) {
            error_ = "fork failed";
            return;
        }
        if (pid_ == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test process
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            // The pipe has no close-on-exec flag, so this descriptor number is still valid inside
            // Xvfb.
            const std::string fd = std::to_string(fds[1]);
            // -displayfd: the server picks a free display and writes its number.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Without this close, the parent's own write end would keep read() from seeing end of file
        // when the child exits early.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            const ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        // Covers a failed exec, an early exit and a timeout with no digits.
        if (number.empty()) {
            error_ = "Xvfb did not start (is the xvfb package installed?)";
            return;
        }
        // Reading "99\n" yields ":99".
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ok_ = true;
    }

    pid_t pid_ = -1;
    bool ok_ = false;
    std::string error_;
};

}  // namespace

bool EnsureDisplay(std::string* error) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    static XvfbServer server;  // one per test process
    if (!server.ok() && error) *error = server.error();
    return server.ok();
}

}  // namespace testsupport
