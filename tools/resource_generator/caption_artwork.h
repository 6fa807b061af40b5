#pragma once
// The caption styles that ship with the program, drawn here rather than kept
// as binary files: rounded bodies with a small pointer towards the corner of
// the variant, edges and insides anti-aliased between their own colours.
//
// The transparent colour is magenta (255, 0, 255), a colour no style uses.
// The outline against it is hard: a pixel is either wholly outside (magenta)
// or wholly the style's, judged by whether at least half of it is covered,
// so that no pixel mixes magenta in and no pink fringe shows once magenta is
// keyed out. All smoothing happens inside the outline, between the frame line
// and the fill.

#include <string>
#include <vector>

#include "caption/caption_margins.h"
#include "image/bitmap.h"

namespace vidlomar {

// 0x00BBGGRR.
inline constexpr uint32_t kStyleKeyColor = 0xFF00FF;

struct TStyleFile {
    std::string Name;  // e.g. "callout3.bmp"
    TBitmap Bitmap;
    TCaptionMargins Margins;
};

// Every shipped style bitmap with its margins: "callout", "windows",
// "rounded", "tooltip", "box" and "[transparent]" in five variants,
// "success1", "failure1" and "entrybox".
std::vector<TStyleFile> ShippedCaptionStyles();

// Writes them into `imagesFolder` (created when missing) as bitmaps with
// their ".sqm" margin files, and a preview of each style's first variant
// under "previews/". Throws std::runtime_error naming the file.
void WriteShippedCaptionStyles(const std::string& imagesFolder);

}  // namespace vidlomar
