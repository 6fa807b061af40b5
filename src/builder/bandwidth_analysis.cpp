/*
 * Turns the sizes and frame counts of built rows into what the bandwidth views show. The table and
 * the summary come out as text, the graph in two steps: BandwidthRates gives numbers, and
 * BandwidthGraph scales them into points. Play time is counted at 20 frames a second.
 */
#include "bandwidth_analysis.h"

#include <algorithm>
#include <cstdio>

#include "strings/string_table.h"

namespace vidlomar {
namespace {

std::string OneDecimal(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

double Seconds(const TBandwidthRow& row) {
    return row.FrameCount / 20.0;
}

// A row without frames yields 0 instead of a division by zero. 10 kilobytes over 40 frames, which
// is 2 seconds, give 5.0.
double PerSecond(double kilobytes, const TBandwidthRow& row) {
    return row.FrameCount > 0 ? kilobytes / Seconds(row) : 0.0;
}

}  // namespace

std::vector<TBandwidthLine> BandwidthTable(const std::vector<TBandwidthRow>& rows) {
    std::vector<TBandwidthLine> lines;
    lines.reserve(rows.size());
    for (const TBandwidthRow& row : rows) {
        // The table's rate covers the picture data alone, while BandwidthRates adds the audio, so
        // the two differ on a row with sound.
        const double video = static_cast<double>(row.Screen) / 1024.0;
        lines.push_back({.frame = row.Frame,
                         .rateKps = OneDecimal(PerSecond(video, row)),
                         .seconds = OneDecimal(Seconds(row)),
                         .videoKb = OneDecimal(video),
                         .audioKb = OneDecimal(static_cast<double>(row.Audio) / 1024.0)});
    }
    return lines;
}

std::vector<double> BandwidthRates(const std::vector<TBandwidthRow>& rows) {
    std::vector<double> rates;
    rates.reserve(rows.size());
    for (const TBandwidthRow& row : rows)
        rates.push_back(PerSecond(static_cast<double>(row.Screen + row.Audio) / 1024.0, row));
    return rates;
}

std::vector<TGraphPoint> BandwidthGraph(const std::vector<double>& rates, int widthPx, int heightPx,
                                        double* scale) {
    // With a largest rate of 50 in a box 200 high the scale is 200 / 50 / 2 = 2, and that rate is
    // drawn at y = 200 - 100 = 100. Rates that are all zero give scale 0 and a line along the
    // bottom.
    const double largest = rates.empty() ? 0.0 : *std::max_element(rates.begin(), rates.end());
    *scale = largest > 0 ? heightPx / largest / 2.0 : 0.0;
    // Whole pixels: a width of 300 over 80 rows gives 3. With more rows than pixels the step stays
    // 1 and the points run past the box.
    const int step = std::max(1, rates.empty() ? 1 : widthPx / static_cast<int>(rates.size()));
    std::vector<TGraphPoint> points{{0, heightPx}};
    for (size_t i = 0; i < rates.size(); ++i)
        points.push_back(
            {static_cast<int>(i) * step, heightPx - static_cast<int>(rates[i] * *scale)});
    return points;
}

std::vector<TSummaryLine> BandwidthSummary(const TMovieInfo& stats) {
    return {
        {Str("InfoSize"), stats.TotalSizeText, stats.TotalRateText},
        {Str("InfoAudio"), stats.AudioSizeText, stats.AudioRateText},
        {Str("InfoVideo"), stats.VideoSizeText, stats.VideoRateText},
        {Str("InfoTime"), stats.PlayTimeText, {}},
        {Str("InfoLowestStream"), stats.ConnectionText, {}},
        {Str("BandwidthFrames"), stats.FrameCountText, "(20 fps)"},
        {Str("InfoResolution"),
         std::to_string(stats.MovieWidth) + " x " + std::to_string(stats.MovieHeight),
         {}},
    };
}

}  // namespace vidlomar
