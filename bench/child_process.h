#pragma once
// Runs a program with data piped into its standard input and its standard
// output collected, and times it from start to exit. Benchmarks use it for
// the peer encoder and for builds in a fresh process of their own.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vidlomar::bench {

struct TChildRun {
    bool started = false;
    int exitCode = -1;  // 128 + signal for a killed program
    std::string output;
    double seconds = 0;     // start to exit, wall clock
    double cpuSeconds = 0;  // user and system time of the program
};

// arguments[0] is looked up in PATH. `input` is written in order on a thread
// of its own, then standard input is closed; standard error stays ours.
TChildRun RunChild(const std::vector<std::string>& arguments,
                   const std::vector<std::span<const uint8_t>>& input = {});

}  // namespace vidlomar::bench
