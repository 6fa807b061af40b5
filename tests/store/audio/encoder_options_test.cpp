#include "audio/encoder_options.h"

#include <gtest/gtest.h>

#include "errors.h"

namespace vidlomar {
namespace {

TEST(EncoderOptions, MapsBothEncodersOptionsOntoLame) {
    using M = TMp3StereoMode;
    struct Case {
        const char* bitRate;
        const char* options;
        TLameSettings expected;
    };
    const Case cases[] = {
        // Recording and import.
        {"16000", "-b 16 -m m -q 0", {16, 0, M::Mono, 0}},
        // Re-encoding at the chosen rate; -s names the input rate, which a WAV has.
        {"128000", "-b 128 -s 11.025 -m m -q 0", {128, 0, M::Mono, 0}},
        // The fast encoder's form alone: bits per second and high quality.
        {"16000", "", {16, 2, M::Mono, 0}},
        {"24499", "", {24, 2, M::Mono, 0}},
        // The fallback's options take precedence.
        {"64000", "-b 32", {32, 2, M::Mono, 0}},
        {"", "-b 8", {8, -1, M::Mono, 0}},
        {"", "", {0, -1, M::Mono, 0}},
        {" ", "  -S   -f  -m j ", {0, 7, M::JointStereo, 0}},
        {"", "--resample 22.05 -m s -h", {0, 2, M::Stereo, 22050}},
        {"", "--resample 8 -q 9", {0, 9, M::Mono, 8000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.bitRate << "\" \"" << c.options << '"');
        EXPECT_EQ(ParseEncoderSettings(c.bitRate, c.options), c.expected);
    }
}

TEST(EncoderOptions, RefusesWhatLameWouldNotTake) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", ""},    {"16000 extra", ""},   {"7000", ""},    {"", "-b"},         {"", "-b 7"},
        {"", "-b 321"}, {"", "-q 10"},         {"", "-q -1"},   {"", "-m x"},       {"", "-m"},
        {"", "-V 2"},   {"", "--resample 11"}, {"", "-s 44.2"}, {"", "--resample"}, {"", "b 16"},
    };
    for (const auto& [bitRate, options] : cases)
        EXPECT_THROW(ParseEncoderSettings(bitRate, options), TConvertError)
            << bitRate << " | " << options;
}

}  // namespace
}  // namespace vidlomar
