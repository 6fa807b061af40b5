#pragma once
// Caption pictures for the movie. The builder asks for them through this
// interface, so that the core needs no text layout of its own: the editor's
// renderer (Qt) implements it and the main window hands it to a build. A
// build without a renderer leaves captions out.
//
// The picture of a caption is its style bitmap stretched to the caption's
// size with the rich text drawn on it. Pixels of the transparent colour (the
// style bitmap's top-left pixel, which the picture keeps) are not part of the
// caption; no other pixel of the picture is a blend with that colour, so the
// edges of a caption show no fringe of it when the colour is keyed out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "caption/caption.h"
#include "image/bitmap.h"

namespace vidlomar {

// The largest caption side drawn, in pixels; larger sizes are drawn at this.
inline constexpr int kMaxCaptionSidePx = 4096;

struct TRenderedCaption {
    // 32 bits per pixel (blue, green, red, unused), the caption's size as
    // drawn: the caption's WidthPx x HeightPx after the rendering, each side
    // clamped to 1 .. kMaxCaptionSidePx. Empty when nothing was drawn.
    TBitmap Bitmap;
    // 0x00BBGGRR; equals the bitmap's top-left pixel.
    uint32_t TransparentColor = 0;
    // False when the caption's style bitmap was missing or could not be read
    // and the fallback style was drawn instead.
    bool StyleFound = true;
    // False when the style's margin file is broken: the caption is not drawn.
    bool Drawn = true;
};

class TCaptionRenderer {
  public:
    virtual ~TCaptionRenderer() = default;
    // Draws `caption`: its RichText, StyleImage, WidthPx, HeightPx, TextAlign
    // and AutoSize. A caption without a width (0 or less) takes its style
    // bitmap's size; with AutoSize it takes the size its text needs. Either
    // way the new size is set in WidthPx and HeightPx and SizeChanged is set,
    // for the caller to write back to the row. Never throws for a style or
    // text the project names: problems are drawn around and reported through
    // TakeStyleProblems.
    virtual TRenderedCaption RenderCaption(TCaption& caption) = 0;
    // One message for each style that was missing, unreadable or had a broken
    // margin file, since the last call, each style named once; for the user.
    virtual std::vector<std::string> TakeStyleProblems() = 0;
};

// A caption placed in the movie casts a drop shadow unless its style image
// names the "[transparent]" style (any letter case).
bool CastsDropShadow(std::string_view styleImage);

}  // namespace vidlomar
