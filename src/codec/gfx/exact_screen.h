#pragma once
// What the exact encoder keeps of the last screen, and which pixels of the
// next one changed. The screen is kept packed: bands of rows compressed at
// the fastest level, each with a hash of its rows, so that the bands a new
// screen leaves as they were are known without unpacking them, and a kept
// screen takes a small part of its 24-bit size.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/gfx_types.h"
#include "image/bitmap.h"

namespace vidlomar {

// One bit a pixel: set where the pixel changed.
class TChangeMask {
  public:
    void Reset(int width, int height) {
        width_ = width;
        words_ = (static_cast<size_t>(width) + 63) / 64;
        bits_.assign(words_ * static_cast<size_t>(height), 0);
    }
    bool Get(int x, int y) const { return (bits_[Word(x, y)] >> (x & 63)) & 1; }
    void Set(int x, int y) { bits_[Word(x, y)] |= uint64_t{1} << (x & 63); }
    // Whether any pixel from column `left` to `right` of row y changed.
    bool AnyInRow(int y, int left, int right) const;
    int Width() const { return width_; }

  private:
    size_t Word(int x, int y) const {
        return static_cast<size_t>(y) * words_ + static_cast<size_t>(x) / 64;
    }
    int width_ = 0;
    size_t words_ = 0;
    std::vector<uint64_t> bits_;
};

class TPackedScreen {
  public:
    TPackedScreen();
    ~TPackedScreen();
    TPackedScreen(const TPackedScreen&) = delete;
    TPackedScreen& operator=(const TPackedScreen&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Holds(int width, int height) const {
        return !bands_.empty() && width == width_ && height == height_;
    }
    void Clear();
    // Keeps `bitmap` (24 bits) in place of what was kept. Throws TZlibError
    // when the compressor fails.
    void Pack(const TBitmap& bitmap);
    // Marks in `mask` the pixels of `bitmap` that differ from the kept
    // screen, then keeps `bitmap`; false when none differs. Requires
    // Holds(bitmap's size). Throws TZlibError for damaged kept data.
    bool Update(const TBitmap& bitmap, TChangeMask& mask);
    // The kept screen, unpacked.
    TBitmap Unpack() const;

  private:
    struct TBand {
        uint64_t hash = 0;
        std::vector<uint8_t> packed;
    };
    struct TCodec;
    void PackBand(const TBitmap& bitmap, size_t band);
    void UnpackBand(size_t band, std::vector<uint8_t>& rows) const;
    size_t BandBytes(size_t band) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<TBand> bands_;
    std::unique_ptr<TCodec> codec_;
    mutable std::vector<uint8_t> scratch_;
};

}  // namespace vidlomar
