#pragma once
// One MPEG audio Layer III frame header (four bytes) decoded by the tables of
// the MPEG-1 and MPEG-2 audio standards and the MPEG-2.5 extension that low-rate
// encoders write (8, 11.025 and 12 kHz).

#include <cstdint>
#include <optional>
#include <span>

namespace vidlomar {

enum class TMpegVersion { None, Mpeg1, Mpeg2, Mpeg25 };

// The channel mode value of a single-channel (mono) stream.
inline constexpr int kSingleChannelMode = 3;

struct TMp3FrameHeader {
    TMpegVersion Version = TMpegVersion::None;
    int BitRateKbps = 0;
    int SampleRateHz = 0;
    int ChannelMode = 0;  // the two top bits of the fourth byte
    int FrameBytes = 0;   // header included, padding slot included
    int SamplesPerFrame = 0;

    bool operator==(const TMp3FrameHeader&) const = default;
};

// Empty unless the bytes are the header of a Layer III frame whose length can be
// computed: no free-format bit rate, no reserved version, rate or emphasis.
// Layers I and II are refused: the movie declares its sounds as MP3.
std::optional<TMp3FrameHeader> ParseMp3FrameHeader(std::span<const uint8_t, 4> bytes);

// Where a "Xing" tag starts, counted from the frame start: after the header and
// the side information, whose size depends on version and channels.
int XingTagOffset(const TMp3FrameHeader& header);

}  // namespace vidlomar
