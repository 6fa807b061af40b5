#pragma once
// Marker texts, each written as one DoAction tag with one action: "[STOP]",
// "[PLAY]", "[NOAUDIO]", "[LABEL]" + a frame label, or a URL opened in the
// movie's own window.

#include <string>
#include <string_view>

#include "movie_builder.h"

namespace vidlomar {

class TSWFLib;

// `text` is UTF-8.
void WriteMarkerAction(TSWFLib& swf, std::string_view text);

// The text that closes the player or the browser window at the end of the
// movie, and behind the controller's exit button.
std::string CloseText(BuildTarget target, bool fullScreenExport);

}  // namespace vidlomar
