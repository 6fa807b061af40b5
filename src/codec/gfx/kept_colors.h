#pragma once
// The colours the kept indices were looked up from, one run-length coded row
// each: screens are mostly flat areas, and a plain copy would hold a whole
// 24-bit frame for the length of a movie build.
//
// A row is a sequence of tokens: a byte t below 128 and t + 1 pixels as they
// are, or a byte t from 128 and one pixel repeated t - 126 times.

#include <cstdint>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

class TKeptColors {
  public:
    // The rows of a 24-bit bitmap.
    void Assign(const TBitmap& bitmap);
    // Row y takes the bitmap's pixels from column `left` to `right`; the
    // bitmap may be larger than the kept rows, the columns must fit them.
    void Patch(const TBitmap& bitmap, int y, int left, int right);
    // Whether the first `count` pixels of row y are these.
    bool RowEquals(int y, const uint8_t* pixels, int count) const;
    // Row y's pixels, decoded into `scratch`; valid until it changes.
    const uint8_t* Row(int y, std::vector<uint8_t>& scratch) const;

  private:
    void Encode(const uint8_t* pixels, std::vector<uint8_t>& row) const;
    // Encodes into encoded_, then stores the row without the slack that
    // growing it in place would leave.
    void Store(const uint8_t* pixels, std::vector<uint8_t>& row);

    int width_ = 0;
    std::vector<std::vector<uint8_t>> rows_;
    std::vector<uint8_t> patch_;
    std::vector<uint8_t> encoded_;
};

}  // namespace vidlomar
