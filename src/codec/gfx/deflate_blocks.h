#pragma once
// Where the blocks of a raw deflate stream lie, found by reading their codes
// without producing the data: several times faster than inflating it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vidlomar {

// Bit offsets, from the start of a raw deflate stream, of its last block's
// header and of the end of that block.
struct TLastBlock {
    size_t headerBit = 0;
    size_t endBit = 0;
};

// The last block of the stream in `packed`, whose blocks must hold exactly
// `plainSize` bytes; nothing for a stream that is damaged, ends early or holds
// another size.
std::optional<TLastBlock> ScanDeflateBlocks(std::span<const uint8_t> packed, size_t plainSize);

}  // namespace vidlomar
