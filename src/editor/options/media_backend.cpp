/*
 * Selects Qt's FFmpeg multimedia backend through the environment, keeping a value already set.
 */
#include "options/media_backend.h"

#include <cstdlib>

namespace vidlomar {

void PreferFfmpegMediaBackend() {
    ::setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
}

}  // namespace vidlomar
