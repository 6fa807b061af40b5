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
