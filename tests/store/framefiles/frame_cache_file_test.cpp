/*
 * Pins down the byte layout of a cached picture: the encoded stream first, then a fixed trailer
 * with its geometry. Encoding and decoding are checked against each other and against literal
 * bytes.
 */
#include "framefiles/frame_cache_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "errors.h"

namespace vidlomar {
namespace {

TEST(FrameCacheFile, TrailerFollowsTheStream) {
    TEncodedPicture picture;
    picture.stream = {0xAA, 0xBB, 0xCC};
    // Right and bottom are inclusive: 109 - 10 + 1 gives the width 100, and 69 - 20 + 1 the height
    // 50.
    picture.region = TGfxRect{10, 20, 109, 69};
    picture.width = 100;
    picture.height = 50;
    picture.rowWidth = 128;
    const std::vector<uint8_t> bytes = EncodeCache(picture);
    // Height, width, row width, left, top, right, bottom; little-endian.
    const std::vector<uint8_t> expected = {0xAA, 0xBB, 0xCC, 50, 0,  0,  0, 100, 0,  0, 0,
                                           128,  0,    0,    0,  10, 0,  0, 0,   20, 0, 0,
                                           0,    109,  0,    0,  0,  69, 0, 0,   0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DecodeCache(bytes, "c.vqq"), picture);
}

TEST(FrameCacheFile, NegativeValuesAndEmptyStreamRoundTrip) {
    // With no stream the trailer is the whole file, and the negative numbers must keep their sign.
    TEncodedPicture picture;
    picture.region = TGfxRect{-1, -2, -3, -4};
    picture.width = -5;
    EXPECT_EQ(DecodeCache(EncodeCache(picture), "c.vqq"), picture);
}

TEST(FrameCacheFile, ShorterThanTrailerIsFileError) {
    // The trailer is seven 4-byte numbers, 28 bytes, so 27 is one short.
    const std::vector<uint8_t> bytes(27, 0);
    EXPECT_THROW(DecodeCache(bytes, "c.vqq"), TFileError);
}

}  // namespace
}  // namespace vidlomar
