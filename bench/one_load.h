#pragma once
// One project load, measured in a process of its own as one_build.h measures
// a build: what the frames table costs per row once loaded, and at its peak
// while it loads.

#include <cstdint>
#include <optional>
#include <string>

namespace vidlomar::bench {

struct TLoadFigures {
    double seconds = 0;     // LoadProject alone, wall clock
    int64_t rows = 0;       // rows of the loaded table
    int64_t peakBytes = 0;  // VmHWM after the load minus VmRSS just before it
    int64_t heldBytes = 0;  // VmRSS after the load minus VmRSS just before it
};

// Writes `rows` rows as a recording makes them (a frame row each, pointer,
// timing and name filled in) as the project "Rows" of the home folder `home`;
// returns its project file.
std::string WriteRowsProject(const std::string& home, int rows);

// Loads the project and prints the figures on standard output; returns the
// process's exit code (0 when loaded).
int RunOneLoad(const std::string& home, const std::string& projectFile);

std::optional<TLoadFigures> ParseLoadFigures(const std::string& output);

}  // namespace vidlomar::bench
