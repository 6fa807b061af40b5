/*
 * Appends compressed or decompressed zlib data to a vector of the caller. Compression hands
 * libdeflate the whole input and a buffer of worst-case size; decompression uses zlib's stream
 * interface, as the final size is not known beforehand. When TZlibError is thrown, the target has
 * its former length again. The input must not lie inside the target, whose memory can move as it
 * grows.
 */
#include "gfx/zlib_codec.h"

#include <libdeflate.h>
#include <zlib.h>

#include <limits>
#include <memory>
#include <string>

#include "gfx/gfx_errors.h"

namespace vidlomar {

namespace {

constexpr int kBestLevel = 9;
constexpr int kFastLevel = 1;
// Decompressed data is taken in blocks of this size.
constexpr size_t kInflateBlock = 90112;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A compressor holds up to a megabyte of tables; one per level and thread is
// kept.
libdeflate_compressor* CompressorFor(int level) {
    // Each thread has its own pair, since a compressor must not be used by two threads at once.
    // The first call on a thread allocates both, whichever level it asks for.
    thread_local Compressor best(libdeflate_alloc_compressor(kBestLevel));
    thread_local Compressor fast(libdeflate_alloc_compressor(kFastLevel));
    libdeflate_compressor* c = level == kBestLevel ? best.get() : fast.get();
    if (c == nullptr) {
        throw TZlibError("out of memory for the compressor");
    }
    return c;
}

void AppendCompressed(std::span<const uint8_t> data, int level, std::vector<uint8_t>& target) {
    libdeflate_compressor* compressor = CompressorFor(level);
    const size_t at = target.size();
    // Room for the worst case, cut back below to the bytes really written.
    target.resize(at + libdeflate_zlib_compress_bound(compressor, data.size()));
    const size_t written = libdeflate_zlib_compress(compressor, data.data(), data.size(),
                                                    target.data() + at, target.size() - at);
    // libdeflate returns 0 when the output does not fit.
    if (written == 0) {
        target.resize(at);
        throw TZlibError("compression failed");
    }
    target.resize(at + written);
}

}  // namespace

void AppendDeflated(std::span<const uint8_t> data, std::vector<uint8_t>& target) {
    AppendCompressed(data, kBestLevel, target);
}

void AppendDeflatedFast(std::span<const uint8_t> data, std::vector<uint8_t>& target) {
    AppendCompressed(data, kFastLevel, target);
}

void AppendInflated(std::span<const uint8_t> data, std::vector<uint8_t>& target) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        throw TZlibError("out of memory for decompression");
    }
    const size_t at = target.size();
    const uint8_t* next = data.data();
    size_t left = data.size();
    int rc = Z_OK;
    do {
        // The next part is given only when zlib has used up the last one, as next_in would
        // otherwise skip bytes.
        if (zs.avail_in == 0 && left > 0) {
            // avail_in is 32 bits wide; feed very large sources in parts.
            const size_t part = std::min<size_t>(left, std::numeric_limits<uInt>::max());
            // zlib declares next_in without const, but inflate only reads from it.
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = static_cast<uInt>(part);
            next += part;
            left -= part;
        }
        const size_t used = target.size();
        target.resize(used + kInflateBlock);
        // Taken anew in each round because resize may have moved the buffer.
        zs.next_out = target.data() + used;
        zs.avail_out = static_cast<uInt>(kInflateBlock);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Cuts off what inflate left unused: 100000 bytes of output fill one block, then 9888 of
        // the second, and 80224 are removed.
        target.resize(target.size() - zs.avail_out);
        // Z_BUF_ERROR with input left to give is only a pause.
    } while (rc == Z_OK || (rc == Z_BUF_ERROR && (zs.avail_in > 0 || left > 0)));
    inflateEnd(&zs);
    // Only Z_STREAM_END means that the stream came to its end and its checksum matched.
    if (rc != Z_STREAM_END) {
        target.resize(at);
        // The loop ends with Z_BUF_ERROR only when no input is left, so the data stopped too
        // early; empty input ends here too.
        const char* what = rc == Z_BUF_ERROR ? "truncated" : "malformed";
        throw TZlibError(std::string("zlib data is ") + what);
    }
}

}  // namespace vidlomar
