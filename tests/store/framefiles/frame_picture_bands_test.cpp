// Successive pictures encoded from their changed rows: each file inflates,
// for zlib and libdeflate alike, to the bitmap file image of its own picture.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <functional>
#include <string>
#include <vector>

#include "framefiles/captured_frame.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"
#include "gfx/zlib_codec.h"
#include "image/bmp_file.h"
#include "support/patterned_bitmap.h"

namespace vidlomar {
namespace {

// 200 rows: seven bands of 32 rows, the last one short.
TBitmap Picture(int width = 100, int height = 200, int bits = 24, int seed = 0) {
    return testing::PatternedBitmap(width, height, bits, [seed](size_t i) {
        return i * 5 + i / 300 + static_cast<size_t>(seed);
    });
}

// Rows [from, to) of the picture, top-down, changed.
TBitmap Changed(TBitmap picture, int from, int to) {
    for (int y = from; y < to; ++y)
        picture.Row(y)[y % picture.Stride()] ^= 0x5A;
    return picture;
}

std::vector<uint8_t> LibdeflateInflated(const std::vector<uint8_t>& stream, size_t size) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out(size + 1);
    size_t got = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), out.size(), &got);
    libdeflate_free_decompressor(d);
    EXPECT_EQ(result, LIBDEFLATE_SUCCESS);
    out.resize(got);
    return out;
}

struct TStep {
    TBitmap picture;
    int bandsDeflated;
};

struct BandCase {
    const char* name;
    std::function<std::vector<TStep>()> steps;
};

class FramePictureBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(FramePictureBands, InflateToEachPicturesImageCompressingOnlyChangedBands) {
    TFramePictureEncoder encoder;
    int frame = 0;
    for (const TStep& step : GetParam().steps()) {
        ++frame;
        const std::vector<uint8_t> stream = encoder.Encode(step.picture);
        const std::string bmp = EncodeBmp(step.picture);
        const std::vector<uint8_t> image(bmp.begin(), bmp.end());
        std::vector<uint8_t> inflated;
        AppendInflated(stream, inflated);  // zlib's, checksum included
        EXPECT_EQ(inflated, image) << "frame " << frame;
        EXPECT_EQ(LibdeflateInflated(stream, image.size()), image) << "frame " << frame;
        EXPECT_EQ(DecodeFramePicture(stream, "x.vqz"), step.picture) << "frame " << frame;
        EXPECT_EQ(encoder.BandsDeflated(), step.bandsDeflated) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, FramePictureBands,
    ::testing::Values(
        BandCase{"first_frame",
                 [] {
                     return std::vector<TStep>{{Picture(), 7}};
                 }},
        BandCase{"unchanged",
                 [] {
                     return std::vector<TStep>{{Picture(), 7}, {Picture(), 0}};
                 }},
        // Top-down row 150 is file row 49, in the second band; rows 167 and
        // 168 are file rows 32 and 31, on either side of the first edge;
        // rows 40 to 89 are file rows 110 to 159, the fourth and fifth bands.
        BandCase{"one_row",
                 [] {
                     return std::vector<TStep>{{Picture(), 7}, {Changed(Picture(), 150, 151), 1}};
                 }},
        BandCase{"across_a_band_edge",
                 [] {
                     return std::vector<TStep>{{Picture(), 7}, {Changed(Picture(), 167, 169), 2}};
                 }},
        BandCase{"last_short_band",
                 [] {
                     return std::vector<TStep>{{Picture(), 7}, {Changed(Picture(), 0, 1), 1}};
                 }},
        BandCase{"back_and_forth",
                 [] {
                     return std::vector<TStep>{{Picture(), 7},
                                               {Changed(Picture(), 40, 90), 2},
                                               {Picture(), 2},
                                               {Picture(), 0}};
                 }},
        BandCase{"every_row",
                 [] {
                     return std::vector<TStep>{{Picture(), 7}, {Picture(100, 200, 24, 1), 7}};
                 }},
        // Another width with the same rows, another height with the same
        // bands, another format: each starts anew.
        BandCase{"resized",
                 [] {
                     return std::vector<TStep>{{Picture(), 7},         {Picture(101, 200), 7},
                                               {Picture(101, 200), 0}, {Picture(100, 199), 7},
                                               {Picture(100, 200), 7}, {Picture(100, 200, 32), 7},
                                               {Picture(5, 1), 1},     {Picture(), 7}};
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// After Clear, or a picture that failed, nothing kept is taken over.
TEST(FramePictureBandsTest, ClearStartsAnew) {
    TFramePictureEncoder encoder;
    encoder.Encode(Picture());
    encoder.Clear();
    const TBitmap next = Changed(Picture(), 10, 11);
    std::vector<uint8_t> inflated;
    AppendInflated(encoder.Encode(next), inflated);
    EXPECT_EQ(encoder.BandsDeflated(), 7);
    const std::string bmp = EncodeBmp(next);
    EXPECT_EQ(inflated, std::vector<uint8_t>(bmp.begin(), bmp.end()));
}

// The files of successive frames are those of each frame on its own: the
// same image, the same thumbnail pixels.
TEST(FramePictureBandsTest, CapturedFramesGetTheirOwnPictureAndThumbnail) {
    TCapturedFrameEncoder encoder;
    const std::vector<TBitmap> frames = {Picture(300, 250),
                                         Changed(Picture(300, 250), 60, 70),
                                         Changed(Picture(300, 250), 200, 250),
                                         Picture(300, 250, 24, 3),
                                         Picture(120, 90),
                                         Picture(120, 90)};
    for (const TBitmap& frame : frames) {
        const TCapturedFrameFiles files = encoder.Encode(frame);
        EXPECT_EQ(DecodeFramePicture(files.picture, "x.vqz"), frame);
        EXPECT_EQ(files.thumbnail, MakeThumbnail(frame, TResampleFilter::Triangle));
    }
    EXPECT_EQ(encoder.Thumbnail().RowsSummed(), 0);  // the last frame was the one before
}

}  // namespace
}  // namespace vidlomar
