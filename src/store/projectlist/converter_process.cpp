/*
 * Starts a child process with fork and execv, then polls it from the calling thread until it
 * exits, is cancelled or runs out of time. Each round drains the error pipe, asks waitpid without
 * blocking and tests the two reasons to stop. `end` stays NotStarted until one of those reasons
 * applies, which is how the code after the loop recognises a program that ended by itself.
 */
#include "projectlist/converter_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace vidlomar {
namespace {

constexpr size_t kKeptErrorBytes = 2000;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Appends what the pipe holds now, keeping the last bytes only.
void DrainPipe(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero is end of file; a negative result also covers an empty pipe, as the read end is
        // non-blocking.
        if (n <= 0)
            return;
        text.append(buffer, static_cast<size_t>(n));
        // Cutting only past 4000 bytes keeps the erases rare; RunConverterProgram trims the rest
        // to 2000 at the end.
        if (text.size() > 2 * kKeptErrorBytes)
            text.erase(0, text.size() - kKeptErrorBytes);
    }
}

}  // namespace

TProcessResult RunConverterProgram(const std::vector<std::string>& arguments,
                                   const std::string& workingFolder,
                                   std::chrono::milliseconds timeout,
                                   const std::function<bool()>& keepGoing) {
    TProcessResult result;
    if (arguments.empty())
        return result;
    // Built before the fork, since the child must not allocate memory; the pointers lead into
    // `arguments`.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return result;
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
        }
        ::dup2(errorPipe[1], STDERR_FILENO);
        if (::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // also here: the parent may kill before the child ran
    ::close(errorPipe[1]);
    ::fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        // Read every round, or a program that writes much would fill the pipe and block until the
        // timeout.
        DrainPipe(errorPipe[0], result.errorText);
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            // No status is to be had: the result is Exited with exitCode left at -1.
            status = -1;
            break;
        }
        const bool cancelled = keepGoing && !keepGoing();
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (cancelled || late) {
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result.end = cancelled ? TProcessEnd::Cancelled : TProcessEnd::TimedOut;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    // Fetches what was written between the last drain and the exit.
    DrainPipe(errorPipe[0], result.errorText);
    ::close(errorPipe[0]);
    if (result.errorText.size() > kKeptErrorBytes)
        result.errorText.erase(0, result.errorText.size() - kKeptErrorBytes);

    if (result.end == TProcessEnd::NotStarted) {
        result.end = TProcessEnd::Exited;
        // A failed chdir or execv arrives here too, as Exited with 126 or 127; a program ended by
        // SIGSEGV (11) gives 139.
        if (status >= 0 && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        else if (status >= 0 && WIFSIGNALED(status))
            result.exitCode = 128 + WTERMSIG(status);
    }
    // No group kill after the program was reaped: its id may be reused.
    return result;
}

}  // namespace vidlomar
