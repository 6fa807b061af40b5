// The sounds the build writes into the shipped folder: the MP3s are read by a
// real decoder (ffprobe), the WAVs by our WAV reader.
#include "shipped_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "audio/wav_reader.h"
#include "audio/wav_writer.h"
#include "fs/file_bytes.h"
#include "paths/shipped_resources.h"
#include "support/ffprobe.h"

namespace vidlomar {
namespace {

// The macro and "/" are adjacent literals joined by the compiler, so file names can be appended
// directly.
const std::string kShipped = VIDLOMAR_SHIPPED_BUILD_DIR "/";

std::map<std::string, std::string> Probe(const std::string& path) {
    return testing::FfprobeFields(path, "stream=codec_name,channels,sample_rate:format=duration");
}

// canonical resolves links and drops the trailing slash, so two spellings of one folder compare
// equal. It throws if either folder doesn't exist.
TEST(ShippedSounds, TheProgramFindsTheBuildTreesFolder) {
    EXPECT_EQ(std::filesystem::canonical(ShippedFolder()), std::filesystem::canonical(kShipped));
}

TEST(ShippedSounds, MovieSoundsAreShortMonoMp3s) {
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffprobe is missing; scripts/install-deps installs it";
    for (const char* name : {"mouse.mp3", "keyClick.mp3"}) {
        SCOPED_TRACE(name);
        // Not const, because operator[] is used below: a field that ffprobe didn't report reads as
        // an empty string and fails its check.
        auto probe = Probe(kShipped + name);
        EXPECT_EQ(probe["codec_name"], "mp3");
        EXPECT_EQ(probe["channels"], "1");
        EXPECT_TRUE(probe["sample_rate"] == "11025" || probe["sample_rate"] == "22050")
            << probe["sample_rate"];
        // atof gives 0 for an empty string, so a missing duration is told apart from a zero one
        // here.
        ASSERT_FALSE(probe["duration"].empty());
        const double seconds = std::atof(probe["duration"].c_str());
        EXPECT_GT(seconds, 0.0);
        EXPECT_LT(seconds, 0.5);
    }
}

TEST(ShippedSounds, CaptureSoundsReadBackAsShortAudibleWavs) {
    for (const char* name : {"CAMERA.wav", "CLICK.wav"}) {
        SCOPED_TRACE(name);
        TWavReader reader = TWavReader::Open(kShipped + name);
        EXPECT_EQ(reader.Format(), (TWavFormat{1, 22050, 16}));
        // 22050 / 2 = 11025 frames, half a second at this rate.
        EXPECT_LT(reader.FrameCount(), 22050u / 2);
        // Has room for one sample more than the header announces; the resize then keeps just what
        // was really read.
        std::vector<int16_t> samples(reader.FrameCount() + 1);
        samples.resize(reader.ReadFrames(samples));
        ASSERT_FALSE(samples.empty());
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        // Widened to int before negating, as -(-32768) doesn't fit in 16 bits. With a low of -9000
        // and a high of 8500 the peak is 9000.
        const int peak = std::max(-int{*low}, int{*high});
        EXPECT_GT(peak, 8000);                    // audible
        EXPECT_LT(peak, 32767);                   // not clipped
        EXPECT_LT(std::abs(samples.back()), 64);  // ends in silence, no click at the end
    }
}

TEST(ShippedSounds, TheFilesHoldTheCurrentSynthesis) {
    // Deterministic synthesis, and the build reran the generator after a change.
    EXPECT_EQ(CameraSound().Samples, CameraSound().Samples);
    // Compares whole files, header included, with what the generator's code gives now.
    EXPECT_EQ(ReadFileBytes(kShipped + "CAMERA.wav"),
              WavBytes({1, 22050, 16}, CameraSound().Samples));
    EXPECT_EQ(ReadFileBytes(kShipped + "CLICK.wav"),
              WavBytes({1, 22050, 16}, ClickSound().Samples));
}

}  // namespace
}  // namespace vidlomar
