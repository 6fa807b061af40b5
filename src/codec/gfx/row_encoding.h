#pragma once
// The row loops of the encoder: colour tables, index rows and 32-bit rows,
// in the layouts the SWF bitmap tags carry (written by hand: they are a few
// loops, and the colour lookup is ours). Rows are padded to a multiple of 32
// pixels; runs of equal pixels are looked up once.

#include <cstdint>
#include <vector>

#include "gfx/color_lookup.h"
#include "gfx/gfx_types.h"
#include "gfx/kept_colors.h"
#include "image/bitmap.h"

namespace vidlomar {

// 256 entries of red, green, blue.
void AppendRgbTable(const TPalette& palette, std::vector<uint8_t>& out);

// 256 entries of red, green, blue, alpha: alpha 0 for `transparentIndex`,
// 255 for the others. With `clearTransparent` that entry is (0, 0, 0, 0).
void AppendRgbaTable(const TPalette& palette, int transparentIndex, bool clearTransparent,
                     std::vector<uint8_t>& out);

// Appends the index rows of `area` (top to bottom), each padded with zero
// bytes to PaddedWidthOf(area width). With `keep`, each index is also stored
// at the same place of `keep`, which has the bitmap's size.
void AppendIndexRows(const TBitmap& bitmap, const TGfxRect& area, TColorLookup& lookup,
                     std::vector<uint8_t>& out, TIndexImage* keep);

// The indices of `area` straight into the same place of `keep`: for whole
// rows of a width that is a multiple of 32, the layout of AppendIndexRows.
void KeepIndexRows(const TBitmap& bitmap, const TGfxRect& area, TColorLookup& lookup,
                   TIndexImage& keep);
// The same from kept colours as wide as `keep`, for when the bitmap is gone.
void KeepIndexRows(const TKeptColors& colors, const TGfxRect& area, TColorLookup& lookup,
                   TIndexImage& keep);

// Appends 32-bit rows (0, red, green, blue per pixel, 4 zero bytes per padding
// pixel) and stores each pixel's index in `keep` (the bitmap's size).
void AppendFullColorRows(const TBitmap& bitmap, TColorLookup& lookup, std::vector<uint8_t>& out,
                         TIndexImage& keep);

// Reads the pixel at `p`, with one 4-byte load where the buffer allows.
inline TPixelKey LoadKey(const uint8_t* p, const uint8_t* bufferEnd) {
    if (p + 4 <= bufferEnd) {
        uint32_t v;
        __builtin_memcpy(&v, p, 4);
        return v & 0xFFFFFFu;
    }
    return KeyAt(p);
}

// Reads pixel x of a 24-bit row of `width` pixels.
inline TPixelKey PixelKey(const uint8_t* row, int x, int width) {
    const uint8_t* p = row + static_cast<size_t>(x) * 3;
    if (x + 1 < width) {
        uint32_t v;
        __builtin_memcpy(&v, p, 4);
        return v & 0xFFFFFFu;
    }
    return KeyAt(p);
}

}  // namespace vidlomar
