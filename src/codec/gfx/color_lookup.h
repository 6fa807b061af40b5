#pragma once
// Colour to palette index: the first entry among 0 to 254 at the smallest
// |Δred| + |Δgreen| + |Δblue|. An exact match is the first entry at distance
// 0, so this one rule covers both the exact and the nearest search.
//
// The answer depends only on the colour and the palette, so it is memoised per
// palette: a direct-mapped table of colour → index, forgotten whenever the
// palette changes.

#include <cstdint>
#include <vector>

#include "gfx/color_search.h"
#include "gfx/gfx_types.h"

namespace vidlomar {

class TColorLookup {
  public:
    // Distances above this make a lookup a poor match.
    static constexpr int kPoorDistance = 50;

    TColorLookup();

    // Takes the palette to search; keeps the memo when it is unchanged.
    void SetPalette(const TPalette& palette);
    const TPalette& Palette() const { return palette_; }

    uint8_t IndexOf(TPixelKey key) {
        const uint32_t slot = Slot(key);
        const uint32_t entry = memo_[slot];
        const uint32_t diff = entry ^ key;
        // Index 255 is never stored, so 0xFF in the top byte marks a free slot.
        if ((diff & 0xFFFFFF) == 0 && diff < 0xFF000000u) {
            return static_cast<uint8_t>(entry >> 24);
        }
        return Miss(key, slot);
    }

    // True when the colour's best entry is further away than kPoorDistance;
    // `index` is that entry, as IndexOf returned it.
    bool IsPoor(TPixelKey key, uint8_t index) const {
        return DistanceTo(key, index) > kPoorDistance;
    }
    int DistanceTo(TPixelKey key, uint8_t index) const;

  private:
    static constexpr int kMemoBits = 16;
    static uint32_t Slot(TPixelKey key) { return (key * 0x9E3779B1u) >> (32 - kMemoBits); }
    uint8_t Miss(TPixelKey key, uint32_t slot);

    TPalette palette_;
    color_search::TPlanes planes_;
    std::vector<uint32_t> memo_;  // index << 24 | key, or 0xFFFFFFFF
};

}  // namespace vidlomar
