#pragma once
// The SWF characters of the objects on a frame: highlight boxes, images and
// captions (also the rollover captions and images a rollover area reveals).
// Positions and sizes from the row are kept within what a shape can hold.

#include "build_context.h"
#include "object_rows.h"

namespace vidlomar {

class TGFXLib;
class TCaptionRenderer;

// The id an image gets when its file cannot be read: it names no character.
inline constexpr int kMissingImageId = 99999;

// What makes the pictures of a build's objects: its own encoder (the
// engine's keeps the screens' palette) and the caption drawing, if any.
struct TObjectPictures {
    TGFXLib& gfx;
    TCaptionRenderer* captions = nullptr;  // null: captions are left out
};

// A rectangle at (Left + 3, Top + 3): fill FillColour at 100 - Transparency
// percent, frame FrameColour FrameWidth pixels wide.
int DefineHighlightBox(TSWFLib& swf, const TObjectRow& row);

// The row's picture file from the project folder at (Left, Top), its
// background transparent when AudioPause is set; kMissingImageId (after
// telling the user) when the file is missing or cannot be read.
int DefineImage(TBuildContext& context, TObjectPictures& pictures, const TObjectRow& row);

// The caption drawn and placed at (Left + 2, Top + 2), one pixel narrower
// than its picture; 0 when nothing was drawn. A new size from the drawing
// is kept in the row.
int DefineCaption(TBuildContext& context, TObjectPictures& pictures, TObjectRow& row);

// A position or size from a row, within what a shape's bounds hold.
int ClampPosition(int px);
int ClampSize(int px);

}  // namespace vidlomar
