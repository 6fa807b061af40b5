// Projects at the edges of what a movie holds: large screens, pointer
// positions far off the stage, and more frames than the header counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "build_texts.h"
#include "builder_fixture.h"
#include "swf/writer/readback.h"
#include "writer/swf_low_lib.h"

namespace vidlomar::testing {
namespace {

class MovieLimitsTest : public BuilderTest {
  protected:
    void StartOver() {
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        host.messages.clear();
    }
    // The tags after the four information tags, whose build number and
    // output path differ from build to build.
    std::vector<std::vector<uint8_t>> TagsAfterTheInformation() {
        const Movie movie = Read();
        std::vector<std::vector<uint8_t>> tags;
        for (size_t i = 4; i < movie.tags.size(); ++i) {
            const swfdump::TSwfTag& t = movie.tags[i];
            std::vector<uint8_t> bytes = {static_cast<uint8_t>(t.code)};
            bytes.insert(bytes.end(), t.content.begin(), t.content.end());
            tags.push_back(std::move(bytes));
        }
        return tags;
    }
};

// A flat screen: a picture this size costs little to encode.
TBitmap FlatScreen(int width, int height, uint8_t value) {
    TBitmap screen(width, height);
    std::fill(screen.Pixels.begin(), screen.Pixels.end(), value);
    return screen;
}

// An edge of a shape record holds at most 3276 pixels; the screen shapes of
// larger pictures still read back whole and go around the whole picture.
TEST_F(MovieLimitsTest, LargeScreensBuildIntoMoviesThatReadBackWhole) {
    struct Case {
        int width;
        int height;
        int frames;
    };
    const Case cases[] = {
        {3276, 16, 3}, {3277, 16, 3}, {16, 3277, 2}, {4096, 16, 2}, {3840, 2160, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        StartOver();
        std::vector<TestFrame> testFrames;
        for (int i = 0; i < c.frames; ++i) {
            testFrames.push_back(TestFrame{.picture = FlatScreen(c.width, c.height, 40 + 60 * i),
                                           .mouseX = c.width - 1,
                                           .mouseY = c.height - 1});
        }
        AddFrames(testFrames);
        ASSERT_TRUE(Build());
        EXPECT_TRUE(host.messages.empty());
        ExpectReadable(output);

        const Movie movie = Read();
        EXPECT_EQ(movie.header.xMax - movie.header.xMin, c.width * 20);
        EXPECT_EQ(movie.header.yMax - movie.header.yMin, c.height * 20);
        // The first screen's shape: the first DefineShape3 after the first bitmap.
        const int shape = movie.Find(tag::kDefineShape3, movie.Find(tag::kDefineBitsLossless));
        ASSERT_GE(shape, 0);
        int shapesOfTheWholeScreen = 0;
        for (size_t i = static_cast<size_t>(shape); i < movie.tags.size(); ++i) {
            if (movie.tags[i].code != tag::kDefineShape3)
                continue;
            const ShapeOutline outline = ReadShapeOutline(movie.tags[i]);
            EXPECT_EQ(outline.bytesLeft, 0u);
            EXPECT_EQ(outline.endX, 0);
            EXPECT_EQ(outline.endY, 0);
            shapesOfTheWholeScreen +=
                outline.across == 2 * c.width * 20 && outline.down == 2 * c.height * 20;
        }
        EXPECT_GE(shapesOfTheWholeScreen, 1);
    }
}

// A bitmap's sides are 16-bit fields, and the encoder pads its rows to 32
// pixels: a screen wider than 65504 pixels cannot be written. The build says
// so, naming the frame, and leaves no movie.
TEST_F(MovieLimitsTest, ScreenWiderThanItsBitmapCanHoldIsRefusedWithAMessage) {
    struct Case {
        int width;
        int format;
        bool builds;
    };
    const Case cases[] = {{65504, 0, true}, {65505, 0, false}, {65535, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " format " + std::to_string(c.format));
        StartOver();
        std::filesystem::remove(output);
        const TBitmap screen = FlatScreen(c.width, 2, 90);
        AddFrames(
            {{.picture = screen, .format = c.format}, {.picture = screen, .format = c.format}});
        EXPECT_EQ(Build(), c.builds);
        if (c.builds) {
            EXPECT_TRUE(host.messages.empty());
            ExpectReadable(output);
        } else {
            EXPECT_EQ(host.messages,
                      std::vector<std::string>{BuildText("BuildFrameOutOfBounds", 1)});
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

// The header counts frames in 16 bits: a movie of more frames stops being
// built at the first frame too many, says so, and is not written. The
// warning about long movies is not shown for it.
TEST_F(MovieLimitsTest, MoreFramesThanTheHeaderCountsAreRefusedWithAMessage) {
    engine.Settings().Project().FPS = 100000;  // 400 000 SWF frames a frame
    AddPlainFrames(3);
    EXPECT_FALSE(Build());
    ASSERT_EQ(host.messages, std::vector<std::string>{
                                 BuildText("BuildTooManyFrames", TSWFLowLib::kMaxFrameCount)});
    EXPECT_NE(host.messages[0].find("65535"), std::string::npos);
    EXPECT_EQ(host.frameLimitWarnings, 0);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(events.back(), "hide");  // the progress is taken back
}

// Pointer positions off the stage are built as the nearest stage pixel: the
// movie is the one of the clamped positions, and the table keeps its values.
TEST_F(MovieLimitsTest, PointerOffTheStageIsBuiltAtTheStageEdge) {
    struct Case {
        int mouseX;
        int mouseY;
        int clampedX;
        int clampedY;
    };
    const Case cases[] = {
        {1000000, 10, 39, 10},
        {53687092, 10, 39, 10},
        {-70000, 2000000, 0, 29},
        {INT_MAX, INT_MIN, 39, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mouseX) + "," + std::to_string(c.mouseY));
        const TBitmap screen = NoiseScreen(40, 30, 1);
        StartOver();
        AddFrames({{.picture = screen, .mouseX = 10, .mouseY = 10},
                   {.picture = screen, .mouseX = c.clampedX, .mouseY = c.clampedY}});
        ASSERT_TRUE(Build());
        const auto expected = TagsAfterTheInformation();

        StartOver();
        AddFrames({{.picture = screen, .mouseX = 10, .mouseY = 10},
                   {.picture = screen, .mouseX = c.mouseX, .mouseY = c.mouseY}});
        ASSERT_TRUE(Build());
        ExpectReadable(output);
        EXPECT_TRUE(TagsAfterTheInformation() == expected);
        ASSERT_TRUE(engine.Operations().LocateFrame(2));
        EXPECT_EQ(frames.Field(TFrameField::MouseX).AsInteger(), c.mouseX);
        EXPECT_EQ(frames.Field(TFrameField::MouseY).AsInteger(), c.mouseY);
    }
}

}  // namespace
}  // namespace vidlomar::testing
