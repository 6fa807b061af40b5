/*
 * Encodes a computed gradient and judges the JPEG from outside, first by its marker bytes and then
 * by decoding it with libjpeg and measuring the distance to the source pixels. Further tests
 * compare sizes at different qualities and check which error each unusable bitmap raises.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "gfx/gfx_errors.h"
#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"

namespace vidlomar {
namespace {

// Red rises with x and green with y while blue stays fixed, so swapped channels or axes would show
// up in the comparison. The product is computed as int before the cast: at width 64 the last
// column gets 63 * 255 / 64 = 251.
TBitmap Gradient(int width, int height) {
    TBitmap b(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            test::SetPixel(b, x, y,
                           {static_cast<uint8_t>(x * 255 / width),
                            static_cast<uint8_t>(y * 255 / height), 128});
        }
    }
    return b;
}

// Decodes with libjpeg into red, green, blue rows.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& jpeg, int& width, int& height) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // through it. The standard one exits the process on a fatal error, so a broken stream ends the
    // test program.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output size is valid only once decompression has started.
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out anew
        // before each call.
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return rgb;
}

// In the compressed picture data a 0xFF byte is followed by a zero or a restart marker, so a frame
// marker cannot appear there by chance. Writing the bound as i + 1 keeps an empty vector from
// wrapping around.
bool HasMarker(const std::vector<uint8_t>& jpeg, uint8_t marker) {
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) {
            return true;
        }
    }
    return false;
}

TEST(JpegEncoderTest, BaselineFileThatDecodesToThePicture) {
    const TBitmap b = Gradient(64, 48);
    TGFXLib gfx;
    const std::vector<uint8_t> jpeg = gfx.EncodeJPEG(b, 75);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg.back(), 0xD9);
    EXPECT_TRUE(HasMarker(jpeg, 0xC0)) << "baseline frame";
    EXPECT_FALSE(HasMarker(jpeg, 0xC2)) << "no progressive frame";
    // The rectangle's right and bottom are inclusive: 64 by 48 pixels end at 63, 47.
    EXPECT_EQ(gfx.ChangedRect(), (TGfxRect{0, 0, 63, 47}));

    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = Decode(jpeg, width, height);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    long error = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* src = b.Row(y) + x * 3;  // blue, green, red
            const uint8_t* out = rgb.data() + (y * 64 + x) * 3;
            error +=
                std::abs(out[0] - src[2]) + std::abs(out[1] - src[1]) + std::abs(out[2] - src[0]);
        }
    }
    // The division truncates, so the test passes while the sum stays below 4 * 9216 = 36864.
    EXPECT_LT(error / (64 * 48 * 3), 4) << "mean error per channel";
}

TEST(JpegEncoderTest, QualityChangesTheSize) {
    const TBitmap b = Gradient(120, 90);
    TGFXLib gfx;
    EXPECT_LT(gfx.EncodeJPEG(b, 10).size(), gfx.EncodeJPEG(b, 90).size());
    EXPECT_FALSE(gfx.EncodeJPEG(b, 0).empty());
    EXPECT_FALSE(gfx.EncodeJPEG(b, 100).empty());
}

TEST(JpegEncoderTest, EmptyOrWrongBitmapsThrow) {
    TGFXLib gfx;
    // The depth is right here, so the missing pixels alone cause the error; the next bitmap has
    // pixels but the wrong depth.
    EXPECT_THROW(gfx.EncodeJPEG(TBitmap(0, 0, 24), 75), TJpegError);
    EXPECT_THROW(gfx.EncodeJPEG(TBitmap(4, 4, 32), 75), TBitmapFormatError);
}

}  // namespace
}  // namespace vidlomar
