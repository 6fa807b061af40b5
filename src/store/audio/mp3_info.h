#pragma once
// What the sound writer, the builder and the audio dialog need to know about an
// MP3 file, found from its first frame header without decoding the audio.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "audio/mp3_header.h"

namespace vidlomar {

// All zero and empty when no frame header was found.
struct TMp3Info {
    int SampleRateHz = 0;
    int ChannelMode = 0;  // kSingleChannelMode (3) for mono
    int BitRateKbps = 0;
    TMpegVersion Version = TMpegVersion::None;
    std::optional<uint64_t> FirstFrameOffset;
    std::optional<uint32_t> XingFrames;  // the frame count of a "Xing" tag
    int64_t LengthMs = 0;                // whole seconds

    bool HasFrames() const { return FirstFrameOffset.has_value(); }
    bool operator==(const TMp3Info&) const = default;
};

// A blank file name gives empty information. Throws TFileError when the file
// cannot be opened or read. Any content gives information or none, never more
// than it can back up: reads only the start and the last 128 bytes.
TMp3Info ReadMp3Info(const std::string& fileName);

// The same for a whole file held in memory.
TMp3Info Mp3InfoOfBytes(std::string_view bytes);

}  // namespace vidlomar
