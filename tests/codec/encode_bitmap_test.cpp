/*
 * Pins down the bytes TGFXLib::EncodeBitmap returns: an optional colour table of 768 or 1024
 * bytes, then rows padded to a multiple of 32 pixels, with one index byte or four colour bytes a
 * pixel. An encoder carries its palette and kept image from call to call, so several tests first
 * encode with kQuantize and then look at what a second call reuses or leaves alone. Compressed
 * output is checked by inflating it and comparing it with a plain encoder's result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/gfx_errors.h"
#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"
#include "screen_generator.h"

namespace vidlomar {
namespace {

using namespace gfx_options;
using test::kBlack;
using test::kRed;
using test::kWhite;

// A bitmap of a few colours with distinct top and bottom rows.
TBitmap Striped(int width, int height) {
    TBitmap b = test::Solid(width, height, kWhite);
    // At height 1 both writes hit the same row and blue wins. The green pixel comes last, so a 1 ×
    // 1 bitmap ends up green.
    for (int x = 0; x < width; ++x) {
        test::SetPixel(b, x, 0, kRed);
        test::SetPixel(b, x, height - 1, test::kBlue);
    }
    test::SetPixel(b, width / 2, height / 2, test::kGreen);
    return b;
}

// One layout: the input size and options, with the table size and padded row width they must give.
// paddedWidth counts pixels, not bytes.
struct SizeCase {
    const char* name;
    int width, height;
    uint32_t options;
    bool fullColor;
    size_t tableBytes;
    int paddedWidth;
};

class EncodeBitmapSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EncodeBitmapSizes, TableRowsAndPadding) {
    const SizeCase& c = GetParam();
    TGFXLib gfx;
    // Some cases pass no kQuantize, so their indices come from the palette this call leaves in the
    // encoder.
    gfx.EncodeBitmap(Striped(8, 8), kQuantize, false, false);  // a palette to work with
    TBitmap b = Striped(c.width, c.height);
    test::SetPixel(b, 0, 0, kBlack);  // a key pixel that is no key
    const std::vector<uint8_t> out = gfx.EncodeBitmap(b, c.options, c.fullColor, false);
    const size_t bytesPerPixel = c.fullColor ? 4 : 1;
    EXPECT_EQ(gfx.PaddedWidth(), c.paddedWidth);
    // For 100 × 10 with indices this is 768 + 128 × 10 = 2048 bytes; for 100 × 3 in full colour it
    // is 0 + 128 × 3 × 4 = 1536.
    ASSERT_EQ(out.size(),
              c.tableBytes + static_cast<size_t>(c.paddedWidth) * c.height * bytesPerPixel);
    for (int y = 0; y < c.height; ++y) {
        const auto row = out.begin() + static_cast<std::ptrdiff_t>(
                                           c.tableBytes + y * c.paddedWidth * bytesPerPixel);
        EXPECT_TRUE(std::all_of(row + c.width * bytesPerPixel, row + c.paddedWidth * bytesPerPixel,
                                [](uint8_t v) { return v == 0; }))
            << "padding of row " << y;
    }
    // The right and bottom edges are inclusive, hence the - 1. Without a delta the rectangle spans
    // the whole bitmap.
    EXPECT_EQ(gfx.ChangedRect(), (TGfxRect{0, 0, c.width - 1, c.height - 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EncodeBitmapSizes,
    ::testing::Values(
        SizeCase{"HundredWideGets28PaddingBytes", 100, 10, kQuantize, false, 768, 128},
        SizeCase{"SixtyFourWideGetsNone", 64, 3, 0, false, 768, 64},
        SizeCase{"OnePixel", 1, 1, 0, false, 768, 32},
        SizeCase{"AlphaTableHas1024Bytes", 33, 2, kAlphaTable, false, 1024, 64},
        SizeCase{"NoColorTable", 100, 10, kNoColorTable | kKeepImage, false, 0, 128},
        SizeCase{"BlackKeyIsDroppedTableWithoutAlpha", 40, 4, kQuantize | kTransparentKey, false,
                 768, 64},
        SizeCase{"FullColorFourBytesPerPixel", 100, 3, kKeepImage, true, 0, 128},
        SizeCase{"FullColorIgnoresQuantize", 32, 2, kKeepImage | kQuantize, true, 0, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodeBitmapTest, ColorTableIsRedGreenBlueOfThePalette) {
    TGFXLib gfx;
    const std::vector<uint8_t> out =
        gfx.EncodeBitmap(test::Row({kRed, {8, 16, 24}, kWhite}), kQuantize, false, false);
    // Palette in tree order: (8, 16, 24), red, white.
    const std::vector<uint8_t> table(out.begin(), out.begin() + 9);
    // Entries take three bytes here. The pixels red, (8, 16, 24), white therefore become the
    // indices 1, 0, 2, found right after the 768-byte table.
    EXPECT_EQ(table, (std::vector<uint8_t>{8, 16, 24, 255, 0, 0, 255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 768, out.begin() + 771),
              (std::vector<uint8_t>{1, 0, 2}));
}

TEST(EncodeBitmapTest, AlphaTableMakesOnlyEntry255Transparent) {
    TGFXLib gfx;
    const std::vector<uint8_t> out =
        gfx.EncodeBitmap(Striped(10, 10), kQuantize | kAlphaTable, false, false);
    // Entries take four bytes with alpha last, so entry 255 has its alpha at byte 1023.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(out[i * 4 + 3], i == 255 ? 0 : 255) << "entry " << i;
    }
}

TEST(EncodeBitmapTest, RowsRunTopToBottom) {
    TGFXLib gfx;
    const std::vector<uint8_t> out = gfx.EncodeBitmap(Striped(32, 3), kQuantize, false, false);
    const uint8_t red = gfx.IndexOf(kRed), blue = gfx.IndexOf(test::kBlue);
    // If both colours shared an index, the two checks below could not tell top from bottom.
    ASSERT_NE(red, blue);
    EXPECT_EQ(out[768], red);
    EXPECT_EQ(out[768 + 2 * 32], blue);
}

TEST(EncodeBitmapTest, TransparentKeyClearsTheKeyEntry) {
    TBitmap b = Striped(40, 4);  // key pixel (0, 0) is red
    TGFXLib gfx;
    gfx.EncodeBitmap(b, kQuantize | kKeepImage, false, false);
    // A copy, because the next call could change the encoder's own image and the comparison at the
    // end would then prove nothing.
    const TIndexImage before = *gfx.KeptImage();
    test::SetPixel(b, 5, 2, kBlack);
    // The key overrides the other options given with it: the table is written despite
    // kNoColorTable, all rows are written despite kDelta, and the kept image stays as it was
    // despite kKeepImage.
    const std::vector<uint8_t> out = gfx.EncodeBitmap(
        b, kTransparentKey | kKeepImage | kNoColorTable | kAlphaTable | kDelta, false, false);
    EXPECT_TRUE(gfx.TransparentKeyUsed());
    // Width 40 is padded to 64, so four rows follow a 1024-byte table.
    ASSERT_EQ(out.size(), 1024u + 64 * 4);
    const uint8_t key = gfx.IndexOf(kRed);
    for (int i = 0; i < 256; ++i) {
        const std::vector<uint8_t> entry(out.begin() + i * 4, out.begin() + i * 4 + 4);
        // The key entry loses its colour as well as its alpha, while the other entries stay
        // opaque.
        if (i == key) {
            EXPECT_EQ(entry, (std::vector<uint8_t>{0, 0, 0, 0}));
        } else {
            EXPECT_EQ(entry[3], 255) << "entry " << i;
        }
    }
    EXPECT_EQ(out[1024], key) << "the key colour's pixels use the key entry";
    EXPECT_EQ(out[1024 + 2 * 64 + 5], gfx.IndexOf(kBlack)) << "all pixels are written, not a delta";
    EXPECT_EQ(gfx.KeptImage()->indices, before.indices) << "the kept image is left alone";
}

TEST(EncodeBitmapTest, BottomRightKeyIsUsedOnce) {
    TBitmap b = test::Solid(8, 8, kBlack);  // (0, 0) black: no key
    test::SetPixel(b, 7, 7, kRed);
    TGFXLib gfx;
    gfx.UseBottomRightKey();
    // The key is now the red pixel at (7, 7), so the table has alpha: 1024 + 32 × 8 = 1280 bytes.
    EXPECT_EQ(gfx.EncodeBitmap(b, kQuantize | kTransparentKey, false, false).size(),
              1024u + 32 * 8);
    EXPECT_TRUE(gfx.TransparentKeyUsed());
    // The request lasted for one call. The key is taken from (0, 0) again, which is black and so
    // no key, and the table shrinks to 768 bytes.
    EXPECT_EQ(gfx.EncodeBitmap(b, kTransparentKey, false, false).size(), 768u + 32 * 8);
    EXPECT_FALSE(gfx.TransparentKeyUsed());
}

TEST(EncodeBitmapTest, FullColorWritesZeroRedGreenBlueAndKeepsIndices) {
    TGFXLib gfx;
    gfx.EncodeBitmap(test::Row({kRed, kWhite}), kQuantize, false, false);
    const TPalette palette = gfx.Palette();
    const TBitmap b = test::Row({{1, 2, 3}, kWhite, kRed});
    const std::vector<uint8_t> out = gfx.EncodeBitmap(b, kKeepImage | kQuantize, true, false);
    const std::vector<uint8_t> first(out.begin(), out.begin() + 12);
    // Four bytes a pixel: zero, red, green, blue. The 12 bytes cover the three pixels of the row,
    // before its padding.
    EXPECT_EQ(first, (std::vector<uint8_t>{0, 1, 2, 3, 0, 255, 255, 255, 0, 255, 0, 0}));
    EXPECT_EQ(gfx.Palette(), palette) << "no new palette in full colour";
    ASSERT_NE(gfx.KeptImage(), nullptr);
    // Full colour still fills the kept image, with indices looked up in the earlier palette. (1,
    // 2, 3) is not among the colours that palette was made from and gets whatever index the lookup
    // gives. The kept row has no padding.
    EXPECT_EQ(
        gfx.KeptImage()->indices,
        (std::vector<uint8_t>{gfx.IndexOf({1, 2, 3}), gfx.IndexOf(kWhite), gfx.IndexOf(kRed)}));
    EXPECT_FALSE(gfx.TransparentKeyUsed());
}

TEST(EncodeBitmapTest, CompressedResultInflatesToTheUncompressedOne) {
    const TBitmap screen =
        screen::MakeScreen({.width = 300, .height = 200, .photo = true, .seed = 5});
    for (const auto& [options, fullColor] :
         {std::pair{kQuantize | kKeepImage, false}, std::pair{kKeepImage, true},
          std::pair{kQuantize | kTransparentKey, false}}) {
        // Two new encoders for each set of options, so that no palette or kept image from an
        // earlier round affects the comparison.
        TGFXLib plain, packed;
        const std::vector<uint8_t> expected = plain.EncodeBitmap(screen, options, fullColor, false);
        const std::vector<uint8_t> out = packed.EncodeBitmap(screen, options, fullColor, true);
        EXPECT_LT(out.size(), expected.size());
        EXPECT_EQ(test::ZlibInflate(out), expected) << "options " << options;
        EXPECT_EQ(packed.PaddedWidth(), 320);
    }
}

TEST(EncodeBitmapTest, IndicesStayBelow255) {
    const TBitmap screen =
        screen::MakeScreen({.width = 256, .height = 160, .photo = true, .seed = 9});
    TGFXLib gfx;
    const std::vector<uint8_t> out = gfx.EncodeBitmap(screen, kQuantize, false, false);
    // Index 255 has to stay free: the alpha table makes it transparent, and a delta uses it for
    // unchanged pixels.
    EXPECT_TRUE(std::none_of(out.begin() + 768, out.end(), [](uint8_t v) { return v == 255; }));
}

TEST(EncodeBitmapTest, RefusesOtherThan24Bits) {
    TGFXLib gfx;
    EXPECT_THROW(gfx.EncodeBitmap(TBitmap(4, 4, 32), kQuantize), TBitmapFormatError);
    TBitmap shortPixels(4, 4, 24);
    // 4 × 4 pixels at 24 bits need at least 48 bytes, so 10 cannot hold the picture its header
    // describes.
    shortPixels.Pixels.resize(10);
    EXPECT_THROW(gfx.EncodeBitmap(shortPixels, 0), TBitmapFormatError);
}

TEST(EncodeBitmapTest, EmptyBitmapGivesTheTableOnly) {
    TGFXLib gfx;
    // There is no pixel to take a key from, so kTransparentKey has no effect and the table has no
    // alpha.
    EXPECT_EQ(gfx.EncodeBitmap(TBitmap(0, 0, 24), kQuantize | kTransparentKey, false, false).size(),
              768u);
    EXPECT_EQ(gfx.PaddedWidth(), 0);
    EXPECT_FALSE(gfx.TransparentKeyUsed());
}

}  // namespace
}  // namespace vidlomar
