/*
 * Checks that WAV files come out as signed 16-bit samples whatever their bit depth and chunk
 * order, and that unsuitable files are refused with a reason. Most cases are built in memory from
 * the shared fixtures and go through FromBytes; the last test uses Open on real paths. AllSamples
 * drains a reader in small blocks, so the comparisons also cover reading on from one block to the
 * next.
 */
#include "audio/wav_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "store/audio/wav_fixtures.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using testing::Chunk;
using testing::FmtBody;
using testing::Le16;
using testing::Le32;
using testing::PcmWav;
using testing::Riff;

std::vector<int16_t> AllSamples(TWavReader& reader) {
    std::vector<int16_t> all;
    std::vector<int16_t> block(5);  // not a multiple of two channels
    // ReadFrames returns frames, not samples, and 0 at the end. With two channels a block of five
    // holds two whole frames, so only the first four values are copied and the fifth is left out.
    while (const size_t frames = reader.ReadFrames(block))
        all.insert(all.end(), block.begin(), block.begin() + frames * reader.Format().Channels);
    return all;
}

TEST(WavReader, ReadsPcmSamplesAsSigned16Bit) {
    struct Case {
        uint16_t channels;
        uint16_t bits;
        std::string data;
        std::vector<int16_t> samples;
    };
    // An 8-bit value v becomes (v - 128) * 256, so 0xff gives 32512, not 32767. The strings carry
    // an explicit length because they begin with a zero byte, which would otherwise end them. In
    // the last case 0xedcc is the 16-bit two's complement form of -0x1234.
    const Case cases[] = {
        // 8-bit samples are unsigned around 128.
        {1, 8, std::string("\x00\x80\xff\x81", 4), {-32768, 0, 32512, 256}},
        {2, 8, std::string("\x00\xff\x80\x80", 4), {-32768, 32512, 0, 0}},
        {1, 16, Le16(0x8000) + Le16(0x7fff) + Le16(1), {-32768, 32767, 1}},
        {2, 16, Le16(0xffff) + Le16(2) + Le16(0x1234) + Le16(0xedcc), {-1, 2, 0x1234, -0x1234}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels, " << c.bits << " bits");
        TWavReader reader =
            TWavReader::FromBytes(PcmWav(c.channels, 11025, c.bits, c.data), "x.wav");
        EXPECT_EQ(reader.Format(), (TWavFormat{c.channels, 11025, c.bits}));
        // A frame is one sample for each channel, so four stereo samples count as two frames.
        EXPECT_EQ(reader.FrameCount(), c.samples.size() / c.channels);
        EXPECT_EQ(AllSamples(reader), c.samples);
    }
}

TEST(WavReader, WalksChunksInAnyOrderWithPadding) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data = Chunk("data", Le16(7) + Le16(9));
    const std::string oddList = Chunk("LIST", "abc");  // padded to four bytes
    // The extensible record names PCM by its sub-format GUID.
    const std::string extensible = Chunk(
        "fmt ", Le16(0xfffe) + FmtBody(1, 1, 8000, 16).substr(2) + Le16(22) + Le16(16) + Le32(4) +
                    Le16(1) +
                    std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14));
    struct Case {
        const char* name;
        std::string file;
        // Three data bytes make one 16-bit frame and the odd byte is dropped. The wrong RIFF size
        // of 4 covers only "WAVE", yet both frames are expected, so the walk must not stop at that
        // size. If the pad byte after the odd LIST chunk were not skipped, the next chunk id would
        // be read one byte off.
        size_t frames;
    };
    const Case cases[] = {
        {"data first", Riff(data + fmt), 2},
        {"odd chunk before", Riff(oddList + fmt + oddList + data), 2},
        {"fmt with extra bytes", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16) + Le16(0)) + data), 2},
        {"extensible fmt", Riff(extensible + data), 2},
        {"odd data ends the file unpadded", Riff(fmt + Chunk("data", Le16(7) + "x", false)), 1},
        {"wrong RIFF size", "RIFF" + Le32(4) + "WAVE" + fmt + data, 2},
        {"second data chunk ignored", Riff(fmt + data + Chunk("data", Le16(1))), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWavReader reader = TWavReader::FromBytes(c.file, "x.wav");
        EXPECT_EQ(reader.Format(), (TWavFormat{1, 8000, 16}));
        EXPECT_EQ(reader.FrameCount(), c.frames);
        // The cases hold the samples 7 and 9 or just the first of them, so the frame count picks
        // how much of this list to expect.
        const std::vector<int16_t> expected = {7, 9};
        EXPECT_EQ(AllSamples(reader),
                  std::vector<int16_t>(expected.begin(), expected.begin() + c.frames));
    }
}

TEST(WavReader, RefusesOtherFilesSayingWhy) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data = Chunk("data", Le16(1));
    struct Case {
        std::string file;
        std::string reason;
    };
    // The MP3 and ADPCM entries also have unusual bit depths, but the format code must be the
    // reason given. The block size case claims 4 bytes where one 16-bit channel needs 2. The last
    // entry cuts a LIST chunk after two of its four bytes; the reason is then the absent format
    // chunk, not the cut.
    const Case cases[] = {
        {"", "Not a RIFF WAVE"},
        {"RIFF" + Le32(4) + "AVI ", "Not a RIFF WAVE"},
        {Riff(Chunk("fmt ", FmtBody(0x55, 1, 8000, 0)) + data), "format 0x0055"},  // MP3 inside
        {Riff(Chunk("fmt ", FmtBody(0x11, 1, 8000, 4)) + data), "format 0x0011"},  // IMA ADPCM
        {Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + data), "format 0x0003"},    // float
        {Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 24)) + data), "24-bit"},
        {Riff(Chunk("fmt ", FmtBody(1, 3, 8000, 16)) + data), "3 channels"},
        {Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data), "sample rate 0"},
        {Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 12) + Le16(4) + Le16(16)) + data),
         "block size"},
        {Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 14)) + data), "too short"},
        {Riff(data), "no format chunk"},
        {Riff(fmt), "no data chunk"},
        {Riff(fmt + "data" + Le32(100) + Le16(1)), "data chunk is truncated"},
        {Riff("fmt " + Le32(16) + "abc"), "format chunk is truncated"},
        {Riff(Chunk("LIST", "abcd").substr(0, 10)), "no format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            TWavReader::FromBytes(c.file, "/p/x.wav");
            ADD_FAILURE() << "accepted";
        } catch (const TWavFormatError& error) {
            EXPECT_EQ(error.Path(), "/p/x.wav");
            // Looks for the reason anywhere in the message, so the wording around it may change
            // freely.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(WavReader, OpensFilesAndTellsUnreadableFromMalformed) {
    testing::TempFolder folder;
    const std::string path = folder.File("voice.wav");
    // Six bytes of 0x80 are three stereo frames of silence, since 128 is the middle of the 8-bit
    // range.
    std::ofstream(path, std::ios::binary) << PcmWav(2, 22050, 8, std::string(6, '\x80'));
    TWavReader reader = TWavReader::Open(path);
    EXPECT_EQ(reader.Format(), (TWavFormat{2, 22050, 8}));
    EXPECT_EQ(AllSamples(reader), std::vector<int16_t>(6, 0));

    // The pipe has no writer, so a plain blocking open for reading would leave the test hanging.
    ASSERT_EQ(::mkfifo(folder.File("pipe.wav").c_str(), 0600), 0);
    for (const std::string& unreadable :
         {folder.File("missing.wav"), folder.Path().string(), folder.File("pipe.wav")}) {
        try {
            TWavReader::Open(unreadable);
            ADD_FAILURE() << unreadable;
        } catch (const TWavFormatError&) {
            // This handler stands before the one for TFileError, so a format error fails the test
            // even if it could also be caught as a file error.
            ADD_FAILURE() << "a file that cannot be read is not a format error";
        } catch (const TFileError& error) {
            EXPECT_EQ(error.Path(), unreadable);
        }
    }
}

}  // namespace
}  // namespace vidlomar
