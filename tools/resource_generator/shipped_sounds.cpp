/*
 * Synthesises the program's short sounds and writes them as files. A sound is built by adding
 * noise bursts and decaying tones into one buffer of doubles, which is finally scaled, faded and
 * turned into 16-bit mono samples. The noise starts from fixed seeds, so each run computes the
 * samples from the same sequence. Sounds for the movie pass through a temporary WAV file into the
 * MP3 encoder, the others are stored as WAV directly.
 */
#include "shipped_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include "audio/mp3_conversion.h"
#include "audio/wav_writer.h"

namespace vidlomar {
namespace {

// xorshift32: std's distributions differ between library versions.
class TNoise {
  public:
    // The seed must not be zero: shifts and exclusive-ors of zero give zero again, and the output
    // would stay at -1.
    explicit TNoise(uint32_t seed) : state_(seed) {}
    double Next() {  // -1 .. 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by half of the largest 32-bit value maps the state to 0 .. 2 before the shift
        // down.
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

  private:
    uint32_t state_;
};

// A band-pass biquad with 0 dB gain at its centre.
class TBandPass {
  public:
    // The centre has to lie below half the sample rate, 5512.5 Hz for sounds at 11025 Hz, and q
    // above zero. A larger q passes a narrower band, so the noise sounds more like a pitch.
    TBandPass(double sampleRateHz, double centreHz, double q) {
        const double w0 = 2 * std::numbers::pi * centreHz / sampleRateHz;
        const double alpha = std::sin(w0) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w0) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Filter(double x) {
        // The middle input coefficient of this filter is zero and the last is -b0, which is why
        // x1_ is missing here and one factor serves both inputs.
        const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Parts are added on top of each other and may overlap. Whatever runs past the end of the buffer
// is cut off.
class TMix {
  public:
    TMix(int sampleRateHz, double lengthMs)
        : rate_(sampleRateHz), buffer_(static_cast<size_t>(sampleRateHz * lengthMs / 1000)) {}

    // Band-passed noise with a sharp start and an exponential decay.
    void Burst(TNoise& noise, double startMs, double centreHz, double q, double decayMs,
               double amplitude) {
        TBandPass filter(rate_, centreHz, q);
        const double attack = 0.3e-3 * rate_;  // samples; avoids a step at the start
        // At 11025 Hz the attack lasts about 3.3 samples: the first is silent and the fifth has
        // full strength. `decayMs` is the time in which the level falls to 1/e, roughly 37%.
        for (size_t i = Start(startMs), n = 0; i < buffer_.size(); ++i, ++n) {
            const double t = static_cast<double>(n);
            const double envelope =
                std::min(1.0, t / attack) * std::exp(-t / (decayMs * 1e-3 * rate_));
            buffer_[i] += amplitude * envelope * filter.Filter(noise.Next());
        }
    }

    // The sine starts at phase zero, so it needs no attack ramp to avoid a step.
    void Tone(double startMs, double frequencyHz, double decayMs, double amplitude) {
        for (size_t i = Start(startMs), n = 0; i < buffer_.size(); ++i, ++n) {
            const double t = static_cast<double>(n) / rate_;
            buffer_[i] += amplitude * std::exp(-t / (decayMs * 1e-3)) *
                          std::sin(2 * std::numbers::pi * frequencyHz * t);
        }
    }

    // Noise that swells and fades under a raised cosine.
    void Whir(TNoise& noise, double startMs, double lengthMs, double centreHz, double q,
              double amplitude) {
        TBandPass filter(rate_, centreHz, q);
        const size_t length = static_cast<size_t>(lengthMs * 1e-3 * rate_);
        for (size_t i = Start(startMs), n = 0; i < buffer_.size() && n < length; ++i, ++n) {
            const double window =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / length);
            buffer_[i] += amplitude * window * filter.Filter(noise.Next());
        }
    }

    // Scaled to `peak` of full scale and faded over the last 5 ms, so the
    // sound ends in silence whatever its parts left ringing.
    TSynthSound Finish(double peak) const {
        double largest = 0;
        for (const double v : buffer_)
            largest = std::max(largest, std::abs(v));
        // Amplitudes given to the parts thus count only relative to each other. An entirely silent
        // buffer gets scale 0 instead of a division by zero.
        const double scale = largest > 0 ? peak * 32767 / largest : 0;
        const size_t fade = std::min(buffer_.size(), static_cast<size_t>(5e-3 * rate_));
        TSynthSound sound{rate_, {}};
        sound.Samples.reserve(buffer_.size());
        for (size_t i = 0; i < buffer_.size(); ++i) {
            const size_t left = buffer_.size() - i;
            // The gain falls in equal steps to exactly 0 at the last sample. At 11025 Hz the fade
            // is 55 samples long and begins at 54/55.
            const double gain = left <= fade ? static_cast<double>(left - 1) / fade : 1.0;
            sound.Samples.push_back(static_cast<int16_t>(
                std::lround(std::clamp(buffer_[i] * scale * gain, -32767.0, 32767.0))));
        }
        return sound;
    }

  private:
    // Rounds down to a whole sample: 35 ms at 11025 Hz is 385.875, so sample 385. The time must
    // not be negative.
    size_t Start(double ms) const { return static_cast<size_t>(ms * 1e-3 * rate_); }

    int rate_;
    std::vector<double> buffer_;
};

// The movie sounds become DefineSound tags: mono at 11025 Hz is the smallest
// rate those take, and 32 kbit/s keeps the click's edge.
constexpr std::string_view kMp3BitRate = "32000";
// Repeats the rate above in kbit/s; change the two together.
constexpr std::string_view kMp3Options = "-b 32 -m m -q 0";

// Owns a folder that disappears with the object, also when an exception unwinds. Copying is ruled
// out because the first copy destroyed would delete the folder under the other.
class TTempFolder {
  public:
    TTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vidlomar-res-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // writable buffer.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("Cannot create a temporary folder: " + pattern);
        path_ = pattern;
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

void WriteWav(const std::string& path, const TSynthSound& sound) {
    WriteWavFile(path, {1, sound.SampleRateHz, 16}, sound.Samples);
}

// The temporary file takes its name from the target, "mouse.mp3" giving "mouse.wav", so two
// targets differing only in folder would share it. An empty string from the encoder means success.
void WriteMp3(const std::string& path, const TSynthSound& sound, const TTempFolder& temp) {
    const std::string wav = temp.File(std::filesystem::path(path).stem().string() + ".wav");
    WriteWav(wav, sound);
    if (const std::string error = EncodeMp3(wav, path, kMp3BitRate, kMp3Options); !error.empty())
        throw std::runtime_error(error + ": " + path);
}

}  // namespace

// Both bursts draw on the same generator, so swapping or adding calls changes the noise in the
// later ones.
TSynthSound MouseClickSound() {
    TNoise noise(0x6D6F7573);
    TMix mix(11025, 60);
    mix.Burst(noise, 0, 3000, 1.5, 4, 1.0);    // the press
    mix.Tone(0, 1800, 6, 0.5);                 // the button's plastic ringing
    mix.Burst(noise, 35, 3500, 1.5, 3, 0.35);  // the release, softer
    return mix.Finish(0.8);
}

TSynthSound KeyClickSound() {
    TNoise noise(0x6B657973);
    TMix mix(11025, 70);
    mix.Burst(noise, 0, 2200, 1.0, 5, 1.0);
    mix.Tone(0, 450, 12, 0.6);  // the key's bottoming thock
    mix.Tone(0, 1200, 5, 0.3);
    return mix.Finish(0.7);
}

TSynthSound CameraSound() {
    TNoise noise(0x63616D65);
    TMix mix(22050, 300);
    mix.Burst(noise, 0, 3000, 1.2, 6, 1.0);  // the shutter opens
    mix.Tone(0, 900, 15, 0.3);
    // Ends at 110 ms, leaving a short gap before the shutter closes at 120.
    mix.Whir(noise, 10, 100, 1500, 4, 0.12);
    mix.Burst(noise, 120, 2500, 1.2, 8, 0.8);  // and closes
    mix.Tone(120, 700, 20, 0.3);
    return mix.Finish(0.8);
}

TSynthSound ClickSound() {
    TNoise noise(0x636C6963);
    TMix mix(22050, 40);
    mix.Burst(noise, 0, 4000, 2, 3, 1.0);
    mix.Tone(0, 2500, 4, 0.4);
    return mix.Finish(0.7);
}

// Each note has a quieter partner an octave above that dies away about three times as fast, as in
// a struck bell. The second note still has some 12% of its level when the buffer ends, exp(-460 /
// 220), so it relies on the fade in Finish.
TSynthSound InfoSound() {
    TMix mix(11025, 600);
    mix.Tone(0, 880, 180, 0.6);  // two soft bell notes, a fifth apart
    mix.Tone(0, 1760, 60, 0.15);
    mix.Tone(140, 1318.5, 220, 0.5);
    mix.Tone(140, 2637, 70, 0.12);
    return mix.Finish(0.6);
}

// `folder` must already exist, as nothing here creates it.
void WriteShippedSounds(const std::string& folder) {
    const std::filesystem::path out(folder);
    TTempFolder temp;
    WriteMp3((out / "mouse.mp3").string(), MouseClickSound(), temp);
    WriteMp3((out / "keyClick.mp3").string(), KeyClickSound(), temp);
    WriteMp3((out / "info.mp3").string(), InfoSound(), temp);
    WriteWav((out / "CAMERA.wav").string(), CameraSound());
    WriteWav((out / "CLICK.wav").string(), ClickSound());
}

}  // namespace vidlomar
