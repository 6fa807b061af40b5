/*
 * Pins down the bytes the low-level SWF writer emits, from single bit fields up to whole files on
 * disk. Written content gathers in a tag buffer; BeginTag and EndTag frame it and move it to the
 * body, and SaveToFile puts a header in front of that body. The early tests look at the buffer,
 * later ones at the body, and the SwfLowLibSave tests at saved files, most of which are also
 * parsed back with ExpectReadable. Misplaced BeginTag and EndTag calls are recorded and writing
 * goes on, whereas values that do not fit their fields throw TSwfLimitError.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "errors.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"
#include "swf/writer/readback.h"
#include "swf/writer/swf_test_bytes.h"
#include "writer/swf_errors.h"
#include "writer/swf_lib.h"
#include "writer/swf_low_lib.h"
#include "writer/swf_records.h"
#include "writer/swf_shape_records.h"

namespace vidlomar {
namespace {

using testing::Bits;
using testing::BodyBytes;
using testing::Bytes;
using testing::Hex;
using testing::Join;
using testing::TagBytes;

// One sequence of calls on a fresh writer and the bytes it must leave in the tag buffer. The calls
// open no tag, so `expected` holds no tag header.
struct WriterCase {
    const char* name;
    std::function<void(TSWFLowLib&)> write;
    Bytes expected;
};

TEST(SwfLowLib, ByteAndBitWritersProduceTheFormatsBytes) {
    const WriterCase cases[] = {
        {"U8 keeps the low byte", [](TSWFLowLib& l) { l.WriteU8(0x1FF); }, {0xFF}},
        {"U16 little-endian", [](TSWFLowLib& l) { l.WriteU16(0x12345); }, {0x45, 0x23}},
        {"U32 little-endian",
         [](TSWFLowLib& l) { l.WriteU32(0x12345678); },
         {0x78, 0x56, 0x34, 0x12}},
        {"empty string is its zero byte", [](TSWFLowLib& l) { l.WriteString(""); }, {0x00}},
        {"string bytes unconverted",
         [](TSWFLowLib& l) { l.WriteString("A\xC7"); },
         {0x41, 0xC7, 0x00}},
        {"RGB", [](TSWFLowLib& l) { l.WriteRGB(1, 2, 3); }, {1, 2, 3}},
        {"RGBA", [](TSWFLowLib& l) { l.WriteRGBA(1, 2, 3, 4); }, {1, 2, 3, 4}},
        {"0x00BBGGRR colour with alpha",
         [](TSWFLowLib& l) { l.WriteColorAlpha(0x332211, 0x80); },
         {0x11, 0x22, 0x33, 0x80}},
        {"signed -3 in 5 bits",
         [](TSWFLowLib& l) {
             // -3 in five bits is 11101; the flush pads it to 11101000, the single byte 0xE8.
             l.WriteSBits(5, -3);
             l.FlushBits();
         },
         Bits("11101")},
        {"bits pad with zeros",
         [](TSWFLowLib& l) {
             // Fields fill a byte from its high bit down: 101, then 1, then four padding zeros
             // give 0xB0.
             l.WriteUBits(3, 5);
             l.WriteBit(true);
             l.FlushBits();
         },
         Bits("101 1")},
        {"field across bytes",
         [](TSWFLowLib& l) {
             // The first eight ones complete a byte, 0xFF. The ninth stays pending until the flush
             // turns it into 0x80.
             l.WriteUBits(9, 0x1FF);
             l.FlushBits();
         },
         Bits("111111111")},
        {"32-bit field",
         [](TSWFLowLib& l) { l.WriteUBits(32, 0x80000001u); },
         {0x80, 0x00, 0x00, 0x01}},
        {"negative unsigned field is two's complement",
         [](TSWFLowLib& l) {
             // The cast gives 0xFFFFFFFE, of which the low four bits, 1110, are written.
             l.WriteUBits(4, static_cast<uint32_t>(-2));
             l.FlushBits();
         },
         Bits("1110")},
        {"eight bits make a byte without a flush",
         [](TSWFLowLib& l) {
             // Even steps write a one, so the bits are 10101010. The eighth bit completes the
             // byte, which is why no flush follows.
             for (int i = 0; i < 8; ++i)
                 l.WriteBit(i % 2 == 0);
         },
         {0xAA}},
        {"reset drops pending bits",
         [](TSWFLowLib& l) {
             // Without the reset these four ones would lead the next field, and the first byte out
             // would be 0xF0 instead of 0x01.
             l.WriteUBits(4, 0xF);
             l.ResetBits();
             l.WriteUBits(8, 0x01);
         },
         {0x01}},
        {"flush with nothing pending writes nothing", [](TSWFLowLib& l) { l.FlushBits(); }, {}},
        {"RECT of zeros takes one bit per value",
         [](TSWFLowLib& l) { l.WriteRect(Twips(0), Twips(0), Twips(0), Twips(0)); },
         Bits("00001 0 0 0 0")},
        {"RECT writes both x values first",
         [](TSWFLowLib& l) { l.WriteRect(Twips(200), Twips(400), Twips(2180), Twips(1380)); },
         Bits("01101 0000011001000 0100010000100 0000110010000 0010101100100")},
        {"RECT with negative values",
         [](TSWFLowLib& l) { l.WriteRect(Twips(-40), Twips(-1), Twips(40), Twips(1)); },
         Bits("00111 1011000 0101000 1111111 0000001")},
        {"RECT starts on a fresh byte after pending bits",
         [](TSWFLowLib& l) {
             // The three ones are missing from the expected bytes: WriteRect discards pending bits
             // rather than padding them into a byte, so a caller has to flush a field it wants to
             // keep.
             l.WriteUBits(3, 7);
             l.WriteRect(Twips(0), Twips(0), Twips(0), Twips(0));
         },
         Bits("00001 0 0 0 0")},
    };
    for (const WriterCase& c : cases) {
        // A new writer for each case keeps bytes and pending bits of one case out of the next.
        TSWFLowLib low;
        c.write(low);
        EXPECT_EQ(Hex(TagBytes(low)), Hex(c.expected)) << c.name;
    }
}

// WriteU32 counts 4 bytes and WriteString 3 with its zero byte, which makes 7. AppendStream puts
// its 3 bytes in the buffer without counting them, so the buffer holds 10.
TEST(SwfLowLib, CountsBytesWrittenThroughWriteU8Only) {
    TSWFLowLib low;
    low.WriteU32(1);
    low.WriteString("ab");
    const Bytes extra = {1, 2, 3};
    low.AppendStream(extra);
    EXPECT_EQ(low.BytesWritten(), 7);
    EXPECT_EQ(low.TagBuffer().size(), 10u);
}

// The width is the number of bits in the absolute value, plus one for the sign if the field is
// signed. So -3 takes 2 + 1 = 3 bits and -256 takes 9 + 1 = 10, while 0 takes none unsigned and
// one signed.
TEST(SwfLowLib, BitWidths) {
    struct Row {
        int32_t value;
        bool isSigned;
        int width;
    };
    const Row rows[] = {
        {0, false, 0},    {0, true, 1},           {1, false, 1},         {1, true, 2},
        {-1, true, 2},    {-3, true, 3},          {255, false, 8},       {256, false, 9},
        {-256, true, 10}, {INT32_MAX, false, 31}, {INT32_MAX, true, 32},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TSWFLowLib::BitWidth(r.value, r.isSigned), r.width)
            << r.value << (r.isSigned ? " signed" : " unsigned");
    EXPECT_EQ(TSWFLowLib::MaxBitWidth({0, 0}, false), 0);
    // The signed widths are 2, 10 and 3; the widest one serves for the whole group.
    EXPECT_EQ(TSWFLowLib::MaxBitWidth({1, -256, 3}, true), 10);
}

// A short header is one little-endian 16-bit word, code * 64 + length: code 9 with 3 bytes gives
// 0x0243, stored as 43 02. From 63 bytes on the low six bits are all ones and the real length
// follows in 32 bits, so 63 itself already needs the long form.
TEST(SwfLowLib, TagHeadersShortBelow63BytesAndLongFrom63) {
    struct Row {
        int code;
        size_t contentSize;
        Bytes header;
    };
    const Row rows[] = {
        {1, 0, {0x40, 0x00}},
        {0, 0, {0x00, 0x00}},
        {9, 3, {0x43, 0x02}},
        {26, 5, {0x85, 0x06}},
        {2, 62, {0xBE, 0x00}},
        {2, 63, {0xBF, 0x00, 0x3F, 0x00, 0x00, 0x00}},
        {39, 0x10000, {0xFF, 0x09, 0x00, 0x00, 0x01, 0x00}},
        {999, 0, {0xC0, 0xF9}},
    };
    for (const Row& r : rows) {
        TSWFLowLib low;
        low.BeginTag(r.code);
        for (size_t i = 0; i < r.contentSize; ++i)
            low.WriteU8(0xAA);
        low.EndTag();
        const Bytes expected = Join({r.header, Bytes(r.contentSize, 0xAA)});
        EXPECT_EQ(BodyBytes(low), expected) << "code " << r.code << ", " << r.contentSize;
        // EndTag leaves an empty buffer and no open tag, so the next BeginTag starts clean.
        EXPECT_TRUE(low.TagBuffer().empty());
        EXPECT_EQ(low.OpenTag(), TSWFLowLib::kNoTag);
    }
}

// The length is 1 + 40 + 30 = 71, past the short limit, so the header is 20 * 64 + 63 = 0x053F
// followed by 71 in 32 bits. Leaving the tail out of the sum would make a reader take its bytes
// for the next tag.
TEST(SwfLowLib, TailBytesCountInTheLengthAndFollowTheContent) {
    TSWFLowLib low;
    const Bytes first(40, 0x11);
    const Bytes second(30, 0x22);
    low.BeginTag(20);
    low.WriteU8(0x01);
    low.EndTag({first, second});
    EXPECT_EQ(BodyBytes(low), Join({{0x3F, 0x05, 71, 0, 0, 0}, {0x01}, first, second}));
}

TEST(SwfLowLib, TagStateErrorsAreRecordedAndWritingGoesOn) {
    TSWFLowLib low;
    low.WriteU8(5);  // no tag open: becomes the start of the next tag
    // With no tag to close, EndTag records the error and leaves the body empty, but keeps the byte
    // 5 in the buffer.
    low.EndTag();
    EXPECT_EQ(low.ErrorCode(), -1);
    EXPECT_EQ(low.ErrorText(), "Was not encoding a tag");
    EXPECT_TRUE(low.Body().empty());
    EXPECT_EQ(TagBytes(low), Bytes{5});

    // A BeginTag that succeeds clears the earlier error, so the code has to be checked before the
    // next tag is opened.
    low.BeginTag(9);
    EXPECT_EQ(low.ErrorCode(), 0);
    EXPECT_EQ(low.ErrorText(), "");
    low.WriteU8(6);
    low.BeginTag(2);  // the open tag stays open
    EXPECT_EQ(low.ErrorCode(), -1);
    EXPECT_EQ(low.ErrorText(), "Already encoding a tag");
    EXPECT_EQ(low.OpenTag(), 9);
    low.WriteU8(7);
    low.EndTag();
    // The stray 5 and the bytes on either side of the refused BeginTag all end up in tag 9, with
    // length 3.
    EXPECT_EQ(BodyBytes(low), (Bytes{0x43, 0x02, 5, 6, 7}));
}

// Tag 14 adds its content, 4 + 2 = 6 bytes, without its header; the 4 bytes of tag 15 are not
// added.
TEST(SwfLowLib, OnlyDefineSoundCountsSoundBytes) {
    TSWFLowLib low;
    low.BeginTag(14);
    low.WriteU32(0);
    low.WriteU16(0);
    low.EndTag();
    low.BeginTag(15);
    low.WriteU32(0);
    low.EndTag();
    EXPECT_EQ(low.SoundBytes(), 6);
}

TEST(SwfLowLib, IdsFramesAndMarks) {
    TSWFLowLib low;
    EXPECT_EQ(low.NextCharacterId(), 1);
    EXPECT_EQ(low.NextCharacterId(), 2);
    low.CountFrame();
    // SetHeader puts the frame count back to zero but leaves the id counter running, so ids handed
    // out before it stay unique.
    low.SetHeader(Twips(100), Twips(100), 20, 4);
    EXPECT_EQ(low.FrameCount(), 0);
    EXPECT_EQ(low.NextCharacterId(), 3);

    // This frame comes before MarkFrames and is therefore left out of the later difference.
    low.CountFrame();
    low.MarkFrames();
    low.MarkSize();
    low.BeginTag(1);
    low.EndTag();
    low.CountFrame();
    low.BeginTag(14);
    low.WriteU32(0);
    low.EndTag();
    EXPECT_TRUE(low.FramesSinceMarkAtLeast(1));
    EXPECT_FALSE(low.FramesSinceMarkAtLeast(2));
    // The empty tag takes 2 bytes and the sound tag 2 + 4, so the body is 8. The 23 added equals
    // the size of a saved movie that holds nothing but its End tag.
    EXPECT_EQ(low.EstimatedFileSize(), 8 + 23);
    EXPECT_EQ(low.SizeSinceMark(), 8);
    // FramesSinceMark also moves the mark, as the second call below shows, whereas
    // FramesSinceMarkAtLeast can be asked repeatedly without changing the answer.
    EXPECT_EQ(low.FramesSinceMark(), 1);
    EXPECT_EQ(low.SoundBytesSinceMark(), 4);
    EXPECT_EQ(low.SizeSinceMark(), 0);  // marked again
    EXPECT_EQ(low.FramesSinceMark(), 0);
}

// A count field that would wrap garbles the rest of its record, so the
// writer refuses the value instead, before the record's tag is opened.
TEST(SwfLowLib, ValuesTooWideForTheirCountFieldAreRefused) {
    // A 5-bit count holds at most 31 and a 4-bit count at most 15, so these are the largest widths
    // that pass.
    EXPECT_EQ(TSWFLowLib::FittingWidth(31, 5), 31);
    EXPECT_EQ(TSWFLowLib::FittingWidth(15, 4), 15);
    // Each of these is just past its limit, or well beyond it. 2^30 has 31 bits and takes 32 with
    // its sign, one more than a 5-bit count can state.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"32 bits in a 5-bit count", [] { TSWFLowLib::FittingWidth(32, 5); }},
        {"16 in a 4-bit count", [] { TSWFLowLib::FittingWidth(16, 4); }},
        {"translation of 2^30 twips", [] { TMatrix::Translate(Twips(1 << 30), Twips(0)); }},
        {"move to -2^30 - 1", [] { TSWFShapeChange::MoveTo(0, -(1 << 30) - 1); }},
        {"edge of 65536 twips", [] { TSWFEdge(65536, 0); }},
        {"rect of INT32_MAX",
         [] { TSWFLowLib().WriteRect(Twips(0), Twips(0), Twips(INT32_MAX), Twips(0)); }},
    };
    for (const auto& [name, write] : refused)
        EXPECT_THROW(write(), TSwfLimitError) << name;

    TSWFLib swf;
    EXPECT_THROW(swf.AddLosslessBitmap({}, TSWFLib::kMaxBitmapSidePx + 1, 1, 0, true),
                 TSwfLimitError);
    EXPECT_THROW(swf.AddPalettedBitmap({}, 1, TSWFLib::kMaxBitmapSidePx + 1), TSwfLimitError);
    // Both calls failed before anything reached the body and before a tag was opened, so the
    // writer can still be used.
    EXPECT_EQ(swf.Body().size(), 0u);
    EXPECT_EQ(swf.LowLib().OpenTag(), TSWFLowLib::kNoTag);
}

TEST(SwfLowLib, FrameCountStopsAtWhatTheHeaderHolds) {
    TSWFLowLib low;
    for (int i = 0; i < TSWFLowLib::kMaxFrameCount; ++i)
        low.CountFrame();
    EXPECT_EQ(low.FrameCount(), 65535);
    // The exception is caught by hand because its Limit() has to be examined too. ADD_FAILURE is
    // reached if nothing was thrown.
    try {
        low.CountFrame();
        ADD_FAILURE() << "frame 65536 was counted";
    } catch (const TSwfLimitError& e) {
        EXPECT_EQ(e.Limit(), TSwfLimitError::TLimit::FrameCount);
    }
    EXPECT_EQ(low.FrameCount(), 65535);
}

// GoogleTest builds a new fixture object for each test, so the folder is not shared between tests
// and may be checked for leftover files.
class SwfLowLibSave : public ::testing::Test {
  protected:
    testing::TempFolder folder_;
};

TEST_F(SwfLowLibSave, HeaderOf640By480Movie) {
    TSWFLowLib low;
    low.SetHeader(Twips(12800), Twips(9600), 20, 4);
    low.BeginTag(1);
    low.EndTag();
    low.CountFrame();
    low.BeginTag(0);
    low.EndTag();
    const std::string path = folder_.File("movie.swf");
    low.SaveToFile(path);

    // The stage is shifted by 40 twips: x runs from 40 to 12800 + 40 = 12840 and y from 40 to
    // 9640. The RECT takes 5 + 4 * 16 = 69 bits, or 9 bytes, so the header is 8 + 9 + 2 + 2 = 21.
    const Bytes expected = Join({
        {'F', 'W', 'S', 4},
        {25, 0, 0, 0},  // file length: 21 + 4
        Bits("10000 0000000000101000 0011001000101000 0000000000101000 0010010110101000"),
        {0x00, 20},    // 20.0 frames per second
        {0x01, 0x00},  // one frame
        {0x40, 0x00, 0x00, 0x00},
    });
    const std::string file = ReadFileBytes(path);
    EXPECT_EQ(Hex(Bytes(file.begin(), file.end())), Hex(expected));
    testing::ExpectReadable(path);
    // Saving empties the body but keeps the frame count.
    EXPECT_TRUE(low.Body().empty());
    EXPECT_EQ(low.FrameCount(), 1);
    EXPECT_EQ(low.ErrorCode(), 0);
}

// Even a stage of zero size gets 16-bit RECT fields, and that keeps the header at 21 bytes.
TEST_F(SwfLowLibSave, WriterWithoutBitFieldsOrTagsStillWritesA21ByteHeader) {
    TSWFLowLib low;
    low.SetHeader(Twips(0), Twips(0), 12, 6);
    low.BeginTag(1);
    low.WriteU8(9);  // an open tag is dropped
    const std::string path = folder_.File("empty.swf");
    low.SaveToFile(path);
    const std::string file = ReadFileBytes(path);
    const Bytes expected = Join({
        {'F', 'W', 'S', 6, 21, 0, 0, 0},
        Bits("10000 0000000000101000 0000000000101000 0000000000101000 0000000000101000"),
        {0x00, 12, 0x00, 0x00},
    });
    EXPECT_EQ(Hex(Bytes(file.begin(), file.end())), Hex(expected));
    testing::ExpectReadable(path);
    EXPECT_EQ(low.OpenTag(), TSWFLowLib::kNoTag);
}

TEST_F(SwfLowLibSave, AFailedWriteIsReportedLeavesNoFileAndKeepsTheMovie) {
    TSWFLowLib low;
    low.SetHeader(Twips(200), Twips(200), 20, 4);
    low.BeginTag(0);
    low.EndTag();

    // The parent folder does not exist, and the save must not create it.
    const std::string missingFolder = folder_.File("missing/movie.swf");
    EXPECT_THROW(low.SaveToFile(missingFolder), TFileError);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("missing")));

    // A folder in the way: the file beside it is written, the rename fails.
    const std::string blocked = folder_.File("blocked.swf");
    std::filesystem::create_directory(blocked);
    EXPECT_THROW(low.SaveToFile(blocked), TFileError);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // The one entry left is the blocking folder itself, so the file written beside it has been
    // removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                            std::filesystem::directory_iterator()),
              1);

    const std::string good = folder_.File("movie.swf");
    // The two failed saves kept the body, so this one still writes the 21-byte header and the
    // 2-byte End tag.
    low.SaveToFile(good);
    EXPECT_EQ(ReadFileBytes(good).size(), 23u);
    testing::ExpectReadable(good);
}

// Sixteen bits is the least width. At 17 the RECT grows from 69 to 5 + 4 * 17 = 73 bits, from 9
// bytes to 10, and the length field has to grow with it.
TEST_F(SwfLowLibSave, HeaderRectWidensOnlyForStagesOverSixteenBits) {
    struct Case {
        int twips;
        int fileBytes;  // header and the End tag
        std::string rect;
    };
    const Case cases[] = {
        // Xmax and Ymax of 32767 still fit 16 bits: 0111111111111111.
        {32727, 23, "10000 0000000000101000 0111111111111111 0000000000101000 0111111111111111"},
        // 1920 pixels: 38440 twips need 17 signed bits; the header grows a byte.
        {38400, 24,
         "10001 00000000000101000 01001011000101000 00000000000101000 01001011000101000"},
    };
    for (const Case& c : cases) {
        TSWFLowLib low;
        low.SetHeader(Twips(c.twips), Twips(c.twips), 20, 4);
        low.BeginTag(0);
        low.EndTag();
        const std::string path = folder_.File("stage.swf");
        low.SaveToFile(path);
        const std::string file = ReadFileBytes(path);
        // An assertion, because the lines below index into the file and need it to be long enough.
        ASSERT_EQ(file.size(), static_cast<size_t>(c.fileBytes)) << c.twips;
        EXPECT_EQ(static_cast<uint8_t>(file[4]), c.fileBytes) << "length field";
        const Bytes rect = Bits(c.rect);
        // The RECT begins at offset 8, after the 3-byte signature, the version and the 4-byte
        // length.
        EXPECT_EQ(Hex(Bytes(file.begin() + 8, file.begin() + 8 + static_cast<long>(rect.size()))),
                  Hex(rect))
            << c.twips;
        testing::ExpectReadable(path);
    }
}

TEST_F(SwfLowLibSave, NegativeStageIsRefused) {
    TSWFLowLib low;
    // SetHeader accepts the negative height; the refusal comes when the file is saved.
    low.SetHeader(Twips(100), Twips(-20), 20, 4);
    EXPECT_THROW(low.SaveToFile(folder_.File("bad.swf")), TSwfLimitError);
}

}  // namespace
}  // namespace vidlomar
