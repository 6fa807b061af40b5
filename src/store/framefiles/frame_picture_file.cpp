#include "framefiles/frame_picture_file.h"

#include <cstring>
#include <string_view>

#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_errors.h"
#include "gfx/zlib_codec.h"
#include "image/bmp_file.h"

namespace vidlomar {

namespace {

void Put(uint8_t*& at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        *at++ = static_cast<uint8_t>(value >> (8 * i));
}

// The layout EncodeBmp writes, built into a buffer that is reused: captures
// come one after the other at one size, and fresh pages for every frame cost
// as much as the copy.
void BuildBmpImage(const TBitmap& bitmap, std::vector<uint8_t>& out) {
    constexpr uint32_t kHeaders = 14 + 40;
    const size_t stride = bitmap.Stride();
    const size_t rowBytes = (stride + 3) / 4 * 4;
    const size_t imageSize = rowBytes * static_cast<size_t>(bitmap.Height);
    out.resize(kHeaders + imageSize);
    uint8_t* at = out.data();
    *at++ = 'B';
    *at++ = 'M';
    Put(at, static_cast<uint32_t>(kHeaders + imageSize), 4);
    Put(at, 0, 4);
    Put(at, kHeaders, 4);
    Put(at, 40, 4);
    Put(at, static_cast<uint32_t>(bitmap.Width), 4);
    Put(at, static_cast<uint32_t>(bitmap.Height), 4);  // positive: bottom-up
    Put(at, 1, 2);
    Put(at, static_cast<uint32_t>(bitmap.BitsPerPixel), 2);
    Put(at, 0, 4);  // uncompressed
    Put(at, static_cast<uint32_t>(imageSize), 4);
    std::memset(at, 0, 16);  // resolution and colour counts
    at += 16;
    for (int y = bitmap.Height - 1; y >= 0; --y) {
        std::memcpy(at, bitmap.Row(y), stride);
        std::memset(at + stride, 0, rowBytes - stride);
        at += rowBytes;
    }
}

}  // namespace

std::vector<uint8_t> EncodeFramePicture(const TBitmap& bitmap) {
    thread_local std::vector<uint8_t> image;
    thread_local std::vector<uint8_t> compressed;
    BuildBmpImage(bitmap, image);
    compressed.clear();
    AppendDeflatedFast(image, compressed);
    return compressed;
}

TBitmap DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path) {
    std::vector<uint8_t> image;
    try {
        AppendInflated(bytes, image);
    } catch (const TZlibError& e) {
        throw TFileError(path, std::string("Corrupt picture file (") + e.what() + ")");
    }
    return DecodeBmp({reinterpret_cast<const char*>(image.data()), image.size()}, path);
}

void WriteFramePictureFile(const std::string& path, const TBitmap& bitmap) {
    const std::vector<uint8_t> bytes = EncodeFramePicture(bitmap);
    const std::string_view piece(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    WriteFileAtomically(path, std::span<const std::string_view>(&piece, 1));
}

TBitmap ReadFramePictureFile(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    return DecodeFramePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, path);
}

TBitmap To24Bit(TBitmap bitmap) {
    if (bitmap.BitsPerPixel == 24)
        return bitmap;
    TBitmap out(bitmap.Width, bitmap.Height, 24);
    const size_t pixels = static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height);
    for (size_t i = 0; i < pixels; ++i) {
        out.Pixels[i * 3] = bitmap.Pixels[i * 4];
        out.Pixels[i * 3 + 1] = bitmap.Pixels[i * 4 + 1];
        out.Pixels[i * 3 + 2] = bitmap.Pixels[i * 4 + 2];
    }
    return out;
}

}  // namespace vidlomar
