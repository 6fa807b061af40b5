#pragma once
// Pixel sizes scaled for the primary screen's logical resolution.

namespace vidlomar {

// ScaleForDpi with the primary screen's horizontal logical dots per inch
// (96 when there is no screen).
int ScaleForScreenDpi(int pixels);

}  // namespace vidlomar
