#pragma once
// A deterministic desktop screen for benchmarks and tests: wallpaper, desktop
// icons, overlapping windows with title bars, menus, tool bars, anti-aliased
// text, a list view, buttons, a task bar and, on request, a photo-like area.
// Integer arithmetic only, so the same options give the same pixels anywhere.

#include <cstdint>

#include "image/bitmap.h"

namespace vidlomar::screen {

struct TScreenOptions {
    int width = 1920;
    int height = 1080;
    bool photo = false;  // an image viewer window showing a photo
    uint32_t seed = 1;
};

// A 24-bit bitmap (blue, green, red, rows top-down).
TBitmap MakeScreen(const TScreenOptions& options);

// The area that TypeText changed, inclusive.
struct TTypedArea {
    int left, top, right, bottom;
};

// Types `characters` more characters at the end of a text line of the editor
// window, as between two keystroke frames. Changes only a small area.
TTypedArea TypeText(TBitmap& screen, int characters, uint32_t seed);

}  // namespace vidlomar::screen
