/*
 * Keeps a palette in two forms, as given and split into channel planes for the vector search, and
 * fills the memo that IndexOf reads. A change of palette must renew planes and memo together, or
 * old indices would be returned for new colours.
 */
#include "gfx/color_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vidlomar {

namespace {
constexpr uint32_t kFreeSlot = 0xFFFFFFFFu;
}

// The palette starts all zero, as do its planes.
TColorLookup::TColorLookup() : memo_(size_t{1} << kMemoBits, kFreeSlot) {
    std::memset(&planes_, 0, sizeof planes_);
}

void TColorLookup::SetPalette(const TPalette& palette) {
    if (palette == palette_) {
        return;
    }
    palette_ = palette;
    for (int i = 0; i < 256; ++i) {
        planes_.blue[i] = palette.bgr[i * 3];
        planes_.green[i] = palette.bgr[i * 3 + 1];
        planes_.red[i] = palette.bgr[i * 3 + 2];
    }
    std::fill(memo_.begin(), memo_.end(), kFreeSlot);
}

int TColorLookup::DistanceTo(TPixelKey key, uint8_t index) const {
    return std::abs(static_cast<int>(key >> 16) - planes_.red[index]) +
           std::abs(static_cast<int>(key >> 8 & 0xFF) - planes_.green[index]) +
           std::abs(static_cast<int>(key & 0xFF) - planes_.blue[index]);
}

uint8_t TColorLookup::Miss(TPixelKey key, uint32_t slot) {
    const uint8_t index = color_search::Nearest(planes_, key);
    // Replaces whatever colour held the slot. The key's top byte must be zero to leave room for
    // the index: index 3 with key 0x0000FF is stored as 0x030000FF.
    memo_[slot] = static_cast<uint32_t>(index) << 24 | key;
    return index;
}

}  // namespace vidlomar
