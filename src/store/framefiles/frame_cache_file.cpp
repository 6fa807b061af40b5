#include "framefiles/frame_cache_file.h"

#include "errors.h"

namespace vidlomar {
namespace {

void Put32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t Get32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeCache(const TEncodedPicture& picture) {
    std::vector<uint8_t> out;
    out.reserve(picture.stream.size() + kCacheTrailerSize);
    out = picture.stream;
    for (const int32_t value :
         {picture.height, picture.width, picture.rowWidth, picture.region.left, picture.region.top,
          picture.region.right, picture.region.bottom}) {
        Put32(out, value);
    }
    return out;
}

TEncodedPicture DecodeCache(std::span<const uint8_t> bytes, const std::string& path) {
    if (bytes.size() < static_cast<size_t>(kCacheTrailerSize))
        throw TFileError(path, "Cache file too short");
    const size_t dataSize = bytes.size() - kCacheTrailerSize;
    const uint8_t* t = bytes.data() + dataSize;
    TEncodedPicture picture;
    picture.stream.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dataSize));
    picture.height = Get32(t);
    picture.width = Get32(t + 4);
    picture.rowWidth = Get32(t + 8);
    picture.region = TGfxRect{Get32(t + 12), Get32(t + 16), Get32(t + 20), Get32(t + 24)};
    return picture;
}

}  // namespace vidlomar
