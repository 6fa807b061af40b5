/*
 * The picture helpers write pixels as three bytes in blue, green, red order, so each bitmap they
 * touch must be 24-bit. Row builds on SetPixel, and the colour constants feed both. ZlibInflate
 * turns a whole compressed stream back into bytes, and throws if the stream stops before its end
 * mark.
 */
#pragma once
// Small pictures and an independent zlib decoder for the encoder's tests.

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "gfx/gfx_types.h"
#include "image/bitmap.h"

namespace vidlomar::test {

inline TBitmap Solid(int width, int height, TRgb c) {
    TBitmap b(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = b.Row(y) + x * 3;
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    }
    return b;
}

// x and y must lie inside the bitmap, since the address is computed directly from them.
inline void SetPixel(TBitmap& b, int x, int y, TRgb c) {
    uint8_t* p = b.Row(y) + x * 3;
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
}

// One row, pixels left to right.
inline TBitmap Row(std::initializer_list<TRgb> pixels) {
    TBitmap b(static_cast<int>(pixels.size()), 1, 24);
    int x = 0;
    for (const TRgb& c : pixels) {
        SetPixel(b, x++, 0, c);
    }
    return b;
}

// Decompresses with zlib itself, not with the code under test.
inline std::vector<uint8_t> ZlibInflate(const std::vector<uint8_t>& data) {
    z_stream zs{};
    inflateInit(&zs);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    std::vector<uint8_t> out;
    int rc = Z_OK;
    // inflate returns Z_OK while it makes progress. Input that is cut short ends the loop with an
    // error code instead of Z_STREAM_END, which leads to the throw below.
    while (rc == Z_OK) {
        uint8_t block[65536];
        zs.next_out = block;
        zs.avail_out = sizeof block;
        rc = inflate(&zs, Z_NO_FLUSH);
        // avail_out holds the unused part of the block, so the difference is what this round
        // produced.
        out.insert(out.end(), block, block + (sizeof block - zs.avail_out));
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        throw std::runtime_error("not a complete zlib stream");
    }
    return out;
}

inline constexpr TRgb kBlack{0, 0, 0};
inline constexpr TRgb kWhite{255, 255, 255};
inline constexpr TRgb kRed{255, 0, 0};
inline constexpr TRgb kGreen{0, 255, 0};
inline constexpr TRgb kBlue{0, 0, 255};

}  // namespace vidlomar::test
