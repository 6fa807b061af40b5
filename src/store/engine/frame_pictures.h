#pragma once
// What the project operations need from the frame image files: a frame's
// picture size, and the thumbnail images behind the frame list's items. The
// frame image files work implements it; until it is handed in the engine
// knows no picture sizes and keeps no thumbnails.

#include <optional>

#include "helpers.h"

namespace vidlomar {

class TFramePictures {
  public:
    virtual ~TFramePictures() = default;
    // Width and height of frame n's picture; empty when it cannot be read.
    virtual std::optional<TBitmapSize> FramePictureSize(int frameNumber) = 0;
    // Drops every thumbnail image.
    virtual void ClearThumbnails() = 0;
    // Adds frame n's thumbnail as the next image (an empty picture when it
    // cannot be read or made).
    virtual void AddThumbnail(int frameNumber) = 0;
};

class TNoFramePictures final : public TFramePictures {
  public:
    std::optional<TBitmapSize> FramePictureSize(int) override { return std::nullopt; }
    void ClearThumbnails() override {}
    void AddThumbnail(int) override {}
};

}  // namespace vidlomar
