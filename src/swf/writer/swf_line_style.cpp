#include "writer/swf_line_style.h"

#include "writer/swf_types.h"

namespace vidlomar {

void TLineStyle::Write(TSWFLowLib& lowLib) const {
    lowLib.WriteU16(width);
    if (hasAlpha)
        lowLib.WriteRGBA(RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
    else
        lowLib.WriteRGB(RedOf(color), GreenOf(color), BlueOf(color));
}

int TLineStyleArray::Add(TLineStyle style) {
    style.index = count() + 1;
    styles_.push_back(style);
    return style.index;
}

void TLineStyleArray::Write(TSWFLowLib& lowLib) const {
    lowLib.WriteU8(static_cast<uint32_t>(styles_.size()));
    for (const TLineStyle& style : styles_)
        style.Write(lowLib);
}

}  // namespace vidlomar
