/*
 * Checks the reading of MP3 frame headers and of a clip's length, rate and channel mode, using
 * streams put together in memory. Small helpers build a frame from a four-byte header, repeat it
 * into a stream and add tags, so each expected offset and length can be worked out by hand. The
 * header tests cover single frames; the Mp3InfoFile tests then look at how the first frame is
 * found and how the length follows, either from the size and bit rate or from a frame count in a
 * tag. The last test covers paths that cannot be read.
 */
#include "audio/mp3_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>

#include "errors.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using Header = std::array<uint8_t, 4>;

// Frame headers written from the MPEG audio tables (Layer III).
constexpr Header kMpeg1At128k44100Joint = {0xFF, 0xFB, 0x90, 0x44};
// 144 * 32000 / 32000 gives 144-byte frames, or 4000 bytes a second.
constexpr Header kMpeg1At32k32000Mono = {0xFF, 0xFB, 0x18, 0xC4};
constexpr Header kMpeg2At16k24000Mono = {0xFF, 0xF3, 0x24, 0xC4};  // 48-byte frames
// MPEG-2 frames hold half the samples, so the factor is 72: 72 * 64000 / 22050 is 208.98, cut to
// 208 bytes.
constexpr Header kMpeg2At64k22050Joint = {0xFF, 0xF3, 0x80, 0x44};
// 72 * 16000 / 8000 gives 144 bytes, the same size as the MPEG-1 mono frame above but with half
// the samples.
constexpr Header kMpeg25At16k8000Mono = {0xFF, 0xE3, 0x28, 0xC0};

std::string Frame(const Header& header, size_t frameBytes) {
    // The body is all zeros, so nothing inside a frame can pass for another header.
    std::string frame(frameBytes, '\0');
    std::copy(header.begin(), header.end(), frame.begin());
    return frame;
}

// Back-to-back frames filling exactly `bytes` bytes; the last may be cut.
std::string Stream(const Header& header, size_t frameBytes, size_t bytes) {
    std::string stream;
    // For 20000 bytes of 48-byte frames this stops at 417 frames, 20016 bytes, and the resize then
    // cuts the last one short by 16.
    while (stream.size() < bytes)
        stream += Frame(header, frameBytes);
    stream.resize(bytes);
    return stream;
}

std::string Id3v1() {
    // Three letters and 125 filler bytes make the fixed 128 bytes of an ID3v1 tag.
    return "TAG" + std::string(125, 'x');
}

std::string BigEndian(uint32_t v) {
    // The braces list four characters, so zero bytes are kept; a C string would end at the first
    // of them.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

TEST(Mp3FrameHeader, DecodesTheStandardsTables) {
    struct Case {
        Header bytes;
        // In order: version, kbit/s, Hz, channel mode, frame bytes, samples per frame. For the
        // first case 144 * 128000 / 44100 is 417.96, cut to 417; the padded one has one byte more.
        TMp3FrameHeader expected;
    };
    using V = TMpegVersion;
    const Case cases[] = {
        {kMpeg1At128k44100Joint, {V::Mpeg1, 128, 44100, 1, 417, 1152}},
        {{0xFF, 0xFB, 0x92, 0x04}, {V::Mpeg1, 128, 44100, 0, 418, 1152}},  // padded
        {kMpeg1At32k32000Mono, {V::Mpeg1, 32, 32000, 3, 144, 1152}},
        {{0xFF, 0xFA, 0xE4, 0x80}, {V::Mpeg1, 320, 48000, 2, 960, 1152}},  // with CRC
        {kMpeg2At16k24000Mono, {V::Mpeg2, 16, 24000, 3, 48, 576}},
        {kMpeg2At64k22050Joint, {V::Mpeg2, 64, 22050, 1, 208, 576}},
        {{0xFF, 0xF3, 0x18, 0xC0}, {V::Mpeg2, 8, 16000, 3, 36, 576}},
        {kMpeg25At16k8000Mono, {V::Mpeg25, 16, 8000, 3, 144, 576}},
        {{0xFF, 0xE3, 0x20, 0xC0}, {V::Mpeg25, 16, 11025, 3, 104, 576}},
        {{0xFF, 0xE3, 0x14, 0x00}, {V::Mpeg25, 8, 12000, 0, 48, 576}},
        {{0xFF, 0xE3, 0xEA, 0xC0}, {V::Mpeg25, 160, 8000, 3, 1441, 576}},  // the longest frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int{c.bytes[1]} << " " << int{c.bytes[2]});
        const auto header = ParseMp3FrameHeader(c.bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(*header, c.expected);
    }
}

TEST(Mp3FrameHeader, RefusesReservedAndOtherLayers) {
    // Each entry changes one byte of the valid header FF FB 90 44, so a refusal can only come from
    // that change.
    const Header cases[] = {
        {0xFE, 0xFB, 0x90, 0x44},  // no sync
        {0xFF, 0xDB, 0x90, 0x44},  // second byte below 0xE0
        {0xFF, 0xEB, 0x90, 0x44},  // reserved version
        {0xFF, 0xF9, 0x90, 0x44},  // reserved layer
        {0xFF, 0xFD, 0x90, 0x44},  // Layer II
        {0xFF, 0xFF, 0x90, 0x44},  // Layer I
        {0xFF, 0xFB, 0x00, 0x44},  // free format: no frame length
        {0xFF, 0xFB, 0xF0, 0x44},  // bad bit rate
        {0xFF, 0xFB, 0x9C, 0x44},  // reserved sample rate
        {0xFF, 0xFB, 0x90, 0x46},  // reserved emphasis
    };
    for (const Header& bytes : cases)
        EXPECT_FALSE(ParseMp3FrameHeader(bytes))
            << std::hex << int{bytes[1]} << int{bytes[2]} << int{bytes[3]};
}

class Mp3InfoFile : public ::testing::Test {
  protected:
    // Runs the same bytes through the file reader and the in-memory reader and requires equal
    // results, so each case below checks both. The file is truncated and written anew on each
    // call.
    TMp3Info InfoOf(const std::string& bytes) {
        const std::string path = folder_.File("clip.mp3");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const TMp3Info fromFile = ReadMp3Info(path);
        EXPECT_EQ(fromFile, Mp3InfoOfBytes(bytes));
        return fromFile;
    }

    testing::TempFolder folder_;
};

// 16 kbit/s is 2000 bytes a second, so 25000 bytes last 12.5 s and count as 12000 ms. With 4000
// bytes of junk in front, only the 16000 after them count, giving 8000 ms and not 10000. A single
// 144-byte frame lasts 72 ms and gives 0, yet still counts as having frames.
TEST_F(Mp3InfoFile, LengthIsWholeSecondsOfTheBitRate) {
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t offset;
        int64_t lengthMs;
    };
    const std::string junk(4000, '\0');
    const Case cases[] = {
        {"20 000 bytes at 16 kbit/s", Stream(kMpeg2At16k24000Mono, 48, 20000), 0, 10000},
        {"25 000 bytes", Stream(kMpeg2At16k24000Mono, 48, 25000), 0, 12000},
        {"ID3v1 tag left out", Stream(kMpeg2At16k24000Mono, 48, 20000) + Id3v1(), 0, 10000},
        {"bytes before the first frame left out", junk + Stream(kMpeg2At16k24000Mono, 48, 16000),
         4000, 8000},
        {"first header in the last four bytes scanned",
         std::string(10236, '\0') + Stream(kMpeg2At16k24000Mono, 48, 16000), 10236, 8000},
        {"one whole frame", Frame(kMpeg25At16k8000Mono, 144), 0, 0},
        {"one frame before the tag", Frame(kMpeg25At16k8000Mono, 144) + Id3v1(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TMp3Info info = InfoOf(c.bytes);
        ASSERT_TRUE(info.HasFrames());
        EXPECT_EQ(*info.FirstFrameOffset, c.offset);
        EXPECT_EQ(info.LengthMs, c.lengthMs);
        EXPECT_FALSE(info.XingFrames);
    }
    const TMp3Info info = InfoOf(Stream(kMpeg2At16k24000Mono, 48, 20000));
    EXPECT_EQ(info.SampleRateHz, 24000);
    EXPECT_EQ(info.ChannelMode, kSingleChannelMode);
    EXPECT_EQ(info.BitRateKbps, 16);
    EXPECT_EQ(info.Version, TMpegVersion::Mpeg2);
}

TEST_F(Mp3InfoFile, NothingFoundGivesEmptyInformation) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The 10240 zeros put the first header one byte past the last position scanned, which is 10236
    // in the test above. In the case with two rates, the 99 zeros matter: without them the second
    // frame would end exactly at the end of the file and be accepted as one whole frame.
    const Case cases[] = {
        {"empty", ""},
        {"shorter than a header", "\xff\xfb\x90"},
        {"first header after byte 10 240",
         std::string(10240, '\0') + Stream(kMpeg2At16k24000Mono, 48, 20000)},
        {"all 0xFF", std::string(20000, '\xff')},
        {"a header with no frame after it",
         Frame(kMpeg1At128k44100Joint, 417) + std::string(500, '\0')},
        {"a frame running past the end", Frame(kMpeg1At128k44100Joint, 400)},
        {"a header followed by another rate's", Frame(kMpeg1At128k44100Joint, 417) +
                                                    Frame(kMpeg1At32k32000Mono, 144) +
                                                    std::string(99, '\0')},
        {"only an ID3v1 tag", Id3v1()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InfoOf(c.bytes), TMp3Info{});
    }
}

TEST_F(Mp3InfoFile, AFalseHeaderBeforeTheStreamIsPassedOver) {
    // A header whose next-frame position holds no header, as tag data may have.
    const std::string lone = Frame(kMpeg1At128k44100Joint, 600);
    // The lone header promises 417 bytes, but byte 417 holds zeros, so the search has to go on to
    // the real stream at 600.
    const TMp3Info info = InfoOf(lone + Stream(kMpeg1At32k32000Mono, 144, 144 * 50));
    ASSERT_TRUE(info.HasFrames());
    EXPECT_EQ(*info.FirstFrameOffset, 600u);
    EXPECT_EQ(info.SampleRateHz, 32000);
}

TEST_F(Mp3InfoFile, XingFrameCountGivesTheLength) {
    struct Case {
        const char* name;
        Header header;
        size_t frameBytes;
        // The tag follows the four header bytes and the side information, which takes 32 bytes in
        // MPEG-1 stereo, 17 in MPEG-1 mono or MPEG-2 stereo, and 9 in MPEG-2 or 2.5 mono: hence
        // 36, 21 and 13.
        size_t tagOffset;
        const char* tagName;
        // The lowest bit says that a frame count follows, so 0xE has a number in place but must be
        // read as having none.
        uint32_t flags;
        uint32_t frames;
        std::optional<uint32_t> xingFrames;
        // With a count, it is frames times samples over rate, rounded: 100 * 1152 / 32000 is 3.6
        // s, so 4000. Without one the size rule cuts down: 201 frames of 144 bytes are 28944
        // bytes, 7.2 s at 4000 bytes a second, so 7000.
        int64_t lengthMs;
    };
    // 200 more frames behind the tag frame: the size rule gives other lengths.
    const Case cases[] = {
        {"MPEG-1 stereo", kMpeg1At128k44100Joint, 417, 36, "Xing", 0xF, 1000, 1000, 26000},
        {"MPEG-1 mono", kMpeg1At32k32000Mono, 144, 21, "Xing", 0x1, 100, 100, 4000},  // 3.6 s
        {"MPEG-2 stereo", kMpeg2At64k22050Joint, 208, 21, "Xing", 0xF, 1000, 1000, 26000},
        {"MPEG-2.5 mono", kMpeg25At16k8000Mono, 144, 13, "Xing", 0x3, 1000, 1000, 72000},
        {"constant bit rate", kMpeg1At32k32000Mono, 144, 21, "Info", 0xF, 100, 100, 4000},
        {"another name", kMpeg1At32k32000Mono, 144, 21, "Xinf", 0xF, 100, std::nullopt, 7000},
        {"no frame count", kMpeg2At16k24000Mono, 48, 13, "Xing", 0xE, 1000, std::nullopt, 4000},
        {"tag at the stereo offset of a mono frame", kMpeg2At16k24000Mono, 48, 21, "Xing", 0xF,
         1000, std::nullopt, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first = Frame(c.header, c.frameBytes);
        // Name, flags and count take four bytes each, so twelve bytes replace twelve and the frame
        // keeps its length.
        first.replace(c.tagOffset, 12,
                      std::string(c.tagName) + BigEndian(c.flags) + BigEndian(c.frames));
        const TMp3Info info = InfoOf(first + Stream(c.header, c.frameBytes, c.frameBytes * 200));
        ASSERT_TRUE(info.HasFrames());
        EXPECT_EQ(info.XingFrames, c.xingFrames);
        EXPECT_EQ(info.LengthMs, c.lengthMs);
    }
}

TEST(Mp3Info, BlankNameIsEmptyAndAnUnopenableFileIsAFileError) {
    EXPECT_EQ(ReadMp3Info(""), TMp3Info{});
    EXPECT_EQ(ReadMp3Info("  "), TMp3Info{});
    testing::TempFolder folder;
    // Opening a FIFO that has no writer normally blocks, so a reader that just opened the path
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(folder.File("pipe.mp3").c_str(), 0600), 0);
    for (const std::string& path :
         {folder.File("missing.mp3"), folder.Path().string(), folder.File("pipe.mp3")}) {
        try {
            ReadMp3Info(path);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << path;
        } catch (const TFileError& error) {
            EXPECT_EQ(error.Path(), path);
        }
    }
}

}  // namespace
}  // namespace vidlomar
