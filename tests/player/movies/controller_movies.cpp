// Movies with a playback controller, built from recorded projects as the
// program builds them: the project goes into a home folder of its own with
// the shipped controller pictures, and BuildMovie compiles it with the
// controller steps.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "build_console.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "movie_builder.h"
#include "movie_kit.h"
#include "paths/shipped_resources.h"
#include "playback_controller.h"
#include "sample_project_writer.h"

namespace vidlomar::player {
namespace {

using sample::TSampleFrame;
using sample::TSampleProject;

constexpr int kWidth = 480;
constexpr int kHeight = 270;

struct TRgb8 {
    uint8_t red, green, blue;
};

// Frame colours, one per frame; the controller's checks tell them apart.
constexpr TRgb8 kFrameColors[] = {
    {150, 30, 30}, {30, 130, 40}, {40, 60, 160}, {150, 120, 20}, {110, 40, 130}};

TBitmap Screen(TRgb8 color) {
    TBitmap picture(kWidth, kHeight, 24);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = picture.Row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[x * 3] = color.blue;
            row[x * 3 + 1] = color.green;
            row[x * 3 + 2] = color.red;
        }
    }
    return picture;
}

// Five frames of two seconds, one colour each, the pointer hidden.
TSampleProject Recording(const std::string& name) {
    TSampleProject project;
    project.name = name;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    for (const TRgb8 color : kFrameColors) {
        TSampleFrame& frame = project.frames.emplace_back();
        frame.picture = Screen(color);
        frame.mouseActive = false;
    }
    return project;
}

// Writes the project with the shipped pictures into its own home folder,
// lets `settings` change the project, and builds it into `movie` as a
// projector does (its close text is an FSCommand).
void Build(const std::filesystem::path& folder, const TSampleProject& project, const char* movie,
           const std::function<void(TProjectSettings&)>& settings) {
    const std::string home = (folder / (project.name + "-home")).string() + "/";
    std::filesystem::remove_all(home);
    const std::string projectFile = sample::WriteSampleProject(home, project);
    const TShippedInstall installed = InstallShippedResources(ShippedFolder(), home);
    if (!installed.Errors.empty())
        throw std::runtime_error("the shipped pictures are missing: " + installed.Errors.front());

    setenv("VIDLOMAR_HOME", home.c_str(), 1);
    TFrames frames;
    frames.Open();
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&frames);
    TFrameFiles frameFiles(engine);
    if (!engine.ProjectFile().LoadProject(projectFile, frames))
        throw std::runtime_error("the project did not open: " + projectFile);
    TProjectSettings& settingsOfProject = engine.Settings().Project();
    settingsOfProject.LoopMovie = false;
    settings(settingsOfProject);

    TMovieBuildState state;
    std::vector<TBandwidthRow> bandwidth;
    TConsoleBuildHost host;
    TStderrProgress progress;
    TPlaybackController controller;
    TBuildEnvironment environment{
        .engine = engine,
        .frames = frames,
        .frameFiles = frameFiles,
        .preferences = {.RecordClicks = false, .ProductWebSite = "www.example.org"},
        .menu = {.reuseCachedScreens = false},
        .state = state,
        .bandwidth = bandwidth,
        .host = host,
        .progress = progress,
        .controllerSteps = &controller};
    const std::string out = (folder / movie).string();
    if (!BuildMovie(environment, out, TFrameRange::WholeMovie(), BuildTarget::ProjectorExport))
        throw std::runtime_error(std::string("the build failed: ") + movie);
}

// The steel controller at the bottom centre with its progress bar, and the
// author details on the info screen.
void WriteSteel(const std::filesystem::path& folder) {
    Build(folder, Recording("Steel"), "controller_steel.swf", [](TProjectSettings& project) {
        project.Playbackstyle = "steel";
        project.Playbackcontrolpos = 6;
        project.ShowProgressBar = true;
        project.Author = "Dana Smith";
        project.Company = "Example Ltd";
        project.Email = "dana@example.org";
        project.Website = "www.example.org";
        project.Copyright = "(c) 2026";
    });
}

// The blue controller at the top left, after a loading screen.
void WriteBlue(const std::filesystem::path& folder) {
    Build(folder, Recording("Blue"), "controller_blue.swf", [](TProjectSettings& project) {
        project.Playbackstyle = "blue";
        project.Playbackcontrolpos = 1;
        project.ShowProgressBar = true;
        project.LoadingScreen = true;
        project.Preloader = "Loading-dots.bmp";
    });
}

// The round buttons at the bottom right, which jump by frame labels.
void WriteButtons(const std::filesystem::path& folder) {
    Build(folder, Recording("Buttons"), "controller_buttons.swf", [](TProjectSettings& project) {
        project.Playbackstyle = "buttons";
        project.Playbackcontrolpos = 4;
        project.ShowProgressBar = true;
    });
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    return vidlomar::player::RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        vidlomar::player::WriteSteel(folder);
        vidlomar::player::WriteBlue(folder);
        vidlomar::player::WriteButtons(folder);
    });
}
