#pragma once
// An X server of the test's own: Xvfb on a free display number, started and
// waited for by the test, stopped (and its process reaped) when it goes.
// Tests that need a real X server (screen grabs, input watching, window
// shapes) use it instead of the offscreen platform.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace vidlomar::testing {

class XvfbServer {
  public:
    // `extraArguments` go to Xvfb as they are, e.g. {"-extension", "MIT-SHM"}
    // for a server without shared memory.
    explicit XvfbServer(int widthPx = 1280, int heightPx = 1024,
                        std::vector<std::string> extraArguments = {},
                        std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 3);  // -displayfd writes the display number there
            std::vector<std::string> arguments = {
                "Xvfb",      "-displayfd",
                "3",         "-screen",
                "0",         std::to_string(widthPx) + "x" + std::to_string(heightPx) + "x24",
                "-nolisten", "tcp",
                "-noreset"};
            arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            // A test that crashes takes its server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::execvp("Xvfb", argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
            pollfd wait{fds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (::poll(&wait, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0)
                break;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            if (c == '\n') {
                display_ = ":" + number;
                break;
            }
            number += c;
        }
        ::close(fds[0]);
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Empty when the server did not start (Xvfb missing, or the deadline passed).
    const std::string& Display() const { return display_; }
    bool Running() const { return !display_.empty(); }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vidlomar::testing
