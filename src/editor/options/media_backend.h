#pragma once
// The multimedia backend that plays narration inside the program.

namespace vidlomar {

// Before the application object exists: Qt's FFmpeg backend, whose libraries
// the multimedia library always brings, unless the user chose one. The
// GStreamer backend needs plugins a system may lack, and its player then
// fails as it is created.
void PreferFfmpegMediaBackend();

}  // namespace vidlomar
