/*
 * Checks that pictures cut into TExactPiece parts come back without the loss of a single colour.
 * EncodeFull sends a whole screen and keeps it; EncodeChanges then sends the differences from that
 * kept screen and brings it up to date, so it needs an earlier EncodeFull of the same size.
 * Composed plays the receiver by painting the pieces over a picture. The last two tests cover
 * ChangedRegions, which splits changes into rectangles, and ExactKeystrokeRows, which turns raw
 * rows of typed text into an indexed stream.
 */
#include "gfx/exact_pictures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/gfx_errors.h"
#include "gfx_test_support.h"

namespace vidlomar {
namespace {

using test::kBlack;
using test::kBlue;
using test::kRed;
using test::kWhite;

// A colour of its own for every pixel: rows of far more than 256 colours.
TBitmap Noise(int width, int height, uint32_t seed) {
    TBitmap b(width, height);
    uint32_t x = seed;
    for (uint8_t& byte : b.Pixels) {
        // The unsigned product wraps at 32 bits, which this kind of generator relies on. The top
        // byte is used because the low bits repeat after short periods.
        x = x * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(x >> 24);
    }
    return b;
}

// A screen: white with a black text line whose edges blend through greys,
// and a coloured gradient band, so that it has a few hundred colours.
TBitmap Screen(int width, int height) {
    TBitmap b = test::Solid(width, height, kWhite);
    for (int x = 0; x < width; ++x) {
        // These rows are written without a height check, so the picture must be at least 10 rows
        // high; the band below checks for itself.
        for (int y = 4; y < 10; ++y) {
            // 7 is odd, so 256 neighbouring pixels of a row take 256 different greys. One text
            // line alone can fill a whole colour table.
            const uint8_t grey = static_cast<uint8_t>((x * 7 + y * 31) % 256);
            test::SetPixel(b, x, y, TRgb{grey, grey, grey});
        }
        for (int y = 20; y < 24 && y < height; ++y)
            test::SetPixel(b, x, y,
                           TRgb{static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x),
                                static_cast<uint8_t>((x * 3 + y) & 255)});
    }
    return b;
}

// below is taken by value: the pieces are painted on a copy, and the caller's picture can be used
// again for the next comparison.
TBitmap Composed(const std::vector<TExactPiece>& pieces, TBitmap below) {
    ComposeExactPieces(pieces, below);
    return below;
}

TEST(ExactPicturesTest, FullPicturesComeBackExactly) {
    struct Case {
        const char* name;
        TBitmap picture;
    };
    const Case cases[] = {
        {"one colour", test::Solid(37, 5, kBlue)},
        {"a screen of a few hundred colours", Screen(300, 40)},
        {"noise, every pixel its own colour", Noise(70, 50, 7)},
        {"one pixel", test::Solid(1, 1, kRed)},
    };
    for (const Case& c : cases) {
        TExactEncoder encoder;
        const std::vector<TExactPiece> pieces = encoder.EncodeFull(c.picture);
        ASSERT_FALSE(pieces.empty()) << c.name;
        for (const TExactPiece& piece : pieces) {
            EXPECT_FALSE(piece.transparent) << c.name;
            EXPECT_LE(piece.colorCount, 256) << c.name;
            // The row width holds no padding pixels, even where the index bytes behind it are
            // padded.
            EXPECT_EQ(piece.rowWidth, piece.rect.Width()) << c.name;
        }
        // A full picture must not depend on what was there before, so it is painted over plain
        // black.
        EXPECT_EQ(Composed(pieces, test::Solid(c.picture.Width, c.picture.Height, kBlack)),
                  c.picture)
            << c.name;
        EXPECT_EQ(encoder.KeptScreen(), c.picture) << c.name;
    }
}

TEST(ExactPicturesTest, PicturesOfFewColoursGetOneTableOfTheirOwnColours) {
    TBitmap picture = test::Solid(50, 20, kWhite);
    test::SetPixel(picture, 3, 3, kRed);
    test::SetPixel(picture, 40, 15, TRgb{1, 2, 3});
    TExactEncoder encoder;
    const std::vector<TExactPiece> pieces = encoder.EncodeFull(picture);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, (TGfxRect{0, 0, 49, 19}));
    EXPECT_FALSE(pieces[0].fullColor);
    EXPECT_EQ(pieces[0].colorCount, 3);
    // The table, then rows of one index byte a pixel padded to four bytes.
    const std::vector<uint8_t> raw = test::ZlibInflate(pieces[0].data);
    // Three table entries of three bytes and 20 rows of 50 indices padded to 52: 9 + 1040 = 1049
    // bytes.
    EXPECT_EQ(raw.size(), 3u * 3 + 52u * 20);
}

TEST(ExactPicturesTest, NoiseIsSmallerAsThirtyTwoBitPixelsThanInStrips) {
    TExactEncoder encoder;
    // A table of 256 colours serves about 256 pixels of noise. Table and indices then take 768 +
    // 256 = 1024 bytes before compression, no less than four bytes a pixel.
    const std::vector<TExactPiece> pieces = encoder.EncodeFull(Noise(200, 40, 3));
    for (const TExactPiece& piece : pieces)
        EXPECT_TRUE(piece.fullColor);
}

TEST(ExactPicturesTest, ChangesShowOverTheEarlierScreenExactly) {
    const TBitmap first = Screen(400, 120);
    TBitmap second = first;
    // A new colour typed at the top left, and far away a menu of noise.
    for (int x = 5; x < 15; ++x)
        test::SetPixel(second, x, 30, TRgb{12, 200, 99});
    // The menu covers columns 320 to 379 and rows 80 to 109, well away from the typed pixels in
    // columns 5 to 14 of row 30.
    const TBitmap menu = Noise(60, 30, 11);
    for (int y = 0; y < 30; ++y)
        std::memcpy(second.Row(80 + y) + 320 * 3, menu.Row(y), 60 * 3);
    TExactEncoder encoder;
    encoder.EncodeFull(first);
    ASSERT_TRUE(encoder.HoldsScreenOf(second));
    const std::vector<TExactPiece> pieces = encoder.EncodeChanges(second);
    // Two regions far apart stay apart: neither covers the other's corner.
    for (const TExactPiece& piece : pieces) {
        // Pieces of a change are transparent, so pixels that stayed the same can show the earlier
        // screen through them.
        EXPECT_TRUE(piece.transparent);
        // A piece reaching from column 14 or less to column 320 or more would have joined the two
        // changes and the unchanged space between them.
        EXPECT_FALSE(piece.rect.left <= 14 && piece.rect.right >= 320) << piece.rect.left;
    }
    EXPECT_EQ(Composed(pieces, first), second);
    EXPECT_EQ(encoder.KeptScreen(), second);
}

TEST(ExactPicturesTest, AnUnchangedScreenIsOneTransparentPixel) {
    const TBitmap screen = Screen(64, 30);
    TExactEncoder encoder;
    encoder.EncodeFull(screen);
    const std::vector<TExactPiece> pieces = encoder.EncodeChanges(screen);
    ASSERT_EQ(pieces.size(), 1u);
    // Edges are inclusive, so all zeros means the single pixel (0, 0) and not an empty rectangle.
    // A caller gets a piece to send even when nothing changed.
    EXPECT_EQ(pieces[0].rect, (TGfxRect{0, 0, 0, 0}));
    EXPECT_TRUE(pieces[0].transparent);
    EXPECT_EQ(Composed(pieces, screen), screen);
}

TEST(ExactPicturesTest, ChangesNeedAKeptScreenOfTheSameSize) {
    TExactEncoder encoder;
    EXPECT_FALSE(encoder.HoldsScreenOf(test::Solid(10, 10, kRed)));
    // With no kept screen there is nothing to compare with, so the call throws instead of falling
    // back to a full picture.
    EXPECT_THROW(encoder.EncodeChanges(test::Solid(10, 10, kRed)), TBitmapFormatError);
    encoder.EncodeFull(test::Solid(10, 10, kRed));
    EXPECT_FALSE(encoder.HoldsScreenOf(test::Solid(11, 10, kRed)));
    EXPECT_THROW(encoder.EncodeFull(TBitmap(4, 4, 32)), TBitmapFormatError);
}

TEST(ExactPicturesTest, TheKeptScreenFollowsEveryChangeOfEveryBand) {
    // Changes in the first row, at a band's last and next band's first row,
    // and in the last row of a screen whose height is no multiple of a band.
    TBitmap screen = Screen(90, 37);
    TExactEncoder encoder;
    encoder.EncodeFull(screen);
    // With bands of 16 rows, 15 and 16 lie on either side of a border, and 36 is the last row of a
    // final band of 5 rows.
    for (const int y : {0, 15, 16, 36}) {
        TBitmap next = screen;
        test::SetPixel(next, 89, y, TRgb{3, 250, 7});
        const std::vector<TExactPiece> pieces = encoder.EncodeChanges(next);
        EXPECT_EQ(Composed(pieces, screen), next) << y;
        EXPECT_EQ(encoder.KeptScreen(), next) << y;
        // The encoder now keeps next, so the test must move on too; otherwise the following round
        // would compose over an outdated screen.
        screen = next;
    }
}

TEST(ExactPicturesTest, ChangedAreasApartByTheGapAreCutApart) {
    struct Case {
        int secondX;  // column of the second changed pixel; the first is at 2
        size_t regions;
    };
    // What counts is the number of unchanged columns between the two pixels. Columns 2 and 26 have
    // 23 between them and stay together; 2 and 27 have 24, the gap passed below, and are cut
    // apart. In the first case both pixels are the same one.
    const Case cases[] = {{2, 1}, {20, 1}, {26, 1}, {27, 2}, {90, 2}};
    const TBitmap before = test::Solid(100, 10, kWhite);
    for (const Case& c : cases) {
        TBitmap after = before;
        test::SetPixel(after, 2, 4, kRed);
        test::SetPixel(after, c.secondX, 4, kRed);
        const std::vector<TGfxRect> regions = ChangedRegions(before, after, 24);
        EXPECT_EQ(regions.size(), c.regions) << c.secondX;
        for (const TGfxRect& r : regions)
            EXPECT_EQ(r.top, 4);
    }
    // No change gives an empty list here, unlike EncodeChanges, which still returns one piece.
    EXPECT_TRUE(ChangedRegions(before, before, 24).empty());
}

TEST(ExactPicturesTest, KeystrokeRowsKeepTheirColours) {
    // Two rows of a 6-pixel screen; columns 1 to 3 are the area.
    const TRgb untouched{1, 2, 3};
    const TRgb colours[2][6] = {
        {kWhite, TRgb{10, 20, 30}, untouched, TRgb{10, 20, 30}, kWhite, kWhite},
        {kWhite, TRgb{200, 100, 50}, TRgb{7, 8, 9}, untouched, kWhite, kWhite},
    };
    std::vector<uint8_t> rows;
    // Each row is a 4-byte row number in the machine's byte order, then six pixels as blue, green,
    // red: 4 + 18 = 22 bytes.
    for (int r = 0; r < 2; ++r) {
        const int32_t rowNumber = 5 + r;
        const auto* n = reinterpret_cast<const uint8_t*>(&rowNumber);
        rows.insert(rows.end(), n, n + 4);
        for (const TRgb& c : colours[r])
            rows.insert(rows.end(), {c.blue, c.green, c.red});
    }
    // The header must agree with the rows above: two of them, the last numbered 6, and columns 1
    // to 3 inclusive, which makes a width of 3.
    TKeystrokeHeader header;
    header.rowCount = 2;
    header.regionWidth = 3;
    header.lastRow = 6;
    header.minX = 1;
    header.maxX = 3;
    TGfxRect rect;
    const auto stream = ExactKeystrokeRows(rows, header, 6, rect);
    ASSERT_TRUE(stream);
    // Top and bottom come from the row numbers 5 and 6, left and right from minX and maxX.
    EXPECT_EQ(rect, (TGfxRect{1, 5, 3, 6}));
    const std::vector<uint8_t> raw = test::ZlibInflate(*stream);
    // A table of 256 four-byte entries, then two rows of three indices padded to 32.
    ASSERT_EQ(raw.size(), 1024u + 2 * 32);
    // Reads a pixel as a viewer would: index 255 leaves it untouched, and other indices pick red,
    // green and blue from a four-byte entry. A real colour wrongly given 255 would therefore fail
    // the comparison.
    auto shown = [&](int row, int column) {
        const uint8_t index = raw[1024 + static_cast<size_t>(row) * 32 + column];
        return index == 255 ? untouched
                            : TRgb{raw[index * 4u], raw[index * 4u + 1], raw[index * 4u + 2]};
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(shown(r, c), colours[r][c + 1]) << r << "," << c;
    // Damaged: a row number past the limit.
    std::vector<uint8_t> damaged = rows;
    const int32_t far = 200000;
    // This replaces the number of the first row and leaves the rest intact. The result is then
    // empty; nothing is thrown.
    std::memcpy(damaged.data(), &far, 4);
    EXPECT_FALSE(ExactKeystrokeRows(damaged, header, 6, rect));
}

}  // namespace
}  // namespace vidlomar
