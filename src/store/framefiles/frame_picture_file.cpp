#include "framefiles/frame_picture_file.h"

#include <string_view>

#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_errors.h"
#include "gfx/zlib_codec.h"
#include "image/bmp_file.h"

namespace vidlomar {

std::vector<uint8_t> EncodeFramePicture(const TBitmap& bitmap) {
    const std::string image = EncodeBmp(bitmap);
    std::vector<uint8_t> out;
    AppendDeflatedFast({reinterpret_cast<const uint8_t*>(image.data()), image.size()}, out);
    return out;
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
