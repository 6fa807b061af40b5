#pragma once
// Scaling pictures with a separable filter: triangle (radius 1) for the
// thumbnails made while recording, Lanczos-3 (radius 3) for those made later,
// Hermite (radius 1) for resized pictures. Written here because no packaged
// library offers all three with these radii.

#include "image/bitmap.h"

namespace vidlomar {

enum class TResampleFilter { Triangle, Lanczos3, Hermite };

// A new picture of the given size and the source's pixel format. When shrinking,
// the filter widens with the scale so that every source pixel contributes.
TBitmap Resample(const TBitmap& source, int width, int height, TResampleFilter filter);

}  // namespace vidlomar
