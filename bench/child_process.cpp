/*
 * Spawns a program with pipes on its standard input and output, feeds the first from a second
 * thread while the calling thread drains the other, then reaps the child for its status and CPU
 * time. Draining comes before waiting, since a child blocked on a full output pipe would not exit.
 * A failed pipe or spawn returns with started still false.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace vidlomar::bench {

namespace {

// Owns fd and closes it on both ways out. A write may take only part of a span, so done carries
// the offset into it.
void WriteAll(int fd, const std::vector<std::span<const uint8_t>>& input) {
    for (const auto& part : input) {
        size_t done = 0;
        while (done < part.size()) {
            const ssize_t n = ::write(fd, part.data() + done, part.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ::close(fd);  // the program stopped reading
                return;
            }
            done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
}

}  // namespace

TChildRun RunChild(const std::vector<std::string>& arguments,
                   const std::vector<std::span<const uint8_t>>& input) {
    TChildRun run;
    int in[2], out[2];
    // Close-on-exec keeps the child from holding the write end of its own input, which would hold
    // off end of file; the dup2 copies below do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        return run;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // A program that quits early must not kill us with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return run;
    }
    run.started = true;
    // Writing on this thread could deadlock, each side blocked on a full pipe.
    std::thread writer(WriteAll, in[1], std::cref(input));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // User 1 s 250000 µs and system 0 s 500000 µs give 1 + 0.75 = 1.75.
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    writer.join();
    // A program killed by signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace vidlomar::bench
