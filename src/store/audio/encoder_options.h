#pragma once
// The encoder settings that the callers write as command-line options of the
// two outside encoders the program once ran: the fast encoder's "-br <bit/s>
// -hq" and LAME's own "-b <kbit/s> -m m -q 0" and the like. The built-in LAME
// encoder takes them from here.

#include <string_view>

namespace vidlomar {

enum class TMp3StereoMode { Mono, Stereo, JointStereo };

struct TLameSettings {
    int BitRateKbps = 0;  // 0: LAME's default
    int Quality = -1;     // 0 (best, slowest) .. 9; -1: LAME's default
    TMp3StereoMode Mode = TMp3StereoMode::Mono;
    int OutSampleRateHz = 0;  // 0: LAME picks the rate that suits the bit rate

    bool operator==(const TLameSettings&) const = default;
};

// Reads the fast encoder's bit rate (bits per second; blank for none) as its
// options "-br <rate> -hq", then the fallback encoder's options on top, so an
// option given in both takes the fallback's value. Understood: -br, -hq, and
// LAME's -b, -m m|s|j, -q, -h, -f, --resample <kHz>, -s <kHz> (the input rate
// of raw samples: a WAV header names its own, so it is checked and unused) and
// -S (quiet). Throws TConvertError naming any other option or a bad value.
TLameSettings ParseEncoderSettings(std::string_view fastBitRate, std::string_view fallbackOptions);

}  // namespace vidlomar
