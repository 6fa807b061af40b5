#pragma once
// The playback controller styles, loading pictures and info picture that ship
// with the program, drawn here rather than kept as binary files.
//
// Styles (in "graphics/"): "steel" and "blue", rows of square tiles that join
// into one bar, and "buttons", round buttons on the magenta key colour that
// the movie shows transparent. Each has its "-preview.bmp", the up, down and
// hint pictures of its buttons and the progress bar and thumb pictures.
// Loading pictures go into "Preloaders/"; "graphics/loading.bmp" and
// "graphics/info.bmp" are the built-in loading and info pictures.

#include <string>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

struct TArtworkFile {
    std::string Path;  // relative to the shipped folder, with "/"
    TBitmap Bitmap;
};

std::vector<TArtworkFile> ShippedControllerArtwork();

// Writes them under `folder`, creating "graphics" and "Preloaders". Throws
// std::runtime_error (or TFileError) naming the file.
void WriteShippedControllerArtwork(const std::string& folder);

}  // namespace vidlomar
