#include "writer/swf_fill_style.h"

#include "writer/swf_errors.h"

namespace vidlomar {

TFillStyle TFillStyle::Solid(uint32_t rgba, bool hasAlpha) {
    TFillStyle style;
    style.SetColor(rgba);
    style.hasAlpha = hasAlpha;
    return style;
}

TFillStyle TFillStyle::Bitmap(uint8_t type, uint16_t bitmapId, const TMatrix& matrix) {
    TFillStyle style;
    style.fillType = type;
    style.bitmapId = bitmapId;
    style.matrix = matrix;
    return style;
}

void TFillStyle::SetColor(uint32_t rgba) {
    color = rgba;
    fillType = kSolid;
}

void TFillStyle::Write(TSWFLowLib& lowLib) const {
    if (fillType == kLinearGradient || fillType == kRadialGradient)
        throw TSwfUnsupportedError("Gradient write Not implemented");
    lowLib.WriteU8(fillType);
    if (fillType == kTiledBitmap || fillType == kClippedBitmap) {
        lowLib.WriteU16(bitmapId);
        matrix.Write(lowLib);
        return;
    }
    if (hasAlpha)
        lowLib.WriteRGBA(RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
    else
        lowLib.WriteRGB(RedOf(color), GreenOf(color), BlueOf(color));
}

int TFillStyleArray::Add(TFillStyle style) {
    style.index = count() + 1;
    styles_.push_back(style);
    return style.index;
}

void TFillStyleArray::Write(TSWFLowLib& lowLib) const {
    lowLib.WriteU8(static_cast<uint32_t>(styles_.size()));
    for (const TFillStyle& style : styles_)
        style.Write(lowLib);
}

}  // namespace vidlomar
