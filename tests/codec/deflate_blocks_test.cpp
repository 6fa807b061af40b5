/*
 * Holds ScanDeflateBlocks to zlib's own account of where the last block of a raw deflate stream
 * begins and ends, counted in bits. Data makes input of several kinds, RawDeflated packs it with
 * libdeflate, and ZlibLastBlock walks the result block by block for the expected positions. The
 * last test feeds a wrong size, a cut stream and flipped bits, and expects a refusal or an end
 * inside the buffer.
 */
#include "gfx/deflate_blocks.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "screen_generator.h"

namespace vidlomar {
namespace {

std::vector<uint8_t> Data(const std::string& kind) {
    std::mt19937 random(5);
    if (kind == "screen")
        return screen::MakeScreen({.width = 640, .height = 200}).Pixels;
    if (kind == "photo")
        return screen::MakeScreen({.width = 800, .height = 600, .photo = true}).Pixels;
    std::vector<uint8_t> v(kind == "short" ? 40 : 300000);
    for (size_t i = 0; i < v.size(); ++i) {
        // In "mixed", stretches 0, 2 and 4 are random and 1 and 3 are all 'm'; 300000 bytes end
        // 20000 into stretch 4. Both "short" and "text" reach the last branch, whose sentence is
        // 24 characters long.
        if (kind == "noise")
            v[i] = static_cast<uint8_t>(random());
        else if (kind == "mixed")  // stored stretches beside coded ones
            v[i] = (i / 70000) % 2 == 0 ? static_cast<uint8_t>(random()) : 'm';
        else
            v[i] = static_cast<uint8_t>("short text, said twice; "[i % 24]);
    }
    return v;
}

std::vector<uint8_t> RawDeflated(const std::vector<uint8_t>& data, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    // Room for the worst case, so the call below cannot return 0 for lack of space; its result is
    // the real length.
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// zlib's inflate, stopping at every block: where the last block starts and ends.
TLastBlock ZlibLastBlock(const std::vector<uint8_t>& packed) {
    z_stream zs{};
    // Negative window bits tell zlib to expect raw deflate, with no zlib header or checksum.
    inflateInit2(&zs, -MAX_WBITS);
    std::vector<uint8_t> scratch(1 << 16);
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    TLastBlock last;
    for (;;) {
        // zs starts zeroed, so the first pass sets up the buffer as well. The output is
        // overwritten unread, since the positions are all that matter.
        if (zs.avail_out == 0) {
            zs.next_out = scratch.data();
            zs.avail_out = static_cast<uInt>(scratch.size());
        }
        if (inflate(&zs, Z_BLOCK) != Z_OK)
            break;
        // 128 marks a stop at a block boundary. Other returns, such as a full buffer, just go
        // round again.
        if ((zs.data_type & 128) != 0) {
            // The low three bits count unused bits of the last byte read: 10 bytes taken with 3
            // unused gives bit 77.
            const size_t at = (zs.next_in - packed.data()) * 8 - (zs.data_type & 7);
            // 64 means the block just finished was the last. Otherwise another block starts here,
            // and later ones overwrite headerBit. Raw inflate does not stop before the first
            // block, so a single block leaves headerBit at its initial value.
            if ((zs.data_type & 64) != 0) {
                last.endBit = at;
                break;
            }
            last.headerBit = at;
        }
    }
    inflateEnd(&zs);
    return last;
}

class ScanDeflateBlocksTest : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

// Fixed, dynamic and stored blocks, one or many, at every level libdeflate has.
TEST_P(ScanDeflateBlocksTest, FindsTheLastBlockWhereZlibDoes) {
    const auto [kind, level] = GetParam();
    const std::vector<uint8_t> data = Data(kind);
    const std::vector<uint8_t> packed = RawDeflated(data, level);
    const std::optional<TLastBlock> scanned = ScanDeflateBlocks(packed, data.size());
    ASSERT_TRUE(scanned);
    const TLastBlock zlib = ZlibLastBlock(packed);
    EXPECT_EQ(scanned->headerBit, zlib.headerBit);
    EXPECT_EQ(scanned->endBit, zlib.endBit);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScanDeflateBlocksTest,
                         ::testing::Combine(::testing::Values("short", "text", "noise", "mixed",
                                                              "screen", "photo"),
                                            ::testing::Values(0, 1, 6, 12)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_level" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Another size, a cut stream or damaged bytes are no stream it can follow.
TEST(ScanDeflateBlocks, RefusesStreamsOfAnotherSizeOrDamaged) {
    const std::vector<uint8_t> data = Data("screen");
    const std::vector<uint8_t> packed = RawDeflated(data, 1);
    EXPECT_FALSE(ScanDeflateBlocks(packed, data.size() - 1));
    EXPECT_FALSE(ScanDeflateBlocks(packed, data.size() + 1));
    EXPECT_FALSE(ScanDeflateBlocks({packed.data(), packed.size() / 2}, data.size()));
    EXPECT_FALSE(ScanDeflateBlocks({}, data.size()));
    // Any damage ends in an answer; the answer is the sound one when it is one.
    for (size_t at = 0; at < packed.size(); at += 7) {
        std::vector<uint8_t> damaged = packed;
        damaged[at] ^= 0x24;
        if (const std::optional<TLastBlock> scanned = ScanDeflateBlocks(damaged, data.size())) {
            EXPECT_LE(scanned->endBit, damaged.size() * 8);
        }
    }
}

}  // namespace
}  // namespace vidlomar
