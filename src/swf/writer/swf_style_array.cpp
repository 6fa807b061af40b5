/*
 * Writes a style's packed colour as four bytes, or as three with the alpha dropped for formats
 * without it.
 */
#include "writer/swf_style_array.h"

#include "writer/swf_types.h"

namespace vidlomar {

void WriteStyleColor(TSWFLowLib& lowLib, uint32_t rgba, bool hasAlpha) {
    if (hasAlpha)
        lowLib.WriteRGBA(RedOf(rgba), GreenOf(rgba), BlueOf(rgba), AlphaOf(rgba));
    else
        lowLib.WriteRGB(RedOf(rgba), GreenOf(rgba), BlueOf(rgba));
}

}  // namespace vidlomar
