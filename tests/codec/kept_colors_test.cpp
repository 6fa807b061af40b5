/*
 * Stores bitmaps in TKeptColors and checks that its rows read back unchanged, that RowEquals
 * notices a one-bit difference, and that Patch replaces the intended columns and no others. RowsOf
 * builds each picture from a list of stretches, so the same cases of runs and noise pass through
 * all three tests.
 */
#include "gfx/kept_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx_test_support.h"

namespace vidlomar {
namespace {

// One row drawn from stretches of pixels: `length` pixels of `colour`, or
// with `noise`, pixels that each differ from their neighbours.
struct TStretch {
    int length;
    TRgb colour;
    bool noise = false;
};

struct RowCase {
    const char* name;
    std::vector<TStretch> stretches;
};

// The width is the sum of the stretch lengths, and each row repeats the same stretches.
TBitmap RowsOf(const std::vector<TStretch>& stretches, int height) {
    int width = 0;
    for (const TStretch& s : stretches)
        width += s.length;
    TBitmap bitmap = test::Solid(width, height, test::kWhite);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (const TStretch& s : stretches) {
            for (int i = 0; i < s.length; ++i, ++x) {
                TRgb c = s.colour;
                // Red moves by 7 from one pixel to the next, modulo 256, so neighbours differ even
                // where the value wraps. Adding y makes the noise of one row differ from the next,
                // so a row returned for the wrong y is noticed.
                if (s.noise)
                    c.red = static_cast<uint8_t>(x * 7 + y);
                test::SetPixel(bitmap, x, y, c);
            }
        }
    }
    return bitmap;
}

class KeptColorsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(KeptColorsTest, RowsComeBackAsTheyWere) {
    const TBitmap bitmap = RowsOf(GetParam().stretches, 3);
    TKeptColors kept;
    kept.Assign(bitmap);
    std::vector<uint8_t> scratch;
    for (int y = 0; y < bitmap.Height; ++y) {
        // One scratch vector serves every call, so the returned row is compared before the next
        // one is asked for.
        const uint8_t* row = kept.Row(y, scratch);
        EXPECT_TRUE(std::equal(row, row + bitmap.Stride(), bitmap.Row(y))) << y;
        EXPECT_TRUE(kept.RowEquals(y, bitmap.Row(y), bitmap.Width)) << y;
    }
}

TEST_P(KeptColorsTest, EveryChangedPixelMakesTheRowDiffer) {
    const TBitmap bitmap = RowsOf(GetParam().stretches, 1);
    TKeptColors kept;
    kept.Assign(bitmap);
    for (int x = 0; x < bitmap.Width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
            // A fresh copy each time means exactly one byte differs from the stored row. Flipping
            // the lowest bit is the smallest change a channel can have.
            TBitmap changed = bitmap;
            changed.Row(0)[x * 3 + channel] ^= 1;
            EXPECT_FALSE(kept.RowEquals(0, changed.Row(0), bitmap.Width)) << x << " " << channel;
            // Only the pixels compared count.
            EXPECT_TRUE(kept.RowEquals(0, changed.Row(0), x)) << x;
        }
    }
}

TEST_P(KeptColorsTest, PatchTakesTheColumnsOfANarrowerBitmap) {
    const TBitmap bitmap = RowsOf(GetParam().stretches, 2);
    TKeptColors kept;
    kept.Assign(bitmap);
    TBitmap narrower = test::Solid(bitmap.Width - 1, 2, test::kBlack);
    // Columns from 1 up to the narrower width are patched, so a narrower bitmap of fewer than two
    // pixels leaves nothing to test. The OnePixel case stops here.
    if (narrower.Width < 2)
        return;
    kept.Patch(narrower, 1, 1, narrower.Width - 1);
    // With the 13 pixels of ShortRunsAmongNoise the narrower bitmap has 12, so columns 1 to 11 of
    // row 1 turn black. Column 0, column 12 and the whole of row 0 must keep their colours.
    TBitmap expected = bitmap;
    for (int x = 1; x < narrower.Width; ++x)
        test::SetPixel(expected, x, 1, test::kBlack);
    std::vector<uint8_t> scratch;
    for (int y = 0; y < 2; ++y) {
        const uint8_t* row = kept.Row(y, scratch);
        EXPECT_TRUE(std::equal(row, row + expected.Stride(), expected.Row(y))) << y;
    }
}

// Adjacent stretches differ in colour, so each run is exactly as long as its entry says; two
// stretches of one colour side by side would merge. In NoiseBetweenRuns the single black pixel
// differs from both neighbours, so 128 + 1 + 129 = 258 pixels pass without a repeat.
INSTANTIATE_TEST_SUITE_P(Rows, KeptColorsTest,
                         ::testing::Values(RowCase{"OnePixel", {{1, test::kRed}}},
                                           RowCase{"OneLongRun", {{1000, test::kRed}}},
                                           RowCase{"RunsOfEveryLengthAroundTheLimits",
                                                   {{15, test::kRed},
                                                    {16, test::kBlack},
                                                    {17, test::kRed},
                                                    {129, test::kBlack},
                                                    {130, test::kRed},
                                                    {258, test::kBlack},
                                                    {259, test::kGreen}}},
                                           RowCase{"LongNoise", {{300, test::kRed, true}}},
                                           RowCase{"NoiseBetweenRuns",
                                                   {{40, test::kWhite},
                                                    {128, test::kRed, true},
                                                    {1, test::kBlack},
                                                    {129, test::kRed, true},
                                                    {20, test::kGreen}}},
                                           RowCase{"ShortRunsAmongNoise",
                                                   {{3, test::kRed, true},
                                                    {2, test::kBlack},
                                                    {5, test::kRed, true},
                                                    {3, test::kGreen}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vidlomar
