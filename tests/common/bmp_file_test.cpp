#include "image/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "errors.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

TBitmap Gradient(int width, int height, int bits) {
    TBitmap b(width, height, bits);
    for (size_t i = 0; i < b.Pixels.size(); ++i) b.Pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    return b;
}

std::string LittleEndian(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A 1 x 2 bitmap written from the format's layout: headers, then rows.
std::string HandMadeBmp(int32_t height, uint16_t bits, uint32_t compression, const std::string& rows) {
    std::string header = "BM" + LittleEndian(54 + static_cast<uint32_t>(rows.size())) + LittleEndian(0) +
                         LittleEndian(54) + LittleEndian(40) + LittleEndian(1) +
                         LittleEndian(static_cast<uint32_t>(height));
    header += std::string{1, 0, static_cast<char>(bits), 0};
    header += LittleEndian(compression) + LittleEndian(static_cast<uint32_t>(rows.size())) + std::string(16, '\0');
    return header + rows;
}

TEST(BmpFile, RoundTripsBothDepthsAndOddWidths) {
    for (const auto& [w, h, bits] : {std::tuple{1, 1, 24}, {3, 2, 24}, {5, 7, 24}, {3, 2, 32}}) {
        const TBitmap original = Gradient(w, h, bits);
        const std::string file = EncodeBmp(original);
        const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
        EXPECT_EQ(file.size(), 54 + rowBytes * h);
        EXPECT_EQ(DecodeBmp(file, "x"), original);
    }
}

TEST(BmpFile, ReadsBottomUpAndTopDownRows) {
    // Blue pixel then red pixel in file order, each row padded to 4 bytes.
    const std::string rows = std::string("\xff\x00\x00\x00", 4) + std::string("\x00\x00\xff\x00", 4);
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
    const Case cases[] = {
        {"GIF89a" + std::string(60, '\0'), "Not a bitmap file"},
        {HandMadeBmp(2, 8, 0, rows), "8 bits per pixel"},
        {HandMadeBmp(2, 24, 1, rows), "Compressed"},
        {HandMadeBmp(2, 24, 0, rows.substr(0, 6)), "Truncated"},
        {HandMadeBmp(0, 24, 0, rows), "Bad bitmap size"},
        {HandMadeBmp(2, 24, 0, rows).substr(0, 30), "Not a bitmap file"},
    };
    for (const Case& c : cases) {
        try {
            DecodeBmp(c.bytes, "/p/frame1.vqz");
            ADD_FAILURE() << c.why;
        } catch (const TFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
            EXPECT_EQ(error.path(), "/p/frame1.vqz");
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
    if (std::system("command -v /usr/bin/convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is missing";
    testing::TempFolder folder;
    TBitmap picture(3, 2, 24);
    picture.Row(0)[2] = 255;                                  // top-left red
    picture.Row(1)[3 * 2 + 1] = 255;                          // bottom-right green
    SaveBmpFile(folder.File("p.bmp"), picture);
    const std::string command = "/usr/bin/convert '" + folder.File("p.bmp") + "' -depth 8 txt:- > '" +
                                folder.File("p.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = ReadFileBytes(folder.File("p.txt"));
    EXPECT_NE(text.find("3,2,255"), std::string::npos) << text;  // the header names the size
    EXPECT_NE(text.find("0,0: (255,0,0)"), std::string::npos) << text;
    EXPECT_NE(text.find("2,1: (0,255,0)"), std::string::npos) << text;
    EXPECT_NE(text.find("1,0: (0,0,0)"), std::string::npos) << text;
}

}  // namespace
}  // namespace vidlomar
