// Movies built from recorded projects, as the program builds them: a project
// is written into a home folder of its own and BuildMovie compiles it.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "build_console.h"
#include "caption_renderer.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "movie_builder.h"
#include "movie_kit.h"
#include "project_kit.h"
#include "sample_project_writer.h"

namespace vidlomar::player {
namespace {

using sample::TSampleFrame;
using sample::TSampleObject;
using sample::TSampleProject;

// Two frames of two seconds each: a dark red screen that fades in, then the
// same screen with a light square, stored as a changed region. The pointer
// rests at (60, 50) during the first frame, glides to (170, 110) at its end,
// and double-clicks there in yellow.
void WriteRecording(const std::filesystem::path& folder) {
    TSampleProject project;
    project.name = "Recording";
    project.movieFadeOut = false;
    TSampleFrame first{.picture = Screen(120, 20, 20), .mouseX = 60, .mouseY = 50};
    TSampleFrame second{.picture = Screen(120, 20, 20), .mouseX = 170, .mouseY = 110};
    second.sounds = 2;
    FillRect(second.picture, 100, 20, 40, 30, 230, 230, 230);
    project.frames = {first, second};
    Build(folder, project, 0x00FFFF, "builder_recording.swf");
}

// The pointer hidden and frames shorter than their default: three frames of
// one green, one grey and one purple screen, a second and a half, one second
// and the rest (long enough that a busy machine's first look finds frame 1).
void WriteTimings(const std::filesystem::path& folder) {
    TSampleProject project;
    project.name = "Timings";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    TSampleFrame green{.picture = Screen(20, 140, 40), .mouseActive = false, .timing = 75};
    TSampleFrame grey{.picture = Screen(90, 90, 90), .mouseActive = false, .timing = 50};
    TSampleFrame purple{.picture = Screen(110, 30, 120), .mouseActive = false};
    project.frames = {green, grey, purple};
    Build(folder, project, 0xFFFFFF, "builder_timings.swf");
}

// A screen wider than a 16-bit stage field holds: 1920 pixels, with a
// dark blue band at its right end.
void WriteWideScreen(const std::filesystem::path& folder) {
    TSampleProject project;
    project.name = "Wide";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    TSampleFrame frame{.picture = Screen(200, 200, 60, 1920, 40), .mouseActive = false};
    FillRect(frame.picture, 1800, 0, 120, 40, 20, 20, 120);
    project.frames = {frame};
    Build(folder, project, 0xFFFFFF, "builder_wide.swf");
}

// A 4K screen, wider and taller than one shape edge holds (3276 pixels):
// dark grey with an orange block at its bottom-right corner for half a
// second, then the same with the block blue, where the movie stops. A 4K
// screenshot takes seconds on a software renderer, so only the last frame
// is looked at.
void WriteUltraHdScreen(const std::filesystem::path& folder) {
    constexpr int kUhdWidth = 3840;
    constexpr int kUhdHeight = 2160;
    TSampleProject project;
    project.name = "UltraHd";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    TSampleFrame first{
        .picture = Screen(50, 50, 50, kUhdWidth, kUhdHeight), .mouseActive = false, .timing = 75};
    FillRect(first.picture, kUhdWidth - 100, kUhdHeight - 60, 100, 60, 230, 120, 20);
    TSampleFrame second = first;
    second.timing = 0;
    FillRect(second.picture, kUhdWidth - 100, kUhdHeight - 60, 100, 60, 20, 60, 200);
    project.frames = {first, second};
    Build(folder, project, 0xFFFFFF, "builder_uhd.swf");
}

TSampleProject StillProject(const char* name, TBitmap screen, int timing = 0) {
    TSampleProject project;
    project.name = name;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    project.frames = {
        TSampleFrame{.picture = std::move(screen), .mouseActive = false, .timing = timing}};
    return project;
}

constexpr int kCaption = static_cast<int>(TObjectKind::Caption);

// Two captions that both start at step 20 (1 s) of a two-second frame: the
// first at (20, 20) fades in, lingers for 45 steps after its end time (half
// the frame) and fades out; the second, at (120, 90), follows only then. The
// frame lasts until the second has gone (about 9 s).
void WriteCaptions(const std::filesystem::path& folder) {
    TSampleProject project = StillProject("Captions", Screen(100, 100, 100));
    TSampleObject first{.type = kCaption,
                        .left = 20,
                        .top = 20,
                        .width = 80,
                        .height = 40,
                        .startTime = 20,
                        .endTime = 5,
                        .timing = 30,
                        .image = "S1.bmp",
                        .description = "First"};
    TSampleObject second = first;
    second.left = 120;
    second.top = 90;
    second.description = "Second";
    project.frames[0].objects = {first, second};
    TTwoToneCaptions captions;
    Build(folder, project, 0xFFFFFF, "builder_captions.swf", &captions);
}

// A red box half transparent at (40, 30) with a black frame, and a white
// picture at 50 % opacity at (150, 30), on green.
void WriteBoxAndImage(const std::filesystem::path& folder) {
    TSampleProject project = StillProject("BoxAndImage", Screen(20, 120, 60));
    TBitmap white(60, 40, 24);
    std::fill(white.Pixels.begin(), white.Pixels.end(), uint8_t{255});
    project.frames[0].objects = {
        {.type = static_cast<int>(TObjectKind::HighlightBox),
         .left = 40,
         .top = 30,
         .width = 100,
         .height = 60,
         .transition = std::string(kNoTransitionName),
         .transparency = 50,
         .fillColour = 0x0000FF,
         .frameColour = 0,
         .frameWidth = 2},
        {.type = static_cast<int>(TObjectKind::Image),
         .left = 150,
         .top = 30,
         .transition = std::string(kNoTransitionName),
         .transparency = 50,
         .image = "white.bmp",
         .picture = white},
    };
    Build(folder, project, 0xFFFFFF, "builder_box_image.swf");
}

// An invisible area at (20, 20), 80 x 60, that shows the caption at
// (130, 40) while the pointer is over it; the frame lasts eight seconds.
void WriteRollover(const std::filesystem::path& folder) {
    TSampleProject project = StillProject("Rollover", Screen(100, 100, 100), 400);
    project.frames[0].objects = {
        {.type = static_cast<int>(TObjectKind::RolloverArea),
         .left = 20,
         .top = 20,
         .width = 80,
         .height = 60,
         .transition = "",
         .transparency = 100,
         .linkTo = 1},
        {.type = static_cast<int>(TObjectKind::RolloverCaption),
         .left = 130,
         .top = 40,
         .width = 80,
         .height = 40,
         .transition = std::string(kNoTransitionName),
         .image = "S1.bmp",
         .description = "Over"},
    };
    TTwoToneCaptions captions;
    Build(folder, project, 0xFFFFFF, "builder_rollover.swf", &captions);
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    return vidlomar::player::RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        vidlomar::player::WriteRecording(folder);
        vidlomar::player::WriteTimings(folder);
        vidlomar::player::WriteWideScreen(folder);
        vidlomar::player::WriteCaptions(folder);
        vidlomar::player::WriteBoxAndImage(folder);
        vidlomar::player::WriteRollover(folder);
        vidlomar::player::WriteUltraHdScreen(folder);
    });
}
