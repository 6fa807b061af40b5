/*
 * Reads a JPEG written by ImageMagick's convert, so the reader is tested against a foreign
 * encoder, and then feeds it bytes that are no complete JPEG. Those must raise TFileError carrying
 * the path that was passed in.
 */
#include "gfx/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "errors.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

TEST(JpegReader, ReadsAPeersPictureAsBlueGreenRed) {
    if (std::system("command -v /usr/bin/convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is missing";
    testing::TempFolder folder;
    const std::string path = folder.File("red.jpg");
    ASSERT_EQ(
        std::system(("/usr/bin/convert -size 9x4 xc:'#ff0000' -quality 95 '" + path + "'").c_str()),
        0);
    const TBitmap picture = LoadJpegFile(path);
    ASSERT_EQ(picture.Width, 9);
    ASSERT_EQ(picture.Height, 4);
    // The last pixel of the last row also shows that the rows have the right length. The limits
    // leave 8 levels for JPEG loss.
    const uint8_t* pixel = picture.Row(3) + 8 * 3;
    EXPECT_LE(pixel[0], 8);
    EXPECT_LE(pixel[1], 8);
    EXPECT_GE(pixel[2], 247);
}

TEST(JpegReader, OtherDataIsAFileError) {
    // The explicit length makes the third input exactly three bytes, the start of a JPEG and
    // nothing more.
    for (const std::string& bytes :
         {std::string(), std::string("not a jpeg at all"), std::string("\xff\xd8\xff", 3)}) {
        try {
            DecodeJpeg(bytes, "/x/pic.jpg");
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const TFileError& error) {
            EXPECT_EQ(error.Path(), "/x/pic.jpg");
        }
    }
}

}  // namespace
}  // namespace vidlomar
