#pragma once
// A frame's screen image in the movie: which encoding it gets (cached,
// JPEG, full picture or the region changed since the previous frame), and
// its bitmap and shape characters.

#include <vector>

#include "build_context.h"
#include "framefiles/frame_cache_file.h"

namespace vidlomar {

enum class TScreenKind { Jpeg, ChangedRegion, Full };

struct TScreenImage {
    TEncodedPicture picture;
    TScreenKind kind = TScreenKind::Full;
};

// The encoded screen of frame `frame`. Reads the preview cache when the context
// allows it, else encodes and writes the cache; a changed region that saves
// too little is replaced by a full picture. Updates the context's image
// state. Throws what the frame files throw (TFileError, TGfxError).
TScreenImage MakeScreenImage(TBuildContext& context, int frame, const TFrameRowValues& row,
                             bool forceFull, bool hasKeystrokes);

// The bitmap tags of the image, one for each piece of an exact picture, else
// one; returns their ids.
std::vector<int> DefineScreenBitmaps(TSWFLib& swf, const TScreenImage& image, bool fullColor);
// The rectangle filled with the bitmap at the image's region, or for an exact
// picture one rectangle for each piece; returns its id.
int DefineScreenShape(TSWFLib& swf, const TScreenImage& image, const std::vector<int>& bitmapIds);

}  // namespace vidlomar
