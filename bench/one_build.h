#pragma once
// One movie build, measured in a process of its own: the benchmark starts
// this program again with a flag, the new process builds once and writes its
// figures to standard output, and the benchmark reads them back.

#include <cstdint>
#include <optional>
#include <string>

namespace vidlomar::bench {

struct TBuildFigures {
    double seconds = 0;           // BuildMovie alone, wall clock
    double cpuSeconds = 0;        // its user and system time on all threads
    int64_t movieBytes = 0;       // the file written
    int64_t frames = 0;           // captured frames built
    int64_t frameBytes = 0;       // one 24-bit frame of the movie's size
    int64_t peakGrowthBytes = 0;  // VmHWM after the build minus VmRSS just before it
    int64_t baselineBytes = 0;    // that VmRSS: the program with the project loaded
    // Screen image bytes of frame 1 and the smallest, median and largest of
    // the later frames that had one (the bandwidth rows).
    int64_t firstScreenBytes = 0;
    int64_t laterScreenMinBytes = 0;
    int64_t laterScreenMedianBytes = 0;
    int64_t laterScreenMaxBytes = 0;
    // The automatic backup a project's first build makes, timed apart: it is
    // made once, and later builds go without it.
    double backupSeconds = 0;
};

// The project's whole movie with every screen encoded anew (no cached
// images), with or without changed-region images; with `captions` the
// captions are drawn by the program's renderer (when this benchmark has it),
// else left out. Prints the figures on standard output; returns the
// process's exit code (0 when built).
int RunOneBuild(const std::string& home, const std::string& projectFile,
                const std::string& outputPath, bool changedRegions, bool captions);

// One line of "key value" pairs, and back; nullopt when a figure is missing.
std::string FormatBuildFigures(const TBuildFigures& figures);
std::optional<TBuildFigures> ParseBuildFigures(const std::string& output);

}  // namespace vidlomar::bench
