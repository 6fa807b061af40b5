// The library against the direct implementation of the algorithm, byte for
// byte, over sequences of frames as a movie build makes them.
#include <gtest/gtest.h>

#include <random>

#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"
#include "screen_generator.h"
#include "support/gfx_reference.h"

namespace vidlomar {
namespace {

using namespace gfx_options;

// Channel values are spread evenly from 0 to 255: 4 levels give 0, 85, 170 and 255, and 256 levels
// give every byte value. At least 2 levels are needed, because the step divides by levels - 1. A
// fixed seed yields the same picture on every run.
TBitmap Noise(int width, int height, uint32_t seed, int levels) {
    std::mt19937 random(seed);
    TBitmap b(width, height, 24);
    for (auto& v : b.Pixels) {
        v = static_cast<uint8_t>(random() % levels * (255 / (levels - 1)));
    }
    return b;
}

// A frame with a rectangle of other content pasted in.
TBitmap Pasted(const TBitmap& base, const TBitmap& patch, int x0, int y0) {
    TBitmap b = base;
    // The patch is clipped at the right and bottom edges, so it may be as large as the base and
    // still be pasted at an offset.
    for (int y = 0; y < patch.Height && y0 + y < b.Height; ++y) {
        for (int x = 0; x < patch.Width && x0 + x < b.Width; ++x) {
            std::copy_n(patch.Row(y) + x * 3, 3, b.Row(y0 + y) + (x0 + x) * 3);
        }
    }
    return b;
}

// Drives three encoders through the same frames: fast_ without compression, packed_ with it, and
// direct_ as the reference. A delta depends on the palette and kept image left by earlier frames,
// so every frame has to reach all three, and a difference in state shows up in later steps too.
class Pair {
  public:
    void Encode(const TBitmap& b, uint32_t options, bool fullColor = false) {
        const std::vector<uint8_t> expected = direct_.EncodeBitmap(b, options, fullColor);
        const std::vector<uint8_t> out = fast_.EncodeBitmap(b, options, fullColor, false);
        const std::vector<uint8_t> packed = packed_.EncodeBitmap(b, options, fullColor, true);
        // Counted from 1, so a failure message tells which frame of the sequence differed.
        ++step_;
        // A failed ASSERT leaves just this function. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well, instead of going on with
        // encoders that have drifted apart.
        ASSERT_EQ(out, expected) << "step " << step_ << " options " << options;
        // Compressed output takes other paths; its content must not differ.
        ASSERT_EQ(test::ZlibInflate(packed), out) << "step " << step_ << " options " << options;
        ASSERT_EQ(packed_.PaddedWidth(), direct_.paddedWidth) << "step " << step_;
        ASSERT_EQ(fast_.Palette(), direct_.lookup.palette) << "step " << step_;
        ASSERT_EQ(fast_.ChangedRect(), direct_.changedRect) << "step " << step_;
        ASSERT_EQ(fast_.PaddedWidth(), direct_.paddedWidth) << "step " << step_;
        ASSERT_EQ(fast_.TransparentKeyUsed(), direct_.transparentKeyUsed) << "step " << step_;
        // The poor-match flag is compared for palette deltas alone; for other frames the two sides
        // need not agree on it.
        if ((options & kDelta) != 0 && !fullColor) {
            ASSERT_EQ(fast_.PoorMatch(), direct_.poorMatch) << "step " << step_;
        }
        // KeptImage returns null while nothing is kept, so the indices are read only after both
        // sides agree that an image exists.
        ASSERT_EQ(fast_.KeptImage() != nullptr, direct_.hasKept);
        if (direct_.hasKept) {
            ASSERT_EQ(fast_.KeptImage()->indices, direct_.kept.indices) << "step " << step_;
            ASSERT_EQ(packed_.KeptImage()->indices, direct_.kept.indices) << "step " << step_;
        }
    }

    void BottomRight() {
        // The key choice is part of the encoder state, so it is switched in all three together.
        // Pair has no way to switch it back.
        fast_.UseBottomRightKey();
        packed_.UseBottomRightKey();
        direct_.bottomRightKey = true;
    }

    void Keystrokes(const std::vector<uint8_t>& rows, const TKeystrokeHeader& header) {
        const auto expected = direct_.EncodeKeystrokeRows(rows, header);
        const auto out = fast_.EncodeKeystrokeRows(rows, header);
        ASSERT_TRUE(expected.has_value());
        ASSERT_TRUE(out.has_value());
        // The library's keystroke output is compressed and the reference's is plain, so it is
        // inflated before the comparison. packed_ takes no part in this step.
        EXPECT_EQ(test::ZlibInflate(*out), *expected);
        EXPECT_EQ(fast_.KeystrokeRect(), direct_.keystrokeRect);
        EXPECT_EQ(fast_.KeystrokePaddedWidth(), direct_.keystrokePaddedWidth);
    }

  private:
    TGFXLib fast_;
    TGFXLib packed_;
    reference::Encoder direct_;
    int step_ = 0;
};

// The changed rows of `next` against `last`, as the capture stores them.
std::vector<uint8_t> KeystrokeRecord(const TBitmap& last, const TBitmap& next,
                                     TKeystrokeHeader& header) {
    std::vector<uint8_t> rows;
    // These start values let the first changed pixel set both column limits. The pictures must
    // differ somewhere: with no change at all the width in the header would come out as
    // -next.Width.
    int minX = next.Width, maxX = -1, first = -1, lastRow = -1, count = 0;
    for (int y = 0; y < next.Height; ++y) {
        std::vector<uint8_t> row(next.Row(y), next.Row(y) + next.Width * 3);
        bool changed = false;
        for (int x = 0; x < next.Width; ++x) {
            uint8_t* p = row.data() + x * 3;
            // Bytes 3, 2, 1 are reserved to mean unchanged. A real pixel of that colour is moved
            // to 4, 2, 1 first, or it would be taken for an untouched one.
            if (p[0] == 3 && p[1] == 2 && p[2] == 1) {
                p[0] = 4;
            }
            if (std::equal(p, p + 3, last.Row(y) + x * 3)) {
                p[0] = 3, p[1] = 2, p[2] = 1;
            } else {
                changed = true;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
        // Rows without a change are left out, but a changed row is stored at full width, with its
        // unchanged pixels marked.
        if (changed) {
            const int32_t number = y;
            rows.insert(rows.end(), reinterpret_cast<const uint8_t*>(&number),
                        reinterpret_cast<const uint8_t*>(&number) + 4);
            rows.insert(rows.end(), row.begin(), row.end());
            ++count;
            first = first < 0 ? y : first;
            lastRow = y;
        }
    }
    // Changes in rows 3 and 5 at columns 10 to 14 give a count of 2, a width of 5 and a row span
    // of 3, which includes the unchanged row between them.
    header = TKeystrokeHeader{count, maxX - minX + 1, lastRow - first + 1, 0, lastRow, minX, maxX};
    return rows;
}

class ReferenceMatch : public ::testing::TestWithParam<int> {};

// The order of the steps matters, because each delta is made against the state the earlier frames
// left behind. Moving or removing one changes what the later ones test.
TEST_P(ReferenceMatch, SameBytesAsTheDirectAlgorithm) {
    const int kind = GetParam();
    TBitmap first, other;
    if (kind == 0) {
        first = screen::MakeScreen({.width = 360, .height = 240, .photo = false, .seed = 2});
        other = screen::MakeScreen({.width = 360, .height = 240, .photo = true, .seed = 4});
    } else if (kind == 1) {
        // A width of 250 is padded to 256, and noise of 256 levels brings far more colours than a
        // palette holds.
        first = screen::MakeScreen({.width = 250, .height = 170, .photo = true, .seed = 6});
        other = Noise(250, 170, 1, 256);
    } else if (kind == 2) {
        first = Noise(97, 53, 5, 4);  // 64 colours: exact matches and ties
        // Six levels a channel allow up to 216 colours, with values that mostly fall between those
        // of the first picture, so its palette matches them inexactly.
        other = Noise(97, 53, 9, 6);
    } else {
        // Rows of a multiple of 32 pixels need no padding.
        first = screen::MakeScreen({.width = 384, .height = 120, .photo = false, .seed = 3});
        other = screen::MakeScreen({.width = 384, .height = 120, .photo = true, .seed = 5});
    }
    Pair pair;
    pair.Encode(first, kQuantize | kKeepImage);
    // The same frame again gives a delta in which nothing changed.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(first, kDelta | kAlphaTable));

    TBitmap typed = first;
    if (kind == 0) {
        screen::TypeText(typed, 6, 1);
    } else {
        // The patch covers columns 30 to 38 and rows 20 to 24, a small change well inside every
        // picture used here.
        typed = Pasted(first, Noise(9, 5, 3, 256), 30, 20);
    }
    ASSERT_NO_FATAL_FAILURE(pair.Encode(typed, kDelta | kAlphaTable));
    TKeystrokeHeader header;
    // The record describes the same step from first to typed that was just encoded as a delta.
    const std::vector<uint8_t> rows = KeystrokeRecord(first, typed, header);
    ASSERT_NO_FATAL_FAILURE(pair.Keystrokes(rows, header));
    // A change over whole rows, and back.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(Pasted(typed, other, 0, 7), kDelta | kAlphaTable));
    // Returning to typed has to restore exactly the area that the paste covered.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(typed, kDelta | kAlphaTable));

    // Many poorly matched colours in a large region.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(Pasted(typed, other, 10, 10), kDelta | kNoColorTable));
    // A new palette without keeping, then deltas against the old indices.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(other, kQuantize));
    ASSERT_NO_FATAL_FAILURE(pair.Encode(typed, kDelta | kAlphaTable));
    ASSERT_NO_FATAL_FAILURE(pair.Encode(first, kDelta));
    // The movie-wide palette, a key image, a full-colour frame and a delta on it.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(other, kKeepImage));
    ASSERT_NO_FATAL_FAILURE(pair.Encode(first, kQuantize | kTransparentKey));
    // The switch sits between two frames with kTransparentKey, so both ways of choosing the key
    // are compared.
    pair.BottomRight();
    ASSERT_NO_FATAL_FAILURE(pair.Encode(other, kTransparentKey | kAlphaTable));
    // This frame is full colour although kQuantize is set too, and the next delta has to work from
    // whatever it leaves as the kept image.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(typed, kKeepImage | kQuantize, true));
    ASSERT_NO_FATAL_FAILURE(pair.Encode(first, kDelta | kAlphaTable));
    // A smaller frame against the larger kept image.
    TBitmap part(first.Width / 2, first.Height / 3, 24);
    // The part is the top left corner of the other picture, for instance 180 by 80 pixels out of
    // 360 by 240.
    for (int y = 0; y < part.Height; ++y) {
        std::copy_n(other.Row(y), part.Width * 3, part.Row(y));
    }
    ASSERT_NO_FATAL_FAILURE(pair.Encode(part, kDelta | kAlphaTable));
    // A full-size delta follows the small one, to check that the smaller frame left the kept image
    // in the state the reference expects.
    ASSERT_NO_FATAL_FAILURE(pair.Encode(first, kDelta | kAlphaTable));
}

std::string PictureName(const ::testing::TestParamInfo<int>& info) {
    // Indexed by the test parameter, so the names must stay in the order of the kinds in the test
    // body. A new value in the instantiation needs a name here and a branch there.
    static const char* const kNames[] = {"TextScreen", "PhotoScreen", "FewColourNoise",
                                         "UnpaddedTextScreen"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Pictures, ReferenceMatch, ::testing::Values(0, 1, 2, 3), PictureName);

}  // namespace
}  // namespace vidlomar
