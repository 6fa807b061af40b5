/*
 * Pipes raw frames into an ffmpeg process that writes an SWF file, and reports the time of the run
 * and the size of the file.
 */
#include "ffmpeg_swf.h"

#include <filesystem>
#include <span>

#include "child_process.h"

namespace vidlomar::bench {

std::optional<TPeerMovie> EncodeWithFfmpeg(const std::vector<const TBitmap*>& frames, int fps,
                                           const std::string& outputPath) {
    if (frames.empty()) {
        return std::nullopt;
    }
    const TBitmap& first = *frames.front();
    const std::string size = std::to_string(first.Width) + "x" + std::to_string(first.Height);
    // Spans only point at the pixels, so the frames must stay unchanged until RunChild returns.
    std::vector<std::span<const uint8_t>> input;
    for (const TBitmap* frame : frames) {
        input.emplace_back(frame->Pixels);
    }
    // -nostdin turns off ffmpeg's keyboard commands only; the frames still arrive through pipe:0.
    const TChildRun run = RunChild({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
                                    "-y", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s", size, "-r",
                                    std::to_string(fps), "-i", "pipe:0", "-f", "swf", outputPath},
                                   input);
    // With an error code, file_size reports a missing file without throwing.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(outputPath, error);
    if (!run.started || run.exitCode != 0 || error) {
        return std::nullopt;
    }
    return TPeerMovie{run.seconds, run.cpuSeconds, static_cast<int64_t>(bytes)};
}

}  // namespace vidlomar::bench
