// zlib-format compression, large inputs in strips on several threads; the
// strip joining is our own, since no library compresses the zlib format in
// parallel with libdeflate.
//
// Large inputs are cut into strips, as many as their size says, each
// compressed as a raw deflate stream on a thread of its own, and the strips are joined into one
// zlib stream the way zlib's gzjoin example joins deflate streams: every strip
// but the last loses its last-block bit and, unless it ends on a byte
// boundary, gets an empty stored block that brings it there, so the next
// strip follows it byte for byte. (Shifting the next strip by bits instead
// would break the byte alignment of any stored block inside it.)
#include "gfx/zlib_codec.h"

#include <libdeflate.h>
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/deflate_blocks.h"
#include "gfx/gfx_errors.h"

namespace vidlomar {

namespace {

constexpr int kBestLevel = 9;
constexpr int kFastLevel = 1;
// Decompressed data is taken in blocks of this size.
constexpr size_t kInflateBlock = 90112;
constexpr size_t kBoundaryScratch = 16384;
// Level 9 works in strips of at least this size, one more per this size, up
// to kMaxStrips. A strip starts with no history and its own code tables: on
// screen pictures strips of 128 KB lose up to 2 % of size, of 32 KB over 10 %.
constexpr size_t kStripBytes = 192 * 1024;
// A 1080p palette frame takes eight. Time per strip varies with the picture
// several times over, so fewer strips leave threads idle on the slowest;
// sixteen lose near 2 % of size.
constexpr size_t kMaxStrips = 8;
// Threads compressing the strips of one input, the calling one included. Each
// holds a level-9 compressor of about 650 KB; more than four save little
// time on a frame but hold megabytes.
constexpr size_t kMaxStripThreads = 4;
// libdeflate's header for level 9: deflate, 32 KB window, best compression.
constexpr uint8_t kZlibHeader[] = {0x78, 0xDA};

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A level-9 compressor holds about 650 KB of tables. Each call makes its own
// and frees them when done: kept between frames they would sit beside the
// next frame's pixels, where the build's memory peaks; making them costs
// little beside the compression itself.
Compressor NewCompressor(int level) {
    Compressor c(libdeflate_alloc_compressor(level));
    if (c == nullptr) {
        throw TZlibError("out of memory for the compressor");
    }
    return c;
}

// Room for the worst case, left untouched: only the pages the compressor
// writes become memory, where a resized vector would fill them all.
std::unique_ptr<uint8_t[]> OutputRoom(size_t bytes) {
    return std::make_unique_for_overwrite<uint8_t[]>(bytes);
}

void AppendCompressed(std::span<const uint8_t> data, int level, std::vector<uint8_t>& target) {
    const Compressor compressor = NewCompressor(level);
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), data.size());
    const std::unique_ptr<uint8_t[]> room = OutputRoom(bound);
    const size_t written =
        libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), room.get(), bound);
    if (written == 0) {
        throw TZlibError("compression failed");
    }
    target.insert(target.end(), room.get(), room.get() + written);
}

struct TStrip {
    std::span<const uint8_t> plain;
    std::vector<uint8_t> joined;  // the strip's bytes when it spans both pieces
    std::vector<uint8_t> packed;
    uint32_t adler = 1;
    std::exception_ptr error;
};

// libdeflate does not say where its blocks start. They are read from the
// stream; zlib's inflate, asked to stop at every block boundary, is the
// slower way kept for a stream the quick scan does not follow.
TLastBlock FindLastBlock(std::span<const uint8_t> packed, size_t plainSize) {
    if (const std::optional<TLastBlock> scanned = ScanDeflateBlocks(packed, plainSize)) {
        return *scanned;
    }
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
        throw TZlibError("out of memory for decompression");
    }
    // Only the block boundaries matter: a small block of output to throw away
    // keeps the memory of the strip threads low.
    std::vector<uint8_t> scratch(kBoundaryScratch);
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    TLastBlock last;
    bool found = false;
    while (!found) {
        if (zs.avail_out == 0) {
            zs.next_out = scratch.data();
            zs.avail_out = static_cast<uInt>(scratch.size());
        }
        if (inflate(&zs, Z_BLOCK) != Z_OK) {
            break;
        }
        // 128: stopped at a block boundary; 64: the block just ended was the
        // last; the low bits are the bits of the last byte not used yet.
        if ((zs.data_type & 128) != 0) {
            const size_t at = (zs.next_in - packed.data()) * 8 - (zs.data_type & 7);
            if ((zs.data_type & 64) != 0) {
                last.endBit = at;
                found = true;
            } else {
                last.headerBit = at;
            }
        }
    }
    const bool whole = zs.total_out == plainSize;
    inflateEnd(&zs);
    if (!found || !whole) {
        throw TZlibError("compression failed");
    }
    return last;
}

// Turns a raw deflate stream into one that more blocks may follow: its last
// block loses the last-block bit and, unless it ends on a byte boundary, is
// followed by an empty stored block that brings it there.
void LeaveOpen(std::vector<uint8_t>& packed, size_t plainSize) {
    const TLastBlock block = FindLastBlock(packed, plainSize);
    packed[block.headerBit / 8] &= static_cast<uint8_t>(~(1u << (block.headerBit % 8)));
    packed.resize((block.endBit + 7) / 8);
    const unsigned used = block.endBit % 8;
    if (used == 0) {
        return;
    }
    // An empty stored block: three zero header bits after the stream's end,
    // zero bits to the byte boundary, then LEN 0 and NLEN 0xFFFF.
    packed.back() &= static_cast<uint8_t>((1u << used) - 1);
    if (used > 5) {
        packed.push_back(0);
    }
    packed.insert(packed.end(), {0x00, 0x00, 0xFF, 0xFF});
}

// Compresses one strip; unless it is the last, leaves it open for the next
// strip to follow at a byte boundary.
void PackStrip(TStrip& strip, bool last, libdeflate_compressor* compressor) {
    strip.adler = libdeflate_adler32(1, strip.plain.data(), strip.plain.size());
    const size_t bound = libdeflate_deflate_compress_bound(compressor, strip.plain.size());
    const std::unique_ptr<uint8_t[]> room = OutputRoom(bound);
    const size_t written = libdeflate_deflate_compress(compressor, strip.plain.data(),
                                                       strip.plain.size(), room.get(), bound);
    if (written == 0) {
        throw TZlibError("compression failed");
    }
    // Room for the empty stored block that may follow.
    strip.packed.reserve(written + 5);
    strip.packed.assign(room.get(), room.get() + written);
    if (!last) {
        LeaveOpen(strip.packed, strip.plain.size());
    }
}

// The cores this process may run on, which under taskset or a container's
// cpuset is fewer than the machine has.
size_t UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// The count follows from the size alone, never from the machine, so that the
// same input gives the same bytes everywhere.
size_t StripCountFor(size_t size) {
    return std::min(size / kStripBytes, kMaxStrips);
}

// Bytes [from, to) of head followed by rest.
void TakePlain(std::span<const uint8_t> head, std::span<const uint8_t> rest, size_t from, size_t to,
               TStrip& strip) {
    if (to <= head.size()) {
        strip.plain = head.subspan(from, to - from);
    } else if (from >= head.size()) {
        strip.plain = rest.subspan(from - head.size(), to - from);
    } else {
        strip.joined.reserve(to - from);
        strip.joined.assign(head.begin() + static_cast<std::ptrdiff_t>(from), head.end());
        strip.joined.insert(strip.joined.end(), rest.begin(),
                            rest.begin() + static_cast<std::ptrdiff_t>(to - head.size()));
        strip.plain = strip.joined;
    }
}

void AppendCompressedInStrips(std::span<const uint8_t> head, std::span<const uint8_t> rest,
                              size_t count, std::vector<uint8_t>& target) {
    const size_t total = head.size() + rest.size();
    std::vector<TStrip> strips(count);
    for (size_t i = 0; i < count; ++i) {
        TakePlain(head, rest, total * i / count, total * (i + 1) / count, strips[i]);
    }
    std::atomic<size_t> next = 0;
    auto work = [&](libdeflate_compressor* compressor) {
        for (size_t i = next++; i < count; i = next++) {
            try {
                PackStrip(strips[i], i + 1 == count, compressor);
            } catch (...) {
                strips[i].error = std::current_exception();
            }
        }
    };
    {
        const size_t cores = UsableCores();
        std::vector<std::jthread> helpers;
        // A helper that cannot start or get a compressor leaves its strips
        // to the others; this thread works through them in any case.
        try {
            helpers.reserve(count);
            for (size_t t = 1; t < std::min({count, cores, kMaxStripThreads}); ++t) {
                helpers.emplace_back([&work] {
                    const Compressor compressor(libdeflate_alloc_compressor(kBestLevel));
                    if (compressor != nullptr) {
                        work(compressor.get());
                    }
                });
            }
        } catch (const std::exception&) {
        }
        work(NewCompressor(kBestLevel).get());
    }
    size_t size = sizeof kZlibHeader + 4;
    uint32_t adler = 1;
    for (const TStrip& strip : strips) {
        if (strip.error) {
            std::rethrow_exception(strip.error);
        }
        size += strip.packed.size();
        adler = static_cast<uint32_t>(
            adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.plain.size())));
    }
    target.reserve(target.size() + size);
    target.insert(target.end(), std::begin(kZlibHeader), std::end(kZlibHeader));
    for (const TStrip& strip : strips) {
        target.insert(target.end(), strip.packed.begin(), strip.packed.end());
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
        target.push_back(static_cast<uint8_t>(adler >> shift));
    }
}

}  // namespace

void AppendDeflated(std::span<const uint8_t> data, std::vector<uint8_t>& target) {
    AppendDeflated(data, {}, target);
}

void AppendDeflated(std::span<const uint8_t> head, std::span<const uint8_t> rest,
                    std::vector<uint8_t>& target) {
    const size_t total = head.size() + rest.size();
    if (!DeflatesInStrips(total)) {
        TStrip whole;
        TakePlain(head, rest, 0, total, whole);
        AppendCompressed(whole.plain, kBestLevel, target);
    } else {
        AppendCompressedInStrips(head, rest, StripCountFor(total), target);
    }
}

bool DeflatesInStrips(size_t bytes) {
    const size_t strips = StripCountFor(bytes);
    // inflate counts a strip's bytes in 32 bits.
    return strips >= 2 && bytes / strips < std::numeric_limits<uInt>::max() / 2;
}

void AppendDeflatedFast(std::span<const uint8_t> data, std::vector<uint8_t>& target) {
    AppendCompressed(data, kFastLevel, target);
}

struct TRunDeflater::TState {
    Compressor compressor = NewCompressor(kFastLevel);
    std::vector<uint8_t> room;  // kept: a fresh buffer per run costs its pages
};

TRunDeflater::TRunDeflater() : state_(std::make_unique<TState>()) {}

TRunDeflater::~TRunDeflater() = default;

void TRunDeflater::Deflate(std::span<const uint8_t> data, TDeflatedRun& run) {
    libdeflate_compressor* const compressor = state_->compressor.get();
    std::vector<uint8_t>& room = state_->room;
    room.resize(std::max(room.size(), libdeflate_deflate_compress_bound(compressor, data.size())));
    const size_t written =
        libdeflate_deflate_compress(compressor, data.data(), data.size(), room.data(), room.size());
    if (written == 0) {
        throw TZlibError("compression failed");
    }
    run.packed.reserve(written + 5);
    run.packed.assign(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(written));
    LeaveOpen(run.packed, data.size());
    run.adler = libdeflate_adler32(1, data.data(), data.size());
    run.plainBytes = data.size();
}

void AppendJoinedRuns(std::span<const TDeflatedRun> runs, std::vector<uint8_t>& target) {
    // libdeflate's header for level 1: deflate, 32 KB window, fastest.
    constexpr uint8_t kFastHeader[] = {0x78, 0x01};
    // An empty fixed block marked last: the stream's end.
    constexpr uint8_t kLastBlock[] = {0x03, 0x00};
    size_t size = sizeof kFastHeader + sizeof kLastBlock + 4;
    uint32_t adler = 1;
    for (const TDeflatedRun& run : runs) {
        size += run.packed.size();
        adler = static_cast<uint32_t>(
            adler32_combine(adler, run.adler, static_cast<z_off_t>(run.plainBytes)));
    }
    target.reserve(target.size() + size);
    target.insert(target.end(), std::begin(kFastHeader), std::end(kFastHeader));
    for (const TDeflatedRun& run : runs) {
        target.insert(target.end(), run.packed.begin(), run.packed.end());
    }
    target.insert(target.end(), std::begin(kLastBlock), std::end(kLastBlock));
    for (int shift = 24; shift >= 0; shift -= 8) {
        target.push_back(static_cast<uint8_t>(adler >> shift));
    }
}

void AppendInflated(std::span<const uint8_t> data, std::vector<uint8_t>& target, size_t maxBytes) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        throw TZlibError("out of memory for decompression");
    }
    const size_t at = target.size();
    const uint8_t* next = data.data();
    size_t left = data.size();
    int rc = Z_OK;
    do {
        if (zs.avail_in == 0 && left > 0) {
            // avail_in is 32 bits wide; feed very large sources in parts.
            const size_t part = std::min<size_t>(left, std::numeric_limits<uInt>::max());
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = static_cast<uInt>(part);
            next += part;
            left -= part;
        }
        const size_t used = target.size();
        if (used - at == maxBytes) {
            rc = Z_STREAM_END;  // as much as the caller takes
            break;
        }
        const size_t block = std::min(kInflateBlock, maxBytes - (used - at));
        target.resize(used + block);
        zs.next_out = target.data() + used;
        zs.avail_out = static_cast<uInt>(block);
        rc = inflate(&zs, Z_NO_FLUSH);
        target.resize(target.size() - zs.avail_out);
        // Z_BUF_ERROR with input left to give is only a pause.
    } while (rc == Z_OK || (rc == Z_BUF_ERROR && (zs.avail_in > 0 || left > 0)));
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        target.resize(at);
        const char* what = rc == Z_BUF_ERROR ? "truncated" : "malformed";
        throw TZlibError(std::string("zlib data is ") + what);
    }
}

}  // namespace vidlomar
