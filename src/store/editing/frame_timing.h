#pragma once
// A frame row's display time and pointer settings as the frame commands set
// them: the timing percentage, the straight path, the pointer shape, the
// click at the end of the movement, whether the pointer shows, and its
// position copied from a neighbouring frame. Frames are found by number
// (1-based); a command on a frame that is not there changes nothing and
// returns false.

#include <cstdint>
#include <optional>

namespace vidlomar {

class TFrameOperations;

// The click at the end of a frame's pointer movement (Sounds).
enum class TClickKind : int32_t { Single = 0, None = 1, Double = 2 };

// The pointer shapes of Cursor: 0 arrow .. 10 dropper.
inline constexpr int32_t kPointerShapeCount = 11;

struct TFrameRowSettings {
    int32_t FrameID = 0;
    int32_t Timing = 0;  // percent of the movie's seconds per frame; 0 = never set
    bool StraightPath = false;
    int32_t Cursor = 0;
    TClickKind Click = TClickKind::Single;
    bool MouseActive = true;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
};

std::optional<TFrameRowSettings> ReadFrameRowSettings(TFrameOperations& operations,
                                                      int frameNumber);

// The frame timing list: entry `index` (0 .. 19) stands for (index + 1) x 10
// percent, FPS / 5 x (index + 1) / 10 seconds.
inline constexpr int kTimingEntryCount = 20;
// The entry of `timing`: Timing / 10 - 1 for 10 .. 200, otherwise none (-1).
int TimingEntryOf(int32_t timing);
// What confirming entry `index` stores: index x 10 + 10, so 0 without one (-1).
int32_t TimingOfEntry(int index);
double TimingEntrySeconds(int fps, int index);

bool SetFrameTiming(TFrameOperations& operations, int frameNumber, int32_t timing);
bool SetStraightPath(TFrameOperations& operations, int frameNumber, bool straight);
// False too for a shape outside 0 .. 10.
bool SetPointerShape(TFrameOperations& operations, int frameNumber, int32_t cursor);
bool SetClickKind(TFrameOperations& operations, int frameNumber, TClickKind click);
bool SetMouseActive(TFrameOperations& operations, int frameNumber, bool shown);
// Frame `frameNumber` takes the pointer position (MouseX, MouseY) of frame
// frameNumber + `step` (-1 the previous, +1 the next); false when either
// frame is missing.
bool AlignPointerToFrame(TFrameOperations& operations, int frameNumber, int step);

// The pointer click tool button's order: single, double, none, single.
TClickKind NextClickKind(TClickKind click);

}  // namespace vidlomar
