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
    // The list window dragged by so many pixels; it shows the same content.
    int listShiftX = 0;
    int listShiftY = 0;
};

// A 24-bit bitmap (blue, green, red, rows top-down).
TBitmap MakeScreen(const TScreenOptions& options);

// An area of the screen, inclusive.
struct TScreenArea {
    int left, top, right, bottom;
};

// Where MakeScreen puts the list window, shifted as asked; it may reach past
// the screen's edges.
TScreenArea ListWindowArea(const TScreenOptions& options);

// Types `characters` more characters at the end of a text line of the editor
// window, as between two keystroke frames. Changes only a small area.
TScreenArea TypeText(TBitmap& screen, int characters, uint32_t seed);

// Drops down menu `item` (0..5) of the editor window's menu bar over what is
// below, as a click on its title does; `seed` picks the entries and the one
// under the pointer. Returns the area it changed. Closing the menu is drawing
// the screen again without it.
TScreenArea OpenMenu(TBitmap& screen, int item, uint32_t seed);

}  // namespace vidlomar::screen
