// Any bytes give MP3 information that holds together, or none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/mp3_info.h"

namespace {

// Traps instead of using assert, so a broken rule stops the fuzzer even with NDEBUG defined.
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool IsMp3Rate(int hz) {
    for (const int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
        if (hz == rate)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vidlomar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TMp3Info info = Mp3InfoOfBytes(bytes);
    if (!info.HasFrames()) {
        // Finding no frame must leave every compared field at its default, with nothing half
        // filled.
        Check(info == TMp3Info{});
        return 0;
    }
    // The four header bytes must lie inside the input and its first 10240 bytes, so the offset is
    // at most 10236.
    Check(*info.FirstFrameOffset + 4 <= std::min<size_t>(size, 10240));
    Check(IsMp3Rate(info.SampleRateHz));
    Check(info.BitRateKbps >= 8 && info.BitRateKbps <= 320);
    Check(info.ChannelMode >= 0 && info.ChannelMode <= 3);
    Check(info.Version != TMpegVersion::None);
    Check(info.LengthMs >= 0 && info.LengthMs % 1000 == 0);
    // 4000 bytes at 32 kbps are 32000 bits, so at most 1 second. The bit rate check above keeps
    // the divisor from being zero.
    if (!info.XingFrames) {
        // Without a frame count the length cannot exceed what the bytes hold.
        Check(info.LengthMs / 1000 <= static_cast<int64_t>(size * 8 / (info.BitRateKbps * 1000)));
    }
    return 0;
}
