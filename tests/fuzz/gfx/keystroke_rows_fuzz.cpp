// EncodeKeystrokeRows on any header and rows: it returns nothing, or zlib
// data of a 1024-byte colour table followed by whole rows of the padded
// width, as many as the header's first row to the last record's row.
//
// Input: one byte for the width of the kept image (1 to 64), 28 bytes of
// header, then the row records.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/gfx_lib.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed) {
    std::vector<uint8_t> source = packed, plain;
    vidlomar::TGFXLib::Inflate(source, plain);
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 29) {
        return 0;
    }
    const int width = 1 + data[0] % 64;
    vidlomar::TKeystrokeHeader header;
    std::memcpy(&header, data + 1, 28);
    const std::span<const uint8_t> rows(data + 29, size - 29);

    // A kept image and a palette of a few colours.
    vidlomar::TBitmap frame(width, 4, 24);
    for (size_t i = 0; i < frame.Pixels.size(); ++i) {
        frame.Pixels[i] = static_cast<uint8_t>(i * 37 % 5 * 60);
    }
    vidlomar::TGFXLib gfx;
    gfx.EncodeBitmap(frame, vidlomar::gfx_options::kQuantize | vidlomar::gfx_options::kKeepImage,
                     false, false);

    const auto out = gfx.EncodeKeystrokeRows(rows, header);
    if (!out) {
        return 0;
    }
    const std::vector<uint8_t> plain = Unpack(*out);
    const int padded = gfx.KeystrokePaddedWidth();
    Check(padded % 32 == 0 && padded >= header.regionWidth && padded < header.regionWidth + 32);
    Check(plain.size() >= 1024 && (plain.size() - 1024) % static_cast<size_t>(padded) == 0);
    const vidlomar::TGfxRect rect = gfx.KeystrokeRect();
    Check(rect.left == header.minX && rect.right == header.maxX && rect.bottom == header.lastRow);
    // The last record's row number.
    const size_t record = 4 + static_cast<size_t>(width) * 3;
    int32_t last;
    std::memcpy(&last, rows.data() + (static_cast<size_t>(header.rowCount) - 1) * record, 4);
    Check((plain.size() - 1024) / static_cast<size_t>(padded) ==
          static_cast<size_t>(last - rect.top + 1));
    return 0;
}
