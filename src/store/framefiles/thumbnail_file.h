#pragma once
// The ".vqy" thumbnail: a plain bitmap file of 68 x 60 pixels.

#include <string>

#include "image/bitmap.h"
#include "image/resample.h"

namespace vidlomar {

inline constexpr int kThumbnailWidth = 68;
inline constexpr int kThumbnailHeight = 60;

// Triangle while recording (cheap), Lanczos-3 for thumbnails made later.
TBitmap MakeThumbnail(const TBitmap& picture, TResampleFilter filter);

}  // namespace vidlomar
