#pragma once
// Line styles of a shape and their array.

#include <cstdint>
#include <vector>

#include "writer/swf_low_lib.h"

namespace vidlomar {

class TLineStyle {
  public:
    // `widthTwips` is one byte: lines up to 255 twips (12 pixels).
    TLineStyle(uint32_t rgba, bool hasAlpha, uint8_t widthTwips)
        : width(widthTwips), color(rgba), hasAlpha(hasAlpha) {}

    // UI16 width, then the colour as RGBA or RGB.
    void Write(TSWFLowLib& lowLib) const;

    uint8_t width;
    uint32_t color;
    bool hasAlpha;
    // 1-based position in its array; set by TLineStyleArray::Add.
    int index = 0;
};

class TLineStyleArray {
  public:
    // Appends and returns the style's 1-based index.
    int Add(TLineStyle style);
    // UI8 count, then every style.
    void Write(TSWFLowLib& lowLib) const;

    int count() const { return static_cast<int>(styles_.size()); }
    const TLineStyle& operator[](int i) const { return styles_[i]; }

  private:
    std::vector<TLineStyle> styles_;
};

}  // namespace vidlomar
