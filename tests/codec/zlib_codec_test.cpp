/*
 * Checks the codec from both sides against independent implementations: what it deflates must be
 * readable by zlib and libdeflate, and what zlib deflates must be readable by it. Bytes and Filled
 * build repeatable data from fixed seeds, so a test can ask for the same data twice and compare.
 * InflateAll is the shared check on compressed output, as it inflates with the codec and then has
 * zlib confirm where the stream ends. Later groups cover output built from strips or joined runs,
 * whose bytes must not depend on the cores or on how the input is cut, and then damaged streams,
 * exact sizes and prefixes.
 */
#include "gfx/zlib_codec.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <tuple>

#include "gfx/gfx_errors.h"
#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"
#include "screen_generator.h"

namespace vidlomar {
namespace {

// Gives the sample called by name. A name that matches none of the tests here falls through to the
// 1 MiB sample, which is how "blocks" is reached. The generator starts from the same seed on every
// call, so separate calls return equal bytes, and tests rely on that when they call it again for
// the expected content.
std::vector<uint8_t> Bytes(const char* name) {
    std::mt19937 random(11);
    const std::string kind = name;
    if (kind == "empty") {
        return {};
    }
    if (kind == "one byte") {
        return {42};
    }
    if (kind == "noise") {
        std::vector<uint8_t> v(200000);
        for (auto& b : v) {
            b = static_cast<uint8_t>(random());
        }
        return v;
    }
    // More than one inflate block of zeros and text.
    std::vector<uint8_t> v(1 << 20, 0);
    // Every 97th byte becomes a letter and the zeros between stay: i = 0 gives 'a', i = 97 gives
    // 97 % 26 = 19 and so 't', i = 194 gives 'm'.
    for (size_t i = 0; i < v.size(); i += 97) {
        v[i] = static_cast<uint8_t>('a' + i % 26);
    }
    return v;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level) {
    // size goes into compress2 as the room in the buffer and comes back as the length written.
    // Starting from zlib's worst-case bound leaves room even for noise, and the resize below then
    // drops the unused tail.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level);
    out.resize(size);
    return out;
}

class ZlibRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(ZlibRoundTrip, DeflateAndDeflateFastAreReadByZlib) {
    const std::vector<uint8_t> data = Bytes(GetParam());
    // Both are static functions with one signature, so a braced list can hold their addresses and
    // one body tests the two.
    for (auto deflate : {&TGFXLib::Deflate, &TGFXLib::DeflateFast}) {
        // A fresh copy on each turn, because the call empties its source and the second function
        // would otherwise get nothing.
        std::vector<uint8_t> source = data;
        // Bytes already in the target must survive: the stream is appended after them, and so the
        // inflate below starts at offset 2.
        std::vector<uint8_t> target = {'A', 'B'};
        deflate(source, target);
        EXPECT_TRUE(source.empty());
        // This asserts instead of expecting, since begin() + 2 further down is valid only if the
        // two bytes are still there.
        ASSERT_GE(target.size(), 2u);
        EXPECT_EQ(target[0], 'A');
        EXPECT_EQ(test::ZlibInflate(std::vector<uint8_t>(target.begin() + 2, target.end())), data);
    }
}

// The opposite direction: zlib writes and the codec reads. A successful Inflate appends to the
// target, keeping the 'A', and empties the source.
TEST_P(ZlibRoundTrip, InflateReadsZlibOutput) {
    const std::vector<uint8_t> data = Bytes(GetParam());
    std::vector<uint8_t> source = ZlibCompress(data, 6);
    std::vector<uint8_t> target = {'A'};
    TGFXLib::Inflate(source, target);
    EXPECT_TRUE(source.empty());
    std::vector<uint8_t> expected = {'A'};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(target, expected);
}

INSTANTIATE_TEST_SUITE_P(Data, ZlibRoundTrip,
                         ::testing::Values("empty", "one byte", "noise", "blocks"));

// With a most count, inflating stops there: the rest is not read.
TEST(ZlibCodecTest, InflateStopsAtTheMostItIsAskedFor) {
    const std::vector<uint8_t> data = Bytes("blocks");
    const std::vector<uint8_t> stream = ZlibCompress(data, 6);
    // The counts run from nothing to one byte more than the content's 1048576. For that last count
    // std::min brings the expected length back to the whole content, so asking for too much is no
    // error when the stream is complete.
    for (const size_t most :
         {size_t{0}, size_t{1}, size_t{90112}, size_t{90113}, data.size(), data.size() + 1}) {
        std::vector<uint8_t> target = {'A'};
        AppendInflated(stream, target, most);
        std::vector<uint8_t> expected = {'A'};
        expected.insert(expected.end(), data.begin(),
                        data.begin() + static_cast<std::ptrdiff_t>(std::min(most, data.size())));
        EXPECT_EQ(target, expected) << most;
    }
    // A stream cut short before the most is still an error.
    std::vector<uint8_t> cut;
    EXPECT_THROW(AppendInflated(std::span(stream).first(stream.size() / 2), cut, data.size()),
                 TZlibError);
}

TEST(ZlibCodecTest, DeflateCompressesBetterThanDeflateFast) {
    std::vector<uint8_t> text;
    for (int i = 0; i < 200000; ++i) {
        // The phrase is 20 characters long, and every 997 bytes its letters move on by 0, 1 or 2
        // codes. At i = 997 the character is phrase[17] = 'o', and 997 / 997 % 3 = 1 makes it 'p'.
        // The data stays repetitive without being one plain period.
        text.push_back(static_cast<uint8_t>("the quick brown fox "[i % 20] + (i / 997) % 3));
    }
    // Each call empties its source, so each gets its own copy of the text.
    std::vector<uint8_t> a = text, b2 = text, best, fast;
    TGFXLib::Deflate(a, best);
    TGFXLib::DeflateFast(b2, fast);
    EXPECT_LT(best.size(), fast.size());
}

// Large inputs are compressed in strips of 192 KB or more, one more per
// 192 KB up to eight, and joined into one stream; these sizes sit on both
// sides of the points where the count of strips changes.
constexpr size_t kStrip = 192 * 1024;

// Builds size bytes of a kind. The seed is the size, so the same kind and size give the same bytes
// again, while another size draws another sequence. A kind not named in the branches becomes the
// mixed one: bytes 0 to 69999 are random, 70000 to 139999 are zero, and random ones start again at
// 140000.
std::vector<uint8_t> Filled(const std::string& kind, size_t size) {
    std::mt19937 random(static_cast<uint32_t>(size));
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i) {
        if (kind == "equal") {
            v[i] = 'e';
        } else if (kind == "noise") {
            v[i] = static_cast<uint8_t>(random());
        } else if (kind == "words") {
            static const std::string kWords[] = {"strip ", "deflate ", "block ", "zlib ", "bit "};
            const std::string& word = kWords[random() % 5];
            // The last word is cut to the space left, so the copy never runs past the end of v.
            const size_t n = std::min(word.size(), size - i);
            std::copy_n(word.begin(), n, v.begin() + static_cast<std::ptrdiff_t>(i));
            // The loop's own ++i adds the last step: after "strip " at i = 0, i becomes 5 here and
            // 6 for the next word.
            i += n - 1;
        } else {
            // Stretches that libdeflate stores beside stretches it codes.
            v[i] = (i / 70000) % 2 == 0 ? static_cast<uint8_t>(random()) : 0;
        }
    }
    return v;
}

// zlib's own inflate, which must use the stream to its last byte.
std::vector<uint8_t> InflateAll(const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out;
    // The codec's own inflate runs first, because the length it finds sizes the buffer for zlib.
    // This result is what the callers compare with their data.
    AppendInflated(stream, out);
    z_stream zs{};
    inflateInit(&zs);
    // zlib declares next_in without const by default, though inflate only reads from it.
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(stream.size());
    // One byte more than the content keeps the buffer from being empty when the content is, as
    // zlib refuses a null output pointer.
    std::vector<uint8_t> scratch(out.size() + 1);
    zs.next_out = scratch.data();
    zs.avail_out = static_cast<uInt>(scratch.size());
    // With Z_FINISH the whole stream has to be done in this one call. Z_STREAM_END also means that
    // zlib found the checksum to match; a stream that is cut, or too long for scratch, gives
    // another result.
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(zs.avail_in, 0u) << "bytes after the end of the stream";
    inflateEnd(&zs);
    return out;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    AppendDeflated(data, out);
    return out;
}

// Runs `f` with this thread, and the threads it starts, on one core.
template <typename F>
auto OnOneCore(F f) {
    // The present mask is kept for two uses: picking a core this thread may really run on, and
    // putting the mask back at the end.
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the lowest core allowed. Core 0 can't be assumed, since the process may itself be
    // confined to other cores.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    // Process id 0 stands for the calling thread. Threads inherit the mask of the one that starts
    // them, so those started inside f share this core, while threads already running keep their
    // own mask.
    sched_setaffinity(0, sizeof one, &one);
    auto result = f();
    // Without this, the tests that follow in the same process would stay on one core.
    sched_setaffinity(0, sizeof all, &all);
    return result;
}

class StripRoundTrip : public ::testing::TestWithParam<std::tuple<const char*, size_t>> {};

// The packed bytes must be a function of the data alone. They are made three times, the last time
// on a single core, so a result that varied with timing or with the number of cores would show up
// as a difference.
TEST_P(StripRoundTrip, InflatesBackAndIsTheSameOnEveryCall) {
    const auto [kind, size] = GetParam();
    const std::vector<uint8_t> data = Filled(kind, size);
    const std::vector<uint8_t> packed = Deflated(data);
    EXPECT_EQ(InflateAll(packed), data);
    EXPECT_EQ(Deflated(data), packed);
    EXPECT_EQ(OnOneCore([&] { return Deflated(data); }), packed) << "depends on the cores";
}

// By the rule given at kStrip, 393215 bytes make one strip and 393216 make two, 597601 make three,
// 1572863 make seven and 1572864 eight, and 1769805 stay at eight. The last argument builds test
// names such as "equal_393216", as the default names would be bare numbers.
INSTANTIATE_TEST_SUITE_P(Sizes, StripRoundTrip,
                         ::testing::Combine(::testing::Values("equal", "noise", "words", "mixed"),
                                            ::testing::Values(0, 1, 2 * kStrip - 1, 2 * kStrip,
                                                              2 * kStrip + 1, 3 * kStrip + 7777,
                                                              8 * kStrip - 1, 8 * kStrip,
                                                              9 * kStrip + 333)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A strip may end at any bit of its last byte; a run of sizes meets them all.
TEST(ZlibCodecTest, StripsEndingAtEveryBitOffsetJoin) {
    for (size_t extra = 0; extra < 40; ++extra) {
        // The sizes go from 393216 to 393216 + 39 * 37 = 394659, well below three strips, so the
        // count stays at two and only the place where the strips end moves.
        const std::vector<uint8_t> data = Filled("equal", 2 * kStrip + extra * 37);
        ASSERT_EQ(InflateAll(Deflated(data)), data) << data.size() << " bytes";
    }
}

// Two pieces give the bytes of the whole they make, wherever the cut falls:
// at either end, inside the first strip, on a strip's edge, in a later strip.
class TwoPieces : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

// Compares packed bytes and not just inflated content, so cutting the input must not influence how
// it is compressed. The leading 7 shows that both overloads append.
TEST_P(TwoPieces, GiveTheBytesOfTheirWhole) {
    const auto [size, cut] = GetParam();
    const std::vector<uint8_t> data = Filled("mixed", size);
    const std::span<const uint8_t> all(data);
    // Cuts beyond the size are brought back to it. For the 100-byte input, 768 and the larger cuts
    // all mean that the first piece is the whole and the second is empty.
    const size_t at = std::min(cut, size);
    std::vector<uint8_t> packed = {7};
    AppendDeflated(all.first(at), all.subspan(at), packed);
    std::vector<uint8_t> expected = {7};
    AppendDeflated(data, expected);
    EXPECT_EQ(packed, expected);
}

// 597601 bytes, which 3 does not divide: 597600 / 3 = 199200 with one byte over. That is why the
// cuts below include both 199200 and 199201.
constexpr size_t kThreeStrips = 3 * kStrip + 7777;

INSTANTIATE_TEST_SUITE_P(Cuts, TwoPieces,
                         ::testing::Combine(::testing::Values(100, kThreeStrips),
                                            ::testing::Values(0, 1, 768, kThreeStrips / 3,
                                                              kThreeStrips / 3 + 1, 2 * kStrip,
                                                              kThreeStrips)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "_at_" +
                                    std::to_string(std::get<1>(info.param));
                         });

class ScreenInStrips : public ::testing::TestWithParam<bool> {};

// Uses an encoded screen as input, without and with a photo, and limits what splitting may cost.
// The yardstick is the same frame packed by libdeflate at level 9 in one piece: if that takes
// 100000 bytes, the strips must take fewer than 102000.
TEST_P(ScreenInStrips, InflatesBackAndCostsLittleSize) {
    TGFXLib gfx;
    const std::vector<uint8_t> frame =
        gfx.EncodeBitmap(screen::MakeScreen({.width = 1920, .height = 1080, .photo = GetParam()}),
                         gfx_options::kQuantize | gfx_options::kKeepImage, false, false);
    const std::vector<uint8_t> packed = Deflated(frame);
    EXPECT_EQ(InflateAll(packed), frame);

    libdeflate_compressor* whole = libdeflate_alloc_compressor(9);
    std::vector<uint8_t> single(libdeflate_zlib_compress_bound(whole, frame.size()));
    // The return value is the length written. It would be 0 if the stream did not fit, and the
    // size check below would then fail.
    single.resize(
        libdeflate_zlib_compress(whole, frame.data(), frame.size(), single.data(), single.size()));
    libdeflate_free_compressor(whole);
    EXPECT_LT(static_cast<double>(packed.size()), 1.02 * static_cast<double>(single.size()));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenInStrips, ::testing::Values(false, true));

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct BadStream {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The same input and level give the same stream again, so a length or position taken from one call
// is valid in the result of another.
std::vector<uint8_t> Good() {
    return ZlibCompress(Bytes("blocks"), 9);
}

// Works on its own copy. keep should be no more than the size, as a larger value would add zeros
// instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t keep) {
    v.resize(keep);
    return v;
}

// XOR with a nonzero mask always changes the byte, whatever it was: 0x00 becomes 0x55 and 0x55
// becomes 0x00. The position must lie inside v.
std::vector<uint8_t> Flip(std::vector<uint8_t> v, size_t at) {
    v[at] ^= 0x55;
    return v;
}

class InflateFailures : public ::testing::TestWithParam<BadStream> {};

// A failed Inflate must leave no trace: the source is not emptied as it is on success, and the
// target holds no partly inflated bytes.
TEST_P(InflateFailures, ThrowAndLeaveBothStreams) {
    std::vector<uint8_t> source = GetParam().bytes;
    std::vector<uint8_t> target = {'x'};
    EXPECT_THROW(TGFXLib::Inflate(source, target), TZlibError);
    EXPECT_EQ(source, GetParam().bytes);
    EXPECT_EQ(target, (std::vector<uint8_t>{'x'}));
}

// A zlib header read as a big-endian number must be a multiple of 31. 0x789C = 31 * 996 passes and
// 0x789D leaves 1 over. In 0x79 the low four bits name method 9 where deflate is 8. 0x78BB = 31 *
// 997 passes, but its 0x20 bit asks for a preset dictionary. The stream ends in a four-byte
// checksum, which the two checksum cases shorten and alter; position 40 lies in the compressed
// data.
INSTANTIATE_TEST_SUITE_P(
    Data, InflateFailures,
    ::testing::Values(BadStream{"Empty", {}}, BadStream{"HeaderOnly", {0x78, 0x9C}},
                      BadStream{"BadHeaderCheck", {0x78, 0x9D, 0x03, 0x00}},
                      BadStream{"NotDeflate", {0x79, 0x9C, 0x03, 0x00}},
                      BadStream{"PresetDictionary", {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00}},
                      BadStream{"CutInTheMiddle", Cut(Good(), Good().size() / 2)},
                      BadStream{"ChecksumCut", Cut(Good(), Good().size() - 1)},
                      BadStream{"WrongChecksum", Flip(Good(), Good().size() - 1)},
                      BadStream{"DamagedData", Flip(Good(), 40)}),
    [](const auto& info) { return std::string(info.param.name); });

// The same streams make InflateExactly return false and not throw. Size 0 matters because an empty
// target needs no bytes, yet a bad stream must still not count as a success.
TEST_P(InflateFailures, AreNoExactInflation) {
    for (const size_t size : {size_t{0}, Bytes("blocks").size()}) {
        std::vector<uint8_t> target(size);
        EXPECT_FALSE(InflateExactly(GetParam().bytes, target)) << size;
    }
}

// The exact inflation fills its target only when the content has its size.
struct ExactCase {
    const char* name;
    const char* data;
    ptrdiff_t sizeChange;  // of the target, against the content
    bool trailing;         // bytes after the stream
    bool inflates;
};

class InflateExactlyTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(InflateExactlyTest, FillsATargetOfTheContentsSizeOnly) {
    const ExactCase& c = GetParam();
    const std::vector<uint8_t> data = Bytes(c.data);
    std::vector<uint8_t> stream = ZlibCompress(data, 1);
    if (c.trailing) {
        // These bytes come after the checksum. The TrailingBytes case expects success, so
        // InflateExactly stops at the end of the stream and ignores what follows.
        stream.insert(stream.end(), {1, 2, 3});
    }
    // The sum is made in signed arithmetic so that a change of -1 gives 1048575 for "blocks". The
    // change must not take the size below zero.
    std::vector<uint8_t> target(
        static_cast<size_t>(static_cast<ptrdiff_t>(data.size()) + c.sizeChange));
    EXPECT_EQ(InflateExactly(stream, target), c.inflates);
    // After a failure the content of the target is left unchecked, so callers can't count on it.
    if (c.inflates) {
        EXPECT_EQ(target, data);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, InflateExactlyTest,
                         ::testing::Values(ExactCase{"Blocks", "blocks", 0, false, true},
                                           ExactCase{"Empty", "empty", 0, false, true},
                                           ExactCase{"Noise", "noise", 0, false, true},
                                           ExactCase{"TrailingBytes", "blocks", 0, true, true},
                                           ExactCase{"TargetShort", "blocks", -1, false, false},
                                           ExactCase{"TargetLong", "blocks", 1, false, false},
                                           ExactCase{"OneByteTargetLong", "one byte", 1, false,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// want is the size of the target and got the count that InflatePrefix must return, so got is never
// above want in the table.
struct PrefixCase {
    const char* name;
    std::vector<uint8_t> stream;
    size_t want;
    size_t got;
};

class InflatePrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(InflatePrefixTest, GivesWhatTheStreamHoldsUpToTheTarget) {
    const PrefixCase& c = GetParam();
    std::vector<uint8_t> target(c.want);
    ASSERT_EQ(InflatePrefix(c.stream, target), c.got);
    const std::vector<uint8_t> data = Bytes("blocks");
    // Only the bytes reported as inflated are compared. Where got is 0 the range is empty and the
    // returned count is the whole test.
    EXPECT_TRUE(
        std::equal(target.begin(), target.begin() + static_cast<ptrdiff_t>(c.got), data.begin()));
}

// Unlike Inflate, the prefix form reports trouble through its count: a stream cut after its two
// header bytes, one that is not zlib and an empty one each give 0. Asking for 1048586 bytes gives
// the 1048576 there are.
INSTANTIATE_TEST_SUITE_P(
    Data, InflatePrefixTest,
    ::testing::Values(PrefixCase{"Header", Good(), 54, 54}, PrefixCase{"Nothing", Good(), 0, 0},
                      PrefixCase{"Whole", Good(), Bytes("blocks").size(), Bytes("blocks").size()},
                      PrefixCase{"MoreThanThere", Good(), Bytes("blocks").size() + 10,
                                 Bytes("blocks").size()},
                      PrefixCase{"CutShort", Cut(Good(), 2), 54, 0},
                      PrefixCase{"NotZlib", {0x79, 0x9C, 0x03, 0x00}, 54, 0},
                      PrefixCase{"Empty", {}, 54, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vidlomar

namespace vidlomar {
namespace {

// libdeflate's inflate of a whole zlib stream, of a known size.
std::vector<uint8_t> LibdeflateInflated(const std::vector<uint8_t>& stream, size_t size) {
    // Because a place for the real length is passed, libdeflate accepts content shorter than size.
    // The resize to got then lets the caller's comparison reveal it; content longer than size
    // fails the result check.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out(size);
    size_t got = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), size, &got);
    libdeflate_free_decompressor(d);
    EXPECT_EQ(result, LIBDEFLATE_SUCCESS);
    out.resize(got);
    return out;
}

// Runs of every kind, joined in any order and any number, even none, make
// the stream of their data one after the other for zlib and libdeflate alike.
TEST(DeflatedRuns, JoinInAnyOrderIntoTheStreamOfTheirData) {
    // Piece 4 is empty and piece 0 is a single byte, so joining has to cope with runs that hold
    // little or nothing.
    const std::vector<std::vector<uint8_t>> pieces = {
        Filled("equal", 1),          Filled("noise", 70000), Filled("words", 100001),
        Filled("mixed", 2 * kStrip), Filled("equal", 0),     Filled("words", 3)};
    TRunDeflater deflater;
    std::vector<TDeflatedRun> runs(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        deflater.Deflate(pieces[i], runs[i]);
    // The empty order must still give a valid stream of no data. Others use a piece more than
    // once, as {2, 2, 2} does, so a run may not depend on its place or on what stood before it
    // when it was made.
    const std::vector<std::vector<size_t>> orders = {
        {}, {0}, {2}, {0, 1, 2, 3, 4, 5}, {5, 3, 3, 1, 4, 0, 2}, {2, 2, 2}};
    for (const std::vector<size_t>& order : orders) {
        std::vector<TDeflatedRun> joined;
        std::vector<uint8_t> expected;
        for (const size_t i : order) {
            joined.push_back(runs[i]);
            expected.insert(expected.end(), pieces[i].begin(), pieces[i].end());
        }
        std::vector<uint8_t> stream = {9};
        AppendJoinedRuns(joined, stream);
        ASSERT_EQ(stream[0], 9);
        // The 9 has shown that joining appends; it goes now because the readers expect the zlib
        // header at the first byte.
        stream.erase(stream.begin());
        EXPECT_EQ(InflateAll(stream), expected) << order.size() << " runs";
        EXPECT_EQ(LibdeflateInflated(stream, expected.size()), expected);
    }
}

// A run may end at any bit of its last byte; a run of sizes meets them all.
TEST(DeflatedRuns, EndingAtEveryBitOffsetJoin) {
    TRunDeflater deflater;
    std::vector<TDeflatedRun> runs(2);
    for (size_t extra = 0; extra < 40; ++extra) {
        const std::vector<uint8_t> first = Filled("words", 5000 + extra * 37);
        const std::vector<uint8_t> second = Filled("mixed", 3000);
        // The deflater and both runs are used again on each turn, so Deflate must replace what a
        // run held before. Leftovers would appear in the joined stream.
        deflater.Deflate(first, runs[0]);
        deflater.Deflate(second, runs[1]);
        std::vector<uint8_t> stream;
        AppendJoinedRuns(runs, stream);
        std::vector<uint8_t> expected = first;
        expected.insert(expected.end(), second.begin(), second.end());
        ASSERT_EQ(InflateAll(stream), expected) << first.size() << " bytes";
    }
}

}  // namespace
}  // namespace vidlomar
