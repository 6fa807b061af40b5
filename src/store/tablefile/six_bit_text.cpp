/*
 * Packs bytes into printable characters of 6 bits each and unpacks them again. Both directions
 * push new bits in above those still waiting in an accumulator and take finished groups from its
 * low end, so the decoder meets the bits in the encoder's order.
 */
#include "tablefile/six_bit_text.h"

#include <cstdint>

namespace vidlomar {
namespace {
constexpr int kFirstChar = 32;  // the space stands for 0
constexpr int kLastChar = kFirstChar + 63;
}  // namespace

// The byte 65 gives 1 from its low six bits and 1 from the two left over, so "A" becomes "!!".
std::string EncodeSixBitText(std::string_view bytes) {
    std::string out;
    out.reserve((4 * bytes.size() + 2) / 3);
    uint32_t bits = 0;
    int count = 0;
    for (const char byte : bytes) {
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(byte)) << count;
        count += 8;
        while (count >= 6) {
            out += static_cast<char>(kFirstChar + (bits & 63u));
            bits >>= 6;
            count -= 6;
        }
    }
    if (count > 0)
        out += static_cast<char>(kFirstChar + bits);
    return out;
}

std::optional<std::string> DecodeSixBitText(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = static_cast<unsigned char>(c);
        if (value < kFirstChar || value > kLastChar)
            return std::nullopt;
        bits |= static_cast<uint32_t>(value - kFirstChar) << count;
        count += 6;
        // One test is enough: at most 7 bits wait, and 6 more make 13, less than two bytes.
        if (count >= 8) {
            out += static_cast<char>(bits & 0xFFu);
            bits >>= 8;
            count -= 8;
        }
    }
    // Bits still waiting are the filling of the last character and are dropped.
    return out;
}

}  // namespace vidlomar
