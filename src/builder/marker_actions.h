#pragma once
// Marker texts, each written as one DoAction tag with one action: "[STOP]",
// "[PLAY]", "[NOAUDIO]", "[LABEL]" + a frame label, or a URL opened in the
// movie's own window.

#include <string_view>

namespace vidlomar {

class TSWFLib;

// `text` is UTF-8.
void WriteMarkerAction(TSWFLib& swf, std::string_view text);

}  // namespace vidlomar
