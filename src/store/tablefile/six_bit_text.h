#pragma once
// The 6-bit text form that keeps a blob's bytes on one line of the frames
// table file. The bytes are one stream of bits, least significant bit of each
// byte first; every character carries the next 6 bits, first bit lowest, as
// that number + 32 (space to underscore); the last carries what remains.
// L bytes give (4 L + 2) / 3 characters, n characters give 3 n / 4 bytes.

#include <optional>
#include <string>
#include <string_view>

namespace vidlomar {

std::string EncodeSixBitText(std::string_view bytes);
// Empty when a character lies outside space..underscore.
std::optional<std::string> DecodeSixBitText(std::string_view text);

}  // namespace vidlomar
