#pragma once
// Burning an image object into its frame's picture.

#include <string_view>

#include "image/bitmap.h"

namespace vidlomar {

class TFrameFiles;
class TFrames;

// Draws `picture` onto `target` with its top-left corner at (`left`, `top`),
// clipped to `target`: `opacityPercent` of the picture over what is there,
// and with `keyed` the pixels of the picture's top-left colour left out.
void DrawObjectPicture(TBitmap& target, const TBitmap& picture, int left, int top,
                       int opacityPercent, bool keyed);

// Draws the image or rollover image `name` into its frame's picture as the
// movie shows it (its Transparency as opacity, its background left out when
// AudioPause is set), has the frame picture and thumbnail rewritten, and
// deletes the image's row. Returns the frame picture as it was before;
// empty when no row has `name` or it is no image. Throws TFileError when a
// picture cannot be read or written; the table and files are then as they
// were.
TBitmap MergeImageIntoFrame(TFrameFiles& files, TFrames& frames, std::string_view name,
                            const std::string& projectFolder);

}  // namespace vidlomar
