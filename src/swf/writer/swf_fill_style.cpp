/*
 * Builds fill styles and writes each as its type byte followed by what the type needs: a bitmap id
 * and matrix for the two bitmap types, a colour for a solid fill.
 */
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
    // Thrown before the type byte goes out, so a refused gradient adds nothing to the output.
    if (fillType == kLinearGradient || fillType == kRadialGradient)
        throw TSwfUnsupportedError("Gradient write Not implemented");
    lowLib.WriteU8(fillType);
    if (fillType == kTiledBitmap || fillType == kClippedBitmap) {
        lowLib.WriteU16(bitmapId);
        matrix.Write(lowLib);
        return;
    }
    WriteStyleColor(lowLib, color, hasAlpha);
}

}  // namespace vidlomar
