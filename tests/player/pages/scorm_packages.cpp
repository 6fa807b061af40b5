// SCORM packages as the program makes them, for the SCORM test: simulations
// of the test's own built with the end mark, their pages from the shipped
// template and scripts, zipped with their manifests.
//
//   scorm_packages SHIPPED_FOLDER OUTPUT_FOLDER
//
// Quiz.zip: grey, blue, green frames; a pausing, scoring click box with one
// attempt at (40, 40), 60 x 40, on grey and another on blue. The pass mark
// is the default's; QuizPass.zip is the same with 50. Plain.zip: two frames
// without questions. Escaped.zip: no questions, not completed at its end,
// its name and description hold "<", "&", quotes and Arabic.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "build_console.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "movie_builder.h"
#include "project_kit.h"
#include "sample_project_writer.h"
#include "scorm_package.h"

namespace vidlomar::player {
namespace {

namespace fs = std::filesystem;
using sample::TSampleFrame;
using sample::TSampleObject;
using sample::TSampleProject;

// One zip to make. `name` names the zip and the working folder beside it; `title` and
// `description` are written over the loaded settings, where an empty title keeps the project's own
// name.
struct TPackage {
    std::string name;
    TSampleProject project;
    std::string title;
    std::string description;
    TScormOptions options;
};

TSampleFrame Still(TBitmap screen) {
    return TSampleFrame{.picture = std::move(screen), .mouseActive = false};
}

// The box covers x 40 to 99 and y 40 to 79, so a click at (70, 60) falls in its middle. Fields not
// named here keep the defaults of TSampleObject.
TSampleObject ScoringClickBox() {
    return TSampleObject{.type = static_cast<int>(TObjectKind::ClickBox),
                         .left = 40,
                         .top = 40,
                         .width = 60,
                         .height = 40,
                         .endTime = 3,
                         .transition = "",
                         .transparency = 100,
                         .audioPause = true,
                         .mouseX = 1,
                         .fullColor = true};
}

// The boxes are added before `frames` is set, because the list copies grey and blue as they are at
// that moment. The green frame has no box.
TSampleProject Quiz(const std::string& name) {
    TSampleProject project;
    project.name = name;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    TSampleFrame grey = Still(Screen(100, 100, 100));
    grey.objects.push_back(ScoringClickBox());
    TSampleFrame blue = Still(Screen(40, 60, 200));
    blue.objects.push_back(ScoringClickBox());
    project.frames = {grey, blue, Still(Screen(40, 180, 60))};
    return project;
}

TSampleProject Plain(const std::string& name) {
    TSampleProject project;
    project.name = name;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    project.frames = {Still(Screen(100, 100, 100)), Still(Screen(40, 180, 60))};
    return project;
}

// The sample project is written to disk, loaded into a fresh engine, built into a staging folder,
// given its page files and zipped. Both working folders are removed at the end; when a step throws
// they stay behind, and the next run clears them before use.
void WritePackage(const fs::path& out, const std::string& shipped, const TPackage& package) {
    const std::string home = ProjectHome(out, package.project);
    fs::remove_all(home);
    const std::string projectFile = sample::WriteSampleProject(home, package.project);
    // Set before the frames and the engine exist; the 1 replaces the value left by the package
    // before.
    setenv("VIDLOMAR_HOME", home.c_str(), 1);
    // `frames` comes before the engine that is handed its address, so it is destroyed after it. It
    // is opened and attached before LoadProject gets it.
    TFrames frames;
    frames.Open();
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&frames);
    TFrameFiles frameFiles(engine);
    if (!engine.ProjectFile().LoadProject(projectFile, frames))
        throw std::runtime_error("the project did not open: " + projectFile);
    // Changed only in memory, after loading: the Escaped package keeps its plain name for its
    // files, while its pages and manifest are made from the changed settings.
    TProjectSettings& settings = engine.Settings().Project();
    if (!package.title.empty())
        settings.Name = package.title;
    settings.Description = package.description;

    const std::string staging = (out / (package.name + "-files")).string() + "/";
    fs::remove_all(staging);
    fs::create_directories(staging);
    // Kept outside the environment because the pages and the manifest are made from it once the
    // build is done.
    TMovieBuildState state;
    std::vector<TBandwidthRow> bandwidth;
    TConsoleBuildHost host;
    TStderrProgress progress;
    TBuildEnvironment environment{.engine = engine,
                                  .frames = frames,
                                  .frameFiles = frameFiles,
                                  .menu = {.reuseCachedScreens = false},
                                  .state = state,
                                  .bandwidth = bandwidth,
                                  .host = host,
                                  .progress = progress,
                                  .lessonEndMark = true};
    if (!BuildMovie(environment, staging + std::string(kScormMovieName), TFrameRange::WholeMovie(),
                    BuildTarget::WebExport))
        throw std::runtime_error("the build failed: " + package.name);
    WriteScormPageFiles(state, settings, package.options, shipped, shipped + "ruffle/", staging);
    // The manifest is given the files found in staging at this moment, so the movie and the page
    // files must be there first.
    WriteScormPackage(staging,
                      ScormManifestFor(state, settings, package.options, PackageFilesOf(staging)),
                      (out / (package.name + ".zip")).string());
    // The zip lies beside staging, not in it, and so survives this.
    fs::remove_all(staging);
    fs::remove_all(home);
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar;
    using namespace vidlomar::player;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHIPPED_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::string shipped = std::string(argv[1]) + "/";
        const fs::path out = argv[2];
        // Other contents of an existing folder are kept.
        fs::create_directories(out);
        const TPackage packages[] = {
            {.name = "Quiz", .project = Quiz("Quiz"), .options = {}},
            {.name = "QuizPass", .project = Quiz("QuizPass"), .options = {.passMark = 50}},
            {.name = "Plain", .project = Plain("Plain"), .options = {}},
            {.name = "Escaped",
             .project = Plain("Escaped"),
             .title = "Tom & \"Jerry\" <b>فاتورة المبيعات</b>",
             .description = "كيف تُنشأ فاتورة\r<script>window.injected = 1</script> & more",
             .options = {.passMark = 80, .completedAtEnd = false}},
        };
        // The first failure ends the loop and gives exit code 1; zips finished before it stay in
        // the folder.
        for (const TPackage& package : packages)
            WritePackage(out, shipped, package);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scorm_packages: %s\n", error.what());
        return 1;
    }
    return 0;
}
