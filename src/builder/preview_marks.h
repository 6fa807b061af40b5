#pragma once
// What the movie of the embedded preview carries beside the movie it
// previews, since the web player tells nothing of its timeline: every SWF
// frame reports its index to the page by an FSCommand, and the first frame
// jumps to the frame the page asks for in its movie parameters (FlashVars),
// stopped or playing. The bytes of both are left out of the build's figures.

#include <string_view>

namespace vidlomar {

class TSWFLib;

// The FSCommand of the frame marks; its argument is the SWF frame's index,
// counted from 0.
inline constexpr std::string_view kPreviewFrameCommand = "vidlomar_frame";
// The movie parameters of a seek: the SWF frame to show (from 0), and "1"
// to play on from it.
inline constexpr std::string_view kPreviewSeekParameter = "vidlomar_seek";
inline constexpr std::string_view kPreviewPlayParameter = "vidlomar_play";

// From now on, every frame of `swf` ends with its mark, and the first one
// also with the seek.
void AddPreviewMarks(TSWFLib& swf);

}  // namespace vidlomar
