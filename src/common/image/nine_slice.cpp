/*
 * Builds a background of any size from a small style bitmap by painting in layers: the centre
 * colour everywhere, then side edges, top and bottom edges, and corners. Each layer overwrites
 * what the one before left in its place, so the order of the calls decides the result. Stretch and
 * Fill write 4 bytes per target pixel and therefore need a 32-bit target.
 */
#include "image/nine_slice.h"

#include <algorithm>
#include <cstring>

namespace vidlomar {
namespace {

// May reach outside its bitmap on any side; Stretch does the clipping and clamping.
struct TRect {
    int x, y, width, height;
};

// Copies `from` of `style` into `to` of `target`, stretched by nearest pixel
// (each target pixel takes the source pixel under its centre). Source
// coordinates outside the style are clamped to its border; target pixels
// outside the target are skipped.
void Stretch(const TBitmap& style, TRect from, TBitmap& target, TRect to) {
    // A style one pixel wide has halves of width 0 and ends here; the test also keeps the
    // divisions below from dividing by zero.
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return;
    const int inBytes = style.BytesPerPixel();
    const int x0 = std::max(to.x, 0);
    const int x1 = std::min(to.x + to.width, target.Width);
    const int y0 = std::max(to.y, 0);
    const int y1 = std::min(to.y + to.height, target.Height);
    for (int y = y0; y < y1; ++y) {
        // Stretching 2 rows to 3 gives offsets 1*2/6 = 0, 3*2/6 = 1 and 5*2/6 = 1. Counting from
        // to.y, not the clipped y0, keeps the pattern in place when a tile is cut off. Equal sizes
        // give each row its own offset, a plain copy.
        const int offsetY =
            static_cast<int>((2LL * (y - to.y) + 1) * from.height / (2LL * to.height));
        // A style one row high makes NineSlice ask for row -1, which becomes row 0.
        const int sy = std::clamp(from.y + offsetY, 0, style.Height - 1);
        const uint8_t* source = style.Row(sy);
        uint8_t* out = target.Row(y);
        for (int x = x0; x < x1; ++x) {
            const int offsetX =
                static_cast<int>((2LL * (x - to.x) + 1) * from.width / (2LL * to.width));
            const int sx = std::clamp(from.x + offsetX, 0, style.Width - 1);
            const uint8_t* pixel = source + static_cast<size_t>(sx) * inBytes;
            uint8_t* put = out + static_cast<size_t>(x) * 4;
            put[0] = pixel[0];
            put[1] = pixel[1];
            put[2] = pixel[2];
            put[3] = 255;
        }
    }
}

void Fill(TBitmap& target, uint32_t color) {
    // The colour is 0x00BBGGRR, so blue comes from the high bits and goes first.
    const uint8_t pixel[4] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                              static_cast<uint8_t>(color), 255};
    if (target.Empty())
        return;
    uint8_t* first = target.Row(0);
    for (int x = 0; x < target.Width; ++x)
        std::memcpy(first + static_cast<size_t>(x) * 4, pixel, 4);
    for (int y = 1; y < target.Height; ++y)
        std::memcpy(target.Row(y), first, target.Stride());
}

}  // namespace

uint32_t PixelColor(const TBitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap.Width || y >= bitmap.Height)
        return 0;
    const uint8_t* pixel = bitmap.Row(y) + static_cast<size_t>(x) * bitmap.BytesPerPixel();
    return static_cast<uint32_t>(pixel[2]) | (static_cast<uint32_t>(pixel[1]) << 8) |
           (static_cast<uint32_t>(pixel[0]) << 16);
}

TBitmap NineSlice(const TBitmap& style, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    TBitmap target(width, height, 32);
    const int w = style.Width;
    const int h = style.Height;
    // For an empty style PixelColor returns 0, which makes the black result returned below.
    Fill(target, PixelColor(style, w / 2, h / 2));
    if (style.Empty())
        return target;
    const int hw = w / 2;
    const int hh = h / 2;
    // Side edges, then top and bottom, each drawn at least once.
    int y = h - hh - 1;
    // With a style height of 10 and a target height of 20, tiles start at 4, 7, 10, 13, 16 and 19;
    // Stretch cuts the last one at the target's edge.
    do {
        Stretch(style, {0, hh - 1, hw, 2}, target, {0, y, hw, 3});
        Stretch(style, {w - hw, hh - 1, hw, 2}, target, {width - hw, y, hw, 3});
        y += 3;
    } while (y < height);
    int x = hw;
    do {
        Stretch(style, {hw - 1, 0, 2, hh}, target, {x, 0, 3, hh});
        Stretch(style, {hw - 1, h - hh, 2, hh}, target, {x, height - hh, 3, hh});
        x += 3;
    } while (x < width);
    // Corners last, unscaled.
    Stretch(style, {0, 0, hw, hh}, target, {0, 0, hw, hh});
    // Corners hide the parts of edge tiles that ran into them. In a target too small for all four,
    // the later corners cover the earlier ones.
    Stretch(style, {w - hw, 0, hw, hh}, target, {width - hw, 0, hw, hh});
    Stretch(style, {0, h - hh, w - hw, hh}, target, {0, height - hh, w - hw, hh});
    Stretch(style, {w - hw, h - hh, hw, hh}, target, {width - hw, height - hh, hw, hh});
    return target;
}

}  // namespace vidlomar
