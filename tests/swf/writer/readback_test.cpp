// A movie that uses every operation of the writer, read back by the
// inspector's reader: every length, record and bit field must parse to the
// end of its tag, and the tags come in the order they were written.

#include "swf/writer/readback.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "fs/file_bytes.h"
#include "support/temp_folder.h"
#include "swf_reader.h"
#include "writer/swf_lib.h"
#include "writer/swf_shape.h"

namespace vidlomar {
namespace {

// Deflates test pixels with zlib. compressBound gives the largest size the result can have, so the
// buffer is big enough; compress2 then replaces `size` with the real length, and the resize cuts
// off the rest.
std::vector<uint8_t> Compressed(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

TEST(SwfReadBack, EveryOperationParsesToTheEndOfItsTag) {
    testing::TempFolder folder;
    TSWFLib swf;
    swf.SetHeader(Twips(12800), Twips(9600), 20, 4);
    swf.AddStringTag("build 7", 999);
    swf.SetBackgroundColor(1, 2, 3);
    // The returned id is what the later Place calls refer to.
    const int rect = swf.AddRectangle(10, 20, 100, 50, 0x0000FF, 0xFF0000, 2, 50, -1);
    // The raw data is a palette of 256 entries with 3 bytes each, 768 in all, and then one index
    // byte for each of the 32 * 2 pixels. The alpha variant below has 4 bytes per entry, hence
    // 1024.
    const int paletted =
        swf.AddPalettedBitmap(Compressed(std::vector<uint8_t>(768 + 32 * 2)), 32, 2);
    swf.AddPalettedBitmapAlpha(Compressed(std::vector<uint8_t>(1024 + 32 * 2)), 32, 2);
    swf.AddLosslessBitmap(Compressed(std::vector<uint8_t>(4 * 3 * 2)), 3, 2, 0, true);
    // Just the JPEG start marker FF D8, one byte, and the end marker FF D9.
    swf.AddJPEGBitmap(std::vector<uint8_t>{0xFF, 0xD8, 0x01, 0xFF, 0xD9});
    // A shape is built in a fixed order: the bounds give it its id, then come the header, the
    // drawing and Finish.
    TSWFShape picture(swf.LowLib());
    const int pictureId = picture.SetBounds(1, 1, 32, 2);
    picture.WriteHeader();
    picture.DrawBitmapRect(paletted);
    picture.Finish();
    // Eleven cursor kinds, 0 to 10, each written as its own shape; the flag alternates so that
    // both values are used.
    for (int kind = 0; kind <= 10; ++kind) {
        TSWFShape cursor(swf.LowLib());
        const int id = cursor.SetCursorBounds(0, 0, 16, 24, kind % 2 == 0);
        cursor.WriteHeader();
        cursor.DrawCursorShape(id, kind);
        cursor.Finish();
    }
    TSWFShape mark(swf.LowLib());
    const int markId = mark.SetBounds(0, 0, 10, 10);
    mark.WriteHeader();
    mark.DrawClickMark(markId, 0x00FF00);
    mark.Finish();

    // The clip is recorded in a separate writer, and its body becomes the content of the sprite.
    // It places `rect`, an id defined in `swf`, so that shape has to be written before the sprite.
    TSWFLib clip;
    clip.PlaceCharacter(rect, 1);
    clip.ShowFrame();
    clip.RemoveObject(1);
    clip.ShowFrame();
    const int sprite = swf.AddSprite(clip.Body(), clip.FrameCount());

    swf.LowLib().WriteFrameLabel("start");
    swf.PlaceCharacter(pictureId, 1);
    swf.PlaceOrReplace(rect, 2, false);
    swf.PlaceNamed("INFO", sprite, 3, Twips(20), Twips(-40));
    swf.PlaceAt(markId, 4, Twips(0), Twips(0), false);
    swf.PlaceWithColorTransform(rect, 5, true, true, false, MakeColorTerms(-255, 0, 255, 0),
                                MakeColorTerms(256, 128, 0, 256));
    swf.PlaceWithAddColor(rect, 6, 640, 480, false, MakeColorTerms(0, 0, 0, -128));
    swf.ShowFrame();
    // These two calls pass character 0 and true where the earlier ones passed an id and false, so
    // both forms of the record are parsed. Depths 4 and 6 were filled before the first frame was
    // shown.
    swf.PlaceAt(0, 4, Twips(-100), Twips(100), true);
    swf.PlaceWithAddColor(0, 6, 0, 0, true, MakeColorTerms(0, 0, 0, -64));
    swf.RemoveObject(2);
    swf.AddSingleAction(7);
    swf.ShowFrame();
    swf.WriteEnd();
    const std::string path = folder.File("all.swf");
    swf.SaveToFile(path);

    testing::ExpectReadable(path);
    const std::string file = ReadFileBytes(path);
    // This stage fits 16-bit RECT fields, so the tags start at byte 21. A stage too wide for them
    // would move that offset.
    const swfdump::TBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    std::vector<int> codes;
    for (const auto& tag : swfdump::ReadTags(bytes.subspan(21), 21))
        codes.push_back(tag.code);
    // The tags up to the picture shape. The 12 shapes added next are the 11 cursors and the click
    // mark.
    std::vector<int> expected = {999, 9, 32, 20, 36, 20, 21, 32};
    expected.insert(expected.end(), 12, 32);
    // The sprite is the single 39; the clip's own tags lie inside it and are not listed. Six
    // placements come before the first frame and two after it.
    const std::vector<int> rest = {39, 43, 26, 26, 26, 26, 26, 26, 1, 26, 26, 28, 12, 1, 0};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(codes, expected);
}

// The screen shape of a picture of each size, read back: the stage in the
// header and a shape whose edges go once around the whole picture. An edge
// longer than 3276 pixels does not fit one record.
TEST(SwfReadBack, ScreenShapesOfLargePicturesGoAroundTheWholePicture) {
    struct Size {
        int width;
        int height;
    };
    // At 20 twips per pixel, 3276 pixels are 65520 twips and 3277 are 65540, just past the 65535
    // that one edge can hold. Both axes are tried, since each has to be split.
    const Size sizes[] = {{3276, 16},   {3277, 16},   {16, 3277}, {4096, 16},
                          {3840, 2160}, {7680, 4320}, {65535, 1}};
    testing::TempFolder folder;
    for (const Size size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        TSWFLib swf;
        swf.SetHeader(Twips::FromPixels(size.width), Twips::FromPixels(size.height), 20, 4);
        // One pixel is enough here, because the checks concern the shape's outline and not the
        // bitmap's own size.
        const int bitmap =
            swf.AddLosslessBitmap(Compressed(std::vector<uint8_t>(4)), 1, 1, 0, true);
        TSWFShape picture(swf.LowLib());
        const int id = picture.SetBounds(1, 1, size.width, size.height);
        picture.WriteHeader();
        picture.DrawBitmapRect(bitmap);
        picture.Finish();
        swf.PlaceAt(id, 1, Twips::FromPixels(size.width - 1), Twips::FromPixels(size.height - 1),
                    false);
        swf.ShowFrame();
        swf.WriteEnd();
        const std::string path = folder.File(name + ".swf");
        swf.SaveToFile(path);
        testing::ExpectReadable(path);

        const std::string file = ReadFileBytes(path);
        const swfdump::TBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        const swfdump::TSwfHeader header = swfdump::ReadHeader(bytes);
        // The difference is compared because the stage does not start at zero in the header.
        EXPECT_EQ(header.xMax - header.xMin, size.width * 20);
        EXPECT_EQ(header.yMax - header.yMin, size.height * 20);
        // Without this flag a movie with no shape tag would pass, as the checks inside the loop
        // would not run.
        bool found = false;
        // The header's own size is used as the offset, since the wide stages need a RECT of more
        // than 16 bits per value.
        for (const auto& tag : swfdump::ReadTags(bytes.subspan(header.size), header.size)) {
            if (tag.code != 32)
                continue;
            found = true;
            const testing::ShapeOutline outline = testing::ReadShapeOutline(tag);
            EXPECT_EQ(outline.bytesLeft, 0u);
            // The outline crosses the picture twice, so 4096 pixels give 2 * 4096 * 20 = 163840
            // twips, into however many edges each side is split.
            EXPECT_EQ(outline.across, 2 * int64_t{size.width} * 20);
            EXPECT_EQ(outline.down, 2 * int64_t{size.height} * 20);
            EXPECT_EQ(outline.endX, 0);  // closed
            EXPECT_EQ(outline.endY, 0);
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace vidlomar
