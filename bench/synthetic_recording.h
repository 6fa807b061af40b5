#pragma once
// A recording of a desktop with small changes from frame to frame: text
// typed into the editor a character or two at a time, a menu that drops down
// and closes again, and the list window dragged on every tenth frame (10, 20, …).
// Deterministic, so runs compare.

#include <vector>

#include "image/bitmap.h"

namespace vidlomar::bench {

struct TRecordedFrame {
    TBitmap picture;  // 24-bit, rows top-down
    int mouseX = 0;   // pointer position when captured
    int mouseY = 0;
};

// Screens of widthPx × heightPx; at least 800 × 600 keeps the typed line
// inside the editor window.
std::vector<TRecordedFrame> MakeSyntheticRecording(int frameCount, int widthPx, int heightPx);

}  // namespace vidlomar::bench
