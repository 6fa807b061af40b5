/*
 * Runs a child process with its standard output on a pipe, collects that output to its end and
 * then waits for the exit code. Tests pass the output to KeyValueLines to look up single results
 * by name.
 */
#pragma once
// Runs a program with its arguments (no shell) and returns what it printed.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace vidlomar::testing {

struct ProgramRun {
    // Stays -1 when the pipe or the start fails, or when a signal ends the program.
    int exitCode = -1;
    std::string output;  // standard output
};

inline ProgramRun RunProgram(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // A name without a slash is looked up on PATH. argv must hold at least the program.
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end has to be closed before reading, or read would never report the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ProgramRun run;
    char buffer[4096];
    ssize_t n = 0;
    // Reading comes before waitpid: a child that fills the pipe would block, and both would wait
    // forever.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// "key=value" lines as a map.
inline std::map<std::string, std::string> KeyValueLines(const std::string& text) {
    // Only the first '=' splits, so "a=b=c" gives "b=c" for "a". Lines without one are skipped,
    // and a repeated key keeps its last value.
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        at = end + 1;
    }
    return fields;
}

}  // namespace vidlomar::testing
