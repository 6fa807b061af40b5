#pragma once
// Thumbnail images that only keep the bitmaps, for tests of the frame files.

#include <cstddef>
#include <vector>

#include "framefiles/thumbnail_images.h"

namespace vidlomar::testing {

class FakeThumbnails : public TThumbnailImages {
  public:
    void Add(const TBitmap& thumbnail) override { images.push_back(thumbnail); }
    void Replace(int index, const TBitmap& thumbnail) override {
        images.at(static_cast<size_t>(index)) = thumbnail;
    }
    void Clear() override { images.clear(); }
    std::vector<TBitmap> images;
};

}  // namespace vidlomar::testing
