#pragma once
// Octree colour reduction (Gervautz–Purgathofer) with leaves at depth 6 and at
// most 254 colours. Written by hand: the palette must come out exactly as this
// particular tree, reduction order and leaf order produce it, which no
// quantizer library reproduces.
//
// The result equals inserting every pixel one by one in bitmap memory order
// (bottom row first) and reducing after each pixel. It is computed faster: the
// tree's shape depends only on the order in which the 18-bit colour cells (top
// six bits of each channel) first appear, because a pixel of a cell already
// seen never creates a node. So the pixels are first summed per cell (runs of
// equal pixels at once), and the tree is then grown once per distinct cell,
// in order of first appearance, with that cell's totals.

#include <cstdint>
#include <vector>

#include "gfx/gfx_types.h"
#include "image/bitmap.h"

namespace vidlomar {

class TOctreeQuantizer {
  public:
    static constexpr int kMaxColors = 254;

    // Writes the leaf colours of `bitmap` (24 bits per pixel) into palette
    // entries 0, 1, ... and returns how many; later entries keep their values.
    int Quantize(const TBitmap& bitmap, TPalette& palette);

  private:
    template <class Sum>
    struct Totals {
        uint32_t cell;
        Sum count, red, green, blue;
    };
    template <class Sum>
    int QuantizeWith(const TBitmap& bitmap, std::vector<Totals<Sum>>& totals, TPalette& palette);

    // The totals of the cells by rank.
    std::vector<Totals<uint32_t>> totals32_;
    std::vector<Totals<uint64_t>> totals64_;
};

}  // namespace vidlomar
