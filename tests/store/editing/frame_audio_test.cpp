// The audio page's working copy and the movie-wide re-encoding, on real
// files: what the encoder writes is measured by ffprobe.
#include "editing/frame_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/encoder_options.h"
#include "audio/mp3_conversion.h"
#include "audio/wav_stream.h"
#include "editing/audio_reencoding.h"
#include "fs/file_bytes.h"
#include "store/audio/wav_fixtures.h"
#include "strings/string_table.h"
#include "support/ffprobe.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::PcmWav;
using testing::ToneData;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

double Seconds(const std::string& mp3) {
    return testing::FfmpegDecodedSeconds(mp3);
}

// Asks ffprobe for the stream and reads one field as a whole number. atoi gives 0 for text that is
// no number, so an absent value fails the comparison instead of throwing.
int Field(const std::string& mp3, const char* key) {
    return std::atoi(
        testing::FfprobeFields(mp3, "stream=channels,sample_rate,bit_rate")[key].c_str());
}

// Members are built from top to bottom: base is named inside folder, and copy takes base, so this
// order must stay. They end in reverse, with the folder last. The frame has no audio files until a
// test writes them.
class FrameAudioTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return folder.File(name); }
    // A WAV of a tone; its MP3 made as the page makes narration.
    void WriteFrameAudio(const std::string& base, double seconds) {
        WriteBytes(base + ".wav", PcmWav(1, 11025, 16, ToneData(1, 11025, 16, seconds)));
        // An empty text from EncodeMp3 means success. A failed ASSERT leaves only this helper, and
        // the calling test runs on without the MP3.
        ASSERT_EQ(EncodeMp3(base + ".wav", base + ".mp3", "16000", "-b 16 -m m -q 0"), "");
    }

    testing::TempFolder folder;
    const std::string base = Path("Frame7");
    TFrameAudioCopy copy{base};
};

TEST_F(FrameAudioTest, ASecondOfRecordingIsSavedAsTheRiffFileOfTheNarrationFormat) {
    TWavStream stream;
    const std::string samples = ToneData(1, 11025, 16, 1.0);
    // One second is 11025 samples of 2 bytes each.
    ASSERT_EQ(samples.size(), 22050u);
    // The sound card hands over buffers that may split a sample.
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    // 4095 is odd: the first buffer ends after 2047 whole samples and one byte of the 2048th,
    // whose other byte opens the second buffer. The stream must join them without dropping or
    // padding a byte.
    stream.Append({bytes, 4095});
    stream.Append({bytes + 4095, samples.size() - 4095});
    EXPECT_DOUBLE_EQ(stream.Seconds(), 1.0);
    // The stream already holds mono samples of 11025 Hz, which a stereo header of 22050 Hz would
    // misdescribe, so the change is refused.
    EXPECT_THROW(stream.SetFormat({.Channels = 2, .SampleRateHz = 22050, .BitsPerSample = 16}),
                 TWavFormatError);
    stream.SaveToFile(Path("take.wav"));
    const std::string file = ReadFileBytes(Path("take.wav"));
    ASSERT_EQ(file.size(), 44u + 22050u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 22094 - 8 = 22086. It is stored low
    // byte first, and two bytes are enough to read here because the value is below 65536.
    EXPECT_EQ(static_cast<uint8_t>(file[4]) | static_cast<uint8_t>(file[5]) << 8, 22086);
    EXPECT_EQ(file.substr(44), samples);
    // No format was ever set with success, so the one read back is the stream's default.
    const TWavReader back = TWavReader::Open(Path("take.wav"));
    EXPECT_EQ(back.Format(), kRecordingFormat);
}

TEST_F(FrameAudioTest, AStereoWavOfCdRateBecomesMonoNarrationOfItsLengthAndIsSavedToTheFrame) {
    const std::string source = Path("talk.wav");
    WriteBytes(source, PcmWav(2, 44100, 16, ToneData(2, 44100, 16, 3.2)));
    // The frame has neither file yet, so opening gives an empty working copy rather than an error.
    copy.Open();
    EXPECT_EQ(copy.Holds(), TWorkingAudio::None);
    copy.Import(source);
    EXPECT_EQ(copy.Holds(), TWorkingAudio::WavAndMp3);
    // The imported WAV is kept byte for byte, still stereo at 44100 Hz; only the MP3 made from it
    // is converted.
    EXPECT_EQ(ReadFileBytes(copy.WavPath()), ReadFileBytes(source));
    EXPECT_EQ(Field(copy.Mp3Path(), "channels"), 1);
    // The highest rate a movie carries that 16 kbit/s allows.
    EXPECT_EQ(Field(copy.Mp3Path(), "sample_rate"), 22050);
    // The resampler's padding keeps up to a few MP3 frames more.
    EXPECT_NEAR(Seconds(copy.Mp3Path()), 3.2, 0.1);

    // Saving returns the clip's length in whole seconds, 3.0 here, while the saved MP3 itself
    // keeps its 3.2 seconds. The working files are gone afterwards.
    EXPECT_DOUBLE_EQ(copy.SaveToFrame(), 3.0);
    EXPECT_EQ(ReadFileBytes(base + ".wav"), ReadFileBytes(source));
    EXPECT_NEAR(Seconds(base + ".mp3"), 3.2, 0.1);
    EXPECT_FALSE(fs::exists(copy.Mp3Path()));
    EXPECT_FALSE(fs::exists(copy.WavPath()));
}

TEST_F(FrameAudioTest, AnImportedMp3ReplacesTheClipAndLeavesTheFramesOlderWav) {
    WriteFrameAudio(base, 1.5);
    const std::string olderWav = ReadFileBytes(base + ".wav");
    const std::string mp3 = Path("song.mp3");
    // The helper writes song.wav beside song.mp3 as well. Importing the MP3 must not pick up that
    // neighbour, so the copy holds an MP3 alone.
    WriteFrameAudio(Path("song"), 4.2);
    copy.Open();
    EXPECT_EQ(copy.Holds(), TWorkingAudio::WavAndMp3);
    copy.Import(mp3);
    EXPECT_EQ(copy.Holds(), TWorkingAudio::Mp3);
    EXPECT_DOUBLE_EQ(copy.SaveToFrame(), 4.0);
    EXPECT_EQ(ReadFileBytes(base + ".mp3"), ReadFileBytes(mp3));
    // With no WAV in the working copy, saving replaces the frame's MP3 only. The WAV of the former
    // clip stays, although it no longer matches what is heard.
    EXPECT_EQ(ReadFileBytes(base + ".wav"), olderWav);
}

TEST_F(FrameAudioTest, ClearingAndSavingRemovesBothFilesOfTheFrameWhateverTheirCase) {
    WriteFrameAudio(Path("x"), 1.0);
    // Where file names are case-sensitive, these differ from the names built from base, so opening
    // and saving both have to find the files by ignoring case.
    fs::rename(Path("x.wav"), base + ".WAV");
    fs::rename(Path("x.mp3"), base + ".Mp3");
    copy.Open();
    EXPECT_EQ(copy.Holds(), TWorkingAudio::WavAndMp3);
    copy.Clear();
    EXPECT_EQ(copy.Holds(), TWorkingAudio::None);
    EXPECT_DOUBLE_EQ(copy.SaveToFrame(), 0.0);
    // An empty folder shows that the frame's files are gone and that no working file was left
    // behind.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_F(FrameAudioTest, AFileThatIsNoNarrationIsRefusedWithItsReasonAndChangesNothing) {
    WriteFrameAudio(base, 1.0);
    copy.Open();
    // One working copy serves every case below, so these bytes are what it must still hold after
    // each refusal.
    const std::string workingWav = ReadFileBytes(copy.WavPath());
    const std::string workingMp3 = ReadFileBytes(copy.Mp3Path());
    WriteBytes(Path("tone48.wav"), PcmWav(1, 48000, 16, ToneData(1, 48000, 16, 1.0)));
    TLameSettings at48 = ParseEncoderSettings("", "-b 64 -m m");
    // The output rate is set outright, so this MP3 is well formed and can be refused for its rate
    // alone.
    at48.OutSampleRateHz = 48000;
    EncodeWavFileToMp3(Path("tone48.wav"), Path("rate48.mp3"), at48);
    const struct {
        const char* name;
        std::string bytes;  // none: the file is written before
        const char* reason;
    } cases[] = {
        {"damaged.wav", "RIFF\x10\0\0\0WAVEfmt \x02\0\0\0\x01", "AudioWavUnreadable"},
        {"noise.wav", std::string(5000, '\x55'), "AudioWavUnreadable"},
        {"empty.wav", "", "AudioFileEmpty"},
        {"empty.mp3", "", "AudioFileEmpty"},
        {"silent.wav", PcmWav(1, 11025, 16, ""), "AudioWavSilent"},
        {"huge-rate.wav", PcmWav(1, 10000000, 16, ToneData(1, 11025, 16, 0.1)),
         "AudioWavUnreadable"},
        {"letter.mp3", std::string(8000, 'a'), "AudioNotMp3"},
        {"riff.mp3", PcmWav(1, 11025, 16, ToneData(1, 11025, 16, 0.5)), "AudioNotMp3"},
        {"rate48.mp3", {}, "AudioMp3RateUnsupported"},
        {"missing.wav", {}, "AudioFileUnreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty bytes stand for three situations: a file that is to be written with no content,
        // rate48.mp3, which was encoded above, and missing.wav, which must not exist at all. Only
        // the first is written here.
        if (!c.bytes.empty() || std::string(c.reason) == "AudioFileEmpty")
            WriteBytes(Path(c.name), c.bytes);
        try {
            copy.Import(Path(c.name));
            ADD_FAILURE() << "imported";
        } catch (const TAudioImportError& error) {
            // rfind from position 0 tests for a prefix: the message has to begin with the reason's
            // text from the string table and may go on with details.
            EXPECT_EQ(std::string(error.what()).rfind(Str(c.reason), 0), 0u) << error.what();
        }
        EXPECT_EQ(ReadFileBytes(copy.WavPath()), workingWav);
        EXPECT_EQ(ReadFileBytes(copy.Mp3Path()), workingMp3);
    }
    // An empty folder would let the loop below pass without checking anything.
    EXPECT_EQ(fs::directory_iterator(folder.Path()) == fs::directory_iterator(), false);
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
}

class AudioReencodingTest : public FrameAudioTest {
  protected:
    // Gives frames 1, 2 and 3 clips of 2, 3 and 4 seconds at 16 kbit/s. The different lengths
    // would reveal a clip that was written to the wrong frame.
    std::vector<TReencodeJob> Jobs() {
        std::vector<TReencodeJob> jobs;
        for (int n = 1; n <= 3; ++n) {
            const std::string frame = Path("Frame" + std::to_string(n));
            WriteFrameAudio(frame, 1.0 + n);
            jobs.push_back({n, frame + ".wav", frame + ".mp3", frame + ".mp3.new.mp3"});
        }
        return jobs;
    }
};

TEST_F(AudioReencodingTest, EveryClipIsEncodedAnewAtTheChosenRateOnlyWhenAllAreDone) {
    const std::vector<TReencodeJob> jobs = Jobs();
    TAudioReencoding reencoding(jobs, 32);
    std::vector<int> steps;
    // An empty stop token can never be triggered, so the run goes to its end. The callback gets
    // the number of clips done so far.
    ASSERT_TRUE(reencoding.EncodeAll({}, [&](int done) {
        steps.push_back(done);
        // Until the commit the old clips play on.
        EXPECT_EQ(Field(jobs[0].Mp3Path, "bit_rate"), 16000);
    }));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(reencoding.Errors().empty());
    // EncodeAll leaves its results in the part files; this call puts them in place of the old
    // clips, and no part file remains.
    reencoding.Commit();
    for (const TReencodeJob& job : jobs) {
        SCOPED_TRACE(job.Mp3Path);
        EXPECT_EQ(Field(job.Mp3Path, "bit_rate"), 32000);
        EXPECT_NEAR(Seconds(job.Mp3Path), 1.0 + job.FrameNumber, 0.03);
        EXPECT_FALSE(fs::exists(job.PartPath));
    }
}

TEST_F(AudioReencodingTest, ACancelledRunLeavesEveryOldClipWholeAndNoPartFiles) {
    const std::vector<TReencodeJob> jobs = Jobs();
    std::vector<std::string> before;
    for (const TReencodeJob& job : jobs)
        before.push_back(ReadFileBytes(job.Mp3Path));
    {
        // The inner block ends the object before the files are checked, so whatever its destructor
        // clears away is counted too.
        TAudioReencoding reencoding(jobs, 64);
        std::stop_source stop;
        // The stop is requested once the first clip is finished. A new encoding exists by then,
        // which makes this the case where a half-replaced set of clips could arise.
        EXPECT_FALSE(reencoding.EncodeAll(stop.get_token(), [&](int done) {
            if (done == 1)
                stop.request_stop();
        }));
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(ReadFileBytes(jobs[i].Mp3Path), before[i]);
        EXPECT_FALSE(fs::exists(jobs[i].PartPath));
    }
}

}  // namespace
}  // namespace vidlomar
