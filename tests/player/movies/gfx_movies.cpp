// Movies of the bitmap encoder's output, each through the bitmap tag the
// movie builder uses for it: a palette frame, a full-colour frame, a delta
// frame over an earlier one, a JPEG frame and transparent-key images.
// gfx_movies.json says what the player must show.
//
// A bitmap placed with its top-left corner at movie pixel (x, y) shows its
// pixel (bx, by) at player pixel (x + bx - 2, y + by - 2) (the stage starts
// at movie pixel (2, 2)); the checks stay off the bitmaps' edges.

#include <cstdint>
#include <filesystem>

#include "gfx/gfx_lib.h"
#include "image/bitmap.h"
#include "movie_kit.h"
#include "writer/swf_lib.h"
#include "writer/swf_shape.h"

namespace vidlomar::player {
namespace {

using namespace gfx_options;

constexpr TRgb kRed{220, 40, 40};
constexpr TRgb kBlue{40, 60, 200};
constexpr TRgb kGreen{30, 180, 60};
constexpr TRgb kYellow{250, 230, 20};
constexpr TRgb kMagenta{255, 0, 255};
constexpr TRgb kOrange{255, 140, 0};
constexpr TRgb kBlack{0, 0, 0};
constexpr TRgb kWhite{255, 255, 255};

void Fill(TBitmap& b, int x0, int y0, int width, int height, TRgb c) {
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            uint8_t* p = b.Row(y) + x * 3;
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    }
}

// 100 x 40: red on the left, blue on the right, a green square between, a
// yellow strip at the bottom left. 100 is no multiple of 32, so the rows
// carry padding.
TBitmap Screen() {
    TBitmap b(100, 40, 24);
    Fill(b, 0, 0, 50, 40, kRed);
    Fill(b, 50, 0, 50, 40, kBlue);
    Fill(b, 40, 10, 20, 20, kGreen);
    Fill(b, 2, 32, 10, 6, kYellow);
    return b;
}

void WritePalette(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 130, 60, 100, 100, 100);
    TGFXLib gfx;
    const TBitmap screen = Screen();
    const TBytes data = gfx.EncodeBitmap(screen, kQuantize | kKeepImage, false, true);
    PlaceBitmap(swf, swf.AddPalettedBitmap(data, gfx.PaddedWidth(), screen.Height), 10, 10,
                screen.Width, screen.Height, 1);
    FinishMovie(swf, folder, "gfx_palette.swf");
}

void WriteFullColour(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 130, 60, 100, 100, 100);
    // A gradient: red grows to the right, green downwards.
    TBitmap b(100, 40, 24);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            Fill(b, x, y, 1, 1,
                 TRgb{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 6), 128});
        }
    }
    TGFXLib gfx;
    const TBytes data = gfx.EncodeBitmap(b, kKeepImage, true, true);
    PlaceBitmap(swf, swf.AddLosslessBitmap(data, gfx.PaddedWidth(), b.Height, 0, true), 10, 10,
                b.Width, b.Height, 1);
    FinishMovie(swf, folder, "gfx_full_colour.swf");
}

// Frame 1 the screen; frame 2 the changed region on top: two yellow squares
// on the blue side, 32 pixels apart from edge to edge. The blue between them
// is unchanged, index 255 in the delta, and must show frame 1 through it.
void WriteDelta(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 130, 60, 100, 100, 100);
    TGFXLib gfx;
    const TBitmap first = Screen();
    const TBytes full = gfx.EncodeBitmap(first, kQuantize | kKeepImage, false, true);
    PlaceBitmap(swf, swf.AddPalettedBitmap(full, gfx.PaddedWidth(), first.Height), 10, 10,
                first.Width, first.Height, 1);
    swf.ShowFrame();

    TBitmap second = first;
    Fill(second, 60, 5, 6, 6, kYellow);
    Fill(second, 86, 24, 6, 6, kYellow);
    const TBytes delta = gfx.EncodeBitmap(second, kDelta | kAlphaTable, false, true);
    const TGfxRect box = gfx.ChangedRect();
    PlaceBitmap(swf, swf.AddPalettedBitmapAlpha(delta, gfx.PaddedWidth(), box.Height()),
                10 + box.left, 10 + box.top, box.Width(), box.Height(), 2);
    FinishMovie(swf, folder, "gfx_delta.swf");
}

void WriteJpeg(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 130, 60, 100, 100, 100);
    TGFXLib gfx;
    const TBitmap screen = Screen();
    PlaceBitmap(swf, swf.AddJPEGBitmap(gfx.EncodeJPEG(screen, 75)), 10, 10, screen.Width,
                screen.Height, 1);
    FinishMovie(swf, folder, "gfx_jpeg.swf");
}

// Three 40 x 30 images over grey: magenta key with a blue square; black at
// the top-left and an orange key at the bottom-right (UseBottomRightKey);
// a black key, which stays opaque.
void WriteKeys(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 160, 50, 100, 100, 100);
    TGFXLib gfx;
    auto place = [&](const TBitmap& b, int x, int depth) {
        const TBytes data = gfx.EncodeBitmap(b, kQuantize | kTransparentKey, false, true);
        const int id = gfx.TransparentKeyUsed()
                           ? swf.AddPalettedBitmapAlpha(data, gfx.PaddedWidth(), b.Height)
                           : swf.AddPalettedBitmap(data, gfx.PaddedWidth(), b.Height);
        PlaceBitmap(swf, id, x, 10, b.Width, b.Height, depth);
    };
    TBitmap magenta(40, 30, 24);
    Fill(magenta, 0, 0, 40, 30, kMagenta);
    Fill(magenta, 12, 8, 16, 14, kBlue);
    place(magenta, 10, 1);

    TBitmap orange(40, 30, 24);
    Fill(orange, 0, 0, 40, 30, kOrange);
    Fill(orange, 0, 0, 12, 30, kBlack);
    gfx.UseBottomRightKey();
    place(orange, 60, 2);

    TBitmap black(40, 30, 24);
    Fill(black, 0, 0, 40, 30, kBlack);
    Fill(black, 14, 8, 12, 14, kWhite);
    place(black, 110, 3);
    FinishMovie(swf, folder, "gfx_keys.swf");
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar::player;
    return RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        WritePalette(folder);
        WriteFullColour(folder);
        WriteDelta(folder);
        WriteJpeg(folder);
        WriteKeys(folder);
    });
}
