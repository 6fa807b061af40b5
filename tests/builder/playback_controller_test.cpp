// The playback controller, the loading screen and the info screen in built
// movies, with the shipped controller pictures; and where the controller
// goes on the stage.

#include "playback_controller.h"

#include <filesystem>

#include "build_texts.h"
#include "builder_fixture.h"
#include "controller_layout.h"
#include "fs/file_bytes.h"
#include "strings/string_table.h"

namespace vidlomar::testing {
namespace {

namespace fs = std::filesystem;

TEST(ControllerLayoutTest, StartsAtTheCornerOrEdgeOfItsPosition) {
    struct Case {
        int position;
        bool vertical;
        int x, y;
    };
    // 300 pixels of pictures, 7 buttons of 30 × 20, on a 640 × 480 movie.
    const TControllerSpan span{
        .totalWidthPx = 300, .buttonCount = 7, .buttonWidthPx = 30, .buttonHeightPx = 20};
    for (const Case c : {Case{1, false, 4, 4}, Case{2, false, 336, 4}, Case{3, false, 4, 456},
                         Case{4, false, 336, 456}, Case{5, false, 170, 4}, Case{6, false, 170, 456},
                         Case{9, false, 4, 4}, Case{4, true, 606, 336}, Case{6, true, 305, 336},
                         Case{1, true, 4, 4}}) {
        const TControllerStart start = ControllerStart(c.position, c.vertical, span, 640, 480);
        EXPECT_EQ(start.x, c.x) << "position " << c.position << (c.vertical ? " vertical" : "");
        EXPECT_EQ(start.y, c.y) << "position " << c.position << (c.vertical ? " vertical" : "");
    }
}

class PlaybackControllerTest : public BuilderTest {
  protected:
    PlaybackControllerTest() {
        env.controllerSteps = &controller;
        const fs::path shipped(VIDLOMAR_SHIPPED_BUILD_DIR);
        for (const char* folder : {"graphics", "Preloaders"})
            fs::copy(shipped / folder, home.Path(folder), fs::copy_options::recursive);
        TProjectSettings& project = engine.Settings().Project();
        project.Playbackstyle = "steel";
        project.Playbackcontrolpos = 6;
        project.ShowProgressBar = true;
        project.MovieFadeIn = false;
        project.MovieFadeOut = false;
    }
    TProjectSettings& Project() { return engine.Settings().Project(); }
    // A copy of the steel pictures under another style name.
    void CopySteelAs(const std::string& style) {
        for (const auto& entry : fs::directory_iterator(home.Path("graphics"))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("steel-", 0) == 0)
                fs::copy_file(entry.path(), home.Path("graphics/" + style + name.substr(5)));
        }
    }

    TPlaybackController controller;
};

TEST_F(PlaybackControllerTest, SteelStyleGetsEveryButtonTheProgressClipsAndTheInfoScreen) {
    AddPlainFrames(3, 480, 270);
    ASSERT_TRUE(Build());
    EXPECT_TRUE(host.messages.empty());
    const Movie movie = Read();
    // Step buttons: forward and back are made again at every frame.
    for (const int depth : {32000, 32001, 32003, 32005, 32009, 32010})
        EXPECT_EQ(movie.Placements(depth).size(), 1u) << depth;
    for (const int depth : {32006, 32007})
        EXPECT_EQ(movie.Placements(depth).size(), 3u) << depth;
    for (const int depth : {31910, 31911, 33000, 3 + 11194})
        EXPECT_EQ(movie.Placements(depth).size(), 1u) << depth;
    EXPECT_EQ(movie.Count(tag::kFrameLabel), 3);
}

TEST_F(PlaybackControllerTest, WithoutTheProgressBarNeitherClipIsMade) {
    Project().ShowProgressBar = false;
    AddPlainFrames(1, 480, 270);
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    for (const int depth : {31910, 31911, 33000, 32010})
        EXPECT_TRUE(movie.Placements(depth).empty()) << depth;
    EXPECT_EQ(movie.Placements(32001).size(), 1u);
}

TEST_F(PlaybackControllerTest, AControllerWiderThanTheMovieCancelsTheBuildWithAMessage) {
    AddPlainFrames(2, 200, 120);
    EXPECT_FALSE(Build());
    EXPECT_EQ(host.messages, std::vector<std::string>{Str("BuildControllerTooLarge")});
    EXPECT_TRUE(fs::exists(output));  // a cancelled build still saves its file
}

TEST_F(PlaybackControllerTest, ACommandLineRunBuildsTheWholeMovieWithoutTheControl) {
    host.commandLineRun = true;
    AddPlainFrames(2, 200, 120);
    EXPECT_TRUE(Build());
    EXPECT_TRUE(host.messages.empty());
    const Movie movie = Read();
    for (const int depth : {32000, 32001, 31910, 33000})
        EXPECT_TRUE(movie.Placements(depth).empty()) << depth;
    // Every frame, as many as without a control at all.
    Project().Playbackcontrolpos = 0;
    ASSERT_TRUE(Build());
    EXPECT_EQ(movie.Count(tag::kShowFrame), Read().Count(tag::kShowFrame));
}

// A recording narrower than 375 pixels gets the blue control: it fits down to
// the handheld size of 230 pixels.
TEST_F(PlaybackControllerTest, TheBlueControlFitsTheSmallestRecording) {
    Project().Playbackstyle = "blue";
    AddPlainFrames(2, 230, 172);
    EXPECT_TRUE(Build());
    EXPECT_TRUE(host.messages.empty());
}

// Bad pictures: the movie is built without a controller and the user is
// told once.
TEST_F(PlaybackControllerTest, MissingOrDamagedStylesGiveAMovieWithoutController) {
    struct Case {
        std::string style;
        std::string message;
    };
    CopySteelAs("broken");
    CopySteelAs("nopreview");
    fs::remove(home.Path("graphics/nopreview-preview.bmp"));
    CopySteelAs("truncated");
    const std::string graphics = home.Path("graphics/");
    WriteFileAtomically(graphics + "broken-playButtonUp.bmp", "not a bitmap");
    const std::string steelPause = ReadFileBytes(graphics + "steel-pauseButtonDown.bmp");
    WriteFileAtomically(graphics + "truncated-pauseButtonDown.bmp", steelPause.substr(0, 300));
    AddPlainFrames(3, 480, 270);
    for (const Case& c :
         {Case{"nopreview", BuildText("BuildControllerStyleMissing", "nopreview")},
          Case{"../graphics/steel", BuildText("BuildControllerStyleMissing", "../graphics/steel")},
          Case{"broken", BuildText("BuildControllerDamaged", graphics + "broken-playButtonUp.bmp")},
          Case{"truncated",
               BuildText("BuildControllerDamaged", graphics + "truncated-pauseButtonDown.bmp")}}) {
        SCOPED_TRACE(c.style);
        host.messages.clear();
        Project().Playbackstyle = c.style;
        Project().Playbackcontrolpos = 6;
        ASSERT_TRUE(Build());
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        const Movie movie = Read();
        for (const int depth : {32001, 32010, 33000, 3 + 11194})
            EXPECT_TRUE(movie.Placements(depth).empty()) << depth;
    }
}

// No position, or a style of which there is nothing: no controller, and
// nothing to tell.
TEST_F(PlaybackControllerTest, NoPositionOrNoSuchStyleMeansNoControllerAndNoMessage) {
    AddPlainFrames(1, 480, 270);
    for (const auto& [position, style] : {std::pair{0, "steel"}, std::pair{6, "nosuch"}}) {
        Project().Playbackcontrolpos = position;
        Project().Playbackstyle = style;
        ASSERT_TRUE(Build());
        EXPECT_TRUE(host.messages.empty()) << style;
        EXPECT_TRUE(Read().Placements(32001).empty()) << style;
    }
}

// The loading picture fades in over 17 frames before the first frame, and
// leaves at it; a name that is not a plain file name, or a damaged picture,
// gives the built-in picture and a message.
TEST_F(PlaybackControllerTest, LoadingScreenTakesThePreloaderOrTheBuiltInPicture) {
    struct Case {
        std::string preloader;
        std::string message;
    };
    WriteFileAtomically(home.Path("Preloaders/damaged.bmp"), "BM junk");
    Project().LoadingScreen = true;
    AddPlainFrames(1, 480, 270);
    for (const Case& c :
         {Case{"Loading-dots.bmp", ""}, Case{"", ""}, Case{"missing.bmp", ""},
          Case{"../graphics/info.bmp", BuildText("BuildPreloaderNotPlain", "../graphics/info.bmp")},
          Case{"damaged.bmp",
               BuildText("BuildPreloaderDamaged", home.Path("Preloaders/damaged.bmp"))}}) {
        SCOPED_TRACE(c.preloader);
        host.messages.clear();
        Project().Preloader = c.preloader;
        ASSERT_TRUE(Build());
        EXPECT_EQ(host.messages, c.message.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.message});
        const Movie movie = Read();
        const std::vector<Placement> loading = movie.Placements(1 + 1003);
        ASSERT_EQ(loading.size(), 17u);
        EXPECT_TRUE(loading[1].character.has_value());
        EXPECT_EQ(loading[16].alphaAdd, 0);
        EXPECT_EQ(movie.Removals().front(), 1 + 1003);
    }
}

}  // namespace
}  // namespace vidlomar::testing
