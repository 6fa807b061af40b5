#include "framefiles/frame_picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "errors.h"
#include "gfx/zlib_codec.h"
#include "image/bmp_file.h"
#include "support/patterned_bitmap.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

TBitmap Gradient(int width, int height, int bitsPerPixel) {
    return testing::PatternedBitmap(width, height, bitsPerPixel,
                                    [](size_t i) { return i * 7 + 1; });
}

std::vector<uint8_t> Deflated(const std::string& bytes) {
    std::vector<uint8_t> out;
    AppendDeflatedFast({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out);
    return out;
}

struct PictureCase {
    int width, height, bitsPerPixel;
};

class FramePictureRoundTrip : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FramePictureRoundTrip, KeepsPixelsAndFormat) {
    const auto [width, height, bits] = GetParam();
    const TBitmap picture = Gradient(width, height, bits);
    const std::vector<uint8_t> file = EncodeFramePicture(picture);
    EXPECT_EQ(DecodeFramePicture(file, "x.vqz"), picture);

    // The content is a bitmap file with the bottom row first, padded to 4 bytes.
    std::vector<uint8_t> image;
    AppendInflated(file, image);
    ASSERT_GE(image.size(), 54u);
    EXPECT_EQ(image[0], 'B');
    EXPECT_EQ(image[1], 'M');
    const size_t rowBytes = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
    EXPECT_EQ(image.size(), 54 + rowBytes * height);
    EXPECT_TRUE(std::equal(picture.Row(height - 1), picture.Row(height - 1) + picture.Stride(),
                           image.begin() + 54));
    const std::string bmp = EncodeBmp(picture);
    EXPECT_EQ(image, std::vector<uint8_t>(bmp.begin(), bmp.end()));
}

INSTANTIATE_TEST_SUITE_P(Formats, FramePictureRoundTrip,
                         ::testing::Values(PictureCase{5, 3, 24},  // row padding
                                           PictureCase{1, 1, 24}, PictureCase{4, 2, 32}));

// A picture read into the buffer of another, larger or smaller, of either
// format comes out as read into a fresh one.
TEST(FramePictureFile, ReadIntoAUsedPictureGivesTheSamePicture) {
    const std::vector<PictureCase> pictures = {{5, 3, 24}, {64, 40, 32}, {1, 1, 24}, {7, 9, 32}};
    TBitmap reused;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [width, height, bits] : pictures) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const TBitmap picture = Gradient(width, height, bits);
            DecodeFramePicture(EncodeFramePicture(picture), "x.vqz", reused);
            EXPECT_EQ(reused, picture);
        }
    }
}

// Files of another bitmap layout than the writer's are read as well.
TEST(FramePictureFile, ReadsOtherBitmapLayouts) {
    const TBitmap picture = Gradient(6, 4, 24);
    const std::string bmp = EncodeBmp(picture);
    // Top-down rows: a negative height, the rows in order.
    std::string topDown = bmp.substr(0, 54);
    const int32_t minusFour = -4;
    std::memcpy(topDown.data() + 22, &minusFour, 4);
    const size_t rowBytes = 20;
    for (int y = 0; y < 4; ++y)
        topDown += bmp.substr(54 + static_cast<size_t>(3 - y) * rowBytes, rowBytes);
    // Two bytes between the headers and the rows.
    std::string gap = bmp.substr(0, 54) + std::string(2, '\0') + bmp.substr(54);
    gap[10] = 56;
    // Bytes after the rows.
    const std::string trailing = bmp + "tail";
    for (const std::string& file : {topDown, gap, trailing}) {
        EXPECT_EQ(DecodeFramePicture(Deflated(file), "x.vqz"), picture);
    }
}

TEST(FramePictureFile, BadDataRaisesFileErrorWithPath) {
    const std::string bmp = EncodeBmp(Gradient(6, 4, 24));
    std::vector<uint8_t> truncatedStream = Deflated(bmp);
    truncatedStream.resize(truncatedStream.size() / 2);
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        truncatedStream,
        Deflated("not a bitmap at all, just text that inflates fine"),
        Deflated(bmp.substr(0, bmp.size() - 10)),  // rows cut short
        Deflated(bmp.substr(0, 54)),               // headers only
        {0x78, 0x01, 0xFF, 0xFF},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            DecodeFramePicture(cases[i], "/data/frame7.vqz");
            ADD_FAILURE() << "no error";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.Path(), "/data/frame7.vqz");
        }
    }
}

TEST(FramePictureFile, MissingFileRaisesFileErrorWithPath) {
    try {
        ReadFramePictureFile("/nonexistent/frame1.vqz");
        ADD_FAILURE() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Path(), "/nonexistent/frame1.vqz");
    }
}

// What is not a regular file is refused at once, saying what it is: a named
// pipe never blocks the read, a link to a device is not read for ever.
TEST(FramePictureFile, NotAFileSaysWhatItIs) {
    const testing::TempFolder folder;
    std::filesystem::create_directory(folder.File("folder.vqz"));
    ASSERT_EQ(::mkfifo(folder.File("pipe.vqz").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.vqz"));
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"folder.vqz", "Is a folder, not a file"},
                 {"pipe.vqz", "Is a named pipe, not a file"},
                 {"zero.vqz", "Is a device, not a file"}};
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        try {
            ReadFramePictureFile(path);
            ADD_FAILURE() << c.name;
        } catch (const TFileError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(c.why).append(": ") + path);
        }
    }
}

// The stream is read no further than the picture its headers declare can take:
// what follows (64 GiB of a sparse file, more than memory holds) is never read.
TEST(FramePictureFile, ReadsNoFurtherThanTheDeclaredPicture) {
    const testing::TempFolder folder;
    const TBitmap picture = Gradient(64, 40, 32);
    const std::string bmp = EncodeBmp(picture);
    // The writer's layout and another (a gap before the rows) take either reading path.
    std::string gap = bmp.substr(0, 54) + std::string(2, '\0') + bmp.substr(54);
    gap[10] = 56;
    for (const std::vector<uint8_t>& stream : {EncodeFramePicture(picture), Deflated(gap)}) {
        const std::string path = folder.File("frame1.vqz");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(stream.data()),
                   static_cast<std::streamsize>(stream.size()));
        std::filesystem::resize_file(path, uint64_t{64} << 30);
        EXPECT_EQ(ReadFramePictureFile(path), picture);
    }
}

TEST(FramePictureFile, To24BitDropsAlpha) {
    TBitmap picture(2, 1, 32);
    picture.Pixels = {1, 2, 3, 200, 4, 5, 6, 100};
    const TBitmap plain = To24Bit(picture);
    EXPECT_EQ(plain.BitsPerPixel, 24);
    EXPECT_EQ(plain.Pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace vidlomar
