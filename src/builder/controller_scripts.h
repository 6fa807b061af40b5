#pragma once
// The scripts of the playback controller, in the writer's action language:
// what each button does on release, the progress bar's press and release,
// and the drag clip that moves the thumb and seeks while the bar is held.

#include <string>
#include <string_view>

namespace vidlomar {

class TSWFButton;

// Button codes; each is also the button's depth.
namespace controller_code {
inline constexpr int kPause = 32000;
inline constexpr int kPlay = 32001;
inline constexpr int kBack = 32002;
inline constexpr int kRewind = 32003;
inline constexpr int kForward = 32004;
inline constexpr int kExit = 32005;
inline constexpr int kStepForward = 32006;  // to the next frame's label
inline constexpr int kStepBack = 32007;     // to the previous frame's label
inline constexpr int kInfo = 32009;
inline constexpr int kProgressBar = 32010;
inline constexpr int kThumb = 32011;  // no button: the thumb clip
}  // namespace controller_code

inline constexpr int kControllerClipDepth = 33000;
inline constexpr const char* kControllerClipName = "Controller";

// The actions of button `code`; `label` is the frame label a step button
// goes to, `closeText` what the exit button opens.
void AddControllerActions(TSWFButton& button, int code, std::string_view label,
                          std::string_view closeText);

// The progress bar's DefineButton2 conditions: pressed sets the drag clip's
// MouseDown to 1, released (over or outside) to 0.
std::string ProgressBarScript();

// In the movie: the drag clip follows the pointer, its centre on it.
std::string StartDragScript();

// Frame 1 of the drag clip: the thumb's x is the bar's plus `travelPx` ×
// current frame / total frames; while MouseDown is 1 the main timeline goes
// to the frame under the pointer (the clip's x against `thumbCentrePx`, the
// bar's start plus half the thumb), clamped to 1 … total frames, and stops.
std::string DragScript(int travelPx, int thumbCentrePx);
// Frame 2 of the drag clip: back to frame 1, so the script runs every
// other frame.
std::string DragLoopScript();

}  // namespace vidlomar
