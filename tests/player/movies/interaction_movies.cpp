// Simulations built from projects: click boxes that pause the movie until
// the viewer clicks, count wrong clicks and go on or jump after the last
// one, text entry boxes that wait for the typed answer, their feedback
// captions, and the score the movie reports at its end.

#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "movie_kit.h"
#include "project_kit.h"

namespace vidlomar::player {
namespace {

using sample::TSampleFrame;
using sample::TSampleObject;
using sample::TSampleProject;

constexpr int kClickBox = static_cast<int>(TObjectKind::ClickBox);
constexpr int kTextEntryBox = static_cast<int>(TObjectKind::TextEntryBox);
constexpr int kCaption = static_cast<int>(TObjectKind::Caption);
constexpr int kFailure = 1;
constexpr int kSuccess = 2;

TSampleFrame Still(TBitmap screen) {
    return TSampleFrame{.picture = std::move(screen), .mouseActive = false};
}

// The failure caption at (130, 20) and the success caption at (130, 90),
// 80 x 30, each shown for 30 steps, both linked to object `box`.
void AddFeedback(TSampleFrame& frame, size_t box) {
    TSampleObject caption{.type = kCaption,
                          .width = 80,
                          .height = 30,
                          .timing = 30,
                          .transition = std::string(kNoTransitionName),
                          .image = "S1.bmp",
                          .linkTo = box};
    caption.left = 130;
    caption.top = 20;
    caption.fillColour = kFailure;
    caption.description = "Try again";
    frame.objects.push_back(caption);
    caption.top = 90;
    caption.fillColour = kSuccess;
    caption.description = "Right";
    frame.objects.push_back(caption);
}

// A pausing click box at (40, 40), 60 x 40, that scores: it leaves at a
// third of its frame, where the movie stops until a click.
TSampleObject ClickBox(int attempts) {
    return TSampleObject{.type = kClickBox,
                         .left = 40,
                         .top = 40,
                         .width = 60,
                         .height = 40,
                         .endTime = 3,
                         .transition = "",
                         .transparency = 100,
                         .audioPause = true,
                         .mouseX = attempts,
                         .fullColor = true};
}

TSampleProject Simulation(const char* name) {
    TSampleProject project;
    project.name = name;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    return project;
}

// Grey with the box, blue, green: two wrong clicks use up the box's two
// attempts, and the miss action jumps over blue to green.
void WriteClickMiss(const std::filesystem::path& folder) {
    TSampleProject project = Simulation("ClickMiss");
    TSampleFrame box = Still(Screen(100, 100, 100));
    TSampleObject click = ClickBox(2);
    click.action2 = static_cast<int>(TFrameAction::GoToFrame);
    click.urlWin2 = 3;
    box.objects = {click};
    AddFeedback(box, 0);
    project.frames = {box, Still(Screen(30, 60, 160)), Still(Screen(40, 140, 60))};
    TTwoToneCaptions captions;
    Build(folder, project, 0xFFFFFF, "interaction_click_miss.swf", &captions);
}

// Grey with the box (three attempts), then blue: one wrong click, then a
// right one that goes on.
void WriteClickHit(const std::filesystem::path& folder) {
    TSampleProject project = Simulation("ClickHit");
    // Six seconds, so that the frame goes on for a while after the click.
    TSampleFrame box = Still(Screen(100, 100, 100));
    box.timing = 300;
    box.objects = {ClickBox(3)};
    AddFeedback(box, 0);
    project.frames = {box, Still(Screen(30, 60, 160))};
    TTwoToneCaptions captions;
    Build(folder, project, 0xFFFFFF, "interaction_click_hit.swf", &captions);
}

// A scoring text entry box at (40, 40), 120 x 24, with `attempts`.
TSampleObject EntryBox(std::string answer, bool caseSensitive, int attempts) {
    return TSampleObject{.type = kTextEntryBox,
                         .left = 40,
                         .top = 40,
                         .width = 120,
                         .height = 24,
                         .transition = "",
                         .frameColour = attempts,
                         .description = std::move(answer),
                         .audioPause = true,
                         .active = caseSensitive,
                         .sounds = 14};
}

// Three boxes on grey, blue and purple, then green: "H\u00c9LLO" passes
// "h\u00e9llo" without letter case; "hello" fails "Hello" compared with case, its
// one attempt used up; "Rig" fails "Right", which has unlimited attempts, and
// "ht" typed after it passes.
void WriteEntries(const std::filesystem::path& folder) {
    TSampleProject project = Simulation("Entries");
    TSampleFrame first = Still(Screen(100, 100, 100));
    first.objects = {EntryBox("h\xC3\xA9llo", false, 1)};
    AddFeedback(first, 0);
    TSampleFrame second = Still(Screen(30, 60, 160));
    second.objects = {EntryBox("Hello", true, 1)};
    AddFeedback(second, 0);
    TSampleFrame third = Still(Screen(110, 30, 120));
    third.objects = {EntryBox("Right", true, 0)};
    AddFeedback(third, 0);
    project.frames = {first, second, third, Still(Screen(40, 140, 60))};
    TTwoToneCaptions captions;
    Build(folder, project, 0xFFFFFF, "interaction_entries.swf", &captions);
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    return vidlomar::player::RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        vidlomar::player::WriteClickMiss(folder);
        vidlomar::player::WriteClickHit(folder);
        vidlomar::player::WriteEntries(folder);
    });
}
