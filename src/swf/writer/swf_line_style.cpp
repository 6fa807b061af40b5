/*
 * Writes one line style record into the open tag, widening its one-byte width.
 */
#include "writer/swf_line_style.h"

namespace vidlomar {

void TLineStyle::Write(TSWFLowLib& lowLib) const {
    lowLib.WriteU16(width);
    WriteStyleColor(lowLib, color, hasAlpha);
}

}  // namespace vidlomar
