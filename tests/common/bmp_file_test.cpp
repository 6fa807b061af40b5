/*
 * Checks the bitmap reader and writer in three ways: by round trips, against files put together
 * byte by byte, and through another program that reads a saved file. Gradient supplies pictures
 * for the round trips, while HandMadeBmp lets a test set header fields that EncodeBmp might never
 * write. Failures must arrive as a TFileError that carries the path the caller gave, even when the
 * bytes came from memory.
 */
#include "image/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "errors.h"
#include "fs/file_bytes.h"
#include "support/little_endian.h"
#include "support/patterned_bitmap.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using testing::Le16;
using testing::Le32;

// The pattern gives neighbouring indexes different values, 11 then 48 then 85, so swapped or
// shifted bytes break the comparison.
TBitmap Gradient(int width, int height, int bits) {
    return testing::PatternedBitmap(width, height, bits, [](size_t i) { return i * 37 + 11; });
}

// A 1 x 2 bitmap written from the format's layout: headers, then rows.
std::string HandMadeBmp(int32_t height, uint16_t bits, uint32_t compression,
                        const std::string& rows) {
    // The pixel data starts at 54, after a 14-byte file header and a 40-byte info header. A
    // negative height keeps its bits in the cast, so -2 is stored as 0xFFFFFFFE.
    std::string header = "BM" + Le32(54 + static_cast<uint32_t>(rows.size())) + Le32(0) + Le32(54) +
                         Le32(40) + Le32(1) + Le32(static_cast<uint32_t>(height));
    header += Le16(1) + Le16(bits);
    // The 16 zero bytes fill the resolution and palette fields that end the info header.
    header += Le32(compression) + Le32(static_cast<uint32_t>(rows.size())) + std::string(16, '\0');
    return header + rows;
}

TEST(BmpFile, RoundTripsBothDepthsAndOddWidths) {
    for (const auto& [w, h, bits] : {std::tuple{1, 1, 24}, {3, 2, 24}, {5, 7, 24}, {3, 2, 32}}) {
        const TBitmap original = Gradient(w, h, bits);
        const std::string file = EncodeBmp(original);
        // Rows are padded to whole 4-byte units: width 3 at 24 bits is (72 + 31) / 32 = 3 units or
        // 12 bytes, and width 5 is 4 units or 16 bytes.
        const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
        EXPECT_EQ(file.size(), 54 + rowBytes * h);
        EXPECT_EQ(DecodeBmp(file, "x"), original);
    }
}

TEST(BmpFile, ReadsBottomUpAndTopDownRows) {
    // Blue pixel then red pixel in file order, each row padded to 4 bytes.
    const std::string rows =
        std::string("\xff\x00\x00\x00", 4) + std::string("\x00\x00\xff\x00", 4);
    // Pixels are stored blue, green, red, so index 0 is blue and index 2 is red. A positive height
    // means the first row in the file is the bottom one.
    const TBitmap bottomUp = DecodeBmp(HandMadeBmp(2, 24, 0, rows), "x");
    EXPECT_EQ(bottomUp.Row(0)[2], 0xff);  // the last file row is the top
    EXPECT_EQ(bottomUp.Row(1)[0], 0xff);
    const TBitmap topDown = DecodeBmp(HandMadeBmp(-2, 24, 0, rows), "x");
    EXPECT_EQ(topDown.Row(0)[0], 0xff);
    EXPECT_EQ(topDown.Row(1)[2], 0xff);
}

TEST(BmpFile, RejectsWhatItCannotReadWithThePath) {
    const std::string rows(8, '\0');
    struct Case {
        std::string bytes;
        const char* why;
    };
    // Each entry spoils one thing. The rows need 2 * 4 = 8 bytes, so 6 are too few, and 30 bytes
    // end inside the headers.
    const Case cases[] = {
        {"GIF89a" + std::string(60, '\0'), "Not a bitmap file"},
        {HandMadeBmp(2, 8, 0, rows), "8 bits per pixel"},
        {HandMadeBmp(2, 24, 1, rows), "Compressed"},
        {HandMadeBmp(2, 24, 0, rows.substr(0, 6)), "Truncated"},
        {HandMadeBmp(0, 24, 0, rows), "Bad bitmap size"},
        {HandMadeBmp(2, 24, 0, rows).substr(0, 30), "Not a bitmap file"},
    };
    for (const Case& c : cases) {
        // Caught by hand because both the message and the path are examined; ADD_FAILURE is
        // reached only if nothing was thrown.
        try {
            DecodeBmp(c.bytes, "/p/frame1.vqz");
            ADD_FAILURE() << c.why;
        } catch (const TFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
            EXPECT_EQ(error.Path(), "/p/frame1.vqz");
        }
    }
}

// A file is read no further than the rows its headers declare: what follows
// (here 64 GiB of a sparse file, more than memory holds) is never read.
TEST(BmpFile, LoadReadsNoFurtherThanTheDeclaredRows) {
    const testing::TempFolder folder;
    const std::string path = folder.File("thumb.bmp");
    const TBitmap original = Gradient(3, 2, 24);
    SaveBmpFile(path, original);
    std::filesystem::resize_file(path, uint64_t{64} << 30);
    EXPECT_EQ(LoadBmpFile(path), original);
}

TEST(BmpFile, APeerReaderSeesOurPixels) {
    if (std::system("command -v /usr/bin/convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is missing";
    testing::TempFolder folder;
    // The check of pixel 1,0 at the end relies on a new bitmap being black.
    TBitmap picture(3, 2, 24);
    picture.Row(0)[2] = 255;          // top-left red
    // Pixel 2 starts at byte 3 * 2 = 6, and its green is one further.
    picture.Row(1)[3 * 2 + 1] = 255;  // bottom-right green
    SaveBmpFile(folder.File("p.bmp"), picture);
    const std::string command = "/usr/bin/convert '" + folder.File("p.bmp") +
                                "' -depth 8 txt:- > '" + folder.File("p.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = ReadFileBytes(folder.File("p.txt"));
    EXPECT_NE(text.find("3,2,255"), std::string::npos) << text;  // the header names the size
    EXPECT_NE(text.find("0,0: (255,0,0)"), std::string::npos) << text;
    EXPECT_NE(text.find("2,1: (0,255,0)"), std::string::npos) << text;
    EXPECT_NE(text.find("1,0: (0,0,0)"), std::string::npos) << text;
}

}  // namespace
}  // namespace vidlomar
