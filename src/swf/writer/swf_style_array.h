#pragma once
// What fill and line styles share: the colour written with or without alpha,
// and the array that numbers its styles from 1 and writes a UI8 count first.

#include <cstdint>
#include <vector>

#include "writer/swf_low_lib.h"

namespace vidlomar {

// `rgba` is packed as RedOf/AlphaOf read it; RGBA when `hasAlpha`, else RGB.
void WriteStyleColor(TSWFLowLib& lowLib, uint32_t rgba, bool hasAlpha);

// `TStyle` has an `int index` and a `Write(TSWFLowLib&) const`.
template <class TStyle>
class TStyleArray {
  public:
    // Appends and returns the style's 1-based index.
    int Add(TStyle style) {
        style.index = Count() + 1;
        styles_.push_back(style);
        return style.index;
    }
    // UI8 count, then every style.
    void Write(TSWFLowLib& lowLib) const {
        lowLib.WriteU8(static_cast<uint32_t>(styles_.size()));
        for (const TStyle& style : styles_)
            style.Write(lowLib);
    }

    int Count() const { return static_cast<int>(styles_.size()); }
    const TStyle& operator[](int i) const { return styles_[i]; }

  private:
    std::vector<TStyle> styles_;
};

}  // namespace vidlomar
