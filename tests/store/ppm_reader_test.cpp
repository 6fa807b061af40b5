/*
 * Decodes small binary PPM images held in strings and checks the bitmap's size, channel order and
 * scaling, then feeds in malformed data and expects a file error that carries the source name.
 */
#include "image/ppm_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "errors.h"

namespace vidlomar {
namespace {

TEST(PpmReader, ReadsRedGreenBlueAsBlueGreenRed) {
    struct Row {
        std::string header;
        uint8_t expectedRed;  // of the file's sample 200
    };
    const Row rows[] = {
        {"P6\n2 1\n255\n", 200},
        {"P6 2 1 255 ", 200},
        {"P6\n# pdftoppm\n2 # two wide\n1\n255\n", 200},
        {"P6\n2 1\n250\n", 204},  // stretched to 0..255
    };
    for (const Row& row : rows) {
        // Two pixels in file order: red 200, green 16, blue 32, then pure blue. With a maximum of
        // 250 the first sample becomes 200 * 255 / 250 = 204.
        const std::string bytes = row.header + std::string("\xc8\x10\x20\x00\x00\xff", 6);
        const TBitmap picture = DecodePpm(bytes, "p.ppm");
        ASSERT_EQ(picture.Width, 2) << row.header;
        ASSERT_EQ(picture.Height, 1);
        ASSERT_EQ(picture.BitsPerPixel, 24);
        EXPECT_EQ(picture.Pixels[2], row.expectedRed) << row.header;
        // The second pixel starts at byte 3 with its blue, and its red, 0, comes last at byte 5.
        EXPECT_EQ(picture.Pixels[3], 255);  // above a maximum of 250: clamped
        EXPECT_EQ(picture.Pixels[5], 0);
    }
}

TEST(PpmReader, OtherDataIsAFileErrorNamingTheSource) {
    // In turn: no data, another format, too few samples, a maximum above 255, zero width, a header
    // with nothing after the maximum, and a width too large for an int.
    for (const std::string& bytes : {std::string(), std::string("P5\n1 1\n255\n\x01", 12),
                                     std::string("P6\n2 2\n255\n\x01\x02\x03"),
                                     std::string("P6\n1 1\n65535\n\x00\x00\x00\x00\x00\x00", 19),
                                     std::string("P6\n0 1\n255\n"), std::string("P6\n1 1\n255"),
                                     std::string("P6\n99999999999 1\n255\n")}) {
        try {
            DecodePpm(bytes, "/x/page-1.ppm");
            ADD_FAILURE() << "accepted " << bytes;
        } catch (const TFileError& error) {
            EXPECT_EQ(error.Path(), "/x/page-1.ppm");
        }
    }
}

}  // namespace
}  // namespace vidlomar
