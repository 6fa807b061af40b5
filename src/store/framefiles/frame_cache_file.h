#pragma once
// The ".vqq" cache: a frame's picture as last encoded for the movie, followed
// by a 28-byte trailer of seven little-endian int32: region height and width,
// encoded row width, then left, top, right and bottom (inclusive).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/exact_pictures.h"
#include "gfx/gfx_types.h"

namespace vidlomar {

inline constexpr int kCacheTrailerSize = 28;

// An encoded frame picture with its geometry, as the movie writer takes it.
struct TEncodedPicture {
    std::vector<uint8_t> stream;
    TGfxRect region;   // for JPEG the whole picture
    int rowWidth = 0;  // the encoded row width in pixels
    int width = 0;     // of the region
    int height = 0;
    bool fallBack = false;  // the encoder advises a full encoding instead
    // An exact picture: its rectangles, each with a bitmap of its own (the
    // stream is then empty, and the region is the rectangles' bounds). Never
    // cached.
    std::vector<TExactPiece> pieces;
    bool operator==(const TEncodedPicture&) const = default;
};

std::vector<uint8_t> EncodeCache(const TEncodedPicture& picture);
// Throws TFileError naming `path` when the data is shorter than the trailer.
// The fall-back flag is not kept.
TEncodedPicture DecodeCache(std::span<const uint8_t> bytes, const std::string& path);

}  // namespace vidlomar
