#include <gtest/gtest.h>

#include "builder_fixture.h"

namespace vidlomar::testing {
namespace {

constexpr int kPointerDepth(int lastFrame) {
    return lastFrame + 1000;
}

class PointerMovieTest : public BuilderTest {
  protected:
    PointerMovieTest() {
        screen = NoiseScreen(100, 80, 5);
        env.menu.changedRegions = false;  // every screen a full picture
    }
    TestFrame At(int x, int y) { return {.picture = screen, .mouseX = x, .mouseY = y}; }
    int ClickMarks(const Movie& movie, int lastFrame) {
        int n = 0;
        for (const Placement& p : movie.Placements(lastFrame + 999))
            n += p.character.has_value();
        return n;
    }
    TBitmap screen;
};

TEST_F(PointerMovieTest, ClickKindOfTheNextFrameGivesClicksOfFiveFramesEach) {
    struct Case {
        int sounds, clicks;
    };
    const Case cases[] = {{1, 0}, {0, 1}, {2, 2}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds);
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        TestFrame second = At(10, 10);
        second.sounds = c.sounds;
        AddFrames({At(10, 10), second});  // same position: still five steps
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        EXPECT_EQ(ClickMarks(movie, 2), c.clicks);
        EXPECT_EQ(static_cast<int>(movie.Removals().size()),
                  // the marks, the pointer twice, depths 2 and 1 under frame 2's picture
                  c.clicks + 2 + 2);
        // The pointer arrives two frames before the end of its 40; the
        // clicks come after it.
        EXPECT_EQ(FramesOf(1), c.clicks == 0 ? 40 : 38 + 5 * c.clicks);
        // Four moves after the start place: steps 2 to 5.
        int moves = 0;
        for (const Placement& p : movie.Placements(kPointerDepth(2)))
            moves += p.move;
        EXPECT_EQ(moves, 4 * 2);
    }
}

TEST_F(PointerMovieTest, ClickMarkSitsBesideThePointerAndTheLastFrameNeverClicks) {
    TestFrame clicked = At(70, 40);
    clicked.sounds = 0;
    AddFrames({At(0, 40), clicked, clicked, clicked});
    ASSERT_TRUE(Build(TFrameRange::FrameAlone(2)));  // the build's last frame
    EXPECT_TRUE(Read().Placements(2 + 999).empty());

    ASSERT_TRUE(Build(TFrameRange::FiveFrom(1)));
    const Movie movie = Read();
    const std::vector<Placement> marks = movie.Placements(4 + 999);
    ASSERT_EQ(marks.size(), 3u);  // frames 1, 2 and 3 click into the next one
    EXPECT_EQ(marks[0].translate, std::make_pair(70 * 20 - 80, 40 * 20 - 60));
    // 70 pixels at speed 100: eight steps, the last at the next frame's position.
    std::vector<Placement> moves;
    for (const Placement& p : movie.Placements(kPointerDepth(4)))
        if (p.move)
            moves.push_back(p);
    ASSERT_EQ(moves.size(), 7u + 4u + 4u + 4u);
    EXPECT_EQ(moves[6].translate, std::make_pair(1400, 800));
}

TEST_F(PointerMovieTest, PointerShowsWhereTheFrameItHeadsForShowsIt) {
    struct Case {
        std::vector<bool> active;
        std::vector<bool> shown;  // pointer placed in frame 1, 2, 3
    };
    const Case cases[] = {
        {{true, true, true}, {true, true, true}},
        {{true, true, false}, {true, false, false}},  // frame 2 heads for a hidden pointer
        {{true, false, true}, {true, true, true}},    // frame 1 takes its own flag
        {{false, true, true}, {false, true, true}},
    };
    for (const Case& c : cases) {
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        std::vector<TestFrame> testFrames;
        for (bool active : c.active) {
            TestFrame frame = At(5, 5);
            frame.mouseActive = active;
            testFrames.push_back(frame);
        }
        AddFrames(testFrames);
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        std::vector<bool> shown;
        for (const Placement& p : movie.Placements(kPointerDepth(3)))
            if (p.character)
                shown.push_back(true);
        const auto expected = std::count(c.shown.begin(), c.shown.end(), true);
        EXPECT_EQ(static_cast<long>(shown.size()), expected);
        std::vector<bool> perFrame(3, false);
        int frame = 0;
        for (const auto& t : movie.tags) {
            if (t.code == tag::kDefineBitsLossless || t.code == tag::kDefineBitsLossless2)
                ++frame;
            if (t.code == tag::kPlaceObject2) {
                const Placement p = ReadPlacement(t);
                if (p.depth == kPointerDepth(3) && p.character)
                    perFrame[static_cast<size_t>(frame - 1)] = true;
            }
        }
        EXPECT_EQ(perFrame, c.shown);
    }
}

TEST_F(PointerMovieTest, ShowMouseOffLeavesNoPointerAndNoClick) {
    CopyProgramSounds();
    env.menu.changedRegions = false;
    engine.Settings().Project().ShowMouse = false;
    TestFrame second = At(50, 50);
    second.sounds = 2;
    AddFrames({At(0, 0), second});
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    EXPECT_TRUE(movie.Placements(kPointerDepth(2)).empty());
    EXPECT_TRUE(movie.Placements(2 + 999).empty());
    EXPECT_EQ(movie.Count(tag::kStartSound), 0);
    EXPECT_EQ(movie.Removals(), (std::vector<int>{2, 1}));  // frame 2's full picture only
    EXPECT_EQ(FramesOf(1), 40);
}

TEST_F(PointerMovieTest, ShortFrameLastsAsLongAsThePathNeeds) {
    engine.Settings().Project().FPS = 1;  // four SWF frames
    CopyProgramSounds();
    env.preferences.VisualClicks = false;
    TestFrame second = At(70, 0);
    second.sounds = 0;
    AddFrames({At(0, 0), second});
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    // Eight steps start at once: seven moves, then one click of five frames
    // with its sound and no mark.
    EXPECT_EQ(FramesOf(1), 8 - 1 + 5);
    EXPECT_TRUE(movie.Placements(2 + 999).empty());
    EXPECT_GE(movie.Count(tag::kStartSound), 1);
}

}  // namespace
}  // namespace vidlomar::testing

namespace vidlomar::testing {
namespace {

TEST_F(PointerMovieTest, PointerShapesAreDefinedForTheKindsInUse) {
    struct Case {
        bool visualClicks, doubleSize;
        int secondCursor;
        int pointerShapes;  // besides the two screens
        int arrowWidthTwips;
    };
    const Case cases[] = {
        {true, false, 0, 2, 15 * 20},   // arrow and click mark
        {false, false, 0, 1, 15 * 20},  // arrow alone
        {true, false, 3, 3, 15 * 20},   // and kind 3
        {true, true, 0, 2, 23 * 20},    // 16 x 1.5 = 24 pixels wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondCursor);
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        env.preferences.VisualClicks = c.visualClicks;
        env.preferences.DoubleSize = c.doubleSize;
        TestFrame second = At(5, 5);
        second.cursor = c.secondCursor;
        AddFrames({At(5, 5), second});
        ASSERT_TRUE(Build());
        const Movie movie = Read();
        EXPECT_EQ(movie.Count(tag::kDefineShape3), 2 + c.pointerShapes);
        // The arrow is the first shape, defined after frame 1's bitmap.
        swfdump::TBitReader in(
            movie.tags[static_cast<size_t>(movie.Find(tag::kDefineShape3))].content);
        in.U16();
        const int bits = static_cast<int>(in.UBits(5));
        const int xMin = in.SBits(bits);
        EXPECT_EQ(in.SBits(bits) - xMin, c.arrowWidthTwips);
    }
}

}  // namespace
}  // namespace vidlomar::testing
