#pragma once
// The movie a user would make with ffmpeg instead: its SWF muxer with the
// muxer's default video codec (lossy flv1), fed the same frames as raw BGR.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar::bench {

struct TPeerMovie {
    double seconds = 0;     // ffmpeg's run, start to exit
    double cpuSeconds = 0;  // on all its threads
    int64_t bytes = 0;      // the file it wrote
};

// Every frame 24-bit and of one size. nullopt when ffmpeg is missing or fails.
std::optional<TPeerMovie> EncodeWithFfmpeg(const std::vector<const TBitmap*>& frames, int fps,
                                           const std::string& outputPath);

}  // namespace vidlomar::bench
