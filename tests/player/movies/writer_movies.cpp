// Movies for the writer's stream, shape and display-list layers: rectangles
// with alpha and colour transforms, bitmap-filled rectangles of every bitmap
// tag, every pointer outline, a sprite and removals. writer_movies.json says
// what the player must show. Positions given to the API are pixels of the
// movie; the stage starts at (2, 2) of them (40 twips), so a pixel (x, y)
// shows at (x - 2, y - 2) of the player.

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <array>
#include <cstdlib>

#include "movie_kit.h"
#include "writer/swf_lib.h"
#include "writer/swf_shape.h"

namespace vidlomar::player {
namespace {

constexpr uint32_t kRed = 0x0000FF;  // colours are 0x00BBGGRR
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;

void WriteRectangles(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 150, 255, 255, 255);
    // Opaque red with a 2-pixel black outline, under half-transparent blue
    // whose outline is invisible.
    swf.PlaceCharacter(swf.AddRectangle(10, 10, 80, 60, kRed, kBlack, 2, 100, 100), 1);
    swf.PlaceCharacter(swf.AddRectangle(60, 40, 80, 60, kBlue, kBlack, 1, 50, -1), 2);

    // DefineShape keeps RGB only: the opacity is not written.
    TSWFShape rgb(swf.LowLib());
    rgb.useAlpha = false;
    const int rgbId = rgb.SetBounds(150, 10, 40, 30);
    rgb.WriteHeader();
    rgb.DrawRect(kGreen, kGreen, 1, 50, 100);
    rgb.Finish();
    swf.PlaceCharacter(rgbId, 3);

    // One red square, placed five times.
    const int square = swf.AddRectangle(10, 110, 30, 30, kRed, kRed, 1, 100, 100);
    swf.PlaceWithColorTransform(square, 4, false, true, false, TColorTerms{},
                                MakeColorTerms(128, 256, 256, 256));
    swf.PlaceWithAddColor(square, 5, 40, 0, false, MakeColorTerms(0, 255, 0, 0));
    swf.PlaceAt(square, 6, Twips::FromPixels(80), Twips(0), false);
    swf.PlaceNamed("box", square, 7, Twips::FromPixels(160), Twips(0));
    swf.ShowFrame();
    // Moved on the second frame; a move to (0, 0) writes no matrix and
    // leaves the named square where it is.
    swf.PlaceAt(square, 6, Twips::FromPixels(120), Twips(0), true);
    swf.PlaceAt(square, 7, Twips(0), Twips(0), true);
    FinishMovie(swf, folder, "rectangles.swf");
}

// A colour-mapped picture of four 16 x 8 quadrants.
TBytes QuadrantIndices() {
    TBytes indices(32 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x)
            indices[y * 32 + x] = static_cast<uint8_t>((x >= 16 ? 1 : 0) + (y >= 8 ? 2 : 0));
    }
    return indices;
}

TBytes JpegOf(int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& rgb) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            const auto c = rgb(x, static_cast<int>(cinfo.next_scanline));
            std::copy(c.begin(), c.end(), row.begin() + x * 3);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    TBytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

void WriteBitmaps(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 40, 100, 100, 100);

    // DefineBitsLossless, colour-mapped: red, green / blue, yellow.
    TBytes paletted(256 * 3, 0);
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int i = 0; i < 4; ++i)
        std::copy(colours[i], colours[i] + 3, paletted.begin() + i * 3);
    const TBytes quadrants = QuadrantIndices();
    paletted.insert(paletted.end(), quadrants.begin(), quadrants.end());
    PlaceBitmap(swf, swf.AddPalettedBitmap(ZlibCompress(paletted), 32, 16), 10, 10, 32, 16, 1);

    // DefineBitsLossless2, colour-mapped with alpha: opaque magenta on the
    // left, entry 255 fully transparent on the right.
    TBytes alphaTable(256 * 4, 255);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    std::copy(magenta, magenta + 4, alphaTable.begin());
    std::fill(alphaTable.end() - 4, alphaTable.end(), 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x)
            alphaTable.push_back(x < 16 ? 0 : 255);
    }
    PlaceBitmap(swf, swf.AddPalettedBitmapAlpha(ZlibCompress(alphaTable), 32, 16), 60, 10, 32, 16,
                2);

    // DefineBitsLossless format 5: 0, red, green, blue per pixel.
    TBytes fullColour;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t px[4] = {0, static_cast<uint8_t>(x < 16 ? 0 : 255),
                                   static_cast<uint8_t>(x < 16 ? 255 : 128),
                                   static_cast<uint8_t>(x < 16 ? 255 : 0)};
            fullColour.insert(fullColour.end(), px, px + 4);
        }
    }
    PlaceBitmap(swf, swf.AddLosslessBitmap(ZlibCompress(fullColour), 32, 16, 0, true), 110, 10, 32,
                16, 3);

    // DefineBitsJPEG2 of a complete JPEG file.
    const TBytes jpeg = JpegOf(32, 16, [](int x, int) {
        return x < 16 ? std::array<uint8_t, 3>{200, 30, 30} : std::array<uint8_t, 3>{30, 30, 200};
    });
    PlaceBitmap(swf, swf.AddJPEGBitmap(jpeg), 160, 10, 32, 16, 4);
    swf.ShowFrame();
    swf.WriteEnd();
    swf.SaveToFile((folder / "bitmaps.swf").string());
}

void WritePointers(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 100, 128, 128, 128);
    // Kinds 0-10 in cells of 30 x 40 pixels, then the large arrow and the
    // click mark.
    for (int kind = 0; kind <= 10; ++kind) {
        TSWFShape shape(swf.LowLib());
        const int id = shape.SetCursorBounds(0, 0, 16, 24, false);
        shape.WriteHeader();
        shape.DrawCursorShape(id, kind);
        shape.Finish();
        const int cellX = 10 + (kind % 6) * 30;
        const int cellY = 10 + (kind / 6) * 40;
        swf.PlaceAt(id, kind + 1, Twips::FromPixels(cellX), Twips::FromPixels(cellY), false);
    }
    TSWFShape large(swf.LowLib());
    const int largeId = large.SetCursorBounds(0, 0, 16, 24, true);
    large.WriteHeader();
    large.DrawCursorShape(largeId, 0);
    large.Finish();
    swf.PlaceAt(largeId, 20, Twips::FromPixels(160), Twips::FromPixels(50), false);

    TSWFShape mark(swf.LowLib());
    const int markId = mark.SetBounds(0, 0, 10, 10);
    mark.WriteHeader();
    mark.DrawClickMark(markId, kRed);
    mark.Finish();
    swf.PlaceAt(markId, 21, Twips::FromPixels(180), Twips::FromPixels(10), false);
    swf.ShowFrame();
    swf.WriteEnd();
    swf.SaveToFile((folder / "pointers.swf").string());
}

void WriteSpriteAndRemoval(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 100, 255, 255, 255);
    const int a = swf.AddRectangle(10, 10, 40, 40, kRed, kRed, 1, 100, 100);
    const int b = swf.AddRectangle(60, 10, 40, 40, kGreen, kGreen, 1, 100, 100);
    const int c = swf.AddRectangle(110, 10, 40, 40, kBlue, kBlue, 1, 100, 100);
    const int d = swf.AddRectangle(110, 60, 40, 30, kRed | kGreen, kBlack, 1, 100, 100);

    // The clip shows c, then swaps it for d and stops on its own timeline.
    TSWFLib clip;
    clip.PlaceCharacter(c, 1);
    clip.ShowFrame();
    clip.RemoveObject(1);
    clip.PlaceCharacter(d, 2);
    clip.AddSingleAction(7);
    clip.ShowFrame();
    const int sprite = swf.AddSprite(clip.Body(), clip.FrameCount());

    swf.PlaceCharacter(a, 1);
    swf.PlaceCharacter(b, 2);
    swf.PlaceCharacter(sprite, 3);
    swf.ShowFrame();
    swf.RemoveObject(2);
    FinishMovie(swf, folder, "sprite_removal.swf");
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar::player;
    return RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        WriteRectangles(folder);
        WriteBitmaps(folder);
        WritePointers(folder);
        WriteSpriteAndRemoval(folder);
    });
}
