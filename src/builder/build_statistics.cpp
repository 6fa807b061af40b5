/*
 * Turns byte and frame counts into the texts of the side panel. FillMovieStats derives the size,
 * rate and time texts from the raw figures and stores them in the movie's record. MovieInfoText
 * joins those stored texts, so the record must be filled first. Rates and play time both rest on
 * 20 frames per second.
 */
#include "build_statistics.h"

#include <cstdio>

#include "strings/string_table.h"
#include "text/number_format.h"

namespace vidlomar {
namespace {

std::string Kilobytes(int64_t bytes) {
    return FormatGrouped(static_cast<double>(bytes) / 1024.0, 1) + "k";
}

std::string Rate(int64_t bytes, int swfFrames) {
    return FormatGrouped(DataRateKps(bytes, swfFrames), 1) + "k/s";
}

}  // namespace

double DataRateKps(int64_t bytes, int swfFrames) {
    if (swfFrames <= 0)
        return 0;
    // Bytes per frame, then kilobytes, then per second: 204800 bytes over 200 frames make 1
    // kilobyte a frame, so the result is 20.
    return static_cast<double>(bytes) / swfFrames / 1024.0 * 20.0;
}

std::string LowestStreamLabel(double totalRateKps) {
    // The last rule that matches wins.
    std::string label = "Negligible";
    // The limits rise and are exclusive: a rate of 5 passes the first three and ends as
    // StreamModem56, and so does exactly 6.
    if (totalRateKps > 1)
        label = Str("StreamModem288");
    if (totalRateKps > 3)
        label = Str("StreamModem336");
    if (totalRateKps > 4.5)
        label = Str("StreamModem56");
    if (totalRateKps > 6)
        label = Str("StreamBroadband");
    return label;
}

std::string PlayTimeText(int swfFrames) {
    // Whole seconds, rounded down: 1239 frames give 61, shown as 01:01. Minutes run on past 59,
    // since no hours are split off.
    const int seconds = swfFrames > 0 ? swfFrames / 20 : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void FillMovieStats(TMovieInfo& stats, const TMovieFigures& figures) {
    // Whatever is not sound counts as video.
    const int64_t video = figures.totalBytes - figures.audioBytes;
    stats.TotalSizeText = Kilobytes(figures.totalBytes);
    stats.TotalRateText = Rate(figures.totalBytes, figures.swfFrames);
    stats.AudioSizeText = Kilobytes(figures.audioBytes);
    stats.AudioRateText = Rate(figures.audioBytes, figures.swfFrames);
    stats.VideoSizeText = Kilobytes(video);
    stats.VideoRateText = Rate(video, figures.swfFrames);
    stats.ConnectionText = LowestStreamLabel(DataRateKps(figures.totalBytes, figures.swfFrames));
    stats.FrameCount = figures.swfFrames;
    stats.FrameCountText = std::to_string(figures.swfFrames);
    stats.PlayTimeText = PlayTimeText(figures.swfFrames);
}

std::string MovieInfoText(const TMovieInfo& stats, int widthPx, int heightPx) {
    const auto line = [](std::string_view key, const std::string& value) {
        return Str(key) + ": " + value;
    };
    return line("InfoSize", stats.TotalSizeText + " (" + stats.TotalRateText + ")") + "\r" +
           line("InfoTime", stats.PlayTimeText + " (" + stats.FrameCountText + ")") + "\r" +
           line("InfoAudio", stats.AudioSizeText + " (" + stats.AudioRateText + ")") + "\r" +
           line("InfoVideo", stats.VideoSizeText + " (" + stats.VideoRateText + ")") + "\r" +
           line("InfoLowestStream", stats.ConnectionText) + "\r" +
           line("InfoResolution", std::to_string(widthPx) + " x " + std::to_string(heightPx));
}

}  // namespace vidlomar
