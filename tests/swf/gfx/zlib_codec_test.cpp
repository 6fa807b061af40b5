/*
 * Checks TGFXLib's deflate and inflate calls against zlib streams in both directions. The round
 * trips also pin that output is appended to what the target already holds and that the source ends
 * up empty. A broken stream must instead throw TZlibError and leave both vectors as they were.
 * Bytes supplies the data for the round trips and, through Good, for the streams that are then cut
 * or damaged.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "gfx/gfx_errors.h"
#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"

namespace vidlomar {
namespace {

// The seed is fixed, so one name gives equal bytes on each call. A name not tested for here, such
// as "blocks", falls through to the 1 MiB case at the end.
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
    // 97 is 3 * 26 + 19, so the letter moves on by 19 each time: offsets 0, 97 and 194 hold a, t
    // and m.
    for (size_t i = 0; i < v.size(); i += 97) {
        v[i] = static_cast<uint8_t>('a' + i % 26);
    }
    return v;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level) {
    // compress2 takes the buffer's capacity in size and leaves the stream's real length there,
    // hence the resize after it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level);
    out.resize(size);
    return out;
}

class ZlibRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(ZlibRoundTrip, DeflateAndDeflateFastAreReadByZlib) {
    const std::vector<uint8_t> data = Bytes(GetParam());
    for (auto deflate : {&TGFXLib::Deflate, &TGFXLib::DeflateFast}) {
        // Copied anew for each function, because the call empties its source.
        std::vector<uint8_t> source = data;
        std::vector<uint8_t> target = {'A', 'B'};
        deflate(source, target);
        EXPECT_TRUE(source.empty());
        ASSERT_GE(target.size(), 2u);
        EXPECT_EQ(target[0], 'A');
        EXPECT_EQ(test::ZlibInflate(std::vector<uint8_t>(target.begin() + 2, target.end())), data);
    }
}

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

TEST(ZlibCodecTest, DeflateCompressesBetterThanDeflateFast) {
    std::vector<uint8_t> text;
    // The phrase repeats every 20 bytes, but its characters shift by 0, 1 or 2 in turn every 997
    // bytes: byte 997 is the o of "fox" plus 1, a p.
    for (int i = 0; i < 200000; ++i) {
        text.push_back(static_cast<uint8_t>("the quick brown fox "[i % 20] + (i / 997) % 3));
    }
    std::vector<uint8_t> a = text, b2 = text, best, fast;
    TGFXLib::Deflate(a, best);
    TGFXLib::DeflateFast(b2, fast);
    EXPECT_LT(best.size(), fast.size());
}

struct BadStream {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Good() {
    return ZlibCompress(Bytes("blocks"), 9);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t keep) {
    v.resize(keep);
    return v;
}

// XOR with a nonzero value changes the byte whatever it was, so the stream is sure to differ.
std::vector<uint8_t> Flip(std::vector<uint8_t> v, size_t at) {
    v[at] ^= 0x55;
    return v;
}

class InflateFailures : public ::testing::TestWithParam<BadStream> {};

// The target starts with a byte in it, so that clearing it on failure would show as well as
// appending part of the output.
TEST_P(InflateFailures, ThrowAndLeaveBothStreams) {
    std::vector<uint8_t> source = GetParam().bytes;
    std::vector<uint8_t> target = {'x'};
    EXPECT_THROW(TGFXLib::Inflate(source, target), TZlibError);
    EXPECT_EQ(source, GetParam().bytes);
    EXPECT_EQ(target, (std::vector<uint8_t>{'x'}));
}

// A zlib header read as a big-endian number must divide by 31. 0x789C does; 0x789D leaves 1, and
// 0x799C leaves 8 besides naming method 9 instead of 8. 0x78BB divides, but its 0x20 bit asks for
// a preset dictionary. ChecksumCut holds all the compressed data and lacks just the last checksum
// byte.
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

}  // namespace
}  // namespace vidlomar
