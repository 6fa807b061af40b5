/*
 * Builds small movies from hand-made rows and checks how their captions, highlight boxes and
 * images appear, fade, wait for one another and leave. The fixture writes one frame row and then
 * its object rows, runs the build, and reads the finished movie back as a list of tags. The checks
 * compare placements, removals and frame counts at fixed depths: the first object of a frame is
 * looked up at 2002 and 3002, the second at 2003 and 3003. Tests that build more than once share
 * one set of rows, so they must clear it before each round.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "build_texts.h"
#include "builder_fixture.h"
#include "caption_renderer.h"
#include "frame_loop.h"
#include "frame_objects.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "image/bmp_file.h"

namespace vidlomar::testing {
namespace {

// The fields of an object row the timeline reads.
struct TestObject {
    TObjectKind type = TObjectKind::Caption;
    int left = 10;
    int top = 10;
    int width = 30;
    int height = 12;
    int startTime = 0;
    int endTime = 10;
    // Steps a highlight box lingers before LingerSteps corrects them for the frame rate: 100
    // becomes 115 at the fixture's rate of 10.
    int timing = 0;
    // A view, not a copy, so the name given here must outlive the row. The transition constants
    // do.
    std::string_view transition = kNoTransitionName;
    // Read differently by kind: a highlight box carries it in its fill, while for an image it
    // works as opacity, with 100 fully visible and 0 not visible.
    int transparency = 0;
    std::string image;
    bool audioPause = false;
    // The default suits rows that were empty before AddFrameWith, where the one frame added is
    // number 1.
    int frameNumber = 1;
};

// Pictures of the row's size (8 x 4 when it has none) in one colour, the
// top-left pixel in the key colour.
class FakeCaptions : public TCaptionRenderer {
  public:
    std::vector<std::string> TakeStyleProblems() override { return {}; }
    TRenderedCaption RenderCaption(TCaption& caption) override {
        ++drawn;
        // A caption without a width gets its size here, written back through the reference, so the
        // caller sees the new size together with SizeChanged.
        if (caption.WidthPx <= 0) {
            caption.WidthPx = 8;
            caption.HeightPx = 4;
            caption.SizeChanged = true;
        }
        TRenderedCaption picture;
        // The width is above zero by now and needs only the upper bound. The height can still be
        // zero or negative when the width was given, so it is clamped at both ends. The cap keeps
        // the 10000 pixel wide row from making a huge bitmap.
        picture.Bitmap =
            TBitmap(std::min(caption.WidthPx, 4096), std::clamp(caption.HeightPx, 1, 4096), 32);
        // Four bytes a pixel, as the bitmap is 32 bits deep. The fourth byte stays as TBitmap left
        // it.
        for (size_t i = 0; i < picture.Bitmap.Pixels.size(); i += 4) {
            picture.Bitmap.Pixels[i] = 200;
            picture.Bitmap.Pixels[i + 1] = 120;
            picture.Bitmap.Pixels[i + 2] = 40;
        }
        picture.Bitmap.Pixels[0] = 255;
        picture.Bitmap.Pixels[2] = 255;
        picture.TransparentColor = 0xFF00FF;
        return picture;
    }
    int drawn = 0;
};

class ObjectTimelineTest : public BuilderTest {
  protected:
    ObjectTimelineTest() {
        env.captionRenderer = &captions;
        // With the movie's own fades off, the frame counts and alpha lists below come from the
        // frame and its objects alone.
        engine.Settings().Project().MovieFadeIn = false;
        engine.Settings().Project().MovieFadeOut = false;
        engine.Settings().Project().FPS = 10;  // 40 SWF frames a frame
    }

    // Needed between two builds in one test. Leftover rows would join the next movie, and old
    // messages would spoil the checks on host.messages.
    void Clear() {
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        host.messages.clear();
    }

    // One frame with a resting, hidden pointer and the objects on it.
    void AddFrameWith(const std::vector<TestObject>& objects) {
        TestFrame frame{.picture = NoiseScreen(80, 60, 7), .mouseActive = false};
        AddFrames({frame});
        AddObjects(objects);
    }
    void AddObjects(const std::vector<TestObject>& objects) {
        // Raised before use, so objects get 2, 3 and so on. The count restarts with each call, so
        // a second call for the same frame would repeat the ids.
        int subFrame = 1;
        for (const TestObject& o : objects) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(o.frameNumber);
            frames.Field(TFrameField::FrameID).SetInteger(o.frameNumber);
            frames.Field(TFrameField::SubFrameID).SetInteger(++subFrame);
            frames.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(o.type));
            frames.Field(TFrameField::Left).SetInteger(o.left);
            frames.Field(TFrameField::Top).SetInteger(o.top);
            frames.Field(TFrameField::Width).SetInteger(o.width);
            frames.Field(TFrameField::Height).SetInteger(o.height);
            frames.Field(TFrameField::StartTime).SetInteger(o.startTime);
            frames.Field(TFrameField::EndTime).SetInteger(o.endTime);
            frames.Field(TFrameField::Timing).SetInteger(o.timing);
            frames.Field(TFrameField::Transition).SetString(o.transition);
            frames.Field(TFrameField::Transparency).SetInteger(o.transparency);
            frames.Field(TFrameField::Image).SetString(o.image);
            frames.Field(TFrameField::AudioPause).SetBoolean(o.audioPause);
            frames.Field(TFrameField::Description).SetBytes("Hello");
            frames.Post();
        }
    }

    // The alpha add terms of the placements at `depth`, in order.
    static std::vector<int> Alphas(const Movie& movie, int depth) {
        std::vector<int> out;
        // A placement without an alpha term counts as 0, so it looks the same here as one that
        // states 0.
        for (const Placement& p : movie.Placements(depth))
            out.push_back(p.alphaAdd.value_or(0));
        return out;
    }
    // Tag index of the first placement of a character at `depth`, or -1.
    static int FirstPlaced(const Movie& movie, int depth) {
        // Placements that only move or recolour what is already at the depth carry no character
        // and are passed over. The result is a position in the tag list, good for comparing order
        // but not a frame number.
        for (size_t i = 0; i < movie.tags.size(); ++i) {
            if (movie.tags[i].code != tag::kPlaceObject2)
                continue;
            const Placement p = ReadPlacement(movie.tags[i]);
            if (p.depth == depth && p.character)
                return static_cast<int>(i);
        }
        return -1;
    }
    // Tag index of the first removal at the depth, or -1. The tag holds the depth as two bytes,
    // low byte first: 186 and 11 give 186 + 11 * 256 = 3002. The size check comes first so that a
    // short tag is not read past its end.
    static int FirstRemoval(const Movie& movie, int depth) {
        for (size_t i = 0; i < movie.tags.size(); ++i) {
            const auto& content = movie.tags[i].content;
            if (movie.tags[i].code == tag::kRemoveObject2 && content.size() >= 2 &&
                (content[0] | content[1] << 8) == depth)
                return static_cast<int>(i);
        }
        return -1;
    }

    FakeCaptions captions;
};

// Ramp(-240, 16, 16) runs from -240 up to 0, and Ramp(0, -16, 16) from 0 down to -240, a whole
// fade each way.
std::vector<int> Ramp(int from, int step, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(from + step * i);
    return out;
}

TEST(LingerStepsTest, TheFrameRateAboveTwentyShortensTheLinger) {
    // Each unit of rate below 20 adds one and a half steps and each above takes as much away: at
    // 10 that is 15 more, at 25 it is 7.5, cut to 7.
    EXPECT_EQ(LingerSteps(100, 10), 115);
    EXPECT_EQ(LingerSteps(100, 11), 113);  // -13.5 truncated towards zero
    EXPECT_EQ(LingerSteps(100, 25), 93);
    EXPECT_EQ(LingerSteps(100, 20), 100);
    EXPECT_EQ(LingerSteps(1'000'000'000, -1'000'000'000), 1'073'741'823);  // kept in range
}

// A box that lingers Timing + 15 steps after the frame's time at FPS 10,
// then fades out over 16 steps and is removed from both its depths.
TEST_F(ObjectTimelineTest, HighlightBoxLingersThenFadesOutAndHoldsTheFrameOpen) {
    AddFrameWith({{.type = TObjectKind::HighlightBox,
                   .timing = 100,
                   .transition = kFadeOutOnlyName,
                   .transparency = 40}});
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    // This first 0 is the placement itself. The fade starts at 0 as well, so the expected list
    // opens with two zeros and has 17 entries.
    std::vector<int> alphas = {0};  // placed opaque: its fill carries the transparency
    const std::vector<int> fade = Ramp(0, -16, 16);
    alphas.insert(alphas.end(), fade.begin(), fade.end());
    EXPECT_EQ(Alphas(movie, 3002), alphas);
    EXPECT_GT(FirstRemoval(movie, 3002), FirstPlaced(movie, 3002));
    EXPECT_GT(FirstRemoval(movie, 2002), 0);
    // Placed in step 1, gone in step 40 + 115 + 16 - 1; a ShowFrame after
    // every step but the first.
    EXPECT_EQ(FramesOf(1), 40 + 115 + 16 - 1 - 1);
}

TEST_F(ObjectTimelineTest, CaptionFadesInCastsItsShadowAndFadesOut) {
    struct Case {
        std::string image;
        bool shadow;
    };
    // The marker that turns the shadow off counts in either letter case and inside a longer name.
    const Case cases[] = {{"S3.bmp", true}, {"[Transparent]", false}, {"x[TRANSPARENT]y", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Clear();
        AddFrameWith({{.type = TObjectKind::Caption,
                       .endTime = 5,
                       .transition = kFadeInOutName,
                       .image = c.image}});
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        // Step n of the fade-in adds 16 * n - 256, so step 1 gives -240 and step 16 gives 0, fully
        // opaque.
        std::vector<int> alphas = Ramp(-240, 16, 16);  // Anim 1..16
        const std::vector<int> fade = Ramp(0, -16, 16);
        alphas.insert(alphas.end(), fade.begin(), fade.end());
        EXPECT_EQ(Alphas(movie, 3002), alphas);
        const std::vector<Placement> lower = movie.Placements(2002);
        // Stops the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(lower.empty());
        EXPECT_TRUE(lower.front().character.has_value());
        if (c.shadow) {
            EXPECT_EQ(lower.front().alphaAdd, -220);
            // 60 twips are 3 pixels, so the shadow lies that far right of and below its caption.
            EXPECT_EQ(lower.front().translate, (std::pair<int, int>{60, 60}));
        } else {
            EXPECT_FALSE(lower.front().alphaAdd.has_value());
        }
        // The copy at D appears with the third fade-in step.
        EXPECT_GT(FirstPlaced(movie, 2002), FirstPlaced(movie, 3002));
        EXPECT_GT(FirstRemoval(movie, 3002), 0);
        EXPECT_EQ(movie.Count(tag::kDefineBitsLossless2), 1);  // the key colour is used
    }
}

TEST_F(ObjectTimelineTest, TwoCaptionsAtOneTimeShowOneAfterTheOther) {
    AddFrameWith({{.type = TObjectKind::Caption, .endTime = 3},
                  {.type = TObjectKind::Caption, .top = 30, .endTime = 3}});
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    const int firstGone = FirstRemoval(movie, 3002);
    // Must stop on -1, or the next comparison would pass for a second caption placed at any time.
    ASSERT_GT(firstGone, 0);
    EXPECT_GT(FirstPlaced(movie, 3003), firstGone);
    EXPECT_GT(FirstRemoval(movie, 3003), FirstPlaced(movie, 3003));
}

TEST_F(ObjectTimelineTest, ImageOpacityEndsTheFadeOrSetsItsAlpha) {
    TBitmap picture(6, 5, 24);
    std::fill(picture.Pixels.begin(), picture.Pixels.end(), uint8_t{90});
    // Image names are looked up in the project folder. Clear leaves files alone, so one save
    // serves each case.
    SaveBmpFile(engine.Folders().ProjectFolder() + "pic.bmp", picture);
    struct Case {
        std::string_view transition;
        int transparency;
        int depth;
        std::vector<int> alphas;
    };
    // An opacity of 50 gives 256 * 50 / 100 - 256 = -128. A fade-in climbs to that value and
    // stops, after 8 of its 16 steps; without a transition the image is placed with it at once, at
    // the lower depth.
    const Case cases[] = {
        {kFadeInOnlyName, 50, 3002, Ramp(-240, 16, 8)},  // stops at Anim 8
        {kFadeInOnlyName, 0, 3002, {-240}},              // still one step
        {kNoTransitionName, 50, 2002, {-128}},
        {kNoTransitionName, 100, 2002, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.transition) + " " + std::to_string(c.transparency));
        Clear();
        AddFrameWith({{.type = TObjectKind::Image,
                       .transition = c.transition,
                       .transparency = c.transparency,
                       .image = "pic.bmp"}});
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        EXPECT_EQ(Alphas(movie, c.depth), c.alphas);
        // A picture that was not found would have left a message here.
        EXPECT_TRUE(host.messages.empty());
    }
}

// The row keeps the id no character has; nothing refers to it in the movie.
TEST_F(ObjectTimelineTest, MissingImageIsToldAndPlacedNowhere) {
    AddFrameWith({{.type = TObjectKind::Image, .image = "gone.bmp"},
                  {.type = TObjectKind::Image, .image = "../escape.bmp"}});
    ASSERT_TRUE(Build());
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[0].find("gone.bmp  لم يتم العثور على الملف"), std::string::npos);
    EXPECT_NE(host.messages[1].find("escape.bmp"), std::string::npos);
    const Movie movie = Read();
    EXPECT_TRUE(movie.Placements(2002).empty());
    EXPECT_TRUE(movie.Placements(2003).empty());
    // The build writes each object's character id into its row. The cursor may stand anywhere
    // after that, so the walk starts again from the first row.
    frames.First();
    int ids = 0;
    for (; !frames.Eof(); frames.Next())
        ids += frames.Field(TFrameField::SWFID).AsInteger() == kMissingImageId;
    EXPECT_EQ(ids, 2);
}

// Sizes and times no editor makes still give a movie the reader takes, in
// bounded time.
TEST_F(ObjectTimelineTest, OutlandishRowsStillBuildAMovie) {
    const TestObject cases[] = {
        {.type = TObjectKind::Caption, .width = 0, .height = 0},
        {.type = TObjectKind::Caption, .width = -50, .height = -3},
        {.type = TObjectKind::Caption, .width = 10000, .height = 2},
        {.type = TObjectKind::HighlightBox,
         .left = -2'000'000'000,
         .top = 2'000'000'000,
         .width = -5,
         .height = 0},
        {.type = TObjectKind::HighlightBox, .width = 1'000'000'000, .height = 1'000'000'000},
        {.type = TObjectKind::HighlightBox, .timing = 1'000'000'000},
        {.type = TObjectKind::Caption, .startTime = 1'000'000'000},
        {.type = TObjectKind::Image, .transparency = -300, .image = ""},
        {.type = static_cast<TObjectKind>(2)},
        {.type = static_cast<TObjectKind>(77)},
    };
    for (const TestObject& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Clear();
        AddFrameWith({c});
        // Added after the objects so that it follows them as frame 2, with none of its own.
        AddFrames({TestFrame{.picture = NoiseScreen(80, 60, 7), .mouseActive = false}});
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        EXPECT_GT(movie.Count(tag::kShowFrame), 0);
        // A timing of a billion would linger for a billion and 15 steps, so this bound holds only
        // if the wait is cut short.
        EXPECT_LE(FramesOf(1), 16001 + 40);
        // The second frame is not held by what the first left behind.
        EXPECT_EQ(FramesOf(2), 40);
    }
}

TEST(FrameDurationTest, HugeRatesAndPercentagesStopPastTheMovieLimit) {
    // Uncapped, a rate of 10 gives 40 frames, and a billion percent of that is 400 million. At a
    // rate of two billion the product no longer fits 32 bits, so the cap also guards against
    // overflow.
    EXPECT_EQ(FrameDurationOf(10, 1'000'000'000), kMaxFrameDuration);
    EXPECT_EQ(FrameDurationOf(2'000'000'000, 100), kMaxFrameDuration);
    EXPECT_EQ(FrameDurationOf(10, -1'000'000'000),
              -kMaxFrameDuration);  // then as long as its steps
    // An ordinary value passes unchanged: 10 * 4 = 40 frames, and 150 percent of that is 60.
    EXPECT_EQ(FrameDurationOf(10, 150), 60);
}

// Refused with its message, after writing no more than the limit.
TEST_F(ObjectTimelineTest, AFrameTimingOfABillionPercentIsToldAsTooLong) {
    AddFrames({TestFrame{
        .picture = NoiseScreen(80, 60, 7), .mouseActive = false, .timing = 1'000'000'000}});
    EXPECT_FALSE(Build());
    // Checked before indexing, and it also shows that the user is told just once.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], BuildText("BuildTooManyFrames", TSWFLowLib::kMaxFrameCount));
}

}  // namespace
}  // namespace vidlomar::testing
