/*
 * Turns encoder command lines into TLameSettings. ParseEncoderSettings runs up to two option texts
 * through ApplyOptions into the same settings, so the later text wins where both set a value.
 * TOptionReader splits a text into words and hands them out in order, options and their values
 * alike. An unknown option or a value out of range ends in a TConvertError.
 */
#include "audio/encoder_options.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "errors.h"
#include "helpers.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The bit rates of Layer III over all MPEG versions, in kbit/s.
constexpr int kMinBitRateKbps = 8;
constexpr int kMaxBitRateKbps = 320;
// The Layer III rates of MPEG-2.5 (8000 to 12000), MPEG-2 (16000 to 24000) and MPEG-1 (32000 to
// 48000).
constexpr std::array<int, 9> kMp3SampleRatesHz = {8000,  11025, 12000, 16000, 22050,
                                                  24000, 32000, 44100, 48000};

// The words are views into `text`, which must outlive them.
std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t')
            ++at;
        // Blanks at the end of the text would otherwise add an empty word.
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

class TOptionReader {
  public:
    explicit TOptionReader(std::string_view text) : words_(SplitBlanks(text)) {}

    bool Done() const { return next_ >= words_.size(); }
    std::string_view Next() { return words_[next_++]; }

    // Takes the next word whatever it looks like: in "-b -q 0" the value of -b is "-q".
    std::string_view Value(std::string_view option) {
        if (Done())
            throw TConvertError("MP3 encoder option " + std::string(option) + " needs a value");
        return Next();
    }

    int IntegerValue(std::string_view option, int low, int high) {
        const std::string_view text = Value(option);
        const auto value = ParseIntegerText(text);
        if (!value || *value < low || *value > high)
            throw TConvertError("MP3 encoder option " + std::string(option) + " " +
                                std::string(text) + " is out of range");
        return *value;
    }

    // A sample rate written in kHz ("11.025"), as one of the MP3 rates in Hz.
    int SampleRateValue(std::string_view option) {
        const std::string_view text = Value(option);
        const double kHz = ParseDotFloat(text, '.');
        // Rounding removes the floating-point error of the product, so the exact comparison below
        // works: "22.05" gives 22050, while "44" gives 44000 and is refused.
        const double hz = std::round(kHz * 1000);
        for (const int rate : kMp3SampleRatesHz) {
            if (hz == rate)
                return rate;
        }
        throw TConvertError("MP3 encoder option " + std::string(option) + " " + std::string(text) +
                            " is not an MP3 sample rate");
    }

  private:
    std::vector<std::string_view> words_;
    size_t next_ = 0;
};

void ApplyOptions(std::string_view text, TLameSettings& settings) {
    TOptionReader reader(text);
    while (!reader.Done()) {
        const std::string_view option = reader.Next();
        if (option == "-br") {
            // Bits per second, rounded to the kbit/s that LAME counts in.
            const int bitsPerSecond = reader.IntegerValue(option, kMinBitRateKbps * 1000 - 500,
                                                          kMaxBitRateKbps * 1000 + 499);
            // The limits 7500 and 320499 are the outermost values that still round into 8 to 320:
            // (7500 + 500) / 1000 is 8 and (320499 + 500) / 1000 is 320. A plain 56000 gives 56.
            settings.BitRateKbps = (bitsPerSecond + 500) / 1000;
        } else if (option == "-b") {
            settings.BitRateKbps = reader.IntegerValue(option, kMinBitRateKbps, kMaxBitRateKbps);
        } else if (option == "-hq" || option == "-h") {
            settings.Quality = 2;  // LAME's "-h"
        } else if (option == "-f") {
            settings.Quality = 7;  // LAME's "-f"
        } else if (option == "-q") {
            settings.Quality = reader.IntegerValue(option, 0, 9);
        } else if (option == "-m") {
            const std::string_view mode = reader.Value(option);
            if (mode == "m")
                settings.Mode = TMp3StereoMode::Mono;
            else if (mode == "s")
                settings.Mode = TMp3StereoMode::Stereo;
            else if (mode == "j")
                settings.Mode = TMp3StereoMode::JointStereo;
            else
                throw TConvertError("MP3 encoder mode " + std::string(mode) + " is not supported");
        } else if (option == "--resample") {
            settings.OutSampleRateHz = reader.SampleRateValue(option);
        } else if (option == "-s") {
            // Reading the value also steps past it; otherwise it would be taken for the next
            // option.
            reader.SampleRateValue(option);
        } else if (option != "-S") {
            throw TConvertError("Unknown MP3 encoder option " + std::string(option));
        }
    }
}

}  // namespace

TLameSettings ParseEncoderSettings(std::string_view fastBitRate, std::string_view fallbackOptions) {
    TLameSettings settings;
    // A blank rate must skip this text, or -br would take "-hq" as its value. With "56000" and the
    // fallback "-b 64 -q 0", the settings go from 56 kbit/s at quality 2 to 64 kbit/s at quality
    // 0.
    if (!Trim(fastBitRate).empty())
        ApplyOptions("-br " + std::string(fastBitRate) + " -hq", settings);
    ApplyOptions(fallbackOptions, settings);
    return settings;
}

}  // namespace vidlomar
