#pragma once
// Caption styles: bitmap families in the images folder. A style S has up to
// five variants "S1.bmp" .. "S5.bmp" (1 without a pointer; 3 points to the
// upper left, 2 upper right, 5 lower left, 4 lower right), each with an
// optional margin file. The top-left pixel of a style bitmap is its
// transparent colour, its centre pixel the caption's fill colour. Any other
// bitmap of the folder can be a custom style.

#include <string>
#include <string_view>
#include <vector>

#include "caption/caption_margins.h"
#include "image/bitmap.h"

namespace vidlomar {

// Drawn instead of a style bitmap that is missing or cannot be read.
inline constexpr std::string_view kFallbackStyleImage = "callout1.bmp";
// The largest style bitmap side read, in pixels.
inline constexpr int kMaxStyleSidePx = 4096;

struct TCaptionStyle {
    std::string StyleImage;  // the style image asked for, e.g. "callout3.bmp"
    TBitmap Bitmap;          // 24 or 32 bits per pixel, never empty
    TCaptionMargins Margins;
    // False when the fallback (or, without one, a plain built-in box) stands
    // in for the style image.
    bool Found = true;
    // The margin file is there but broken: captions of the style are not drawn.
    bool MarginsBroken = false;
    // For the user when the style was not found or its margins are broken.
    std::string Problem;
};

// Loads `styleImage` from `imagesFolder` (ending in "/") with its margins. A
// name that is not a plain file name, a missing file, or a file that is not a
// readable 24- or 32-bit bitmap of at most kMaxStyleSidePx a side, is replaced
// by kFallbackStyleImage with that file's margins, and when that cannot be
// read either by a plain white box with the default margins. Never throws
// for what the files hold.
TCaptionStyle LoadCaptionStyle(const std::string& imagesFolder, const std::string& styleImage);

// The style names offered for captions: every S for which the folder holds a
// file whose name ends in "1.bmp" (any case), lower-cased and sorted, then
// "<Custom>".
std::vector<std::string> CaptionStyleNames(const std::string& imagesFolder);

}  // namespace vidlomar
