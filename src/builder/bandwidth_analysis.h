#pragma once
// The bandwidth analysis of the last build: per built frame its data rate,
// play time and sizes (the table), the rate of every frame against the
// modem and broadband speeds (the graph), and the movie's figures (the
// summary).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "movie_builder.h"
#include "records.h"

namespace vidlomar {

// One row of the table, the numbers as shown ("0.0").
struct TBandwidthLine {
    int frame = 0;
    std::string rateKps;  // video kilobytes per second
    std::string seconds;
    std::string videoKb;
    std::string audioKb;
};
std::vector<TBandwidthLine> BandwidthTable(const std::vector<TBandwidthRow>& rows);

// Video and audio kilobytes per second of each row, for the graph; 0 for a
// row without SWF frames.
std::vector<double> BandwidthRates(const std::vector<TBandwidthRow>& rows);

// The graph's reference speeds in kilobytes per second, their colours
// (0xRRGGBB) and legend texts (string-table keys; empty: not in the legend).
struct TReferenceSpeed {
    double kps;
    uint32_t rgb;
    std::string_view legendKey;
};
inline constexpr std::array<TReferenceSpeed, 5> kReferenceSpeeds = {{
    {3.6, 0xFF0000, "BandwidthModem28"},
    {4.2, 0x00FF00, "BandwidthModem33"},
    {7.0, 0x0000FF, "BandwidthModem56"},
    {16.0, 0x00FFFF, "BandwidthLine128"},
    {32.0, 0xFFFF00, ""},
}};

// The graph's points in a box of `widthPx` x `heightPx`: from the bottom
// left corner, one step of max(1, width / rows) pixels per row, heights
// scaled so that the largest rate reaches half the box. `scale` gets the
// pixels per kilobyte per second.
struct TGraphPoint {
    int x;
    int y;
};
std::vector<TGraphPoint> BandwidthGraph(const std::vector<double>& rates, int widthPx, int heightPx,
                                        double* scale);

// The summary: label, value and the extra column.
struct TSummaryLine {
    std::string label;
    std::string value;
    std::string extra;
};
std::vector<TSummaryLine> BandwidthSummary(const TMovieInfo& stats);

}  // namespace vidlomar
