#pragma once
// WAV files built byte by byte from the RIFF layout, and a tone to fill them.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/little_endian.h"

namespace vidlomar::testing {

// One chunk: id, size, body and the pad byte after an odd body.
inline std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
    std::string chunk = id + Le32(static_cast<uint32_t>(body.size())) + body;
    if (pad && body.size() % 2 == 1)
        chunk += '\0';
    return chunk;
}

inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

inline std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

inline std::string PcmWav(uint16_t channels, uint32_t rate, uint16_t bits,
                          const std::string& data) {
    return Riff(Chunk("fmt ", FmtBody(1, channels, rate, bits)) + Chunk("data", data));
}

// A 440 Hz sine, the same on every channel, as PCM sample bytes.
inline std::string ToneData(uint16_t channels, uint32_t rate, uint16_t bits, double seconds) {
    std::string data;
    const auto frames = static_cast<size_t>(rate * seconds);
    for (size_t i = 0; i < frames; ++i) {
        const double value = 0.4 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                data += static_cast<char>(static_cast<uint8_t>(128 + std::lround(value * 127)));
            else
                data +=
                    Le16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))));
        }
    }
    return data;
}

}  // namespace vidlomar::testing
