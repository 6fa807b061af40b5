#pragma once
// What the project operations need from the frame image files: a frame's
// picture size. The frame image files work implements it; until it is handed
// in the engine knows no picture sizes.

#include <optional>

#include "helpers.h"

namespace vidlomar {

class TFramePictures {
  public:
    virtual ~TFramePictures() = default;
    // Width and height of frame `frameNumber`'s picture; empty when it cannot be read.
    virtual std::optional<TBitmapSize> FramePictureSize(int frameNumber) = 0;
};

class TNoFramePictures final : public TFramePictures {
  public:
    std::optional<TBitmapSize> FramePictureSize(int) override { return std::nullopt; }
};

}  // namespace vidlomar
