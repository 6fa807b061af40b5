#pragma once
// Fill styles of a shape and their array.

#include <cstdint>

#include "writer/swf_low_lib.h"
#include "writer/swf_records.h"
#include "writer/swf_style_array.h"

namespace vidlomar {

class TFillStyle {
  public:
    static constexpr uint8_t kSolid = 0x00;
    static constexpr uint8_t kLinearGradient = 0x10;
    static constexpr uint8_t kRadialGradient = 0x12;
    static constexpr uint8_t kTiledBitmap = 0x40;
    static constexpr uint8_t kClippedBitmap = 0x41;

    // Solid, RGB only, until told otherwise.
    TFillStyle() = default;
    static TFillStyle Solid(uint32_t rgba, bool hasAlpha);
    // `type` is kTiledBitmap or kClippedBitmap; `matrix` maps bitmap pixels
    // onto the shape.
    static TFillStyle Bitmap(uint8_t type, uint16_t bitmapId, const TMatrix& matrix);

    // Stores a packed RGBA colour and makes the style solid.
    void SetColor(uint32_t rgba);

    // Throws TSwfUnsupportedError for gradient types.
    void Write(TSWFLowLib& lowLib) const;

    uint8_t fillType = kSolid;
    uint32_t color = 0;
    bool hasAlpha = false;
    uint16_t bitmapId = 0;
    TMatrix matrix = TMatrix::Translate(Twips(0), Twips(0));
    // 1-based position in its array; set by TFillStyleArray::Add.
    int index = 0;
};

using TFillStyleArray = TStyleArray<TFillStyle>;

}  // namespace vidlomar
