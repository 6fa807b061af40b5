#pragma once
// Running one outside converter program: an argument vector, never a shell,
// so no file name can change what runs. The program gets its own process
// group, so that a cancel or a timeout also ends the helpers it starts.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vidlomar {

enum class TProcessEnd { Exited, Cancelled, TimedOut, NotStarted };

struct TProcessResult {
    TProcessEnd end = TProcessEnd::NotStarted;
    int exitCode = -1;      // when Exited; 128 + signal for a killed program
    std::string errorText;  // the last part of what the program wrote to stderr
};

// Runs `arguments` (arguments[0] is the full path of the program) in
// `workingFolder` with stdin and stdout on /dev/null. `keepGoing` is asked
// every few milliseconds while the program runs; false kills it. Blocks the
// calling thread until the program ended.
TProcessResult RunConverterProgram(const std::vector<std::string>& arguments,
                                   const std::string& workingFolder,
                                   std::chrono::milliseconds timeout,
                                   const std::function<bool()>& keepGoing);

}  // namespace vidlomar
