/*
 * Checks how the difference between two 24-bit pictures is packed into a record and read back.
 * AppendKeystrokeRecord compares a grab with the last stored picture, adds a header and a deflated
 * block of changed rows to a stream, and brings the stored picture up to date for the next
 * comparison. ReadKeystrokeRecord walks the stream by an offset that it moves forward. Malformed
 * input is built byte by byte in Record, and the last test covers the two files that hold the
 * stream and its count.
 */
#include "framefiles/keystroke_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/zlib_codec.h"
#include "support/patterned_bitmap.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 8;

struct Pixel {
    int x, y;
    uint8_t blue, green, red;
};

// The pattern yields only values from 0x40 to 0x7F, so every colour painted by these tests, all
// below 0x40, differs from the pixel it replaces, and the key colour 3, 2, 1 appears only where a
// test paints it.
TBitmap Screen() {
    return testing::PatternedBitmap(kWidth, kHeight, 24, [](size_t i) { return 0x40 + i % 64; });
}

void Paint(TBitmap& bitmap, const Pixel& p) {
    uint8_t* at = bitmap.Row(p.y) + p.x * 3;
    at[0] = p.blue;
    at[1] = p.green;
    at[2] = p.red;
}

// The first record of a capture whose grab differs from the screen by `changes`.
std::optional<TKeystrokeRecord> CaptureRecord(const std::vector<Pixel>& changes,
                                              TBitmap* lastOut = nullptr) {
    TBitmap last = Screen();
    TBitmap grab = Screen();
    for (const Pixel& p : changes)
        Paint(grab, p);
    TKeystrokeStream stream;
    if (!AppendKeystrokeRecord(last, grab, stream))
        return std::nullopt;
    EXPECT_EQ(stream.count, 1);
    // Copied after the append, so the caller sees the picture as the append left it, not the
    // initial screen.
    if (lastOut)
        *lastOut = last;
    // One append makes one record, so reading it must leave the offset exactly at the end of the
    // stream.
    size_t offset = 0;
    auto record = ReadKeystrokeRecord(stream.bytes, offset, kWidth);
    EXPECT_EQ(offset, stream.bytes.size());
    return record;
}

// Each unpacked row is a 4-byte row index followed by 24 pixel bytes, 28 in all, so the pixels of
// entry 1 start at 28 + 4 = 32. The index is the position among the stored rows, not the row on
// screen, and is not checked against the record's size.
const uint8_t* RowPixels(const TKeystrokeRecord& record, int index) {
    return record.rows.data() + static_cast<size_t>(index) * (4 + kWidth * 3) + 4;
}

// First and last are inclusive: columns 1 to 6 give a width of 6 and rows 0 to 5 a height of 6,
// although only the two changed rows are stored and counted.
struct HeaderCase {
    const char* name;
    std::vector<Pixel> changes;
    int rowCount, regionWidth, regionHeight, firstRow, lastRow, minX, maxX;
};

TEST(KeystrokeRecords, HeaderDescribesTheChangedRegion) {
    const std::vector<HeaderCase> cases = {
        {"caret in row 0", {{3, 0, 9, 9, 9}}, 1, 1, 1, 0, 0, 3, 3},
        {"rows 0 and 5", {{1, 0, 9, 9, 9}, {6, 5, 9, 9, 9}}, 2, 6, 6, 0, 5, 1, 6},
        {"last row, last column", {{7, 7, 0, 0, 0}}, 1, 1, 1, 7, 7, 7, 7},
        {"one row, two columns", {{0, 2, 0, 0, 0}, {7, 2, 0, 0, 0}}, 1, 8, 1, 2, 2, 0, 7},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = CaptureRecord(c.changes);
        ASSERT_TRUE(record);
        const TKeystrokeHeader& h = record->header;
        EXPECT_EQ(h.rowCount, c.rowCount);
        EXPECT_EQ(h.regionWidth, c.regionWidth);
        EXPECT_EQ(h.regionHeight, c.regionHeight);
        EXPECT_EQ(record->firstRow, c.firstRow);
        EXPECT_EQ(h.lastRow, c.lastRow);
        EXPECT_EQ(h.minX, c.minX);
        EXPECT_EQ(h.maxX, c.maxX);
    }
}

TEST(KeystrokeRecords, UnchangedPixelsAreKeyAndChangedKeepTheirColour) {
    TBitmap last;
    const auto record = CaptureRecord({{2, 4, 10, 20, 30}}, &last);
    ASSERT_TRUE(record);
    // Only row 4 changed, so it is entry 0 of the record.
    const uint8_t* row = RowPixels(*record, 0);
    for (int x = 0; x < kWidth; ++x) {
        SCOPED_TRACE(x);
        const std::vector<uint8_t> pixel(row + x * 3, row + x * 3 + 3);
        const std::vector<uint8_t> expected =
            x == 2 ? std::vector<uint8_t>{10, 20, 30} : std::vector<uint8_t>{3, 2, 1};
        EXPECT_EQ(pixel, expected);
    }
    // The stored picture follows the grab.
    EXPECT_EQ(last.Row(4)[6], 10);
}

// Key pixels mean "unchanged", so a changed pixel of exactly that colour would be lost. It is
// stored with blue 4 instead of 3, and the stored picture takes the same value, at byte 5 * 3 = 15
// of its row.
TEST(KeystrokeRecords, KeyColouredPixelIsStoredAsItsStandIn) {
    TBitmap last;
    const auto record = CaptureRecord({{5, 1, 3, 2, 1}}, &last);
    ASSERT_TRUE(record);
    const uint8_t* pixel = RowPixels(*record, 0) + 5 * 3;
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 3), (std::vector<uint8_t>{4, 2, 1}));
    EXPECT_EQ(record->header.minX, 5);
    EXPECT_EQ(last.Row(1)[15], 4);
}

TEST(KeystrokeRecords, KeyColourAlreadyOnScreenCountsAsChangedOnce) {
    // The full frame stores the key colour as it is; the first grab that shows
    // it again stores the stand-in, the next finds nothing new.
    TBitmap last = Screen();
    Paint(last, {0, 3, 3, 2, 1});
    TBitmap grab = last;
    TKeystrokeStream stream;
    // The grab equals the stored picture byte for byte, yet a record is made: the grab's 3, 2, 1
    // counts as 4, 2, 1, which differs from the raw key colour still held in the stored picture.
    ASSERT_TRUE(AppendKeystrokeRecord(last, grab, stream));
    TBitmap again = last;
    Paint(again, {0, 3, 3, 2, 1});
    EXPECT_FALSE(AppendKeystrokeRecord(last, again, stream));
    EXPECT_EQ(stream.count, 1);
}

TEST(KeystrokeRecords, NothingChangedAddsNothing) {
    TBitmap last = Screen();
    TBitmap grab = Screen();
    TKeystrokeStream stream;
    EXPECT_FALSE(AppendKeystrokeRecord(last, grab, stream));
    EXPECT_TRUE(stream.Empty());
    EXPECT_TRUE(stream.bytes.empty());
}

TEST(KeystrokeRecords, RecordsFollowEachOtherAgainstTheLastStoredPicture) {
    TBitmap last = Screen();
    TKeystrokeStream stream;
    TBitmap first = Screen();
    Paint(first, {1, 1, 0, 0, 0});
    ASSERT_TRUE(AppendKeystrokeRecord(last, first, stream));
    TBitmap second = first;
    Paint(second, {4, 6, 0, 0, 0});
    ASSERT_TRUE(AppendKeystrokeRecord(last, second, stream));
    EXPECT_EQ(stream.count, 2);

    size_t offset = 0;
    const auto a = ReadKeystrokeRecord(stream.bytes, offset, kWidth);
    const auto b = ReadKeystrokeRecord(stream.bytes, offset, kWidth);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->firstRow, 1);
    EXPECT_EQ(b->firstRow, 6);  // row 1 is unchanged since the first record
    EXPECT_EQ(b->header.rowCount, 1);
    // At the exact end of the stream the reader returns nothing instead of throwing, which is how
    // a reading loop knows to stop.
    EXPECT_FALSE(ReadKeystrokeRecord(stream.bytes, offset, kWidth));
}

TEST(KeystrokeRecords, PicturesOfDifferentSizesAreRefused) {
    TBitmap last(4, 4);
    TBitmap grab(4, 5);
    TKeystrokeStream stream;
    EXPECT_ANY_THROW(AppendKeystrokeRecord(last, grab, stream));
}

// A record over hand-made rows: row indices with kWidth key pixels each.
std::vector<uint8_t> Record(const std::vector<int32_t>& rowIndices, int32_t rowCount = -1) {
    std::vector<uint8_t> rows;
    for (const int32_t row : rowIndices) {
        // Row indices are written as little-endian 32-bit values; the cast to unsigned lets -1 be
        // shifted into four 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            rows.push_back(static_cast<uint8_t>(static_cast<uint32_t>(row) >> (8 * i)));
        for (int x = 0; x < kWidth; ++x)
            rows.insert(rows.end(), {3, 2, 1});
    }
    std::vector<uint8_t> block;
    AppendDeflatedFast(rows, block);
    // A count of 0 or more overrides the true one, so a header can disagree with its rows; the
    // default of -1 keeps them in step.
    const int32_t count = rowCount >= 0 ? rowCount : static_cast<int32_t>(rowIndices.size());
    std::vector<uint8_t> out;
    // Seven 4-byte fields, 28 bytes. The block size is the fourth, at bytes 12 to 15, which the
    // tests below patch directly.
    for (const int32_t v : {count, 1, 1, static_cast<int32_t>(block.size()), 0, 0, 0})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

TEST(KeystrokeRecords, CorruptRecordsAreRefused) {
    std::vector<uint8_t> garbled = Record({0});
    // Only the block is scrambled; the header stays valid, so the refusal comes from inflating.
    for (size_t i = kKeystrokeHeaderSize; i < garbled.size(); ++i)
        garbled[i] ^= 0x5A;
    std::vector<uint8_t> blockPastEnd = Record({0});
    blockPastEnd.pop_back();
    std::vector<uint8_t> shortHeader = Record({0});
    shortHeader.resize(20);
    // Byte 15 is the top byte of the block size, so 0x80 sets its sign bit.
    std::vector<uint8_t> negativeBlock = Record({0});
    negativeBlock[15] = 0x80;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"row index above 100000", Record({100001})}, {"negative row index", Record({-1})},
        {"rows out of order", Record({5, 5})},        {"block does not inflate", garbled},
        {"header runs past the end", shortHeader},    {"block runs past the end", blockPastEnd},
        {"negative block size", negativeBlock},       {"row count 0", Record({0}, 0)},
        {"fewer rows than counted", Record({0}, 2)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        size_t offset = 0;
        EXPECT_THROW(ReadKeystrokeRecord(bytes, offset, kWidth), TCorruptKeystrokes);
    }
    // The largest row index accepted when no picture height is passed, one below the refused
    // 100001.
    size_t offset = 0;
    EXPECT_TRUE(ReadKeystrokeRecord(Record({100000}), offset, kWidth));
}

TEST(KeystrokeRecords, ARecordUnpacksToNoMoreThanThePictureItChanges) {
    // A block of a million rows behind a header that counts one.
    std::vector<uint8_t> rows(static_cast<size_t>(1000000) * (4 + kWidth * 3), 0);
    std::vector<uint8_t> bomb = Record({0});
    std::vector<uint8_t> block;
    AppendDeflatedFast(rows, block);
    // Keeps the header with its count of 1, then swaps in the large block and its size. The rows
    // would unpack to 28,000,000 bytes where the header allows for 28.
    bomb.resize(kKeystrokeHeaderSize);
    for (int i = 0; i < 4; ++i)
        bomb[12 + i] = static_cast<uint8_t>(block.size() >> (8 * i));
    bomb.insert(bomb.end(), block.begin(), block.end());
    // With a height of 8, row 7 is the last one taken and row 8 is refused. A width of 9 needs 31
    // bytes per row, but the block holds 28.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int width;
        bool taken;
    } cases[] = {
        {"last row of the picture", Record({kHeight - 1}), kWidth, true},
        {"row below the picture", Record({kHeight}), kWidth, false},
        {"more rows counted than the picture has", Record({0}, kHeight + 1), kWidth, false},
        {"block holding more rows than counted", bomb, kWidth, false},
        {"rows of another width", Record({0}), kWidth + 1, false},
        {"no picture", Record({0}), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t offset = 0;
        if (c.taken) {
            EXPECT_TRUE(ReadKeystrokeRecord(c.bytes, offset, c.width, kHeight));
        } else {
            EXPECT_THROW(ReadKeystrokeRecord(c.bytes, offset, c.width, kHeight),
                         TCorruptKeystrokes);
        }
    }
}

// A missing count file reads as 0, like an unusable one. The stream's bytes are written unchanged,
// so three bytes make a three-byte file, and the count is taken from the stream without parsing
// them.
TEST(KeystrokeCountFile, RoundTripsAndReadsZeroForAnythingElse) {
    testing::TempFolder folder;
    const std::string records = (folder.Path() / "frame1.vqx").string();
    const std::string count = (folder.Path() / "frame1.vxq").string();
    EXPECT_EQ(ReadKeystrokeCount(count), 0);

    TKeystrokeStream stream;
    stream.bytes = {1, 2, 3};
    stream.count = 12;
    WriteKeystrokeFiles(records, count, stream);
    EXPECT_EQ(ReadKeystrokeCount(count), 12);
    EXPECT_EQ(std::filesystem::file_size(records), 3u);

    for (const char* text : {"", "abc", "-4", "\r\n"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the count is read. It replaces the valid 12, so a 0 can't be left over from before.
        std::ofstream(count, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(ReadKeystrokeCount(count), 0);
    }
}

}  // namespace
}  // namespace vidlomar
