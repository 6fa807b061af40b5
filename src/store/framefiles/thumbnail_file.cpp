/*
 * Scales a picture to the fixed thumbnail size, whatever its own proportions.
 */
#include "framefiles/thumbnail_file.h"

namespace vidlomar {

TBitmap MakeThumbnail(const TBitmap& picture, TResampleFilter filter) {
    return Resample(picture, kThumbnailWidth, kThumbnailHeight, filter);
}

}  // namespace vidlomar
