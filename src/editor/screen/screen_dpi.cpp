/*
 * Rounds the primary screen's logical resolution to whole dots at each call, so 95.6 counts as 96,
 * before ScaleForDpi scales.
 */
#include "screen/screen_dpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "helpers.h"

namespace vidlomar {

int ScaleForScreenDpi(int pixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
    return ScaleForDpi(pixels, dpi);
}

}  // namespace vidlomar
