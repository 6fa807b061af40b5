/*
 * Turns palettes and 24-bit pixels into colour tables and rows, appended to the caller's vector or
 * stored in an index image. The index writers share one run loop, WriteIndexRows, which asks two
 * callables where each row is read and written, so the pixels may come from a bitmap or from kept
 * colours. The full-colour writer has a loop of the same shape that emits pixel and index
 * together. Both loops remember the last colour and its index across rows, so the lookup is
 * consulted only when the colour changes.
 */
#include "gfx/row_encoding.h"

#include <cstring>

#include "gfx/pixel_runs.h"

namespace vidlomar {

void AppendRgbTable(const TPalette& palette, std::vector<uint8_t>& out) {
    const size_t at = out.size();
    // Growing the vector may move it, so the write pointer is taken only afterwards, from the
    // saved offset.
    out.resize(at + 256 * 3);
    uint8_t* p = out.data() + at;
    for (int i = 0; i < 256; ++i, p += 3) {
        // Palette entries lie as blue, green, red; entry 2, for instance, takes its red from
        // bgr[8].
        p[0] = palette.bgr[i * 3 + 2];
        p[1] = palette.bgr[i * 3 + 1];
        p[2] = palette.bgr[i * 3];
    }
}

void AppendRgbaTable(const TPalette& palette, int transparentIndex, bool clearTransparent,
                     std::vector<uint8_t>& out) {
    const size_t at = out.size();
    out.resize(at + 256 * 4);
    uint8_t* p = out.data() + at;
    for (int i = 0; i < 256; ++i, p += 4) {
        const bool transparent = i == transparentIndex;
        // Without clearTransparent the entry keeps its colour and only its alpha becomes 0.
        if (transparent && clearTransparent) {
            std::memset(p, 0, 4);
            continue;
        }
        p[0] = palette.bgr[i * 3 + 2];
        p[1] = palette.bgr[i * 3 + 1];
        p[2] = palette.bgr[i * 3];
        p[3] = transparent ? 0 : 255;
    }
}

namespace {

// A row's pixels from column 0, and the end of the memory readable after them.
struct TPixelRow {
    const uint8_t* pixels;
    const uint8_t* bufferEnd;
};

// Writes the indices of each row of `area` where rowAt(y) points, the pixels
// of row y coming from pixelsAt(y).
template <typename PixelsAt, typename RowAt>
void WriteIndexRows(PixelsAt pixelsAt, const TGfxRect& area, TColorLookup& lookup, RowAt rowAt) {
    const int width = area.Width();
    const size_t left = static_cast<size_t>(area.left) * 3;
    // Seeding from the first pixel means prevIndex is valid before any comparison. It also reads a
    // pixel unconditionally, so callers must turn empty areas away first.
    TPixelKey prevKey = KeyAt(pixelsAt(area.top).pixels + left);
    uint8_t prevIndex = lookup.IndexOf(prevKey);
    for (int y = area.top; y <= area.bottom; ++y) {
        const TPixelRow row = pixelsAt(y);
        const uint8_t* p = row.pixels + left;
        const uint8_t* const end = p + static_cast<size_t>(width) * 3;
        uint8_t* d = rowAt(y);
        while (p < end) {
            // The load may take a fourth byte beyond the pixel, so it is bounded by the readable
            // memory and not by the row's end.
            const TPixelKey key = LoadKey(p, row.bufferEnd);
            // Runs stop at the area's right edge; a colour continuing on the next row starts a new
            // run but needs no new lookup.
            const size_t n = RunLength(p, end);
            if (key != prevKey) {
                prevKey = key;
                prevIndex = lookup.IndexOf(key);
            }
            if (n == 1) {
                *d++ = prevIndex;
            } else {
                std::memset(d, prevIndex, n);
                d += n;
            }
            p += n * 3;
        }
    }
}

template <typename RowAt>
void WriteIndexRows(const TBitmap& bitmap, const TGfxRect& area, TColorLookup& lookup,
                    RowAt rowAt) {
    const uint8_t* const bufferEnd = bitmap.Pixels.data() + bitmap.Pixels.size();
    WriteIndexRows([&](int y) { return TPixelRow{bitmap.Row(y), bufferEnd}; }, area, lookup, rowAt);
}

}  // namespace

void AppendIndexRows(const TBitmap& bitmap, const TGfxRect& area, TColorLookup& lookup,
                     std::vector<uint8_t>& out, TIndexImage* keep) {
    const int width = area.Width();
    const int height = area.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    // A width of 33 pads to 64, so two rows take 128 bytes and the second starts 64 bytes after
    // the first.
    const size_t padded = static_cast<size_t>(PaddedWidthOf(width));
    const size_t at = out.size();
    out.resize(at + padded * static_cast<size_t>(height));  // padding stays zero
    WriteIndexRows(bitmap, area, lookup, [&](int y) {
        return out.data() + at + padded * static_cast<size_t>(y - area.top);
    });
    if (keep != nullptr) {
        // Copies the finished indices instead of looking colours up again, leaving the padding
        // behind.
        for (int y = area.top; y <= area.bottom; ++y) {
            std::memcpy(keep->Row(y) + area.left,
                        out.data() + at + padded * static_cast<size_t>(y - area.top),
                        static_cast<size_t>(width));
        }
    }
}

void KeepIndexRows(const TBitmap& bitmap, const TGfxRect& area, TColorLookup& lookup,
                   TIndexImage& keep) {
    if (area.Width() <= 0 || area.Height() <= 0) {
        return;
    }
    WriteIndexRows(bitmap, area, lookup, [&](int y) { return keep.Row(y) + area.left; });
}

void KeepIndexRows(const TKeptColors& colors, const TGfxRect& area, TColorLookup& lookup,
                   TIndexImage& keep) {
    if (area.Width() <= 0 || area.Height() <= 0) {
        return;
    }
    // One scratch serves every row because WriteIndexRows is done with a row before it asks for
    // the next.
    std::vector<uint8_t> scratch;
    WriteIndexRows(
        [&](int y) {
            const uint8_t* pixels = colors.Row(y, scratch);
            // The size is read after Row has returned, since that call is given the scratch to
            // change.
            return TPixelRow{pixels, pixels + scratch.size()};
        },
        area, lookup, [&](int y) { return keep.Row(y) + area.left; });
}

void AppendFullColorRows(const TBitmap& bitmap, TColorLookup& lookup, std::vector<uint8_t>& out,
                         TIndexImage& keep) {
    const int width = bitmap.Width;
    // Must come before the seed below, which reads row 0.
    if (bitmap.Empty()) {
        return;
    }
    const size_t paddedBytes = static_cast<size_t>(PaddedWidthOf(width)) * 4;
    size_t at = out.size();
    out.resize(at + paddedBytes * static_cast<size_t>(bitmap.Height));
    const uint8_t* const bufferEnd = bitmap.Pixels.data() + bitmap.Pixels.size();
    TPixelKey prevKey = KeyAt(bitmap.Row(0));
    uint8_t prevIndex = lookup.IndexOf(prevKey);
    for (int y = 0; y < bitmap.Height; ++y, at += paddedBytes) {
        const uint8_t* p = bitmap.Row(y);
        const uint8_t* const end = p + static_cast<size_t>(width) * 3;
        uint8_t* dst = out.data() + at;
        uint8_t* kept = keep.Row(y);
        while (p < end) {
            const TPixelKey key = LoadKey(p, bufferEnd);
            const size_t n = RunLength(p, end);
            if (key != prevKey) {
                prevKey = key;
                prevIndex = lookup.IndexOf(key);
            }
            // blue | green << 8 | red << 16 byte-swapped gives 0, red, green, blue.
            const uint32_t pixel = __builtin_bswap32(key);
            // Blue 0x11, green 0x22, red 0x33 make key 0x332211, swapped to 0x11223300, which
            // little-endian memory holds as 00 33 22 11.
            for (size_t i = 0; i < n; ++i, dst += 4) {
                std::memcpy(dst, &pixel, 4);
            }
            // Kept rows take one byte per pixel, so kept moves by n while dst moves by 4n.
            std::memset(kept, prevIndex, n);
            kept += n;
            p += n * 3;
        }
    }
}

}  // namespace vidlomar
