/*
 * Builds short movies and reads back which bitmap tags they hold, to check when a screen is
 * written as a full picture, as a changed region or from the cache. The tests set the menu
 * options, add frames whose pictures differ in known places, build, and compare the sequence of
 * tag codes. Cache use is shown indirectly, by deleting or spoiling files between builds so that
 * the wrong source would throw or give other tags. The CompleteRebuild flag lives in the engine
 * and carries over from one build to the next within a test.
 */
#include <gtest/gtest.h>

#include "builder_fixture.h"
#include "errors.h"
#include "framefiles/keystroke_records.h"

namespace vidlomar::testing {
namespace {

class ScreenImageTest : public BuilderTest {
  protected:
    // Frames 1..count on one screen, each adding a small block.
    void AddChangingFrames(int count) {
        TBitmap screen = NoiseScreen(160, 120, 7);
        std::vector<TestFrame> testFrames;
        for (int i = 0; i < count; ++i) {
            // The blocks add up: each picture keeps the earlier ones and adds one 12 pixels
            // further right (x = 8, 20, 32 and so on), so neighbouring frames differ only in the
            // newest block.
            screen = WithBlock(screen, 8 + 12 * i, 30, 250);
            testFrames.push_back({.picture = screen});
        }
        AddFrames(testFrames);
    }
    static std::vector<int> BitmapKinds(const Movie& movie) {
        std::vector<int> kinds;
        for (const auto& t : movie.tags) {
            // Full pictures, regions and JPEGs use different tag codes, so the list of codes in
            // file order tells how each screen was stored.
            if (t.code == tag::kDefineBitsLossless || t.code == tag::kDefineBitsLossless2 ||
                t.code == tag::kDefineBitsJPEG2)
                kinds.push_back(t.code);
        }
        return kinds;
    }
    // Removals of screen layers, without the pointer's.
    static std::vector<int> ScreenRemovals(const Movie& movie) {
        std::vector<int> depths;
        for (const int depth : movie.Removals()) {
            // The limit also leaves out the keystroke images, which are placed at 901 and up.
            if (depth < 900)
                depths.push_back(depth);
        }
        return depths;
    }
    bool CacheExists(int frame) { return std::filesystem::exists(FramePath(frame, kCacheExt)); }
};

// The tag code is enough to tell the two apart: a full picture is written as DefineBitsLossless
// and a region as DefineBitsLossless2, the form with an alpha channel.
constexpr int kFull = tag::kDefineBitsLossless;
constexpr int kRegion = tag::kDefineBitsLossless2;

TEST_F(ScreenImageTest, ChangedRegionsStackUntilTheTenthFrame) {
    env.menu.changedRegions = true;
    AddChangingFrames(11);
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    EXPECT_EQ(BitmapKinds(movie),
              (std::vector<int>{kFull, kRegion, kRegion, kRegion, kRegion, kRegion, kRegion,
                                kRegion, kRegion, kFull, kRegion}));
    // Only the full picture of frame 10 removes the ten layers below it.
    EXPECT_EQ(ScreenRemovals(movie), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Frame 2's region lies at (left + 1, top + 1): its shape follows its bitmap.
    const int bitmap = movie.Find(kRegion);
    // The search starts at the bitmap, so it finds the shape that follows it and not that of frame
    // 1.
    const int shape = movie.Find(tag::kDefineShape3, static_cast<size_t>(bitmap));
    swfdump::TBitReader in(movie.tags[static_cast<size_t>(shape)].content);
    // Skips the shape's id. The bounds come next: a 5-bit field width, then xMin, xMax, yMin and
    // yMax as signed fields of that width.
    in.U16();
    const int bits = static_cast<int>(in.UBits(5));
    const int xMin = in.SBits(bits);
    // xMax, read only to reach yMin.
    in.SBits(bits);
    const int yMin = in.SBits(bits);
    // Bounds are in twips, 20 to a pixel, so the left edge must lie between 420 and 480. The three
    // pixels of slack allow for block pixels that happen to match the noise.
    EXPECT_GE(xMin, (20 + 1) * 20);  // the block of frame 2 starts at x = 20
    EXPECT_LE(xMin, (23 + 1) * 20);
    EXPECT_GE(yMin, (30 + 1) * 20);
    EXPECT_LE(yMin, (33 + 1) * 20);
}

TEST_F(ScreenImageTest, WithoutAdvancedCompressionEveryFrameIsFull) {
    env.menu.changedRegions = false;
    AddChangingFrames(3);
    ASSERT_TRUE(Build());
    EXPECT_EQ(BitmapKinds(Read()), (std::vector<int>{kFull, kFull, kFull}));
}

TEST_F(ScreenImageTest, RegionThatSavesTooLittleBecomesAFullPictureWithoutCache) {
    env.menu.changedRegions = true;
    env.menu.reuseCachedScreens = true;
    // The flag reads true at first, which would force a rebuild; cleared, it lets the cache be
    // used.
    engine.UserFlags().SetCompleteRebuild(false);
    // Two unrelated noise pictures differ nearly everywhere, so a region would be almost as large
    // as the full picture.
    AddFrames({{.picture = NoiseScreen(160, 120, 1)}, {.picture = NoiseScreen(160, 120, 2)}});
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    EXPECT_EQ(BitmapKinds(movie), (std::vector<int>{kFull, kFull}));
    // Being full, frame 2 clears the layers beneath it, the topmost first.
    EXPECT_EQ(ScreenRemovals(movie), (std::vector<int>{2, 1}));
    EXPECT_TRUE(CacheExists(1));
    EXPECT_FALSE(CacheExists(2));
}

TEST_F(ScreenImageTest, WholeBuildsReuseTheCacheUnlessARebuildIsDue) {
    env.menu.changedRegions = true;
    env.menu.reuseCachedScreens = true;
    AddChangingFrames(3);
    ASSERT_TRUE(Build());  // CompleteRebuild reads true at first: encoded and cached
    // A whole build that finishes clears the flag, which lets the next one use the cache.
    EXPECT_FALSE(engine.UserFlags().CompleteRebuild());
    const std::vector<int> kinds = BitmapKinds(Read());
    for (int frame = 1; frame <= 3; ++frame)
        EXPECT_TRUE(CacheExists(frame));

    // Without its picture file frame 2 can only come from the cache.
    std::filesystem::remove(FramePath(2, kFramePictureExt));
    ASSERT_TRUE(Build());
    EXPECT_EQ(BitmapKinds(Read()), kinds);

    // A build that never finished leaves the flag set: the next one
    // rebuilds everything.
    state.buildInProgress = true;
    // The rebuild has to read frame 2's picture, which was removed above. The exception therefore
    // proves that the cache was not used, although its file is still there.
    EXPECT_THROW(Build(), TFileError);
    EXPECT_TRUE(engine.UserFlags().CompleteRebuild());
}

TEST_F(ScreenImageTest, BuildFromALaterFrameEncodesFullAndNeverReadsTheCache) {
    env.menu.changedRegions = true;
    env.menu.reuseCachedScreens = true;
    AddChangingFrames(5);
    ASSERT_TRUE(Build());
    for (int frame = 3; frame <= 5; ++frame)
        WriteFileAtomically(FramePath(frame, kCacheExt), "bad");  // unreadable as a cache
    ASSERT_TRUE(Build(TFrameRange::FromFrame(3)));
    // All three are full although changed regions are switched on and the pictures differ by one
    // block only.
    EXPECT_EQ(BitmapKinds(Read()), (std::vector<int>{kFull, kFull, kFull}));
    // The flag is set again, so the next whole build encodes everything anew.
    EXPECT_TRUE(engine.UserFlags().CompleteRebuild());  // a partial build
}

TEST_F(ScreenImageTest, JpegFrameIsFollowedByAFullPicture) {
    env.menu.changedRegions = true;
    const TBitmap base = NoiseScreen(160, 120, 7);
    // Frame 3 differs from the JPEG frame in two small blocks and would do as a region, but it is
    // written full; regions resume with frame 4.
    AddFrames({{.picture = base},
               {.picture = WithBlock(base, 10, 10, 250), .format = 1},
               {.picture = WithBlock(base, 30, 10, 250)},
               {.picture = WithBlock(base, 50, 10, 250)}});
    ASSERT_TRUE(Build());
    EXPECT_EQ(BitmapKinds(Read()),
              (std::vector<int>{kFull, tag::kDefineBitsJPEG2, kFull, kRegion}));
}

TEST_F(ScreenImageTest, KeystrokeImagesStackAtTheirDepthsWithTheKeySound) {
    CopyProgramSounds();
    engine.Settings().Project().KeySpeed = 0;
    // With the pointer hidden, the removals below can be compared as a whole list, without its own
    // among them.
    engine.Settings().Project().ShowMouse = false;
    TBitmap last = NoiseScreen(40, 30, 3);
    AddFrames({{.picture = last}});
    TKeystrokeStream stream;
    TBitmap grab = last;
    // The second grab keeps the first block, as typed characters stay on the screen.
    grab = WithBlock(grab, 2, 2, 250);
    ASSERT_TRUE(AppendKeystrokeRecord(last, grab, stream));
    grab = WithBlock(grab, 10, 2, 250);
    ASSERT_TRUE(AppendKeystrokeRecord(last, grab, stream));
    files.WriteKeystrokes(1, stream);

    ASSERT_TRUE(Build());
    // The build raises the speed of 0 to 10 and leaves that in the project; it is the number of
    // frames each keystroke image stands.
    EXPECT_EQ(engine.Settings().Project().KeySpeed, 10);
    const Movie movie = Read();
    EXPECT_EQ(BitmapKinds(movie), (std::vector<int>{kFull, kRegion, kRegion}));
    ASSERT_EQ(movie.Placements(901).size(), 1u);
    ASSERT_EQ(movie.Placements(902).size(), 1u);
    EXPECT_EQ(movie.Removals(), (std::vector<int>{901, 902}));
    EXPECT_EQ(movie.Count(tag::kStartSound), 2);
    EXPECT_EQ(FramesOf(1), 40);  // 2 x 10 within the frame's 40
    // The second image's place is followed by its sound and ten frames.
    const int place = movie.Find(
        tag::kPlaceObject2,
        static_cast<size_t>(movie.Find(kRegion, static_cast<size_t>(movie.Find(kRegion)) + 1)));
    EXPECT_EQ(movie.tags[static_cast<size_t>(place) + 1].code, tag::kStartSound);
    // Offset 1 is the sound, so offsets 2 to 11 are the ten frames.
    for (size_t i = 2; i <= 11; ++i)
        EXPECT_EQ(movie.tags[static_cast<size_t>(place) + i].code, tag::kShowFrame);
}

}  // namespace
}  // namespace vidlomar::testing
