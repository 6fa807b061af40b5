/*
 * Takes a frame through its clipboard form and back, and pastes it into a frame list. Clip builds
 * the sample from the fixture's table, and each test starts from it: one compares the decoded clip
 * with the original, one damages the encoded bytes and looks for the matching reason, and one
 * pastes the decoded rows.
 */
#include "editing/frame_clip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framefiles/frame_picture_file.h"
#include "frames/frame_codes.h"
#include "store/editing/frame_list_fixture.h"

namespace vidlomar {
namespace {

using testing::Cell;
using testing::Shade;

class FrameClipTest : public ::testing::Test, public testing::FrameListFixture {
  protected:
    // Frame 2 with a caption, as a clip with one image file.
    TFrameClip Clip() {
        AddFrames({1, 2});
        AddObject(2, TObjectKind::Caption);
        TFrameClip clip;
        // Two rows: the frame's own and its caption's.
        clip.rows = edits.FrameRowsOf(2);
        const std::vector<uint8_t> picture = EncodeFramePicture(Shade(20));
        clip.picture.assign(picture.begin(), picture.end());
        // The explicit length of 5 keeps the zero byte and the line break in the content. Both
        // would end it early if the decoder looked for a terminator instead of using the stated
        // size.
        clip.files = {{"stamp.bmp", std::string("BM\0\r\n", 5)}};
        return clip;
    }
};

TEST_F(FrameClipTest, AFrameRoundTripsThroughTheClipboardForm) {
    const TFrameClip clip = Clip();
    const std::string bytes = EncodeFrameClip(clip);
    EXPECT_TRUE(bytes.starts_with("Vidlomar frame clip 1\r\n"));
    const TFrameClip back = DecodeFrameClip(bytes);
    ASSERT_EQ(back.rows.rows.size(), 2u);
    EXPECT_EQ(back.rows.rows, clip.rows.rows);
    EXPECT_EQ(back.picture, clip.picture);
    EXPECT_EQ(back.files, clip.files);
    EXPECT_EQ(back.rows.FrameId(), 2);
}

TEST_F(FrameClipTest, GarbledOrForeignClipsAreRefusedWithTheirReason) {
    const std::string good = EncodeFrameClip(Clip());
    const size_t rows = good.find("rows ");
    // The 2 skips the line break, so the offset stands on the word picture itself.
    const size_t picture = good.find("\r\npicture ") + 2;
    struct Case {
        const char* label;
        std::string bytes;
        const char* says;
    };
    std::string badPicture = good;
    // The search finds the end of the picture's header line; 2 bytes further the data starts, so 5
    // hits its fourth byte. XOR with a nonzero value is certain to change it while the length
    // stays right.
    badPicture[good.find("\r\n", picture) + 5] ^= 0x55;
    std::string badRow = good;
    // Three characters replace three, so the stated size still fits and only the row's content is
    // wrong.
    badRow.replace(good.find("\"", rows), 3, "\"x\"");
    const Case cases[] = {
        {"empty", "", "cut short"},
        {"another program's text", "hello\r\n", "no frame"},
        {"a later version", "Vidlomar frame clip 2\r\nrows 0\r\n\r\n", "another version"},
        {"cut short", good.substr(0, good.size() / 2), "damaged"},
        {"a size past the end", "Vidlomar frame clip 1\r\nrows 999\r\nabc\r\n", "damaged"},
        {"no size", "Vidlomar frame clip 1\r\nrows\r\n", "damaged"},
        {"a damaged row", badRow, "damaged"},
        {"a damaged picture", badPicture, "picture is damaged"},
        {"no picture", good.substr(0, picture), "no frame row or no picture"},
        {"a file outside its folder", good + "file ../x 1\r\nA\r\n", "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            DecodeFrameClip(c.bytes);
            ADD_FAILURE() << "taken";
        } catch (const TFrameClipError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST_F(FrameClipTest, APastedClipBecomesAFrameOfItsOwn) {
    const TFrameClip clip = DecodeFrameClip(EncodeFrameClip(Clip()));
    // The callback receives the new FrameID and writes the picture under it. The rows still carry
    // id 2, which is taken, so the paste must give them id 3.
    const int number = edits.PasteRows(clip.rows, 1, false, [&](int32_t id) {
        std::ofstream(File(id, kFramePictureExt), std::ios::binary) << clip.picture;
    });
    EXPECT_EQ(number, 1);
    EXPECT_EQ(FrameIds(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ReadFramePictureFile(File(3, kFramePictureExt)), Shade(20));
    EXPECT_EQ(RowsOf(3).size(), 2u);
    EXPECT_EQ(Cell(RowsOf(3)[1], TFrameField::Type),
              TValue(static_cast<int32_t>(TObjectKind::Caption)));
}

}  // namespace
}  // namespace vidlomar
