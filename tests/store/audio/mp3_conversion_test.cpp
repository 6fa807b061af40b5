// The MP3 files we write are checked by a real decoder: ffprobe reads their
// codec, channels, rate and duration, and our own reader must agree with it.
#include "audio/mp3_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "audio/mp3_info.h"
#include "fs/file_bytes.h"
#include "store/audio/wav_fixtures.h"
#include "support/ffprobe.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using testing::PcmWav;
using testing::ToneData;

bool HaveTool(const char* name) {
    // The shell's exit status is 0 only when it finds the command; the redirections keep the path
    // it prints out of the test log.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test body
// itself. The argument must be a string literal, since it is joined to the message text.
#define SKIP_WITHOUT(tool) \
    if (!HaveTool(tool))   \
    GTEST_SKIP() << tool " is missing; scripts/install-deps installs it"

// Probe fills this by position, so the order of the fields must match its return statement.
struct TProbe {
    std::string Codec;
    int Channels = 0;
    int SampleRateHz = 0;
    int BitRate = 0;
    double DurationSeconds = 0;
};

TProbe Probe(const std::string& path) {
    auto values = testing::FfprobeFields(
        path, "stream=codec_name,channels,sample_rate,bit_rate:format=duration");
    // A field that ffprobe did not report is created here as an empty string and read as 0, so it
    // shows up as a failed comparison and not as an exception.
    auto number = [&](const char* key) { return std::atof(values[key].c_str()); };
    return {values["codec_name"], static_cast<int>(number("channels")),
            static_cast<int>(number("sample_rate")), static_cast<int>(number("bit_rate")),
            number("duration")};
}

// Our reader and the decoder see the same stream: rate, channels and a length
// within the second that our whole-second lengths may lose.
void ExpectReaderAgreesWithPeer(const std::string& path, const TProbe& probe) {
    // The ASSERT below returns from this helper only; the calling test goes on after it.
    const TMp3Info info = ReadMp3Info(path);
    ASSERT_TRUE(info.HasFrames());
    EXPECT_EQ(info.SampleRateHz, probe.SampleRateHz);
    EXPECT_EQ(info.ChannelMode == kSingleChannelMode, probe.Channels == 1);
    // The bound is a full second because a length cut to whole seconds can fall short by almost
    // that much: 2.9 s may be given as 2000 ms.
    EXPECT_LT(std::abs(info.LengthMs / 1000.0 - probe.DurationSeconds), 1.0)
        << info.LengthMs << " ms, peer " << probe.DurationSeconds << " s";
}

// Compared as a set, the names reveal leftover temporary files as well as missing results, and the
// order in which the folder is listed does not matter.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The recording format: 11 025 Hz, mono, 16 bits.
std::string RecordedWav(double seconds) {
    return PcmWav(1, 11025, 16, ToneData(1, 11025, 16, seconds));
}

// Each case starts in a fresh folder, so clips from one cannot count as old clips in the next.
TEST(ConvertWavToMp3, TheClipIsNamedLikeTheWavInLowerCase) {
    struct Case {
        std::string wav;
        std::set<std::string> oldClips;
    };
    const Case cases[] = {
        {"Frame7.wav", {}},
        {"Frame7.WAV", {}},
        // An older clip spelled otherwise is replaced, as it would be where case does not count.
        {"Frame7.wav", {"Frame7.MP3", "Frame7.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wav + (c.oldClips.empty() ? "" : " with old clips"));
        testing::TempFolder folder;
        WriteFile(folder.File(c.wav), RecordedWav(0.5));
        for (const std::string& name : c.oldClips)
            WriteFile(folder.File(name), "old clip");
        // The request is spelled in lower case in each case, so for Frame7.WAV the conversion has
        // to find the file by ignoring the case of its extension.
        const TMp3Conversion result = ConvertWavToMp3(folder.File("Frame7.wav"));
        EXPECT_EQ(result.Error, "");
        EXPECT_EQ(result.Mp3FileName, folder.File("Frame7.mp3"));
        // Exactly two files may remain: the WAV under its own spelling and one clip. An old
        // Frame7.MP3 or a temporary file left behind would make the sets differ.
        EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{c.wav, "Frame7.mp3"}));
        EXPECT_TRUE(ReadMp3Info(folder.File("Frame7.mp3")).HasFrames());
        // Readable by whoever may read the WAV, as any new file of the user.
        namespace fs = std::filesystem;
        // Both files are created by the same user under the same umask, so equal permissions are
        // expected. A clip written through an owner-only temporary file and just renamed would
        // differ under a usual umask.
        EXPECT_EQ(fs::status(folder.File("Frame7.mp3")).permissions(),
                  fs::status(folder.File(c.wav)).permissions());
    }
}

TEST(ConvertWavToMp3, ARecordingBecomesA16KbitMonoClip) {
    SKIP_WITHOUT("ffprobe");
    testing::TempFolder folder;
    WriteFile(folder.File("Frame7.wav"), RecordedWav(3.0));
    const TMp3Conversion result = ConvertWavToMp3(folder.File("Frame7.wav"));
    // Stops the test here on an error, since the probe below needs a file name to work on.
    ASSERT_EQ(result.Error, "");
    const TProbe probe = Probe(result.Mp3FileName);
    EXPECT_EQ(probe.Codec, "mp3");
    EXPECT_EQ(probe.Channels, 1);
    EXPECT_EQ(probe.SampleRateHz, 11025);
    EXPECT_EQ(probe.BitRate, 16000);
    // MP3 holds whole frames and the encoder adds some padding, so the clip runs a little long. A
    // frame of 576 samples at 11025 Hz lasts about 52 ms, so the tolerance covers some six frames.
    EXPECT_NEAR(probe.DurationSeconds, 3.0, 0.35);
    ExpectReaderAgreesWithPeer(result.Mp3FileName, probe);
}

TEST(EncodeMp3, WritesAMonoMp3AtTheRequestedBitRate) {
    SKIP_WITHOUT("ffprobe");
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        double seconds;
        const char* bitRate;
        const char* options;
        // Not always the input rate: the 8000 Hz case is raised to 11025, and "--resample 16"
        // turns 22050 into 16000. The "-s 11.025" of the first case leaves its 44100 Hz as it is.
        int expectedRateHz;
        int expectedKbps;
    };
    const Case cases[] = {
        // Re-encoding at a chosen rate; stereo is mixed down.
        {2, 44100, 16, 2.5, "64000", "-b 64 -s 11.025 -m m -q 0", 44100, 64},
        // Without a chosen rate the clip gets one a movie can play: 11, 22 or 44 kHz.
        {1, 8000, 8, 4.0, "16000", "-b 16 -m m -q 0", 11025, 16},
        {1, 22050, 16, 2.0, "16000", "-b 16 -m m -q 0", 22050, 16},
        {2, 22050, 8, 2.0, "32000", "-b 32 -m m --resample 16", 16000, 32},
        // The fast encoder's form alone.
        {1, 22050, 16, 1.5, "48000", "", 22050, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels, "
                                          << c.bits << " bits, \"" << c.options << '"');
        testing::TempFolder folder;
        WriteFile(folder.File("in.wav"), PcmWav(c.channels, c.rate, c.bits,
                                                ToneData(c.channels, c.rate, c.bits, c.seconds)));
        ASSERT_EQ(EncodeMp3(folder.File("in.wav"), folder.File("out.mp3"), c.bitRate, c.options),
                  "");
        EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"in.wav", "out.mp3"}));
        const TProbe probe = Probe(folder.File("out.mp3"));
        EXPECT_EQ(probe.Codec, "mp3");
        EXPECT_EQ(probe.Channels, 1);
        EXPECT_EQ(probe.SampleRateHz, c.expectedRateHz);
        // The table gives kbit/s while ffprobe reports bits per second, so 64 is compared as
        // 64000.
        EXPECT_EQ(probe.BitRate, c.expectedKbps * 1000);
        EXPECT_NEAR(probe.DurationSeconds, c.seconds, 0.35);
        ExpectReaderAgreesWithPeer(folder.File("out.mp3"), probe);
    }
}

TEST(EncodeMp3, AFailureLeavesNoFileAndKeepsTheOldClip) {
    struct Case {
        const char* name;
        std::string wav;  // empty: no WAV file
        const char* mp3;
        const char* options;
    };
    // 0.2 s at 11025 Hz is 2205 samples or 4410 bytes. Cutting the WAV to 1000 bytes therefore
    // ends it well inside the data its header announces.
    const std::string tone = ToneData(1, 11025, 16, 0.2);
    const Case cases[] = {
        {"missing WAV", "", "clip.mp3", ""},
        {"compressed WAV",
         testing::Riff(testing::Chunk("fmt ", testing::FmtBody(0x55, 1, 11025, 0)) +
                       testing::Chunk("data", tone)),
         "clip.mp3", ""},
        {"truncated WAV", PcmWav(1, 11025, 16, tone).substr(0, 1000), "clip.mp3", ""},
        {"unwritable output", PcmWav(1, 11025, 16, tone), "no/such/folder/clip.mp3", ""},
        {"unknown option", PcmWav(1, 11025, 16, tone), "clip.mp3", "-V 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        WriteFile(folder.File("clip.mp3"), "old clip");
        if (!c.wav.empty())
            WriteFile(folder.File("clip.wav"), c.wav);
        // Taken after the old clip and any WAV are written, so equality later means that the
        // failed run added and removed nothing.
        const std::set<std::string> before = FilesIn(folder.Path());
        // All five causes, from a missing input to an unknown option, come back as the same text,
        // so a caller cannot tell them apart by the result.
        EXPECT_EQ(EncodeMp3(folder.File("clip.wav"), folder.File(c.mp3), "16000", c.options),
                  kMp3PluginMissing);
        EXPECT_EQ(FilesIn(folder.Path()), before);
        EXPECT_EQ(ReadFileBytes(folder.File("clip.mp3")), "old clip");
    }
    testing::TempFolder folder;
    // The folder is empty, so there is no WAV under any spelling. A failed conversion leaves the
    // file name empty, and only the error is set.
    const TMp3Conversion failed = ConvertWavToMp3(folder.File("Frame2.wav"));
    EXPECT_EQ(failed.Mp3FileName, "");
    EXPECT_EQ(failed.Error, kMp3PluginMissing);
}

TEST(EncodeMp3, StopsWhenAsked) {
    testing::TempFolder folder;
    WriteFile(folder.File("long.wav"), RecordedWav(5.0));
    std::stop_source stop;
    // Requested before encoding starts, so the outcome does not depend on timing. Cancelling has
    // its own text, apart from that of a failure, and leaves no partial MP3.
    stop.request_stop();
    EXPECT_EQ(
        EncodeMp3(folder.File("long.wav"), folder.File("long.mp3"), "16000", "", stop.get_token()),
        kMp3EncodingCancelled);
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"long.wav"}));
}

// Files another encoder wrote: an ID3v2 tag first, then a VBR stream whose
// "Xing" tag gives the frame count, at each MPEG version's offsets.
TEST(ReadMp3Info, AgreesWithThePeerOnVariableBitRateFiles) {
    SKIP_WITHOUT("ffmpeg");
    SKIP_WITHOUT("ffprobe");
    // 44100 Hz is MPEG-1, 22050 is MPEG-2, and 11025 and 8000 are MPEG-2.5. Mixing one and two
    // channels matters because the place of the tag depends on both version and channel count.
    for (const auto& [rate, channels] : {std::pair{44100, 2}, {22050, 1}, {11025, 2}, {8000, 1}}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz, " << channels << " channels");
        testing::TempFolder folder;
        const std::string path = folder.File("vbr.mp3");
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i sine=f=440:d=20:sample_rate=" + std::to_string(rate) +
            " -ac " + std::to_string(channels) + " -c:a libmp3lame -q:a 6 '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const TMp3Info info = ReadMp3Info(path);
        EXPECT_TRUE(info.XingFrames);
        // The ID3v2 tag comes first, so the first frame cannot be at 0. The fallback of 0 makes a
        // missing offset fail this check instead of throwing.
        EXPECT_GT(info.FirstFrameOffset.value_or(0), 0u);
        ExpectReaderAgreesWithPeer(path, Probe(path));
    }
}

// A constant bit rate file carries the tag as "Info": its length is rounded,
// not cut down to the whole seconds of the size rule (2.9 s is 3 s, not 2).
TEST(ReadMp3Info, AConstantBitRateFilesInfoTagGivesItsRoundedLength) {
    SKIP_WITHOUT("ffmpeg");
    testing::TempFolder folder;
    const std::string path = folder.File("cbr.mp3");
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i sine=f=440:d=2.9:sample_rate=22050 "
        "-ac 1 -c:a libmp3lame -b:a 32k '" +
        path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const TMp3Info info = ReadMp3Info(path);
    EXPECT_TRUE(info.XingFrames);
    // The tag counts whole frames of 576 samples, so the 63945 samples of 2.9 s need at least 112
    // frames, about 2.93 s, which rounds to 3 s.
    EXPECT_EQ(info.LengthMs, 3000);
}

}  // namespace
}  // namespace vidlomar
