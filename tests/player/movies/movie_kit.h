#pragma once
// Helpers for the programs that write the player harness's movies. Each
// program takes the output folder as its only argument and writes its
// movies there through the writer's API; a JSON file beside it says what the
// player must show.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "writer/swf_lib.h"
#include "writer/swf_shape.h"

namespace vidlomar::player {

using TBytes = std::vector<uint8_t>;

// Bitmap data travels zlib-compressed in the tags.
inline TBytes ZlibCompress(std::span<const uint8_t> raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    TBytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

// A movie with the harness's usual start: header (pixels) and background.
inline void StartMovie(TSWFLib& swf, int widthPx, int heightPx, uint8_t red, uint8_t green,
                       uint8_t blue) {
    swf.SetHeader(Twips::FromPixels(widthPx), Twips::FromPixels(heightPx), 20, 4);
    swf.SetBackgroundColor(red, green, blue);
}

// Stops on the current frame, shows it, ends the movie and saves it.
inline void FinishMovie(TSWFLib& swf, const std::filesystem::path& folder, const char* name) {
    swf.AddSingleAction(7);
    swf.ShowFrame();
    swf.WriteEnd();
    swf.SaveToFile((folder / name).string());
}

inline int RunMovieProgram(int argc, char** argv,
                           const std::function<void(const std::filesystem::path&)>& write) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        write(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

// A rectangle filled with the bitmap, `width` x `height` pixels, its top-left
// pixel one pixel right and down of (x, y).
inline void PlaceBitmap(TSWFLib& swf, int bitmapId, int x, int y, int width, int height,
                        int depth) {
    TSWFShape shape(swf.LowLib());
    const int id = shape.SetBounds(x, y, width, height);
    shape.WriteHeader();
    shape.DrawBitmapRect(bitmapId);
    shape.Finish();
    swf.PlaceCharacter(id, depth);
}

}  // namespace vidlomar::player
