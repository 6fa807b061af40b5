/*
 * Checks the exact bytes of the action tag written for a marker text, and the figures and panel
 * text derived from a build's sizes and frame count. The marker cases write into a fresh TSWFLib
 * and read its body back as tags; the statistics are checked by direct calls.
 */
#include <gtest/gtest.h>

#include "build_statistics.h"
#include "marker_actions.h"
#include "strings/string_table.h"
#include "swf_reader.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

TEST(MarkerActionsTest, EachMarkerIsOneDoActionWithOneAction) {
    struct Case {
        std::string text;
        std::vector<uint8_t> actions;  // the tag's content
    };
    // An action code of 0x80 or more is followed by a 16-bit length, low byte first; the last zero
    // ends the list. For "fscommand:quit" the length is 14 + 1 + 5 + 1 = 21, or 0x15: the address
    // and the target "_self", each with its zero byte.
    const std::vector<Case> cases = {
        {"[STOP]", {0x07, 0x00}},
        {"[PLAY]", {0x06, 0x00}},
        {"[NOAUDIO]", {0x09, 0x00}},
        {"[LABEL]12", {0x8C, 0x03, 0x00, '1', '2', 0x00, 0x00}},
        {"fscommand:quit", {0x83, 0x15, 0x00, 'f', 's',  'c', 'o', 'm', 'm', 'a', 'n',  'd', ':',
                            'q',  'u',  'i',  't', 0x00, '_', 's', 'e', 'l', 'f', 0x00, 0x00}},
        {"[stop]",
         {0x83, 0x0D, 0x00, '[', 's', 't', 'o', 'p', ']', 0x00, '_', 's', 'e', 'l', 'f', 0x00,
          0x00}},  // markers are exact words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TSWFLib swf;
        WriteMarkerAction(swf, c.text);
        const auto tags = swfdump::ReadTags(swf.Body(), 0);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0].code, 12);
        EXPECT_EQ(std::vector<uint8_t>(tags[0].content.begin(), tags[0].content.end()), c.actions);
    }
}

TEST(BuildStatisticsTest, LowestStreamIsTheLastRuleThatMatches) {
    // A rate equal to a bound still belongs to the lower label: 1.0 is negligible and 1.01 is not.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.5, "Negligible"},           {1.0, "Negligible"},
        {1.01, Str("StreamModem288")}, {3.0, Str("StreamModem288")},
        {3.5, Str("StreamModem336")},  {4.6, Str("StreamModem56")},
        {6.0, Str("StreamModem56")},   {40.0, Str("StreamBroadband")},
    };
    for (const auto& [rate, label] : cases) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(LowestStreamLabel(rate), label);
    }
}

TEST(BuildStatisticsTest, FiguresAndPanelText) {
    EXPECT_EQ(PlayTimeText(0), "00:00");
    // At 20 SWF frames a second 1319 frames last 65.95 s; the fraction is dropped, not rounded.
    // Minutes run on past the hour, as the next check shows.
    EXPECT_EQ(PlayTimeText(1319), "01:05");  // 65.95 s
    EXPECT_EQ(PlayTimeText(20 * 3600), "60:00");
    EXPECT_DOUBLE_EQ(DataRateKps(10240, 20), 10.0);
    // No frames means no play time, and the rate is then 0 instead of a division by zero.
    EXPECT_EQ(DataRateKps(100, 0), 0.0);

    TMovieInfo stats;
    // The total is 2048 + 0.5 k, video is the total less the audio, 2047.5 k, and 400 frames are
    // 20 s, so the rate is 2048.5 / 20 = 102.4 k/s.
    FillMovieStats(stats,
                   {.totalBytes = 2 * 1024 * 1024 + 512, .audioBytes = 1024, .swfFrames = 400});
    EXPECT_EQ(stats.TotalSizeText, "2,048.5k");
    EXPECT_EQ(stats.AudioSizeText, "1.0k");
    EXPECT_EQ(stats.VideoSizeText, "2,047.5k");
    EXPECT_EQ(stats.TotalRateText, "102.4k/s");
    EXPECT_EQ(stats.FrameCountText, "400");
    EXPECT_EQ(stats.PlayTimeText, "00:20");
    const std::string text = MovieInfoText(stats, 640, 480);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 5);
    EXPECT_EQ(text.find(Str("InfoSize") + ": 2,048.5k (102.4k/s)\r"), 0u);
    EXPECT_NE(text.find("\r" + Str("InfoResolution") + ": 640 x 480"), std::string::npos);
}

}  // namespace
}  // namespace vidlomar
