#pragma once
// The figures of a built movie as the side panel shows them: sizes and data
// rates, the slowest connection that plays it, the frame count and the play
// time.

#include <cstdint>
#include <string>

#include "records.h"

namespace vidlomar {

struct TMovieFigures {
    int64_t totalBytes = 0;  // the whole file
    int64_t audioBytes = 0;  // every DefineSound
    int swfFrames = 0;
};

// Kilobytes per second at 20 SWF frames per second; 0 without frames.
double DataRateKps(int64_t bytes, int swfFrames);
// The slowest connection that streams `totalRateKps`.
std::string LowestStreamLabel(double totalRateKps);
// Minutes and seconds, "nn:ss", at 20 SWF frames per second.
std::string PlayTimeText(int swfFrames);
// Fills the size, rate, connection, frame count and play time texts.
void FillMovieStats(TMovieInfo& stats, const TMovieFigures& figures);
// The six lines of the side panel, joined by "\r".
std::string MovieInfoText(const TMovieInfo& stats, int widthPx, int heightPx);

}  // namespace vidlomar
