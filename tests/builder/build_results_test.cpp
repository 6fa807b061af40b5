/*
 * Builds small projects with the fixture and checks what a build leaves behind: the tags of the
 * written movie, the figures in the build state and bandwidth rows, and the messages and events
 * the host receives. A test sets the project up first, then calls Build, then parses the file at
 * `output` with Read. Build clears the bandwidth rows but not the host's messages or the event
 * log, so a test that builds more than once clears those itself. Two helper tests stand apart from
 * a full build: one for sprite clips, one run over controller styles and closing actions by
 * target.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "build_console.h"
#include "build_sprites.h"
#include "build_texts.h"
#include "builder_fixture.h"
#include "caption_renderer.h"
#include "errors.h"
#include "strings/string_table.h"
#include "tablefile/frames_table_file.h"
#include "writer/swf_lib.h"

namespace vidlomar::testing {
namespace {

class BuildResultsTest : public BuilderTest {};

TEST_F(BuildResultsTest, MovieStartsWithItsInformationTagsAndEndsWithEnd) {
    engine.Settings().Project().ProjectBuildNumber = 7;
    engine.Settings().Project().Name = "Demo";
    // The low byte is red: 0x332211 comes out as the bytes 0x11, 0x22, 0x33, because the tag
    // stores red first.
    engine.Settings().Project().BackColor = 0x332211;
    AddPlainFrames(2, 64, 48);
    ASSERT_TRUE(Build());
    // The movie carries the number from before the increase: tag 998 holds "7" while the project
    // has already moved on to 8.
    EXPECT_EQ(engine.Settings().Project().ProjectBuildNumber, 8);
    const Movie movie = Read();
    EXPECT_EQ(movie.header.version, 4);
    // The frame rate is 8.8 fixed point, so 20 frames a second is 20 << 8. The width below is in
    // twips, 20 to a pixel, so 64 pixels give 1280.
    EXPECT_EQ(movie.header.frameRate88, 20u << 8);
    EXPECT_EQ(movie.header.xMax - movie.header.xMin, 64 * 20);
    EXPECT_EQ(movie.header.frameCount, static_cast<uint32_t>(movie.Count(tag::kShowFrame)));
    // Stops the test here if tags are missing, since the checks below index tags 0 to 4 directly.
    ASSERT_GE(movie.tags.size(), 5u);
    const std::vector<std::pair<int, std::string>> strings = {
        {999, "Vidlomar3.0"}, {998, "7"}, {997, output}, {996, "Demo"}};
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(movie.tags[i].code, strings[i].first);
        EXPECT_EQ(movie.StringTag(i), strings[i].second);
    }
    EXPECT_EQ(movie.tags[4].code, tag::kSetBackgroundColor);
    EXPECT_EQ(std::vector<uint8_t>(movie.tags[4].content.begin(), movie.tags[4].content.end()),
              (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(movie.tags.back().code, tag::kEnd);
    EXPECT_EQ(movie.Count(tag::kEnd), 1);
}

TEST_F(BuildResultsTest, BuildLeavesItsFiguresBackupAndRebuildFlag) {
    engine.ProjectFile().SetPath(home.Path("Projects/demo.vqp"));
    home.WriteFile("Projects/demo.vqp", "[Main]\r\n");
    SaveFramesTable(frames, engine.ProjectFile().Path());
    // The fixture starts with this flag true; clearing it makes this build write the backups
    // checked below and set the flag again.
    engine.Settings().Project().BackedUp = false;
    AddPlainFrames(3);
    ASSERT_TRUE(Build());

    EXPECT_TRUE(engine.Settings().Project().BackedUp);
    EXPECT_TRUE(home.Exists("Projects/autobackup.sqz"));
    EXPECT_TRUE(std::filesystem::exists(FramesBackupPath(engine.ProjectFile().Path())));
    EXPECT_FALSE(engine.UserFlags().CompleteRebuild());
    EXPECT_FALSE(state.buildInProgress);

    // Entry 0 is unused, so three frames give four entries. Each start is the sum of the SWF
    // frames before it, and frame 1 starts at 0.
    ASSERT_EQ(state.frameStartMap.size(), 4u);
    EXPECT_EQ(state.frameStartMap[1], 0);
    EXPECT_EQ(state.frameStartMap[2], FramesOf(1));
    EXPECT_EQ(state.frameStartMap[3], FramesOf(1) + FramesOf(2));
    EXPECT_EQ(state.lastBuiltFrame, 3);
    EXPECT_EQ(state.movieWidth, 40);
    EXPECT_EQ(state.MovieStats.DimensionsText, "40 x 30");
    EXPECT_EQ(state.MovieStats.FrameRateText, "10 fps");
    // The three frames take 120 SWF frames and one more closes the movie, which gives the 121 in
    // the info text. At 20 a second that is 6.05 seconds, shown as 00:06.
    EXPECT_EQ(state.MovieStats.FrameCount, FramesOf(1) + FramesOf(2) + FramesOf(3) + 1);

    EXPECT_EQ(host.heading, Str("MovieInfoHeading"));
    EXPECT_EQ(host.info, engine.Settings().Project().Info);
    EXPECT_EQ(std::count(host.info.begin(), host.info.end(), '\r'), 5);
    EXPECT_NE(host.info.find(Str("InfoTime") + ": 00:06 (121)"), std::string::npos);

    ASSERT_TRUE(Build(TFrameRange::FromFrame(2)));
    EXPECT_TRUE(engine.UserFlags().CompleteRebuild());  // a partial build
}

TEST_F(BuildResultsTest, HostHearsTheBuildStartAndFinishInsideTheProgress) {
    struct Case {
        const char* label;
        TFrameRange range;
        bool picture;  // frame 1's picture is there
        EventLog events;
    };
    // A frame built alone is quiet and never shows the progress window. A failed build still sends
    // "finished" and "hide", so the window does not stay open, but it sends no movie info.
    const Case cases[] = {
        {"whole", TFrameRange::WholeMovie(), true, {"show", "started", "finished", "hide", "info"}},
        {"alone", TFrameRange::FrameAlone(1), true, {"started quiet", "finished quiet", "info"}},
        {"failed", TFrameRange::WholeMovie(), false, {"show", "started", "finished", "hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both the table and the frame counter must go back to nothing, because AddFrames numbers
        // on from the counter. Without this the second case would get frames 3 and 4, and
        // FrameAlone(1) would miss them.
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        AddPlainFrames(2);
        // AddPlainFrames has just written the picture again, so it has to be removed after that
        // call.
        if (!c.picture)
            std::filesystem::remove(FramePath(1, kFramePictureExt));
        // The log gathers events over all cases, so it is emptied right before the build under
        // test.
        events.clear();
        if (c.picture)
            EXPECT_TRUE(Build(c.range));
        else
            EXPECT_THROW(Build(c.range), TFileError);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(BuildResultsTest, CancelledBuildStillSavesAFinishedFile) {
    AddPlainFrames(4);
    // The progress sets its cancelled flag when the second frame is announced. The builder then
    // completes that frame and stops, which leaves two bandwidth rows out of four frames.
    progress.cancelAtFrame = 2;
    EXPECT_FALSE(Build());
    ASSERT_EQ(bandwidth.size(), 2u);  // frame 2 was still finished
    const Movie movie = Read();
    EXPECT_EQ(movie.tags.back().code, tag::kEnd);
    EXPECT_EQ(movie.Count(tag::kDoAction), 0);  // no Stop of the last frame
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BuildResultsTest, UnwritableOutputIsReportedAndFails) {
    AddPlainFrames(1);
    const std::string path = home.Path("missing-folder/movie.swf");
    // An output that can't be saved gives a false result and a message, unlike a missing frame
    // picture, which throws TFileError. The movie info is still shown.
    EXPECT_FALSE(Build(TFrameRange::WholeMovie(), path));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], " " + path + "  غير قادر على حفظ الملف");
    EXPECT_FALSE(state.buildInProgress);
    EXPECT_FALSE(host.info.empty());
}

// A renderer whose styles were missing twice: the build says so in one
// message at its end, and the next build has nothing left to say.
class MissingStylesRenderer : public TCaptionRenderer {
  public:
    TRenderedCaption RenderCaption(TCaption&) override { return {}; }
    // Hands the list over and leaves it empty, so a second call returns nothing.
    std::vector<std::string> TakeStyleProblems() override { return std::exchange(problems, {}); }
    std::vector<std::string> problems = {"no gone1.bmp", "no lost3.bmp"};
};

TEST_F(BuildResultsTest, MissingCaptionStylesAreToldOncePerBuild) {
    AddPlainFrames(2);
    MissingStylesRenderer renderer;
    env.captionRenderer = &renderer;
    EXPECT_TRUE(Build());
    EXPECT_EQ(host.messages, std::vector<std::string>{"no gone1.bmp\nno lost3.bmp"});
    // Messages pile up over builds; without this the check below would still see the first build's
    // text.
    host.messages.clear();
    EXPECT_TRUE(Build());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BuildResultsTest, EmptyProjectBuildsNothing) {
    EXPECT_FALSE(Build());
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(host.messages, std::vector<std::string>{Str("BuildNoFrames")});
}

TEST_F(BuildResultsTest, FrameNarrationStopsOtherSoundsThenStarts) {
    CopyProgramSounds();
    // With click and key sounds off, the first DefineSound tag found below is the narration.
    env.preferences.RecordClicks = false;
    env.preferences.PlayKeyClicks = false;
    engine.Settings().Project().ShowMouse = false;
    AddPlainFrames(1);
    std::filesystem::copy_file(home.Path("mouse.mp3"),
                               engine.Folders().ProjectFolder() + "Frame1.mp3");
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    const int sound = movie.Find(tag::kDefineSound);
    ASSERT_GE(sound, 0);
    // Looks at tags relative to the sound's definition. The stop action runs when its own frame is
    // shown, so the narration starts after that ShowFrame; in the same frame the stop would
    // silence it too.
    const auto at = [&](int offset) { return movie.tags[static_cast<size_t>(sound + offset)]; };
    EXPECT_EQ(at(1).code, tag::kDoAction);
    EXPECT_EQ(at(1).content[0], 0x09);  // StopSounds
    EXPECT_EQ(at(2).code, tag::kShowFrame);
    EXPECT_EQ(at(3).code, tag::kStartSound);
    EXPECT_EQ(bandwidth[0].Audio,
              static_cast<int64_t>(movie.tags[static_cast<size_t>(sound)].content.size()));
    EXPECT_EQ(FramesOf(1), 40);

    // The same frame with its row's MP3Time at -1 has no narration.
    engine.Operations().LocateFrame(1);
    // Frame1.mp3 is still in the project folder, so the value in the row alone turns the narration
    // off.
    frames.Edit();
    frames.Field(TFrameField::MP3Time).SetFloat(-1);
    frames.Post();
    ASSERT_TRUE(Build());
    EXPECT_EQ(Read().Count(tag::kDefineSound), 0);
}

TEST_F(BuildResultsTest, ClickAndKeySoundsComeFromTheProgramFolder) {
    AddPlainFrames(1);
    ASSERT_TRUE(Build());
    EXPECT_EQ(Read().Count(tag::kDefineSound), 0);  // no files: no sounds
    CopyProgramSounds();
    ASSERT_TRUE(Build());
    // The frame has no click, yet both sounds are defined: the definitions depend on the files and
    // preferences, not on a frame that plays them.
    EXPECT_EQ(Read().Count(tag::kDefineSound), 2);
    env.preferences.PlayKeyClicks = false;
    ASSERT_TRUE(Build());
    EXPECT_EQ(Read().Count(tag::kDefineSound), 1);
}

// Bytes in which no MP3 frame header is found.
std::string NoiseBytes(size_t count) {
    // The fixed seed gives the same bytes on each run. Another seed or length could by chance hold
    // something that passes for a frame header.
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A narration or click sound that is no MP3 is left out of the movie, and the
// user is told which one; the rest of the movie builds as before.
TEST_F(BuildResultsTest, SoundsThatAreNoMp3AreLeftOutAndNamed) {
    CopyProgramSounds();
    // This has to follow CopyProgramSounds, which overwrites existing files and would put the real
    // key sound back.
    WriteFileAtomically(home.Path("keyClick.mp3"), NoiseBytes(4000));
    AddPlainFrames(2);
    const std::string folder = engine.Folders().ProjectFolder();
    std::filesystem::copy_file(home.Path("mouse.mp3"), folder + "Frame1.mp3");
    WriteFileAtomically(folder + "Frame2.mp3", NoiseBytes(4000));
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    EXPECT_EQ(movie.Count(tag::kDefineSound), 2);  // the click and frame 1's narration
    // Frame 1's narration is the one sound started; the click is defined but no frame plays it.
    EXPECT_EQ(movie.Count(tag::kStartSound), 1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{BuildText("BuildSoundNotMp3", home.Path("keyClick.mp3")),
                                        BuildText("BuildAudioNotMp3", 2, folder + "Frame2.mp3")}));
    EXPECT_NE(host.messages[1].find("2"), std::string::npos);
    // The rejected file adds no audio bytes to its frame's row.
    EXPECT_EQ(bandwidth[1].Audio, 0);
}

TEST(BuildSpritesTest, ClipEndsWithTheEndTag) {
    TSWFLib movie;
    TSWFLib clip;
    clip.ShowFrame();
    const int id = FinishSprite(movie, clip);
    const auto tags = swfdump::ReadTags(movie.Body(), 0);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].code, 39);
    // A sprite's content opens with a two-byte id and a two-byte frame count, so its own tags
    // begin at byte 4. FinishSprite adds the End tag; the clip itself wrote just ShowFrame.
    const auto inner = swfdump::ReadTags(tags[0].content.subspan(4), 0);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].code, tag::kShowFrame);
    EXPECT_EQ(inner[1].code, tag::kEnd);
    EXPECT_EQ(id, 1);
}

}  // namespace
}  // namespace vidlomar::testing

namespace vidlomar::testing {
namespace {

// The URL of each GetURL action in the movie's DoAction tags.
std::vector<std::string> Urls(const Movie& movie) {
    std::vector<std::string> urls;
    for (const auto& t : movie.tags) {
        // Byte 0 is the action code, 0x83 for GetURL, and bytes 1 and 2 its length, so the URL
        // starts at byte 3. The size check keeps short actions such as Stop from being read past
        // their end. Just the first action of a tag is looked at.
        if (t.code == tag::kDoAction && t.content.size() > 3 && t.content[0] == 0x83) {
            swfdump::TBitReader in(t.content.subspan(3));
            urls.push_back(in.String());
        }
    }
    return urls;
}

TEST_F(BuildResultsTest, LastFrameClosesTheWindowByTargetAndOpensTheEndUrl) {
    struct Case {
        BuildTarget target;
        bool fullScreen;
        std::string close;
    };
    const Case cases[] = {
        {BuildTarget::InternalPreview, false, "fscommand:quit"},
        {BuildTarget::ProjectorExport, true, "fscommand:quit"},
        {BuildTarget::BrowserPreview, false, "javascript:window.close();"},
        {BuildTarget::WebExport, true, "javascript:window.close();window.opener.close();"},
    };
    engine.Settings().Project().CloseBrowser = true;
    engine.Settings().Project().GoToURL = true;
    engine.Settings().Project().EndURL = "http://example.org/next";
    AddPlainFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        // Set anew for each case because the build puts the flag back to false.
        state.fullScreenExport = c.fullScreen;
        // Calls BuildMovie directly, since the fixture's Build is fixed to the internal preview
        // target.
        ASSERT_TRUE(BuildMovie(env, output, TFrameRange::WholeMovie(), c.target));
        EXPECT_FALSE(state.fullScreenExport);
        EXPECT_EQ(Urls(Read()),
                  (std::vector<std::string>{c.close, engine.Settings().Project().EndURL}));
    }
}

TEST_F(BuildResultsTest, ControllerStylesLabelEveryFrame) {
    struct Case {
        bool stepPicture, stopButtons, gotoBox;
        int labels, plays;
    };
    // Two frames give two labels once something needs to jump to a frame: a step button picture or
    // a click box. Play actions appear with the step picture alone and go away when stop buttons
    // are on.
    const Case cases[] = {
        {false, false, false, 0, 0},
        {true, false, false, 2, 2},
        {true, true, false, 2, 0},
        {false, false, true, 2, 0},  // a click box that jumps to a frame
    };
    AddPlainFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stepPicture << c.stopButtons << c.gotoBox);
        // Removes the picture of an earlier case, which would otherwise bring labels into the
        // cases without one.
        std::filesystem::remove_all(home.Path("graphics"));
        engine.Settings().Project().Playbackstyle = "Round";
        if (c.stepPicture)
            home.WriteFile("graphics/Round-forwardButtonup.bmp", "BM");
        engine.Settings().Project().StopButtons = c.stopButtons;
        // The build sets this to 0 when there is no preview picture, so each case starts from 3
        // again.
        engine.Settings().Project().Playbackcontrolpos = 3;
        // Adds a second row to frame 1: same FrameID, SubFrameID 2, with the project's frame count
        // left at 2. Nothing removes the row, so this case must stay last.
        if (c.gotoBox) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(1);
            frames.Field(TFrameField::FrameID).SetInteger(1);
            frames.Field(TFrameField::SubFrameID).SetInteger(2);
            frames.Field(TFrameField::Type).SetInteger(3);
            frames.Field(TFrameField::Action).SetInteger(1);
            frames.Post();
        }
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        EXPECT_EQ(movie.Count(tag::kFrameLabel), c.labels);
        int plays = 0;
        // The code is compared first, so content is not read on tags such as ShowFrame that have
        // none.
        for (const auto& t : movie.tags)
            plays += t.code == tag::kDoAction && t.content[0] == 0x06;
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(engine.Settings().Project().Playbackcontrolpos,
                  0);  // no preview picture: no controller
    }
}

}  // namespace
}  // namespace vidlomar::testing
