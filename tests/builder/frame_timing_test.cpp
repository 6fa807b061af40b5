/*
 * Checks which frames a build takes, how many SWF frames each of them lasts, and how fades and
 * screens are laid out over steps and depths. The fixture tests fill a small project, build it,
 * read the written movie back and compare its tags with the expected ones; range codes and depth
 * lists are checked by direct calls without a build. Cases in a loop share one fixture, so frames,
 * frame count and counters are set back before the next build.
 */
#include <gtest/gtest.h>

#include "builder_fixture.h"
#include "frame_loop.h"

namespace vidlomar::testing {
namespace {

// Takes the frame numbers from the bandwidth rows in row order, so the comparison also catches
// frames built out of order or twice.
std::vector<int> BuiltFrames(const std::vector<TBandwidthRow>& rows) {
    std::vector<int> out;
    for (const TBandwidthRow& row : rows)
        out.push_back(row.Frame);
    return out;
}

class FrameTimingTest : public BuilderTest {};

TEST(FrameRangeTest, StartCodeNamesARange) {
    struct Case {
        int startCode;
        TFrameRange range;
    };
    // 0 and 1 both mean the whole movie, and 2 starts at that frame. A negative code means five
    // frames from its absolute value, up to and including 100000; beyond that, 100000 is taken off
    // and the frame stands alone: -100004 gives frame 4.
    const Case cases[] = {
        {0, TFrameRange::WholeMovie()},
        {1, TFrameRange::WholeMovie()},
        {2, TFrameRange::FromFrame(2)},
        {-3, TFrameRange::FiveFrom(3)},
        {-1, TFrameRange::FiveFrom(1)},
        {-100000, TFrameRange::FiveFrom(100000)},
        {-(4 + 100000), TFrameRange::FrameAlone(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startCode);
        EXPECT_TRUE(TFrameRange::FromStartCode(c.startCode) == c.range);
    }
}

TEST_F(FrameTimingTest, RangeChoosesTheFramesAndQuietness) {
    struct Case {
        const char* label;
        TFrameRange range;
        int frameCount;
        std::vector<int> built;
        bool quiet;
    };
    // Five frames are an upper bound: from 3 of 5 only three are left, while from 1 of 7 the range
    // stops at 5.
    const Case cases[] = {
        {"whole", TFrameRange::WholeMovie(), 3, {1, 2, 3}, false},
        {"from 1", TFrameRange::FromFrame(1), 3, {1, 2, 3}, false},
        {"from 2", TFrameRange::FromFrame(2), 3, {2, 3}, false},
        {"five from 3", TFrameRange::FiveFrom(3), 5, {3, 4, 5}, false},
        {"five from 1 of 2", TFrameRange::FiveFrom(1), 2, {1, 2}, false},
        {"five from 1 of 7", TFrameRange::FiveFrom(1), 7, {1, 2, 3, 4, 5}, false},
        {"4 alone", TFrameRange::FrameAlone(4), 5, {4}, true},
        {"9 alone", TFrameRange::FrameAlone(9), 5, {}, true},  // past the end: nothing, no crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows and the project's frame count are kept apart, so both are cleared before the
        // next case adds its frames.
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        AddPlainFrames(c.frameCount);
        // Both fades are switched on in each case, so a quiet build has something to leave out.
        engine.Settings().Project().MovieFadeIn = true;
        engine.Settings().Project().MovieFadeOut = true;
        progress.shown = 0;
        EXPECT_TRUE(Build(c.range));
        EXPECT_EQ(BuiltFrames(bandwidth), c.built);
        EXPECT_EQ(progress.shown, c.quiet ? 0 : 1);
        // An empty range has no last frame, and back() on an empty vector is undefined.
        if (!c.built.empty()) {
            EXPECT_EQ(state.lastBuiltFrame, c.built.back());
        }
        const Movie movie = Read();
        int fadeSteps = 0;
        // The code is tested first, so ReadPlacement sees only PlaceObject2 tags; the result
        // counts as 0 or 1.
        for (const auto& t : movie.tags)
            fadeSteps += t.code == tag::kPlaceObject2 && ReadPlacement(t).alphaAdd.has_value();
        // Fade in over nine SWF frames, fade out over eight; none when quiet.
        EXPECT_EQ(fadeSteps, c.quiet ? 0 : 9 + 8);
    }
}

TEST_F(FrameTimingTest, FrameDurationComesFromFpsAndTiming) {
    struct Case {
        int fps, timing, swfFrames;
    };
    // The results fit fps * timing / 25: 10 * 150 / 25 = 60. A timing of 0 gives what 100 would,
    // 40 at 10 fps. Results below one, as for a rate of 0, a timing of 2 or a negative timing,
    // still last one SWF frame.
    const Case cases[] = {
        {10, 0, 40}, {10, 150, 60}, {0, 0, 1}, {10, 2, 1}, {1, 100, 4}, {10, -50, 1},
    };
    engine.Settings().Project().ShowMouse = false;  // no pointer to wait for
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, timing " << c.timing);
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        engine.Settings().Project().FPS = c.fps;
        AddFrames({{.picture = NoiseScreen(20, 10, 1), .timing = c.timing}});
        ASSERT_TRUE(Build());
        EXPECT_EQ(FramesOf(1), c.swfFrames);
    }
    EXPECT_EQ(FrameDurationOf(10, 2), 0);  // made 1 by the first timeline step
}

// Effect 1 fades in nine steps of 32, effect 2 in four steps of 64, both ending at 0.
TEST_F(FrameTimingTest, NineStepFadePlacesTheCharacterAtTheSecondStep) {
    struct Case {
        int effect;
        std::vector<int> alphas;
    };
    const Case cases[] = {
        {1, {-256, -224, -192, -160, -128, -96, -64, -32, 0}},
        {2, {-192, -128, -64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        engine.Settings().Project().FrameEffect = c.effect;
        AddPlainFrames(2);
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        const std::vector<Placement> screen =
            movie.Placements(3);  // frame 2 shows at depth 3, one above its number
        ASSERT_EQ(screen.size(), c.alphas.size());
        for (size_t k = 0; k < screen.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(screen[k].alphaAdd, c.alphas[k]);
            // With effect 1 the first placement is a move without a character, and the character
            // comes with the second; with effect 2 the first placement brings it. The remaining
            // steps only move what is there.
            const bool places = c.effect == 1 ? k == 1 : k == 0;
            EXPECT_EQ(screen[k].character.has_value(), places);
            EXPECT_EQ(screen[k].move, !places);
        }
    }
}

TEST_F(FrameTimingTest, EndFadeCoversTheStageInTheBackgroundColour) {
    engine.Settings().Project().MovieFadeOut = true;
    AddPlainFrames(1);
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    const std::vector<Placement> fade = movie.Placements(11179);
    ASSERT_EQ(fade.size(), 9u);
    EXPECT_TRUE(fade[0].character.has_value());
    for (int k = 1; k <= 8; ++k) {
        EXPECT_TRUE(fade[static_cast<size_t>(k)].move);
        // The added alpha runs from 32 * 1 - 1 = 31 to 32 * 8 - 1 = 255, the full value of an
        // 8-bit channel.
        EXPECT_EQ(fade[static_cast<size_t>(k)].alphaAdd, 32 * k - 1);
    }
    // Not looped: Stop, then one more frame, then End.
    ASSERT_GE(movie.tags.size(), 3u);
    EXPECT_EQ(movie.tags[movie.tags.size() - 3].code, tag::kDoAction);
    EXPECT_EQ(movie.tags[movie.tags.size() - 2].code, tag::kShowFrame);
    EXPECT_EQ(movie.tags.back().code, tag::kEnd);
}

// The two timings lie on either side of the limit: 40100 gives 16040 SWF frames and one warning,
// 39900 at the same rate gives 15960 and none. The warning does not make the build fail.
TEST_F(FrameTimingTest, MovieOverTheFrameLimitIsWrittenThenWarnedAbout) {
    engine.Settings().Project().ShowMouse = false;
    AddFrames({{.picture = NoiseScreen(20, 10, 1), .timing = 40100}});  // 16040 SWF frames
    ASSERT_TRUE(Build());
    EXPECT_EQ(host.frameLimitWarnings, 1);
    const Movie movie = Read();
    EXPECT_EQ(movie.Count(tag::kShowFrame), 16040 + 1);

    host.frameLimitWarnings = 0;
    frames.Empty();
    engine.Settings().Project().Frames = 0;
    AddFrames({{.picture = NoiseScreen(20, 10, 1), .timing = 39900}});
    ASSERT_TRUE(Build());
    EXPECT_EQ(host.frameLimitWarnings, 0);
}

// Counts down from the given depth and stops after ten entries or at depth 1, whichever comes
// first: 12 ends at 3, 3 ends at 1.
TEST(OlderScreenDepthsTest, TenLayersAtMostAndNoneBelowOne) {
    EXPECT_EQ(OlderScreenDepths(3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(OlderScreenDepths(12), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
}

// The list runs from the top depth down to one above the full frame's number, so (3, 0) ends at 1
// and (5, 5) has nothing to list.
TEST(ScreenDepthsSinceTest, EveryLayerSinceTheLastFullPictureHoweverMany) {
    // Frame 2 was full (depth 3): frames 2 to 13 lie at depths 3 to 14.
    EXPECT_EQ(ScreenDepthsSince(14, 2),
              (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(ScreenDepthsSince(3, 0), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(ScreenDepthsSince(5, 5).empty());
}

}  // namespace
}  // namespace vidlomar::testing
