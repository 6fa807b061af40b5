/*
 * Searches the upper-cased name, so the marker counts anywhere in it.
 */
#include "caption_renderer.h"

#include "text/text_utils.h"

namespace vidlomar {

bool CastsDropShadow(std::string_view styleImage) {
    return ToUpperAscii(styleImage).find("[TRANSPARENT]") == std::string::npos;
}

}  // namespace vidlomar
