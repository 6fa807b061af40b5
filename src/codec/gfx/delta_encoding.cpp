// Delta encoding: only the area that differs from the kept image, unchanged
// pixels as index 255. The system's own bitmap layout; no library makes it.
#include <algorithm>
#include <cstring>

#include "gfx/gfx_lib.h"
#include "gfx/row_encoding.h"

namespace vidlomar {

namespace {

// Offset of the first and of the last byte where a and b differ; the caller
// knows that they differ somewhere.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            return i + static_cast<size_t>(__builtin_ctzll(x ^ y)) / 8;
        }
    }
    while (a[i] == b[i]) {
        ++i;
    }
    return i;
}

size_t LastDifference(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t end = n;
    for (; end >= 8; end -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a + end - 8, 8);
        std::memcpy(&y, b + end - 8, 8);
        if (x != y) {
            return end - 1 - static_cast<size_t>(__builtin_clzll(x ^ y)) / 8;
        }
    }
    while (a[end - 1] == b[end - 1]) {
        --end;
    }
    return end - 1;
}

}  // namespace

// The smallest box over the common width × height holding every pixel whose
// index differs from the kept one; the whole common area when none does.
TGfxRect TGFXLib::FindChangedBox(const TBitmap& bitmap, int width, int height) {
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = bitmap.Row(y);
        const uint8_t* kept = keptImage_.Row(y);
        int from = 0, to = width - 1;
        const uint8_t* colors = nullptr;
        if (keptColorsValid_) {
            // A pixel of the kept colour has the kept index: look up only
            // between the first and the last pixel whose colour changed.
            if (keptColors_.RowEquals(y, src, width)) {
                continue;
            }
            colors = keptColors_.Row(y, keptRow_);
            from = static_cast<int>(FirstDifference(src, colors, rowBytes) / 3);
            to = static_cast<int>(LastDifference(src, colors, rowBytes) / 3);
        }
        auto differs = [&](int x) {
            const TPixelKey key = PixelKey(src, x, bitmap.Width);
            if (colors != nullptr && key == KeyAt(colors + static_cast<size_t>(x) * 3)) {
                return false;
            }
            return lookup_.IndexOf(key) != kept[x];
        };
        int left = from;
        while (left <= to && !differs(left)) {
            ++left;
        }
        if (left > to) {
            continue;
        }
        // Columns already inside the box need no look.
        int right = to;
        while (right > left && right > maxX && !differs(right)) {
            --right;
        }
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        if (minY < 0) {
            minY = y;
        }
        maxY = y;
    }
    if (maxX < 0) {
        return TGfxRect{0, 0, width - 1, height - 1};
    }
    return TGfxRect{minX, minY, maxX, maxY};
}

bool TGFXLib::EncodeDelta(const TBitmap& bitmap, std::vector<uint8_t>& out, bool inPlace) {
    poorMatch_ = false;
    const int width = hasKeptImage_ ? std::min(bitmap.Width, keptImage_.width) : 0;
    const int height = hasKeptImage_ ? std::min(bitmap.Height, keptImage_.height) : 0;
    const TGfxRect box = FindChangedBox(bitmap, width, height);
    changedRect_ = box;
    if (box.Width() <= 0 || box.Height() <= 0) {
        return false;
    }
    // Every pixel whose colour has no close entry counts, also when its
    // colour repeats: counting only fresh lookups would let a large new area
    // of one colour through in the nearest, often plainly wrong, colour.
    TPixelKey prevKey = PixelKey(bitmap.Row(height - 1), width - 1, bitmap.Width);
    uint8_t prevIndex = lookup_.IndexOf(prevKey);
    bool prevPoor = lookup_.IsPoor(prevKey, prevIndex);
    int64_t poor = 0;

    const size_t padded = static_cast<size_t>(PaddedWidthOf(box.Width()));
    const size_t keptWidth = static_cast<size_t>(keptImage_.width);
    const size_t rows = static_cast<size_t>(box.Height());
    // Whole rows without padding: each delta byte takes the place of its
    // kept index, which is then known only where the index changed.
    const bool wholeRows = box.left == 0 && box.Width() == keptImage_.width &&
                           padded == static_cast<size_t>(box.Width());
    // Narrower rows go packed, after a copy of the table, over the kept
    // indices, ending each where the box's row starts: no byte is written
    // before it is read, as each packed row is no longer than a kept row. The
    // kept rows are looked up again from the bitmap, which covers them, once
    // the delta is deflated.
    const size_t table = out.size();
    const size_t boxAt = static_cast<size_t>(box.top) * keptWidth + static_cast<size_t>(box.left);
    const bool packed = inPlace && !wholeRows && bitmap.Width == keptImage_.width &&
                        bitmap.Height == keptImage_.height && table <= boxAt &&
                        boxAt + padded * rows <= keptImage_.indices.size();
    inPlace = inPlace && (wholeRows || packed);
    packedDelta_ = packed;
    packedAt_ = packed ? boxAt - table : 0;
    uint8_t* const base = keptImage_.indices.data() + packedAt_;
    size_t at = packed ? table : out.size();
    if (!inPlace) {
        out.resize(at + padded * rows);
    }
    const size_t boxWidth = static_cast<size_t>(box.Width());
    for (int y = box.top; y <= box.bottom; ++y, at += padded) {
        const uint8_t* src = bitmap.Row(y);
        uint8_t* kept = keptImage_.Row(y);
        uint8_t* dst = packed ? base + at : inPlace ? kept : out.data() + at;
        for (int x = box.left; x <= box.right; ++x) {
            const TPixelKey key = PixelKey(src, x, bitmap.Width);
            if (key != prevKey) {
                prevKey = key;
                prevIndex = lookup_.IndexOf(key);
                prevPoor = lookup_.IsPoor(key, prevIndex);
            }
            poor += prevPoor ? 1 : 0;
            if (kept[x] == prevIndex) {
                dst[x - box.left] = 255;
            } else {
                if (!packed) {
                    kept[x] = prevIndex;
                }
                dst[x - box.left] = prevIndex;
            }
        }
        if (packed) {
            std::memset(dst + boxWidth, 0, padded - boxWidth);
        }
        if (keptColorsValid_) {
            keptColors_.Patch(bitmap, y, box.left, box.right);
        }
    }
    if (packed && table > 0) {
        std::memcpy(base, out.data(), table);
    }
    // More than 5 % of (width − 1) × (height − 1), in integers.
    const int64_t area = static_cast<int64_t>(box.right - box.left) * (box.bottom - box.top);
    poorMatch_ = 20 * poor > area;

    // Now every kept index over the common area is the lookup of the bitmap's
    // colour there; when the bitmap covers the kept image, its colours are the
    // kept colours from now on.
    if (!keptColorsValid_ && bitmap.Width == keptImage_.width &&
        bitmap.Height == keptImage_.height) {
        keptColors_.Assign(bitmap);
        keptColorsValid_ = true;
    }
    return inPlace;
}

}  // namespace vidlomar
