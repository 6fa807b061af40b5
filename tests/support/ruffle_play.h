#pragma once
// Plays one movie in Ruffle through the player harness (tests/player): the
// steps are those of the harness's description files, as JSON text, and the
// result is the harness's exit code (0 when every step held).

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vidlomar::testing {

struct TRufflePaths {
    std::string node;     // the node program
    std::string harness;  // play_movies.js
    std::string modules;  // the harness's node_modules
    std::string shots;    // where the screenshots go
};

// `steps` is the JSON array of steps; `workFolder` takes the description files.
inline int PlayInRuffle(const TRufflePaths& paths, const std::string& movie,
                        const std::string& steps, const std::string& workFolder) {
    namespace fs = std::filesystem;
    const std::string checks = (fs::path(workFolder) / "ruffle_checks.json").string();
    std::ofstream(checks) << "{\"movies\": [{\"file\": \"" << fs::path(movie).filename().string()
                          << "\", \"steps\": " << steps << "}]}\n";
    const std::string sets = (fs::path(workFolder) / "ruffle_sets.json").string();
    std::ofstream(sets) << "[{\"name\": \"" << fs::path(movie).stem().string()
                        << "\", \"movies\": \"" << fs::path(movie).parent_path().string()
                        << "\", \"checks\": \"" << checks << "\", \"out\": \"" << paths.shots
                        << "\"}]\n";
    // The harness has deadlines of its own; this one stands for a player that hangs.
    const std::string command = "timeout 180 " + paths.node + " " + paths.harness + " --modules " +
                                paths.modules + " --sets " + sets;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vidlomar::testing
