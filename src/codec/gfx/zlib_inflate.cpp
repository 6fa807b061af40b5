// Decompression of a whole stream whose size is known (libdeflate, several
// times faster than zlib's streaming inflate), and of a stream's first bytes
// (zlib, which can stop anywhere).
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "gfx/zlib_codec.h"

namespace vidlomar {

namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// A few kilobytes of tables; one per thread is kept.
libdeflate_decompressor* Decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

}  // namespace

bool InflateExactly(std::span<const uint8_t> data, std::span<uint8_t> target) {
    libdeflate_decompressor* decompressor = Decompressor();
    if (decompressor == nullptr) {
        return false;
    }
    size_t used = 0;
    // Without a place for the output size, any other size is a failure.
    return libdeflate_zlib_decompress_ex(decompressor, data.data(), data.size(), target.data(),
                                         target.size(), &used, nullptr) == LIBDEFLATE_SUCCESS;
}

size_t InflatePrefix(std::span<const uint8_t> data, std::span<uint8_t> target) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return 0;
    }
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in =
        static_cast<uInt>(std::min<size_t>(data.size(), std::numeric_limits<uInt>::max()));
    zs.next_out = target.data();
    zs.avail_out =
        static_cast<uInt>(std::min<size_t>(target.size(), std::numeric_limits<uInt>::max()));
    while (zs.avail_out > 0 && inflate(&zs, Z_SYNC_FLUSH) == Z_OK) {
    }
    const size_t produced = static_cast<size_t>(zs.next_out - target.data());
    inflateEnd(&zs);
    return produced;
}

}  // namespace vidlomar
