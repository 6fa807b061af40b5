#include "audio/mp3_header.h"

#include <array>

namespace vidlomar {
namespace {

// Bit rates in kbit/s by bit-rate index 1..14 (0 is free format, 15 is invalid).
constexpr std::array<int, 15> kMpeg1BitRates = {0,   32,  40,  48,  56,  64,  80, 96,
                                                112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2BitRates = {0,  8,  16, 24,  32,  40,  48, 56,
                                                64, 80, 96, 112, 128, 144, 160};

// Sample rates in Hz by sampling-frequency index 0..2 (3 is reserved).
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};
constexpr std::array<int, 3> kMpeg2Rates = {22050, 24000, 16000};
constexpr std::array<int, 3> kMpeg25Rates = {11025, 12000, 8000};

}  // namespace

std::optional<TMp3FrameHeader> ParseMp3FrameHeader(std::span<const uint8_t, 4> bytes) {
    if (bytes[0] != 0xFF || bytes[1] < 0xE0)
        return std::nullopt;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitRateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    const int padding = (bytes[2] >> 1) & 1;
    const int emphasis = bytes[3] & 3;
    if (versionBits == 1 || layerBits != 1 || bitRateIndex == 0 || bitRateIndex == 15 ||
        rateIndex == 3 || emphasis == 2)
        return std::nullopt;

    TMp3FrameHeader header;
    header.Version = versionBits == 3   ? TMpegVersion::Mpeg1
                     : versionBits == 2 ? TMpegVersion::Mpeg2
                                        : TMpegVersion::Mpeg25;
    const bool mpeg1 = header.Version == TMpegVersion::Mpeg1;
    header.BitRateKbps = (mpeg1 ? kMpeg1BitRates : kMpeg2BitRates)[bitRateIndex];
    header.SampleRateHz = (mpeg1                                   ? kMpeg1Rates
                           : header.Version == TMpegVersion::Mpeg2 ? kMpeg2Rates
                                                                   : kMpeg25Rates)[rateIndex];
    header.ChannelMode = bytes[3] >> 6;
    // A Layer III frame holds 1152 samples in MPEG-1 and 576 in the lower-rate
    // versions, so its slot count is 144 or 72 times bit rate over sample rate.
    header.SamplesPerFrame = mpeg1 ? 1152 : 576;
    header.FrameBytes =
        (mpeg1 ? 144 : 72) * header.BitRateKbps * 1000 / header.SampleRateHz + padding;
    return header;
}

int XingTagOffset(const TMp3FrameHeader& header) {
    const bool mono = header.ChannelMode == kSingleChannelMode;
    if (header.Version == TMpegVersion::Mpeg1)
        return mono ? 21 : 36;
    return mono ? 13 : 21;
}

}  // namespace vidlomar
