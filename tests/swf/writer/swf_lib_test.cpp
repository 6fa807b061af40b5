/*
 * Pins the exact bytes TSWFLib produces for display list, movie and character tags. Most tests run
 * a table of small writes through ExpectBodies, which compares the writer's whole body with a
 * hand-written byte list. The remaining tests cover what a single tag cannot show: the long tag
 * header, moving one writer's tags into a sprite of another, the shared id counter, the size
 * estimate and a refused action.
 */
#include "writer/swf_lib.h"

#include <gtest/gtest.h>

#include <functional>

#include "swf/writer/swf_test_bytes.h"
#include "writer/swf_errors.h"
#include "writer/swf_types.h"

namespace vidlomar {
namespace {

using testing::Bits;
using testing::BodyBytes;
using testing::Bytes;
using testing::Hex;
using testing::Join;

struct TagCase {
    const char* name;
    std::function<void(TSWFLib&)> write;
    Bytes expected;
};

// A fresh writer for each case keeps the cases independent and makes the first character id 1
// every time.
void ExpectBodies(std::span<const TagCase> cases) {
    for (const TagCase& c : cases) {
        TSWFLib swf;
        c.write(swf);
        EXPECT_EQ(Hex(BodyBytes(swf)), Hex(c.expected)) << c.name;
    }
}

TEST(SwfLib, DisplayListTags) {
    const TColorTerms none;
    // Header 0x0685 is code 26 with length 5. The flag byte that follows adds up 1 for move, 2 for
    // a character id, 4 for a matrix, 8 for a colour transform and 0x20 for a name; depth comes
    // before id. Placing with a translation is therefore 2 + 4 = 0x06, and moving alone is 0x01
    // with no id written. PlaceAt and PlaceNamed drop the matrix at (0, 0), but PlaceWithAddColor
    // keeps it.
    const TagCase cases[] = {
        {"PlaceCharacter",
         [](TSWFLib& s) { s.PlaceCharacter(5, 3); },
         {0x85, 0x06, 0x02, 0x03, 0x00, 0x05, 0x00}},
        {"ids and depths keep their low 16 bits",
         [](TSWFLib& s) { s.PlaceCharacter(0x10005, 0x10003); },
         {0x85, 0x06, 0x02, 0x03, 0x00, 0x05, 0x00}},
        {"PlaceOrReplace replacing",
         [](TSWFLib& s) { s.PlaceOrReplace(5, 3, true); },
         {0x85, 0x06, 0x03, 0x03, 0x00, 0x05, 0x00}},
        {"PlaceAt moving to (0, 0) writes no id and no matrix",
         [](TSWFLib& s) { s.PlaceAt(5, 3, Twips(0), Twips(0), true); },
         {0x83, 0x06, 0x01, 0x03, 0x00}},
        {"PlaceAt placing with a translation",
         [](TSWFLib& s) { s.PlaceAt(5, 3, Twips(200), Twips(400), false); },
         Join({{0x89, 0x06, 0x06, 0x03, 0x00, 0x05, 0x00},
               Bits("0 0 01010 0011001000 0110010000")})},
        {"PlaceAt moving left", [](TSWFLib& s) { s.PlaceAt(5, 3, Twips(-20), Twips(0), true); },
         Join({{0x86, 0x06, 0x05, 0x03, 0x00}, Bits("0 0 00110 101100 000000")})},
        {"PlaceNamed at (0, 0) has no matrix",
         [](TSWFLib& s) { s.PlaceNamed("INFO", 7, 100, Twips(0), Twips(0)); },
         {0x8A, 0x06, 0x22, 0x64, 0x00, 0x07, 0x00, 'I', 'N', 'F', 'O', 0x00}},
        {"PlaceNamed with a translation",
         [](TSWFLib& s) { s.PlaceNamed("A", 7, 1, Twips(0), Twips(20)); },
         Join({{0x8A, 0x06, 0x26, 0x01, 0x00, 0x07, 0x00},
               Bits("0 0 00110 000000 010100"),
               {'A', 0x00}})},
        {"PlaceNamed without a name",
         [](TSWFLib& s) { s.PlaceNamed("", 7, 1, Twips(0), Twips(0)); },
         {0x85, 0x06, 0x02, 0x01, 0x00, 0x07, 0x00}},
        {"PlaceWithAddColor writes the matrix at (0, 0) and add terms only",
         [&](TSWFLib& s) { s.PlaceWithAddColor(1, 2, 0, 0, false, MakeColorTerms(0, 0, 0, -128)); },
         Join({{0x8D, 0x06, 0x0E, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00},
               Bits("1 0 1001 000000000 000000000 000000000 110000000")})},
        {"PlaceWithAddColor moving takes pixels",
         [&](TSWFLib& s) { s.PlaceWithAddColor(1, 2, 1, 2, true, MakeColorTerms(0, 0, 0, 0)); },
         Join({{0x88, 0x06, 0x0D, 0x02, 0x00},
               Bits("0 0 00111 0010100 0101000"),
               Bits("1 0 0001 0 0 0 0")})},
        {"PlaceWithColorTransform multiplying",
         [&](TSWFLib& s) {
             // Multiply terms are 8.8 fixed point, so 256 leaves a channel as it is and 128 halves
             // alpha. The bits start with the add flag, the multiply flag and a 4-bit term width,
             // 10 here. With neither kind of term, as in the moving case below, just those six
             // bits remain: 000001 padded to 0x04.
             s.PlaceWithColorTransform(4, 9, false, true, false, none,
                                       MakeColorTerms(256, 256, 256, 128));
         },
         Join({{0x8B, 0x06, 0x0A, 0x09, 0x00, 0x04, 0x00},
               Bits("0 1 1010 0100000000 0100000000 0100000000 0010000000")})},
        {"PlaceWithColorTransform moving",
         [&](TSWFLib& s) { s.PlaceWithColorTransform(4, 9, false, false, true, none, none); },
         {0x84, 0x06, 0x09, 0x09, 0x00, 0x04}},
        {"RemoveObject", [](TSWFLib& s) { s.RemoveObject(3); }, {0x02, 0x07, 0x03, 0x00}},
    };
    ExpectBodies(cases);
}

TEST(SwfLib, MovieAndCharacterTags) {
    // Static storage lets the lambdas below use the data without capturing it.
    static const Bytes kData = {0xAA, 0xBB, 0xCC};
    // Bitmap tags hold id, format, width, height and, for colour-mapped data (format 3), the table
    // size less one, so 0xFF means 256 colours. Alpha changes the tag code from 20 to 36, not the
    // layout. Raw JPEG data gains an id, an empty FF D8 FF D9 pair and its own start and end
    // markers: 2 + 4 + 2 + 2 = 10 bytes.
    const TagCase cases[] = {
        {"SetBackgroundColor",
         [](TSWFLib& s) { s.SetBackgroundColor(0x11, 0x22, 0x33); },
         {0x43, 0x02, 0x11, 0x22, 0x33}},
        {"ShowFrame and End",
         [](TSWFLib& s) {
             s.ShowFrame();
             s.WriteEnd();
         },
         {0x40, 0x00, 0x00, 0x00}},
        {"private string tag",
         [](TSWFLib& s) { s.AddStringTag("ab", 999); },
         {0xC3, 0xF9, 'a', 'b', 0x00}},
        {"Stop action", [](TSWFLib& s) { s.AddSingleAction(7); }, {0x02, 0x03, 0x07, 0x00}},
        {"FrameLabel",
         [](TSWFLib& s) { s.LowLib().WriteFrameLabel("x"); },
         {0xC2, 0x0A, 'x', 0x00}},
        {"empty sprite",
         [](TSWFLib& s) { s.AddSprite({}, 0); },
         {0xC4, 0x09, 0x01, 0x00, 0x00, 0x00}},
        {"paletted bitmap",
         [](TSWFLib& s) { s.AddPalettedBitmap(kData, 32, 2); },
         {0x0B, 0x05, 0x01, 0x00, 0x03, 0x20, 0x00, 0x02, 0x00, 0xFF, 0xAA, 0xBB, 0xCC}},
        {"paletted bitmap with alpha",
         [](TSWFLib& s) { s.AddPalettedBitmapAlpha(kData, 32, 2); },
         {0x0B, 0x09, 0x01, 0x00, 0x03, 0x20, 0x00, 0x02, 0x00, 0xFF, 0xAA, 0xBB, 0xCC}},
        {"lossless colour-mapped with its table size",
         [](TSWFLib& s) { s.AddLosslessBitmap(kData, 4, 1, 15, false); },
         {0x0B, 0x05, 0x01, 0x00, 0x03, 0x04, 0x00, 0x01, 0x00, 0x0F, 0xAA, 0xBB, 0xCC}},
        {"lossless full colour has no table size",
         [](TSWFLib& s) { s.AddLosslessBitmap(kData, 4, 1, 15, true); },
         {0x0A, 0x05, 0x01, 0x00, 0x05, 0x04, 0x00, 0x01, 0x00, 0xAA, 0xBB, 0xCC}},
        {"JPEG without markers: n + 10 bytes",
         [](TSWFLib& s) { s.AddJPEGBitmap(kData); },
         {0x4D, 0x05, 0x01, 0x00, 0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD8, 0xAA, 0xBB, 0xCC, 0xFF,
          0xD9}},
        {"JPEG file: its own start and end markers are not doubled",
         [](TSWFLib& s) {
             // The six source bytes already carry both markers, so the tag grows by the id and the
             // empty pair alone: 6 + 2 + 4 = 12 bytes.
             s.AddJPEGBitmap(Bytes{0xFF, 0xD8, 0xAA, 0xBB, 0xFF, 0xD9});
         },
         {0x4C, 0x05, 0x01, 0x00, 0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD8, 0xAA, 0xBB, 0xFF, 0xD9}},
    };
    ExpectBodies(cases);
}

TEST(SwfLib, LargeBitmapGetsALongHeader) {
    const Bytes data(100, 0x5A);
    TSWFLib swf;
    swf.AddPalettedBitmap(data, 32, 3);
    // A short header has 6 bits for the length, and 0x3F there announces a 32-bit length instead.
    // The payload is 8 bytes of fields plus 100 of data, hence 108.
    const Bytes expected =
        Join({{0x3F, 0x05, 108, 0, 0, 0}, {0x01, 0x00, 0x03, 0x20, 0x00, 0x03, 0x00, 0xFF}, data});
    EXPECT_EQ(Hex(BodyBytes(swf)), Hex(expected));
}

TEST(SwfLib, SpriteTakesAnotherWritersTagsUnchanged) {
    TSWFLib movie;
    const int shape = movie.AddRectangle(0, 0, 2, 2, 0, 0, 0, 100, 100);
    TSWFLib clip;
    // The clip refers to a shape defined in the other writer. This works because an id is a plain
    // number and the sprite ends up in the movie that defines it.
    clip.PlaceCharacter(shape, 1);
    clip.ShowFrame();
    clip.AddSingleAction(7);
    clip.ShowFrame();
    // The offset marks where the sprite begins, so the rectangle's own tag stays out of the
    // comparison. The sprite's length is 4 + 15 = 19 bytes.
    const size_t before = movie.Body().size();
    const int sprite = movie.AddSprite(clip.Body(), clip.FrameCount());
    EXPECT_EQ(shape, 1);
    EXPECT_EQ(sprite, 2);
    const Bytes tail(movie.Body().begin() + static_cast<std::ptrdiff_t>(before),
                     movie.Body().end());
    const Bytes expected = Join({{0xD3, 0x09, 0x02, 0x00, 0x02, 0x00},
                                 {0x85, 0x06, 0x02, 0x01, 0x00, 0x01, 0x00},
                                 {0x40, 0x00},
                                 {0x02, 0x03, 0x07, 0x00},
                                 {0x40, 0x00}});
    EXPECT_EQ(Hex(tail), Hex(expected));
}

TEST(SwfLib, IdsAreSharedByCharactersAndCountedPerWriter) {
    static const Bytes kData = {0};
    TSWFLib movie;
    EXPECT_EQ(movie.AddRectangle(0, 0, 1, 1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(movie.AddPalettedBitmap(kData, 32, 1), 2);
    EXPECT_EQ(movie.AddJPEGBitmap(kData), 3);
    // Asking for an id uses it up, so the sprite after it gets 5.
    EXPECT_EQ(movie.NextCharacterId(), 4);
    EXPECT_EQ(movie.AddSprite({}, 0), 5);
    TSWFLib other;
    EXPECT_EQ(other.NextCharacterId(), 1);
}

TEST(SwfLib, SoundBytesAreLeftOutOfTheEstimate) {
    TSWFLib swf;
    // The sound tag takes 2 header bytes and 4 of payload, and ShowFrame takes 2, which makes a
    // body of 8. The sound count covers the payload without its header, so 4 is subtracted rather
    // than 6.
    swf.LowLib().BeginTag(14);
    swf.LowLib().WriteU32(0);
    swf.LowLib().EndTag();
    swf.ShowFrame();
    EXPECT_EQ(swf.EstimatedFileSize(), 8 + 23);
    EXPECT_EQ(swf.SoundBytes(), 4);
    EXPECT_EQ(swf.EstimatedFileSizeWithoutSound(), 8 + 23 - 4);
}

TEST(SwfLib, ActionsWithArgumentsCannotStandAlone) {
    TSWFLib swf;
    // Action codes from 0x80 up carry a length and data, which a single code cannot supply. The
    // refusal must also leave the body empty.
    EXPECT_THROW(swf.AddSingleAction(0x81), TSwfArgumentError);
    EXPECT_TRUE(swf.Body().empty());
}

}  // namespace
}  // namespace vidlomar
