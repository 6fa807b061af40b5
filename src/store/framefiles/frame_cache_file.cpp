/*
 * Converts an encoded frame picture to and from the cache's bytes. The stream comes first and the
 * fixed-size geometry last, so the stream's length is found by subtraction and needs no field.
 * Writer and reader must keep the same field order.
 */
#include "framefiles/frame_cache_file.h"

#include "bytes/little_endian.h"
#include "errors.h"

namespace vidlomar {
namespace {

void Put32(std::vector<uint8_t>& out, int32_t value) {
    AppendLE32(out, static_cast<uint32_t>(value));
}
int32_t Get32(const uint8_t* p) {
    return ReadLE32Signed(p);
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
    // A file of 1028 bytes holds a stream of 1000; one of exactly 28 is accepted and gives an
    // empty stream.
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
