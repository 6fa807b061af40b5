/*
 * Converts between BMP file images and TBitmap, whose rows are top-down and unpadded. Loading
 * reads a first stretch of the file, lets BmpFileExtent work out how far the declared rows reach,
 * reads again if that is further, and passes the bytes to DecodeBmp, which checks the headers
 * before it copies rows. Saving builds the whole image in memory before it is written.
 */
#include "image/bmp_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bytes/little_endian.h"
#include "errors.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kLargestInfoHeader = 124;  // BITMAPV5HEADER
constexpr int64_t kMaxSide = 65535;

// Does not check bounds: the caller must know that `at` + 4 bytes lie within `b`.
uint32_t U32(std::string_view b, size_t at) {
    return ReadLE32(reinterpret_cast<const uint8_t*>(b.data() + at));
}
uint16_t U16(std::string_view b, size_t at) {
    return ReadLE16(reinterpret_cast<const uint8_t*>(b.data() + at));
}

// Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
// = 3 words, so 12 bytes.
size_t PaddedRowBytes(int width, int bitsPerPixel) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

}  // namespace

TBitmap DecodeBmp(std::string_view bytes, const std::string& sourceName) {
    const auto fail = [&](const std::string& why) { return TFileError(sourceName, why); };
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        throw fail("Not a bitmap file");
    }
    const uint32_t pixelOffset = U32(bytes, 10);
    const uint32_t infoSize = U32(bytes, 14);
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > bytes.size())
        throw fail("Unsupported bitmap header");
    const auto width = static_cast<int32_t>(U32(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(U32(bytes, 22));
    const uint16_t bits = U16(bytes, 28);
    const uint32_t compression = U32(bytes, 30);
    if (bits != 24 && bits != 32)
        throw fail("Unsupported bitmap format: " + std::to_string(bits) + " bits per pixel");
    // Bit fields are accepted only in the layout plain 32-bit rows have.
    if (compression == 3 && bits == 32 && infoSize >= 52) {
        // The masks take bytes 54 to 65. An info header of at least 52 bytes, already checked to
        // fit, guarantees 14 + 52 = 66 bytes. Red in the third byte matches TBitmap's order, so
        // rows can be copied unchanged.
        if (U32(bytes, 54) != 0x00FF0000 || U32(bytes, 58) != 0x0000FF00 ||
            U32(bytes, 62) != 0x000000FF) {
            throw fail("Unsupported bitmap colour masks");
        }
    } else if (compression != 0) {
        throw fail("Compressed bitmaps are not supported");
    }
    const bool topDown = rawHeight < 0;
    // Widened before the sign changes, because the lowest 32-bit value has no positive 32-bit
    // counterpart.
    const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw fail("Bad bitmap size");

    const size_t rowBytes = PaddedRowBytes(width, bits);
    // The offset is compared with the size before the unsigned subtraction, which would otherwise
    // wrap. Each row needs its padding too: 3 x 2 pixels of 24 bits need 24 bytes after the
    // offset.
    if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset > bytes.size() ||
        (bytes.size() - pixelOffset) / rowBytes < static_cast<size_t>(height)) {
        throw fail("Truncated bitmap");
    }
    TBitmap bitmap(width, static_cast<int>(height), bits);
    for (int y = 0; y < bitmap.Height; ++y) {
        // In a bottom-up file of 3 rows, picture row 0 is file row 2.
        const int fileRow = topDown ? y : bitmap.Height - 1 - y;
        std::memcpy(bitmap.Row(y),
                    bytes.data() + pixelOffset + static_cast<size_t>(fileRow) * rowBytes,
                    bitmap.Stride());
    }
    return bitmap;
}

std::string EncodeBmp(const TBitmap& bitmap) {
    const size_t rowBytes = PaddedRowBytes(bitmap.Width, bitmap.BitsPerPixel);
    const size_t imageSize = rowBytes * static_cast<size_t>(bitmap.Height);
    std::string out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    out += "BM";
    AppendLE32(out, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + imageSize));
    AppendLE32(out, 0);
    AppendLE32(out, kFileHeaderSize + kInfoHeaderSize);
    AppendLE32(out, kInfoHeaderSize);
    AppendLE32(out, static_cast<uint32_t>(bitmap.Width));
    // A positive height declares bottom-up rows, so the loop below must start with the last one.
    AppendLE32(out, static_cast<uint32_t>(bitmap.Height));
    AppendLE16(out, 1);
    AppendLE16(out, static_cast<uint16_t>(bitmap.BitsPerPixel));
    AppendLE32(out, 0);  // uncompressed
    AppendLE32(out, static_cast<uint32_t>(imageSize));
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    // For 3 pixels of 24 bits this is 12 - 9 = 3 bytes; 32-bit rows need none.
    const std::string padding(rowBytes - bitmap.Stride(), '\0');
    for (int y = bitmap.Height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(bitmap.Row(y)), bitmap.Stride());
        out += padding;
    }
    return out;
}

std::optional<uint64_t> BmpFileExtent(std::string_view headers) {
    if (headers.size() < kFileHeaderSize + kInfoHeaderSize || !headers.starts_with("BM"))
        return std::nullopt;
    // Nothing is rejected here: a negative width counts as 0 and a negative height by its
    // magnitude, and DecodeBmp does the judging.
    const int64_t width = std::max(static_cast<int32_t>(U32(headers, 18)), 0);
    const int64_t height = std::abs(static_cast<int64_t>(static_cast<int32_t>(U32(headers, 22))));
    const uint64_t rowBytes = PaddedRowBytes(static_cast<int>(width), U16(headers, 28));
    return std::max<uint64_t>(U32(headers, 10) + rowBytes * static_cast<uint64_t>(height),
                              kFileHeaderSize + U32(headers, 14));
}

TBitmap LoadBmpFile(const std::string& path) {
    // The headers first, then no further than the rows they declare: a large
    // file of other data is not read whole.
    const TReadableFile file(path);
    std::string bytes = file.Read(0, kFileHeaderSize + kLargestInfoHeader);
    // Without an extent the bytes go on as they are, and DecodeBmp's first check, which has the
    // same conditions, throws.
    if (const auto extent = BmpFileExtent(bytes); extent && *extent > bytes.size())
        bytes = file.Read(0, *extent);
    return DecodeBmp(bytes, path);
}

void SaveBmpFile(const std::string& path, const TBitmap& bitmap) {
    WriteFileAtomically(path, EncodeBmp(bitmap));
}

}  // namespace vidlomar
