#pragma once
// Line styles of a shape and their array.

#include <cstdint>

#include "writer/swf_low_lib.h"
#include "writer/swf_style_array.h"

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

using TLineStyleArray = TStyleArray<TLineStyle>;

}  // namespace vidlomar
