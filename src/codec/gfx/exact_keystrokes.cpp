// Keystroke rows with a table of their own colours. The rows are the
// capture's own format, read here by hand as in keystroke_rows.cpp.
#include <cstdlib>
#include <cstring>

#include "gfx/exact_colors.h"
#include "gfx/exact_pictures.h"
#include "gfx/row_encoding.h"
#include "gfx/zlib_codec.h"

namespace vidlomar {
namespace {

// Row numbers rise strictly from 0 to this at most, so filling the gaps never yields more than
// 100001 index rows, whatever numbers the records carry.
constexpr int32_t kMaxRow = 100000;
// The capture's marker of an untouched pixel: red 1, green 2, blue 3.
constexpr TPixelKey kUntouched = 0x010203;

// Copied bytewise because a record's length, 4 + 3 × width, need not keep the next one aligned;
// the value is taken in the machine's own byte order.
int32_t ReadInt32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

// The nearest of the table's colours, for the rare keystroke with more
// colours than the table holds.
int Nearest(const std::vector<TPixelKey>& colors, TPixelKey key) {
    const TRgb c = RgbOf(key);
    int best = 0;
    // Above any real distance, at most 3 × 255 = 765, so the first entry is always taken; on a tie
    // the earlier entry stays.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < colors.size(); ++i) {
        const TRgb e = RgbOf(colors[i]);
        const int d =
            std::abs(e.red - c.red) + std::abs(e.green - c.green) + std::abs(e.blue - c.blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

// Turns the records into one index row for each screen row from the first record's on, collecting
// the colours on the way; `rect` is written only on success.
std::optional<std::vector<uint8_t>> ExactKeystrokeRows(std::span<const uint8_t> rows,
                                                       const TKeystrokeHeader& header,
                                                       int fullWidth, TGfxRect& rect) {
    const int left = header.minX;
    const int right = header.maxX;
    const int areaWidth = header.regionWidth;
    if (header.rowCount < 1 || left < 0 || right >= fullWidth || left > right ||
        areaWidth != right - left + 1)
        return std::nullopt;
    // A record holds its row number and then the full width, not just the area: 34 bytes for a
    // width of 10.
    const size_t recordBytes = 4 + static_cast<size_t>(fullWidth) * 3;
    // Dividing keeps a huge row count from overflowing a product; bytes after the last record are
    // ignored.
    if (rows.size() / recordBytes < static_cast<size_t>(header.rowCount))
        return std::nullopt;
    const size_t padded = static_cast<size_t>(PaddedWidthOf(areaWidth));

    // Entries 0 to 254 take the rows' colours as first met; 255 is transparent.
    TColorSet colors(255);
    colors.Reset();
    std::vector<uint8_t> indices;
    int32_t top = 0;
    int32_t previous = -1;
    for (int32_t r = 0; r < header.rowCount; ++r) {
        const uint8_t* record = rows.data() + static_cast<size_t>(r) * recordBytes;
        const int32_t row = ReadInt32(record);
        if (row > kMaxRow || row < 0 || (r > 0 && row <= previous))
            return std::nullopt;
        // Skipped rows become transparent: row 5 after row 2 adds two rows of 255.
        if (r == 0)
            top = row;
        else if (row > previous + 1)
            indices.resize(indices.size() + padded * static_cast<size_t>(row - previous - 1), 255);
        previous = row;
        const size_t at = indices.size();
        indices.resize(at + padded, 255);
        // Taken after the resize, which may move the buffer.
        uint8_t* dst = indices.data() + at;
        const uint8_t* pixels = record + 4;
        for (int x = left; x <= right; ++x) {
            const TPixelKey key = KeyAt(pixels + static_cast<size_t>(x) * 3);
            // Tested before the set is asked, so the marker uses up no table entry.
            if (key == kUntouched) {
                *dst++ = 255;
                continue;
            }
            // New colours get at most index 254, so none can collide with the transparent 255.
            int index = colors.Add(key);
            if (index < 0)
                index = Nearest(colors.Colors(), key);
            *dst++ = static_cast<uint8_t>(index);
        }
    }
    TPalette palette;
    for (int i = 0; i < colors.Count(); ++i)
        palette.SetEntry(i, RgbOf(colors.Colors()[static_cast<size_t>(i)]));
    std::vector<uint8_t> out;
    AppendRgbaTable(palette, 255, false, out);
    rect = TGfxRect{left, top, right, header.lastRow};
    std::vector<uint8_t> packed;
    AppendDeflated(out, indices, packed);
    return packed;
}

}  // namespace vidlomar
