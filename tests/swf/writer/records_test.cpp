/*
 * Checks the bit layout of matrices and colour transforms, and the byte order of packed colours.
 * Each record is written alone through Written into a fresh TSWFLowLib, and the resulting tag
 * buffer is compared with a bit string.
 */
#include <gtest/gtest.h>

#include "swf/writer/swf_test_bytes.h"
#include "writer/swf_low_lib.h"
#include "writer/swf_records.h"
#include "writer/swf_types.h"

namespace vidlomar {
namespace {

using testing::Bits;
using testing::Bytes;
using testing::Hex;
using testing::TagBytes;

// Works for any type with a Write(TSWFLowLib&) method. No FlushBits call is made here, yet the
// expected bytes include the padded last byte.
template <typename Record>
Bytes Written(const Record& record) {
    TSWFLowLib low;
    low.WriteUBits(3, 5);  // a record starts from a clean bit state
    low.ResetBits();
    record.Write(low);
    return TagBytes(low);
}

TEST(SwfRecords, Matrices) {
    struct Row {
        const char* name;
        TMatrix matrix;
        Bytes expected;
    };
    // Stands in the places of a scale or rotation pair whose flag is false; such a pair is not
    // written at all.
    const Fixed16 zero;
    const Row rows[] = {
        {"translate (0, 0)", TMatrix::Translate(Twips(0), Twips(0)), {0x02, 0x00}},
        {"translate (200, 400)", TMatrix::Translate(Twips(200), Twips(400)),
         Bits("0 0 01010 0011001000 0110010000")},
        {"translate (-20, 0)", TMatrix::Translate(Twips(-20), Twips(0)),
         Bits("0 0 00110 101100 000000")},
        {"scale 20.0",
         TMatrix(true, Fixed16::FromInt(20), Fixed16::FromInt(20), false, zero, zero, Twips(200),
                 Twips(400)),
         Bits("1 10110 0101000000000000000000 0101000000000000000000 0 01010 0011001000 "
              "0110010000")},
        {"rotate",
         TMatrix(false, zero, zero, true, Fixed16::FromRaw(0x10000), Fixed16::FromRaw(-0x10000),
                 Twips(0), Twips(0)),
         Bits("0 1 10010 010000000000000000 110000000000000000 00001 0 0")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Hex(Written(r.matrix)), Hex(r.expected)) << r.name;
}

// Two flags, add and then multiply, are followed by a 4-bit width shared by all the terms. 256
// needs 9 bits and a sign, so its width is 10 (1010). In the last row the add terms are not
// written, but their 1000 still raises the width to 11.
TEST(SwfRecords, ColorTransforms) {
    struct Row {
        const char* name;
        TColorTransform transform;
        Bytes expected;
    };
    const TColorTerms none;
    const Row rows[] = {
        {"empty", TColorTransform(false, false, none, none), {0x04}},
        {"alpha add -128 needs 9 bits",
         TColorTransform(true, false, MakeColorTerms(0, 0, 0, -128), none),
         Bits("1 0 1001 000000000 000000000 000000000 110000000")},
        {"multiply only", TColorTransform(false, true, none, MakeColorTerms(256, 128, 0, 256)),
         Bits("0 1 1010 0100000000 0010000000 0000000000 0100000000")},
        {"multiply terms come before add terms",
         TColorTransform(true, true, MakeColorTerms(10, -10, 0, 0),
                         MakeColorTerms(256, 256, 256, 256)),
         Bits("1 1 1010 0100000000 0100000000 0100000000 0100000000 "
              "0000001010 1111110110 0000000000 0000000000")},
        {"an absent half still sets the width",
         TColorTransform(false, true, MakeColorTerms(1000, 0, 0, 0), MakeColorTerms(1, 1, 1, 1)),
         Bits("0 1 1011 00000000001 00000000001 00000000001 00000000001")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Hex(Written(r.transform)), Hex(r.expected)) << r.name;
}

// Red is in the lowest byte and alpha in the highest. ColorWithAlpha replaces an alpha that is
// already there, FF by 80, and leaves the colour bytes alone.
TEST(SwfRecords, PackedColours) {
    EXPECT_EQ(MakeRGBA(0x11, 0x22, 0x33, 0x44), 0x44332211u);
    EXPECT_EQ(ColorWithAlpha(0xFF332211u, 0x80), 0x80332211u);
    EXPECT_EQ(MakeColorTerms(1, -2, 3, -4), (TColorTerms{1, -2, 3, -4}));
}

}  // namespace
}  // namespace vidlomar
