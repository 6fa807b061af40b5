/*
 * Passes changed-row records to EncodeKeystrokeRows and inflates the result, which holds a table
 * of 256 four-byte entries followed by one index byte per pixel. A frame must first be encoded
 * with kQuantize and kKeepImage, because the records are read against that kept image and mapped
 * to its palette. Damaged records or headers must yield no value and leave the last keystroke
 * rectangle as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"

namespace vidlomar {
namespace {

using namespace gfx_options;
using test::kBlack;
using test::kRed;
using test::kWhite;

constexpr int kWidth = 40;  // the full row length, from the kept image
// In memory this is the byte sequence 3, 2, 1, which marks a pixel that did not change.
constexpr TRgb kUntouched{1, 2, 3};

// Row records as the capture stores them: a 32-bit row number, then the
// whole row as blue, green, red.
struct RowRecord {
    int32_t row;
    std::vector<std::pair<int, TRgb>> pixels;  // the rest is untouched
};

// Each record takes 4 + 40 * 3 = 124 bytes, with the row number in the machine's own byte order.
std::vector<uint8_t> Records(const std::vector<RowRecord>& records) {
    std::vector<uint8_t> out;
    for (const RowRecord& r : records) {
        uint8_t number[4];
        std::memcpy(number, &r.row, 4);
        out.insert(out.end(), number, number + 4);
        std::vector<TRgb> row(kWidth, kUntouched);
        for (const auto& [x, c] : r.pixels) {
            row[x] = c;
        }
        for (const TRgb& c : row) {
            out.insert(out.end(), {c.blue, c.green, c.red});
        }
    }
    return out;
}

// The region width follows from the inclusive columns, so 10 to 14 gives 5. A case that needs a
// width in conflict with its columns has to fill in the header itself.
TKeystrokeHeader Header(int rowCount, int minX, int maxX, int lastRow) {
    return TKeystrokeHeader{rowCount, maxX - minX + 1, 0, 0, lastRow, minX, maxX};
}

class KeystrokeRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The frame contains white, red and black, so the palette built from it has entries for
        // the colours the tests look up.
        TBitmap frame = test::Solid(kWidth, 10, kWhite);
        test::SetPixel(frame, 0, 0, kRed);
        test::SetPixel(frame, 1, 0, kBlack);
        gfx_.EncodeBitmap(frame, kQuantize | kKeepImage, false, false);
    }
    TGFXLib gfx_;
};

TEST_F(KeystrokeRowsTest, MapsTheRegionAndFillsGapsWithTransparency) {
    const uint8_t red = gfx_.IndexOf(kRed), black = gfx_.IndexOf(kBlack);
    // Rows 3 and 5 changed; columns 10..14; (4, 2, 1) is how the capture
    // stores a changed pixel of the marker colour, an ordinary colour here.
    const std::vector<uint8_t> rows =
        Records({{3, {{10, kRed}, {14, kBlack}, {20, kRed}}}, {5, {{11, {1, 2, 4}}, {9, kBlack}}}});
    const auto out = gfx_.EncodeKeystrokeRows(rows, Header(2, 10, 14, 5));
    ASSERT_TRUE(out.has_value());
    const std::vector<uint8_t> plain = test::ZlibInflate(*out);
    // The five columns are padded to 32 bytes a row. Three rows are expected although there are
    // two records, because the region runs from row 3 to row 5.
    ASSERT_EQ(plain.size(), 1024u + 3 * 32);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(plain[i * 4 + 3], i == 255 ? 0 : 255);
    }
    // Everything starts as the transparent index 255, and row 4, which has no record, stays that
    // way. Offsets count from column 10: column 14 lands at 4, and column 11 of row 5 at 2 * 32 +
    // 1. The pixels given at columns 20 and 9 lie outside the region and must not appear.
    std::vector<uint8_t> expected(3 * 32, 255);
    expected[0] = red;
    expected[4] = black;
    expected[2 * 32 + 1] = gfx_.IndexOf({4, 2, 1});
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 1024, plain.end()), expected);
    EXPECT_EQ(gfx_.KeystrokePaddedWidth(), 32);
    EXPECT_EQ(gfx_.KeystrokeRect(), (TGfxRect{10, 3, 14, 5}));
}

TEST_F(KeystrokeRowsTest, RowNumber100000IsStillValid) {
    const auto out =
        gfx_.EncodeKeystrokeRows(Records({{100000, {{0, kRed}}}}), Header(1, 0, 39, 100000));
    ASSERT_TRUE(out.has_value());
    // Forty columns are padded to 64, and one row follows the 1024-byte table. The row number may
    // exceed the kept image's height, which is 10 here.
    EXPECT_EQ(test::ZlibInflate(*out).size(), 1024u + 64);
    EXPECT_EQ(gfx_.KeystrokePaddedWidth(), 64);
}

struct DamagedCase {
    const char* name;
    std::vector<RowRecord> records;
    TKeystrokeHeader header;
    size_t cut = 0;  // bytes taken off the end
};

class DamagedRows : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRows, GiveNothing) {
    TGFXLib gfx;
    gfx.EncodeBitmap(test::Solid(kWidth, 10, kWhite), kQuantize | kKeepImage, false, false);
    // A valid call comes first so that the rectangle holds a known value, which the failing call
    // must not disturb.
    gfx.EncodeKeystrokeRows(Records({{1, {}}}), Header(1, 2, 3, 1));
    const TGfxRect before = gfx.KeystrokeRect();
    std::vector<uint8_t> rows = Records(GetParam().records);
    rows.resize(rows.size() - GetParam().cut);
    EXPECT_FALSE(gfx.EncodeKeystrokeRows(rows, GetParam().header).has_value());
    EXPECT_EQ(gfx.KeystrokeRect(), before);
}

// Most headers agree with their records except in the point tested: row 100001 is also the
// header's last row, so the limit itself has to reject it. The right-hand case ends at column 40,
// one past the last column, 39.
INSTANTIATE_TEST_SUITE_P(
    Keystrokes, DamagedRows,
    ::testing::Values(
        DamagedCase{"RowAbove100000", {{2, {}}, {100001, {}}}, Header(2, 0, 5, 100001)},
        DamagedCase{"NegativeRow", {{-1, {}}}, Header(1, 0, 5, 0)},
        DamagedCase{"RowsNotIncreasing", {{4, {}}, {4, {}}}, Header(2, 0, 5, 4)},
        DamagedCase{"FewerRecordsThanCounted", {{4, {}}}, Header(2, 0, 5, 5)},
        DamagedCase{"RecordCutShort", {{4, {}}}, Header(1, 0, 5, 4), 1},
        DamagedCase{"NoRecords", {}, Header(0, 0, 5, 4)},
        DamagedCase{"RegionLeftOfTheRow", {{4, {}}}, Header(1, -1, 5, 4)},
        DamagedCase{"RegionRightOfTheRow", {{4, {}}}, Header(1, 30, kWidth, 4)},
        DamagedCase{"WidthDisagreesWithColumns", {{4, {}}}, TKeystrokeHeader{1, 9, 1, 0, 4, 0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeystrokeRowsWithoutKeptImageTest, GiveNothing) {
    TGFXLib gfx;
    // Record and header fit each other, so what is lacking is a frame encoded beforehand.
    EXPECT_FALSE(gfx.EncodeKeystrokeRows(Records({{0, {}}}), Header(1, 0, 0, 0)).has_value());
}

}  // namespace
}  // namespace vidlomar
