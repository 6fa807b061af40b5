/*
 * Checks the tags for device fonts, edit text fields and sounds. The text tests compare whole
 * bodies. The sound tests run TSWFSound on a real temporary file, while converting WAV files and
 * reading the MP3 format are replaced by functions from the fixture, so the outcome depends on the
 * names and formats a test supplies and not on real audio.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fs/file_bytes.h"
#include "swf/writer/action_test_bytes.h"
#include "writer/swf_lib.h"
#include "writer/swf_sound.h"

namespace vidlomar {
namespace {

using testing::Bits;
using testing::BodyBytes;
using testing::Bytes;
using testing::Hex;
using testing::Join;
using testing::Str;
using testing::Tag;

TEST(TextTags, DeviceFont) {
    // The name is stored with its length, 5, in front, and the zeros after it mean that no glyphs
    // are embedded. In the flag byte, bold adds 1 and italic adds 2 to 0x10.
    const Bytes sans = {0x05, 0x5F, 0x73, 0x61, 0x6E, 0x73, 0x00, 0x00, 0x00, 0x00};
    struct Case {
        bool bold;
        bool italic;
        uint8_t flags;
    } const cases[] = {{false, false, 0x10}, {true, false, 0x11}, {false, true, 0x12}};
    for (const Case& c : cases) {
        TSWFLib swf;
        swf.AddDeviceFont(3, "_sans", c.bold, c.italic);
        EXPECT_EQ(Hex(BodyBytes(swf.LowLib())),
                  Hex(Tag(48, Join({{0x03, 0x00, c.flags, 0x00}, sans}))));
    }
}

TEST(TextTags, EditTextFieldAndItsPlacement) {
    // (10, 10) 100 x 20 pixels: 240, 2640, 240, 1040 twips in 13-bit fields.
    const Bytes bounds = Bits("01101 0000011110000 0101001010000 0000011110000 0010000010000");
    // The field is placed right after its definition, as id 1 at depth 2. Its box is wider than
    // asked: it runs from 12 to 132 and from 12 to 52 pixels.
    const Bytes place = {0x85, 0x06, 0x02, 0x02, 0x00, 0x01, 0x00};
    // The first flag byte adds up 0x01 for a font, 0x04 for a colour, 0x10 for a password and 0x80
    // for initial text. Height is in twips: size 16 gives 320 (0x0140), and size 0 falls back to
    // 260, or 13 pixels. Black writes no colour at all.
    struct Case {
        const char* name;
        int fontSize;
        uint32_t color;
        const char* text;
        bool password;
        Bytes afterBounds;
    } const cases[] = {
        {"password, size 0, black, no text", 0, 0, "", true,
         Join({{0x11, 0x00, 0x03, 0x00, 0x04, 0x01}, Str("answer")})},
        {"coloured with initial text", 16, 0x0000FF, "hi", false,
         Join({{0x85, 0x00, 0x03, 0x00, 0x40, 0x01, 0xFF, 0x00, 0x00, 0xFF},
               Str("answer"),
               Str("hi")})},
    };
    for (const Case& c : cases) {
        TSWFLib swf;
        EXPECT_EQ(swf.AddEditText(3, 2, 10, 10, 100, 20, c.fontSize, c.color, c.text, "answer",
                                  c.password),
                  1);
        EXPECT_EQ(Hex(BodyBytes(swf.LowLib())),
                  Hex(Join({Tag(37, Join({{0x01, 0x00}, bounds, c.afterBounds})), place})))
            << c.name;
    }
}

class SoundTest : public ::testing::Test {
  protected:
    // The test name in the path gives each test of this fixture its own folder, which TearDown
    // removes with its contents.
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("vidlomar_sound_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        mp3_ = (folder_ / "clip.mp3").string();
        WriteFileAtomically(mp3_, std::string(10000, '\x55'));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    TSoundFileAccess Access(TMp3Format format) {
        return {.convertWavToMp3 =
                    [this](const std::string& wav) {
                        converted_.push_back(wav);
                        return wav.find("bad") == std::string::npos ? mp3_ : std::string();
                    },
                .readMp3Format = [format](const std::string&) { return format; }};
    }

    std::filesystem::path folder_;
    std::string mp3_;
    std::vector<std::string> converted_;
};

// The format byte holds 2 for MP3 in its top four bits, then a 2-bit rate code, a 16-bit flag and
// a stereo flag. 44100 in channel mode 0 gives 0010 11 1 1 = 0x2F; mode 3 is mono and clears the
// last bit. An unsupported rate of 48000 is reported but still written, with the code for 11025.
TEST_F(SoundTest, DefineSoundFormatAndEstimate) {
    struct Case {
        TMp3Format format;
        uint8_t formatByte;
        const char* message;
    } const cases[] = {
        {{44100, 0}, 0x2F, nullptr},
        {{22050, 3}, 0x2A, nullptr},
        {{8000, 3}, 0x22, nullptr},
        {{11025, 1}, 0x27, nullptr},
        {{48000, 3}, 0x26, "Unsupported sampling rate : 48000"},
    };
    for (const Case& c : cases) {
        TSWFLowLib low;
        TSwfDiagnosticsList messages;
        TSWFSound sound(low, Access(c.format), &messages);
        ASSERT_EQ(sound.LoadFile(mp3_), 1);
        // Long header, 10009 bytes; id, format, 100000 samples, 100 seek samples.
        const Bytes expected = Join({{0xBF, 0x03, 0x19, 0x27, 0x00, 0x00, 0x01, 0x00, c.formatByte,
                                      0xA0, 0x86, 0x01, 0x00, 0x64, 0x00},
                                     Bytes(10000, 0x55)});
        EXPECT_EQ(Hex(BodyBytes(low)), Hex(expected)) << c.format.sampleRateHz;
        EXPECT_EQ(low.SoundBytes(), 10009);
        EXPECT_EQ(messages.messages.size(), c.message ? 1u : 0u);
        if (c.message && !messages.messages.empty()) {
            EXPECT_EQ(messages.messages[0], c.message);
        }
    }
}

TEST_F(SoundTest, WavNamesAreConvertedMissingFilesGiveNoSound) {
    // The extension is matched in any case and anywhere in the name, so "b.WAV.keep" is converted
    // too.
    for (const char* name : {"a.wav", "b.WAV.keep", "bad.Wav"})
        WriteFileAtomically((folder_ / name).string(), "RIFF");
    const struct {
        const char* name;
        int id;
        bool converted;
    } cases[] = {
        {"a.wav", 1, true},
        {"b.WAV.keep", 1, true},
        {"bad.Wav", TSWFSound::kNoSound, true},
        {"missing.mp3", TSWFSound::kNoSound, false},
    };
    for (const auto& c : cases) {
        converted_.clear();
        TSWFLowLib low;
        TSWFSound sound(low, Access({44100, 0}));
        EXPECT_EQ(sound.LoadFile((folder_ / c.name).string()), c.id) << c.name;
        EXPECT_EQ(converted_.size(), c.converted ? 1u : 0u) << c.name;
        if (c.id == TSWFSound::kNoSound) {
            EXPECT_TRUE(low.Body().empty()) << c.name;
        }
    }
}

TEST_F(SoundTest, AFileWithoutAnMp3FrameHeaderIsRefusedAndNothingWritten) {
    TSWFLowLib low;
    TSoundFileAccess access = Access({44100, 0});
    access.readMp3Format = [](const std::string&) { return std::optional<TMp3Format>(); };
    TSWFSound sound(low, access);
    try {
        sound.LoadFile(mp3_);
        ADD_FAILURE() << "no error";
    } catch (const TSwfSoundFormatError& error) {
        EXPECT_EQ(error.FileName(), mp3_);
    }
    // A refused file must leave neither bytes in the body nor a used id, or later sounds would be
    // numbered differently.
    EXPECT_TRUE(low.Body().empty());
    EXPECT_EQ(sound.SoundId(), TSWFSound::kNoSound);
    // The next sound still gets the first id.
    TSWFSound next(low, Access({44100, 0}));
    EXPECT_EQ(next.LoadFile(mp3_), 1);
}

TEST_F(SoundTest, StartSound) {
    TSWFLowLib low;
    TSWFSound sound(low, Access({44100, 0}));
    sound.LoadFile(mp3_);
    const size_t defined = low.Body().size();
    // Needs the id that LoadFile assigned. The payload is that id and a zero flag byte, so no loop
    // or envelope data follows.
    sound.WriteStartSound();
    EXPECT_EQ(
        Hex(Bytes(low.Body().begin() + static_cast<std::ptrdiff_t>(defined), low.Body().end())),
        Hex(Tag(15, {0x01, 0x00, 0x00})));
}

}  // namespace
}  // namespace vidlomar
