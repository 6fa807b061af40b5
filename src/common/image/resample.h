#pragma once
// Scaling pictures with a separable filter: triangle (radius 1) for the
// thumbnails made while recording, Lanczos-3 (radius 3) for those made later,
// Hermite (radius 1) for resized pictures. Written here because no packaged
// library offers all three with these radii.

#include <cstdint>
#include <span>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

enum class TResampleFilter { Triangle, Lanczos3, Hermite };

// A new picture of the given size and the source's pixel format. When shrinking,
// the filter widens with the scale so that every source pixel contributes.
TBitmap Resample(const TBitmap& source, int width, int height, TResampleFilter filter);

// Resamples pictures of one size one after the other to the same pixels as
// Resample, keeping each target row's sum of source rows: a row is summed
// again only when a source row under it changed since the picture before.
class TRowKeepingResampler {
  public:
    TRowKeepingResampler(int width, int height, TResampleFilter filter);
    // `changedRows` tells, top-down, which rows of `source` changed since the
    // picture last given; empty, or of another height, when that is unknown.
    // A source of another size or format starts anew.
    TBitmap Resample(const TBitmap& source, std::span<const uint8_t> changedRows);
    // Target rows summed again by the last call.
    int RowsSummed() const { return rowsSummed_; }
    // Frees the rows kept; the next picture starts anew.
    void Clear();

  private:
    int width_;
    int height_;
    TResampleFilter filter_;
    int sourceWidth_ = -1;
    int sourceHeight_ = -1;
    int sourceBits_ = 0;
    std::vector<float> middle_;  // the target rows summed down, source stride each
    int rowsSummed_ = 0;
};

}  // namespace vidlomar
