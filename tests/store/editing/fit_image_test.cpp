/*
 * Checks how a picture is brought to the size of a frame: cropped, resampled, or copied to the
 * top-left corner over black. Test pictures carry their coordinates in the pixel bytes, so reading
 * a target pixel tells which source pixel landed there. The size limits and the byte order of
 * filled pictures are checked separately.
 */
#include "editing/fit_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vidlomar {
namespace {

// Every pixel says where it is: blue x, green y, red 7.
TBitmap Positions(int width, int height, int bitsPerPixel = 24) {
    TBitmap picture(width, height, bitsPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The step follows the pixel size, so the same code fills 24-bit and 32-bit pictures.
            uint8_t* pixel = picture.Row(y) + x * picture.BytesPerPixel();
            // A byte holds 0 to 255, so positions are unique only up to 256 pixels a side; the
            // largest picture here is 160 x 120.
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = 7;
        }
    return picture;
}

// A crop splits the excess evenly: (160 - 64) / 2 = 48 and (120 - 48) / 2 = 36 give the first
// pixel, and 48 + 63 = 111 and 36 + 47 = 83 the last. A side that is too short is not centred: 100
// x 20 starts at column 18, row 0, and is black below row 19.
TEST(FitImageTest, PicturesFitByCropResizeOrPlainCopy) {
    struct Case {
        const char* label;
        int width, height, bitsPerPixel;
        TFitMode mode;
        bool asks;
        int firstX, firstY;  // source pixel at the target's top-left, -1 for black
        int lastX, lastY;    // at the target's bottom-right
    };
    // Into a 64 x 48 frame.
    const Case cases[] = {
        {"a larger picture asks", 160, 120, 24, TFitMode::Ask, true, 0, 0, 0, 0},
        {"only wider asks too", 100, 20, 24, TFitMode::Ask, true, 0, 0, 0, 0},
        {"crop takes the middle", 160, 120, 24, TFitMode::Crop, false, 48, 36, 111, 83},
        {"crop of a 32-bit picture", 160, 120, 32, TFitMode::Crop, false, 48, 36, 111, 83},
        {"a smaller picture goes top-left unasked", 32, 24, 24, TFitMode::Ask, false, 0, 0, -1, -1},
        {"crop of a wider picture", 100, 20, 24, TFitMode::Crop, false, 18, 0, -1, -1},
        {"the same size is copied", 64, 48, 24, TFitMode::Ask, false, 0, 0, 63, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TBitmap picture = Positions(c.width, c.height, c.bitsPerPixel);
        // One side over the limit is enough, and an equal side does not exceed it.
        EXPECT_EQ(ExceedsFrame(picture, 64, 48), c.width > 64 || c.height > 48);
        if (c.asks) {
            // Ask is no way to fit a larger picture, so the caller must settle on crop or resize
            // before this call.
            EXPECT_THROW(FitImageToFrame(picture, 64, 48, c.mode), std::invalid_argument);
            continue;
        }
        const TBitmap fitted = FitImageToFrame(picture, 64, 48, c.mode);
        ASSERT_EQ(fitted.Width, 64);
        ASSERT_EQ(fitted.Height, 48);
        // The result has 24 bits even when the source has 32, which is why the check below steps
        // by 3 bytes.
        ASSERT_EQ(fitted.BitsPerPixel, 24);
        const auto expect = [&](int x, int y, int sourceX, int sourceY) {
            const uint8_t* pixel = fitted.Row(y) + x * 3;
            if (sourceX < 0) {
                EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << x << "," << y;
            } else {
                EXPECT_EQ(pixel[0], sourceX) << x << "," << y;
                EXPECT_EQ(pixel[1], sourceY) << x << "," << y;
                EXPECT_EQ(pixel[2], 7);
            }
        };
        expect(0, 0, c.firstX, c.firstY);
        expect(63, 47, c.lastX, c.lastY);
    }
}

TEST(FitImageTest, ResizeResamplesTheWholePictureToTheFrame) {
    TBitmap picture(1024, 768, 24);
    // Left half black, right half white: the edge lands in the middle.
    for (int y = 0; y < 768; ++y)
        std::fill(picture.Row(y) + 512 * 3, picture.Row(y) + 1024 * 3, uint8_t{255});
    const TBitmap fitted = FitImageToFrame(picture, 800, 600, TFitMode::Resize);
    ASSERT_EQ(fitted.Width, 800);
    ASSERT_EQ(fitted.Height, 600);
    EXPECT_EQ(fitted.Row(300)[10 * 3], 0);
    EXPECT_EQ(fitted.Row(300)[790 * 3], 255);
    // The scale is 1024 / 800 = 1.28, so the edge at source column 512 falls at 512 / 1.28 = 400.
    // The columns on either side of it may be blended, hence the loose bounds.
    EXPECT_GT(fitted.Row(300)[400 * 3], 60);
    EXPECT_LT(fitted.Row(300)[399 * 3], 200);
}

// The limit holds for each side, not for the area: 16385 x 10 is refused although 16384 x 16384
// passes.
TEST(FitImageTest, PicturesThatCannotBeFramesAreRefused) {
    const std::pair<int, int> refused[] = {{0, 0}, {0, 10}, {10, 0}, {30000, 30000}, {16385, 10}};
    for (const auto& [width, height] : refused)
        EXPECT_THROW(CheckFramePictureSize(width, height, "p.png"), TPictureError)
            << width << "x" << height;
    EXPECT_NO_THROW(CheckFramePictureSize(16384, 16384, "p.png"));
    EXPECT_NO_THROW(CheckFramePictureSize(1, 1, "p.png"));
}

// The colour value has red in its low byte, while pixels are stored blue, green, red, so 0x0000FF
// becomes 0, 0, 255. Rows are not padded: 3 x 2 pixels take exactly 18 bytes.
TEST(FitImageTest, FilledPicturesTakeTheStoredColourOrder) {
    const TBitmap red = FilledPicture(3, 2, 0x0000FF);
    EXPECT_EQ(red.Pixels, (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,
                                                255, 0, 0, 255}));
    EXPECT_EQ(FilledPicture(1, 1, 0xFFFFFF).Pixels, (std::vector<uint8_t>{255, 255, 255}));
}

}  // namespace
}  // namespace vidlomar
