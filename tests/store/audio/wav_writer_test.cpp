// The expected bytes come from the RIFF layout built by the fixtures, and a
// real decoder (ffprobe) must read the written file too.
#include "audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fs/file_bytes.h"
#include "store/audio/wav_fixtures.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using testing::Le16;
using testing::PcmWav;

// Each expected data chunk is spelled out by hand in little-endian order. A negative 16-bit sample
// is stored in two's complement, so -2 becomes 0xFFFE. An 8-bit sample is the high byte moved up
// by 128: -32768 gives 0, 0 gives 0x80, and 32512 gives 127 + 128 = 0xff.
TEST(WavWriter, WritesTheRiffLayout) {
    struct Case {
        TWavFormat format;
        std::vector<int16_t> samples;
        std::string data;
    };
    const Case cases[] = {
        {{1, 11025, 16},
         {0, 1, -1, 32767, -32768},
         Le16(0) + Le16(1) + Le16(0xFFFF) + Le16(0x7FFF) + Le16(0x8000)},
        {{2, 22050, 16}, {0x1234, -2}, Le16(0x1234) + Le16(0xFFFE)},
        // Three bytes of 8-bit data take a pad byte after the chunk.
        {{1, 8000, 8}, {-32768, 0, 32512}, std::string("\x00\x80\xff", 3)},
        {{2, 44100, 8}, {}, ""},
    };
    for (const Case& c : cases) {
        const std::string expected = PcmWav(static_cast<uint16_t>(c.format.Channels),
                                            static_cast<uint32_t>(c.format.SampleRateHz),
                                            static_cast<uint16_t>(c.format.BitsPerSample), c.data);
        EXPECT_EQ(WavBytes(c.format, c.samples), expected)
            << c.format.Channels << " channels, " << c.format.BitsPerSample << " bits";
    }
}

TEST(WavWriter, ReadsBackThroughTheReader) {
    const TWavFormat format{2, 11025, 16};
    std::vector<int16_t> samples;
    // The products run up to 6001 * 37 - 30000 = 192037, far past 32767, so the cast wraps them
    // and the samples sweep the whole 16-bit range, negative values included.
    for (int i = 0; i < 2 * 3001; ++i)
        samples.push_back(static_cast<int16_t>(i * 37 - 30000));
    TWavReader reader = TWavReader::FromBytes(WavBytes(format, samples), "mem");
    EXPECT_EQ(reader.Format(), format);
    ASSERT_EQ(reader.FrameCount(), 3001u);
    // The buffer has room for one stereo frame more than the file holds, so the read has to stop
    // at the end of the data by itself and report 3001.
    std::vector<int16_t> back(samples.size() + 2);
    ASSERT_EQ(reader.ReadFrames(back), 3001u);
    back.resize(samples.size());
    EXPECT_EQ(back, samples);
}

TEST(WavWriter, RejectsFormatsTheReaderRefuses) {
    // The sample counts make whole frames in the first three checks, three samples for three
    // channels and two for one, so the format alone is what gets refused there.
    const std::vector<int16_t> two = {1, 2};
    const std::vector<int16_t> three = {1, 2, 3};
    EXPECT_THROW(WavBytes({3, 11025, 16}, three), TWavFormatError);
    EXPECT_THROW(WavBytes({1, 11025, 24}, two), TWavFormatError);
    EXPECT_THROW(WavBytes({1, 999, 16}, two), TWavFormatError);
    EXPECT_THROW(WavBytes({2, 11025, 16}, three), TWavFormatError);  // half a frame
}

TEST(WavWriter, FileIsReadByARealDecoder) {
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffprobe is missing; scripts/install-deps installs it";
    testing::TempFolder folder;
    const std::string path = folder.File("tone.wav");
    std::vector<int16_t> samples(11025);
    // A sawtooth from -25000 to 24000 that repeats every 50 samples and lasts one second at 11025
    // Hz.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 50) * 1000 - 25000);
    WriteWavFile(path, {1, 11025, 16}, samples);

    // ffprobe prints the fields in its own order, not the order asked for, so the sample rate
    // comes before the channel count in the expected line.
    const std::string command =
        "ffprobe -v error -show_entries "
        "stream=codec_name,channels,sample_rate -of csv=p=0 '" +
        path + "'";
    // If the pipe can't be opened the output stays empty and the comparison below fails.
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe))
            output += line;
        ::pclose(pipe);
    }
    EXPECT_EQ(output, "pcm_s16le,11025,1\n");
}

}  // namespace
}  // namespace vidlomar
