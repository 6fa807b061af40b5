#include "image/resample.h"

#include <gtest/gtest.h>

namespace vidlomar {
namespace {

const TResampleFilter kFilters[] = {TResampleFilter::Triangle, TResampleFilter::Lanczos3,
                                    TResampleFilter::Hermite};

TBitmap Filled(int w, int h, int bits, uint8_t value) {
    TBitmap b(w, h, bits);
    std::fill(b.Pixels.begin(), b.Pixels.end(), value);
    return b;
}

TEST(Resample, FlatPicturesStayFlatAtAnySize) {
    for (const TResampleFilter filter : kFilters) {
        for (const auto& [w, h] : {std::pair{68, 60}, {1, 1}, {300, 200}}) {
            const TBitmap out = Resample(Filled(160, 120, 24, 200), w, h, filter);
            ASSERT_EQ(out.Width, w);
            ASSERT_EQ(out.Height, h);
            for (const uint8_t v : out.Pixels)
                ASSERT_EQ(v, 200);
        }
    }
}

TEST(Resample, SameSizeIsACopy) {
    TBitmap picture(5, 4, 32);
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
        picture.Pixels[i] = static_cast<uint8_t>(i * 13);
    for (const TResampleFilter filter : kFilters)
        EXPECT_EQ(Resample(picture, 5, 4, filter), picture);
}

TEST(Resample, ShrinkingKeepsEdgesInPlace) {
    // Left half black, right half white.
    TBitmap picture(200, 100, 24);
    for (int y = 0; y < 100; ++y)
        std::fill(picture.Row(y) + 300, picture.Row(y) + 600, 255);
    for (const TResampleFilter filter : kFilters) {
        const TBitmap out = Resample(picture, 20, 10, filter);
        EXPECT_LE(out.Row(5)[0], 8);
        EXPECT_GE(out.Row(5)[19 * 3], 247);
        if (filter == TResampleFilter::Lanczos3)
            continue;  // rings by design
        for (int x = 1; x < 20; ++x) {
            EXPECT_GE(out.Row(5)[x * 3], out.Row(5)[(x - 1) * 3]);
        }
    }
}

TEST(Resample, EmptySizesGiveEmptyPictures) {
    EXPECT_TRUE(Resample(Filled(4, 4, 24, 1), 0, 10, TResampleFilter::Triangle).Empty());
    // From nothing: a blank picture of the asked size.
    const TBitmap blank = Resample(TBitmap(), 10, 10, TResampleFilter::Triangle);
    EXPECT_EQ(blank.Pixels, std::vector<uint8_t>(300, 0));
}

}  // namespace
}  // namespace vidlomar

namespace vidlomar {
namespace {

// Pixels that follow from their place, so that a row summed from the wrong
// picture shows.
TBitmap Pattern(int w, int h, int bits, int seed) {
    TBitmap b(w, h, bits);
    for (size_t i = 0; i < b.Pixels.size(); ++i)
        b.Pixels[i] = static_cast<uint8_t>(i * 7 + i / 97 * 3 + static_cast<size_t>(seed));
    return b;
}

// Rows [from, to) of `picture` painted over, and the rows marked changed.
TBitmap Painted(TBitmap picture, int from, int to, std::vector<uint8_t>& changed) {
    changed.assign(static_cast<size_t>(picture.Height), 0);
    for (int y = from; y < to; ++y) {
        std::fill(picture.Row(y), picture.Row(y) + picture.Stride(), static_cast<uint8_t>(y));
        changed[static_cast<size_t>(y)] = 1;
    }
    return picture;
}

// Frame after frame, small changes, none, every row, another size or format:
// the same pixels as Resample, and only the rows over a change summed again.
TEST(RowKeepingResampler, GivesResamplesPixelsSummingOnlyRowsOverChanges) {
    for (const TResampleFilter filter : kFilters) {
        TRowKeepingResampler resampler(17, 15, filter);
        TBitmap picture = Pattern(300, 270, 24, 1);
        std::vector<uint8_t> changed(270, 1);
        EXPECT_EQ(resampler.Resample(picture, changed), Resample(picture, 17, 15, filter));
        EXPECT_EQ(resampler.RowsSummed(), 15);

        picture = Painted(picture, 100, 104, changed);
        EXPECT_EQ(resampler.Resample(picture, changed), Resample(picture, 17, 15, filter));
        EXPECT_GT(resampler.RowsSummed(), 0);
        EXPECT_LT(resampler.RowsSummed(), 15 / 2);

        changed.assign(270, 0);
        EXPECT_EQ(resampler.Resample(picture, changed), Resample(picture, 17, 15, filter));
        EXPECT_EQ(resampler.RowsSummed(), 0);

        picture = Painted(picture, 0, 270, changed);
        EXPECT_EQ(resampler.Resample(picture, changed), Resample(picture, 17, 15, filter));
        EXPECT_EQ(resampler.RowsSummed(), 15);

        // Changes that are not told, or told for another height, sum every row.
        picture = Pattern(300, 270, 24, 2);
        for (const std::vector<uint8_t>& told : {std::vector<uint8_t>{}, std::vector<uint8_t>(9)}) {
            EXPECT_EQ(resampler.Resample(picture, told), Resample(picture, 17, 15, filter));
            EXPECT_EQ(resampler.RowsSummed(), 15);
        }

        // Another size or format, even with no row marked changed, starts anew.
        for (const TBitmap& other :
             {Pattern(301, 270, 24, 3), Pattern(300, 269, 24, 4), Pattern(300, 270, 32, 5)}) {
            EXPECT_EQ(resampler.Resample(
                          other, std::vector<uint8_t>(static_cast<size_t>(other.Height), 0)),
                      Resample(other, 17, 15, filter));
            EXPECT_EQ(resampler.RowsSummed(), 15);
        }
        resampler.Clear();
        const TBitmap last = Pattern(300, 270, 32, 5);
        EXPECT_EQ(resampler.Resample(last, std::vector<uint8_t>(270, 0)),
                  Resample(last, 17, 15, filter));
    }
}

}  // namespace
}  // namespace vidlomar
