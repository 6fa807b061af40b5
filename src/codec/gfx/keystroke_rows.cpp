// Keystroke rows to palette data with a transparent entry 255. The rows are
// the capture's own format, read here by hand.
#include <cstring>

#include "gfx/gfx_lib.h"
#include "gfx/row_encoding.h"
#include "gfx/zlib_codec.h"

namespace vidlomar {

namespace {

// Row numbers above this mark damaged data.
constexpr int32_t kMaxRow = 100000;
// The capture's marker of an untouched pixel: red 1, green 2, blue 3.
constexpr TPixelKey kUntouched = 0x010203;

int32_t ReadInt32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

}  // namespace

std::optional<std::vector<uint8_t>> TGFXLib::EncodeKeystrokeRows(std::span<const uint8_t> rows,
                                                                 const TKeystrokeHeader& header) {
    const int fullWidth = hasKeptImage_ ? keptImage_.width : 0;
    const int left = header.minX;
    const int right = header.maxX;
    const int areaWidth = header.regionWidth;
    if (header.rowCount < 1 || left < 0 || right >= fullWidth || left > right ||
        areaWidth != right - left + 1) {
        return std::nullopt;
    }
    const size_t recordBytes = 4 + static_cast<size_t>(fullWidth) * 3;
    if (rows.size() / recordBytes < static_cast<size_t>(header.rowCount)) {
        return std::nullopt;
    }
    const size_t padded = static_cast<size_t>(PaddedWidthOf(areaWidth));

    std::vector<uint8_t> out;
    AppendRgbaTable(Palette(), 255, false, out);
    int32_t top = 0;
    int32_t previous = -1;
    for (int32_t r = 0; r < header.rowCount; ++r) {
        const uint8_t* record = rows.data() + static_cast<size_t>(r) * recordBytes;
        const int32_t row = ReadInt32(record);
        // Rows are stored top to bottom; anything else is damage too.
        if (row > kMaxRow || row < 0 || (r > 0 && row <= previous)) {
            return std::nullopt;
        }
        if (r == 0) {
            top = row;
        } else if (row > previous + 1) {
            out.resize(out.size() + padded * static_cast<size_t>(row - previous - 1), 255);
        }
        previous = row;
        const size_t at = out.size();
        out.resize(at + padded, 255);
        uint8_t* dst = out.data() + at;
        const uint8_t* pixels = record + 4;
        for (int x = left; x <= right; ++x) {
            const TPixelKey key = KeyAt(pixels + static_cast<size_t>(x) * 3);
            *dst++ = key == kUntouched ? 255 : lookup_.IndexOf(key);
        }
    }
    keystrokePaddedWidth_ = static_cast<int>(padded);
    keystrokeRect_ = TGfxRect{left, top, right, header.lastRow};
    std::vector<uint8_t> packed;
    AppendDeflated(out, packed);
    return packed;
}

}  // namespace vidlomar
