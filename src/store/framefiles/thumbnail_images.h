#pragma once
// The thumbnail images behind the frame list, image i standing for frame
// i + 1. The GUI's image list implements it.

#include "image/bitmap.h"

namespace vidlomar {

class TThumbnailImages {
  public:
    virtual ~TThumbnailImages() = default;
    // An empty bitmap stands for a thumbnail that could not be read or made.
    virtual void Add(const TBitmap& thumbnail) = 0;
    virtual void Replace(int index, const TBitmap& thumbnail) = 0;
    virtual void Clear() = 0;
};

// The place of an image in the thumbnail images, good until they are cleared.
struct TThumbnailSlot {
    int index = -1;
    int clears = 0;  // how often the images had been cleared when it was taken
};

}  // namespace vidlomar
