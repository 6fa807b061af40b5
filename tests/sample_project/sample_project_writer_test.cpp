/*
 * Writes small projects with WriteSampleProject into temporary home folders and reads them back
 * through the program's own loader, so the writer is held to what the program really understands.
 * The helpers at the top build the pictures, the tone and a three-frame project. To read back, a
 * test opens a HomeScope, then makes the engine and loads the file into a TFrames table, while
 * TFrameFiles gives access to the pictures. Other tests compare folder trees byte for byte or
 * check that unsuitable pictures are refused.
 */
#include "sample_project_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/wav_writer.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "gfx/gfx_errors.h"
#include "paths/home_folder.h"
#include "support/folder_contents.h"
#include "support/patterned_bitmap.h"
#include "support/temp_folder.h"

namespace vidlomar::sample {
namespace {

namespace fs = std::filesystem;
using testing::FilesBelow;
using testing::TempFolder;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Makes a pattern of seven greys in steps of 20, with three consecutive indexes sharing a value.
// Screen(30) runs from 30 to 150. The shade must stay at or below 135, or the brightest step,
// shade + 120, no longer fits in a byte.
TBitmap Screen(uint8_t shade) {
    return testing::PatternedBitmap(kWidth, kHeight, 24,
                                    [shade](size_t i) { return shade + (i / 3) % 7 * 20; });
}

// A typed character: a dark block in the text line.
TBitmap Typed(TBitmap screen, int column) {
    // The block is 4 pixels wide and 6 high, so column may be at most 60 in a picture 64 wide.
    // Columns 8 and 12 give two blocks side by side.
    for (int y = 20; y < 26; ++y)
        for (int x = column; x < column + 4; ++x)
            for (int c = 0; c < 3; ++c)
                screen.Row(y)[x * 3 + c] = 10;
    return screen;
}

// Two seconds of a tone: the clip's length is counted in whole seconds.
std::string WriteTone(const TempFolder& folder) {
    std::vector<int16_t> samples(22050 * 2);
    // A sine of about 210 Hz (0.06 × 22050 / 2π) at roughly a quarter of full scale.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
    const std::string path = folder.File("tone.wav");
    WriteWavFile(path, TWavFormat{1, 22050, 16}, samples);
    return path;
}

// The first frame leaves most fields at their defaults, the second sets many of them, and the
// third has narration. Together they show that set values are stored and that unset ones get the
// right default. The table of expected rows in the load test must be changed along with this.
TSampleProject ThreeFrames(const std::string& wavPath) {
    TSampleProject project;
    project.fps = 15;
    project.mouseSpeed = 80;
    project.movieFadeOut = false;
    project.frameEffect = 2;

    TSampleFrame opened{.picture = Screen(30), .mouseX = 10, .mouseY = 12, .cursor = 1};
    TSampleFrame typing{.picture = Screen(60),
                        .mouseX = 40,
                        .mouseY = 22,
                        .straightPath = true,
                        .sounds = 2,
                        .timing = 150,
                        .format = 2};
    // The first screen has one character and the next two have both. Three screens go in, but two
    // keystroke images are expected back for this frame.
    const TBitmap one = Typed(typing.picture, 8);
    // The unchanged third screen must add no record.
    typing.keystrokes = {one, Typed(one, 12), Typed(one, 12)};
    // The pointer is on the last pixel of the 64 × 48 picture, the edge of the valid range.
    TSampleFrame spoken{.picture = Screen(90), .mouseX = 63, .mouseY = 47, .mouseActive = false};
    spoken.narrationWav = wavPath;
    project.frames = {opened, typing, spoken};
    return project;
}

// Points the store at a home folder while a test reads it back.
class HomeScope {
  public:
    // Replaces a value that is already set. The destructor removes the variable altogether and
    // doesn't bring an earlier value back.
    explicit HomeScope(const std::string& folder) { ::setenv("VIDLOMAR_HOME", folder.c_str(), 1); }
    ~HomeScope() { ::unsetenv("VIDLOMAR_HOME"); }
};

// The rows are filled in by position, so the order of these members has to match the order in the
// table below.
struct ExpectedRow {
    int mouseX, mouseY, sounds, cursor, timing, format;
    bool mouseActive, straightPath, hasAudio;
};

TEST(SampleProjectWriterTest, ProjectLoadsBackWithItsFramesFilesAndSettings) {
    TempFolder scratch;
    const std::string home = (scratch.Path() / "home").string();  // not there yet
    ::setenv("VIDLOMAR_HOME", "/elsewhere", 1);
    // The variable points elsewhere during the write, which shows two things: the files go to the
    // folder passed in, and the caller's environment is unchanged afterwards.
    const std::string file = WriteSampleProject(home, ThreeFrames(WriteTone(scratch)));
    EXPECT_STREQ(std::getenv("VIDLOMAR_HOME"), "/elsewhere");
    EXPECT_EQ(file, WithTrailingSlash(home) + "Projects/Sample.vqp");

    // Opened before the engine is made and the project loaded, so that both see the new home
    // folder rather than "/elsewhere".
    HomeScope scope(home);
    TFrames table;
    TCaptureEngine engine;
    TFrameFiles files(engine);
    ASSERT_TRUE(engine.ProjectFile().LoadProject(file, table));
    EXPECT_EQ(engine.Settings().Project().Name, "Sample");
    EXPECT_EQ(engine.Settings().Project().Frames, 3);
    EXPECT_EQ(engine.Settings().Project().FPS, 15);
    EXPECT_EQ(engine.Settings().Project().MouseSpeed, 80);
    // ThreeFrames doesn't set the fade in or the mouse display, so these two check the defaults.
    EXPECT_TRUE(engine.Settings().Project().MovieFadeIn);
    EXPECT_FALSE(engine.Settings().Project().MovieFadeOut);
    EXPECT_EQ(engine.Settings().Project().FrameEffect, 2);
    EXPECT_TRUE(engine.Settings().Project().ShowMouse);
    EXPECT_EQ(engine.Settings().Project().Version, kVersionRecorded);

    const std::vector<ExpectedRow> expected = {
        {10, 12, 0, 1, 0, 0, true, false, false},
        {40, 22, 2, 0, 150, 2, true, true, false},
        {63, 47, 0, 0, 0, 0, false, false, true},
    };
    ASSERT_EQ(table.RecordCount(), 3);
    table.First();
    // Frame numbers start at 1 while the expected rows start at 0, and the table moves on in step
    // with n.
    for (int n = 1; n <= 3; ++n, table.Next()) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const ExpectedRow& row = expected[static_cast<size_t>(n - 1)];
        EXPECT_EQ(table.Field(TFrameField::FrameNumber).AsInteger(), n);
        EXPECT_EQ(table.Field(TFrameField::FrameID).AsInteger(), n);
        // A frame's own row has SubFrameID 1 and no Type; rows for objects begin at 2.
        EXPECT_EQ(table.Field(TFrameField::SubFrameID).AsInteger(), 1);
        EXPECT_TRUE(table.Field(TFrameField::Type).IsNull());
        EXPECT_EQ(table.Field(TFrameField::Name).AsString(), "Frame " + std::to_string(n));
        EXPECT_EQ(table.Field(TFrameField::MouseX).AsInteger(), row.mouseX);
        EXPECT_EQ(table.Field(TFrameField::MouseY).AsInteger(), row.mouseY);
        EXPECT_EQ(table.Field(TFrameField::Sounds).AsInteger(), row.sounds);
        EXPECT_EQ(table.Field(TFrameField::Cursor).AsInteger(), row.cursor);
        EXPECT_EQ(table.Field(TFrameField::Timing).AsInteger(), row.timing);
        EXPECT_EQ(table.Field(TFrameField::Format).AsInteger(), row.format);
        EXPECT_EQ(table.Field(TFrameField::MouseActive).AsBoolean(), row.mouseActive);
        EXPECT_EQ(table.Field(TFrameField::StraightPath).AsBoolean(), row.straightPath);
        EXPECT_TRUE(table.Field(TFrameField::AudioPause).AsBoolean());
        // Just the narrated third frame may have a sound length.
        EXPECT_EQ(table.Field(TFrameField::MP3Time).AsFloat() > 0, row.hasAudio);
        EXPECT_NE(table.Field(TFrameField::UniqueID).AsInteger(), 0);

        const auto size = files.FramePictureSize(n);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->Width, kWidth);
        EXPECT_EQ(size->Height, kHeight);
    }
    EXPECT_EQ(files.KeystrokeImageCount(1), 0);
    EXPECT_EQ(files.KeystrokeImageCount(2), 2);
    // Keystroke images decode against the frame's encoded picture, as in a build.
    files.EncodeFramePicture(2, TPictureEncoding::NewPalette);
    // Each call moves on to the next image until there is none, so the number that can be decoded
    // is checked against the stored count of 2.
    int images = 0;
    while (files.NextKeystrokeImage(2))
        ++images;
    EXPECT_EQ(images, 2);

    const std::string data = engine.Folders().ProjectFolder();
    // Narration is kept both as the WAV and as an MP3 named after the frame's number; a frame
    // without narration gets no MP3.
    EXPECT_TRUE(fs::is_regular_file(data + "Frame3.wav"));
    EXPECT_TRUE(fs::is_regular_file(data + "Frame3.mp3"));
    EXPECT_FALSE(fs::exists(data + "Frame1.mp3"));
}

TEST(SampleProjectWriterTest, SameProjectGivesTheSameFilesAndReplacesItsOlderCopy) {
    TempFolder scratch;
    const TSampleProject project = ThreeFrames(WriteTone(scratch));
    const fs::path first = scratch.Path() / "first";
    const fs::path second = scratch.Path() / "second";
    WriteSampleProject(first.string(), project);
    WriteSampleProject(second.string(), project);
    // The first folder is written a second time. Anything left over or added by the rewrite would
    // make it differ from the second folder, which was written once.
    WriteSampleProject(first.string(), project);

    const auto firstFiles = FilesBelow(first);
    EXPECT_EQ(firstFiles.size(), FilesBelow(second).size());
    EXPECT_TRUE(firstFiles == FilesBelow(second));
}

TEST(SampleProjectWriterTest, PicturesThatDoNotMatchAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        TBitmap picture;
    };
    // Each picture breaks one condition: the colour depth, the size (65 pixels wide instead of 64)
    // or having any content at all.
    const std::vector<Case> cases = {
        {"32-bit", TBitmap(kWidth, kHeight, 32)},
        {"other size", TBitmap(kWidth + 1, kHeight)},
        {"empty", TBitmap()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder scratch;
        TSampleProject project;
        // The bad picture is in the second frame, after a good one. A writer that checked each
        // frame just before storing it would already have created the folder.
        project.frames = {TSampleFrame{.picture = Screen(0)}, TSampleFrame{.picture = c.picture}};
        EXPECT_THROW(WriteSampleProject(scratch.File("home"), project), TBitmapFormatError);
        EXPECT_FALSE(fs::exists(scratch.File("home")));
    }
}

// Objects come after their frame's row, numbered from SubFrameID 2, with a
// Link to the UniqueID of the object named, and an image's picture in the
// project folder.
TEST(SampleProjectWriterTest, ObjectsGetTheirRowsLinksAndPictures) {
    TempFolder scratch;
    const std::string home = (scratch.Path() / "home").string();
    TSampleProject project;
    project.frames.push_back({.picture = Screen(40)});
    // linkTo counts the objects from 0, so 2 means the third object, the one that ends up with
    // SubFrameID 4. The other two objects have no link.
    project.frames[0].objects = {
        {.type = 8, .left = 5, .top = 6, .width = 20, .height = 10, .linkTo = 2},
        {.type = 1,
         .transparency = 50,
         .image = "pic.bmp",
         .audioPause = true,
         .picture = Screen(90)},
        {.type = 6,
         .startTime = 3,
         .endTime = 7,
         .timing = 40,
         .transition = "No Transition",
         .image = "S1.bmp",
         .description = "Over",
         .textAlign = 2},
    };
    const std::string file = WriteSampleProject(home, project);

    HomeScope scope(home);
    TFrames table;
    TCaptureEngine engine;
    TFrameFiles files(engine);
    ASSERT_TRUE(engine.ProjectFile().LoadProject(file, table));
    EXPECT_EQ(engine.Settings().Project().Frames, 1);
    // One row for the frame and three for its objects; the project's frame count stays at 1
    // because objects don't count as frames.
    ASSERT_EQ(table.RecordCount(), 4);
    std::vector<int32_t> uniqueIds, links;
    table.First();
    // Steps over the frame's own row to the first object.
    table.Next();
    for (int sub = 2; sub <= 4; ++sub, table.Next()) {
        SCOPED_TRACE(sub);
        EXPECT_EQ(table.Field(TFrameField::SubFrameID).AsInteger(), sub);
        EXPECT_EQ(table.Field(TFrameField::FrameNumber).AsInteger(), 1);
        uniqueIds.push_back(table.Field(TFrameField::UniqueID).AsInteger());
        // A null Link is noted as 0, which can't be mistaken for a real target as long as unique
        // ids aren't 0.
        links.push_back(table.Field(TFrameField::Link).IsNull()
                            ? 0
                            : table.Field(TFrameField::Link).AsInteger());
    }
    EXPECT_EQ(links, (std::vector<int32_t>{uniqueIds[2], 0, 0}));
    // The last row is the third object, whose fields were set to values that differ from each
    // other, so a mix-up between columns shows.
    table.Last();
    EXPECT_EQ(table.Field(TFrameField::Type).AsInteger(), 6);
    EXPECT_EQ(table.Field(TFrameField::StartTime).AsInteger(), 3);
    EXPECT_EQ(table.Field(TFrameField::EndTime).AsInteger(), 7);
    EXPECT_EQ(table.Field(TFrameField::Timing).AsInteger(), 40);
    EXPECT_EQ(table.Field(TFrameField::Transition).AsString(), "No Transition");
    EXPECT_EQ(table.Field(TFrameField::Description).AsBytes(), "Over");
    EXPECT_EQ(table.Field(TFrameField::TextAlign).AsInteger(), 2);
    EXPECT_TRUE(fs::is_regular_file(engine.Folders().ProjectFolder() + "pic.bmp"));
}

}  // namespace
}  // namespace vidlomar::sample
