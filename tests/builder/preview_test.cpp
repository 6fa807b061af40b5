/*
 * Builds one movie without and then with preview marks and checks that only the marks differ, then
 * runs the preview's functions on tables of inputs. The build tests go through the fixture: frames
 * are added, Build() fills state and the bandwidth rows, and Read() gives the tags written. The
 * command, frame lookup and bandwidth tests need no build and pass their values in directly. The
 * command test carries a single score through its cases, so the order of its rows matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bandwidth_analysis.h"
#include "builder_fixture.h"
#include "preview_commands.h"
#include "preview_marks.h"
#include "strings/string_table.h"

namespace vidlomar::testing {
namespace {

// The GetURL of a DoAction's content: its URL and target.
std::pair<std::string, std::string> GetUrlOf(const swfdump::TSwfTag& tag) {
    // A GetURL action is its code byte 0x83, a two-byte length and two NUL-terminated strings, so
    // the URL starts at offset 3 and the target one byte past the URL's NUL.
    const auto bytes = tag.content;
    // Any other action gives two empty strings, which cannot equal a URL that begins with
    // "FSCommand:".
    if (bytes.size() < 4 || bytes[0] != 0x83)
        return {};
    const std::string url(reinterpret_cast<const char*>(bytes.data()) + 3);
    const std::string target(reinterpret_cast<const char*>(bytes.data()) + 3 + url.size() + 1);
    return {url, target};
}

// Adds nothing to the fixture; it only gives the test a suite name of its own.
class PreviewMarksTest : public BuilderTest {};

TEST_F(PreviewMarksTest, EveryFrameReportsItsIndexAndTheFiguresStayThoseOfTheMovie) {
    AddPlainFrames(3);
    ASSERT_TRUE(Build());
    // These are copies, because the second Build() fills the same fixture members again.
    const std::vector<TBandwidthRow> plainRows = bandwidth;
    const TMovieInfo plainStats = state.MovieStats;
    const std::vector<int> plainStarts = state.frameStartMap;
    const int plainFrames = Read().Count(tag::kShowFrame);

    // The only setting that changes between the two builds, so a difference in the figures must
    // come from the marks.
    env.previewMarks = true;
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    // Before each ShowFrame, the mark of its index.
    std::vector<std::string> marks;
    // Target of the latest frame mark since the last ShowFrame. It is cleared at each ShowFrame,
    // so a frame without a mark yields "" and fails instead of passing with its predecessor's
    // index.
    std::string lastMark;
    for (const swfdump::TSwfTag& t : movie.tags) {
        if (t.code == tag::kDoAction) {
            const auto [url, target] = GetUrlOf(t);
            // DoActions with another URL are passed over, so a frame may hold other actions beside
            // its mark.
            if (url == "FSCommand:" + std::string(kPreviewFrameCommand))
                lastMark = target;
        } else if (t.code == tag::kShowFrame) {
            marks.push_back(lastMark);
            lastMark.clear();
        }
    }
    // Compared with the unmarked build: the marks must not add a SWF frame.
    ASSERT_EQ(static_cast<int>(marks.size()), plainFrames);
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(marks[i], std::to_string(i));
    // One seek, in the first frame, naming its parameters.
    const std::string bytes(movie.bytes.begin(), movie.bytes.end());
    // The search covers the whole movie, so it proves that both names are present, not where or
    // how often.
    EXPECT_NE(bytes.find(std::string(kPreviewSeekParameter)), std::string::npos);
    EXPECT_NE(bytes.find(std::string(kPreviewPlayParameter)), std::string::npos);

    ASSERT_EQ(bandwidth.size(), plainRows.size());
    for (size_t i = 0; i < plainRows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bandwidth[i].Screen, plainRows[i].Screen);
        EXPECT_EQ(bandwidth[i].FrameCount, plainRows[i].FrameCount);
        EXPECT_EQ(bandwidth[i].Audio, plainRows[i].Audio);
    }
    // The marked movie carries extra actions, yet the size and rate shown must be those of the
    // unmarked one.
    EXPECT_EQ(state.MovieStats.TotalSizeText, plainStats.TotalSizeText);
    EXPECT_EQ(state.MovieStats.TotalRateText, plainStats.TotalRateText);
    EXPECT_EQ(state.frameStartMap, plainStarts);
}

TEST(PreviewCommandsTest, CommandsAreAnsweredAsThePageWould) {
    using TKind = TPreviewAnswer::TKind;
    // Shared by all cases. The first three set 3, 1 and 2, which "score=" reports; "correct=" then
    // resets the first to 0, so the closing "score" reports 0, 1 and 2.
    TPreviewScore score;
    struct Case {
        std::string entry;
        TKind kind;
        std::string message;
    };
    const std::string javaScript = Str("PreviewJavaScriptAction");
    const std::vector<Case> cases = {
        {"correct=3", TKind::Nothing, ""},
        {"incorrect=1", TKind::Nothing, ""},
        {"attempts=2", TKind::Nothing, ""},
        {"moviename=Demo", TKind::Nothing, ""},
        {"score=", TKind::Message,
         "You got 3 questions correct, 1 questions incorrect with 2 retried attempts."},
        {"jumpmovie=Next.swf", TKind::Message,
         "منطلق في هذه النقطة لكن غير متوفرة من هذا العرض الأولي  Next.swf  إنّ الفيلم"},
        {"rd1=a=b", TKind::Message, javaScript},
        {"quit", TKind::Quit, ""},
        {"correct=", TKind::Nothing, ""},
        {"score", TKind::Message,
         "You got 0 questions correct, 1 questions incorrect with 2 retried attempts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The split is at the first "=", so "rd1=a=b" keeps "a=b" as its argument, and "score" is
        // answered in the same way as "score=".
        const auto [command, args] = SplitPreviewCommand(c.entry);
        const TPreviewAnswer answer = AnswerPreviewCommand(command, args, score);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.message, c.message);
    }
    EXPECT_EQ(SplitPreviewCommand("rd1=a=b").second, "a=b");
}

TEST(PreviewCommandsTest, ScoreArgumentsReadLikeThePage) {
    // Blanks and a sign may lead, and reading stops at the first character that is no digit: "3 of
    // 4" gives 3 and "1e9" gives 1. Without digits the result is 0, and values beyond int stop at
    // its limits.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},
        {"7", 7},
        {" 12 ", 12},
        {"-4", -4},
        {"+5", 5},
        {"3 of 4", 3},
        {"abc", 0},
        {"1e9", 1},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {std::string(100000, '9'), INT_MAX},
    };
    for (const auto& [args, value] : cases) {
        // Cut to 30 characters so that a failure does not print the 100000 digits of the last
        // case.
        SCOPED_TRACE(args.substr(0, 30));
        EXPECT_EQ(ScoreArgument(args), value);
    }
}

TEST(PreviewCommandsTest, RecordedFrameIsTheLastThatStartedAtOrBeforeTheSwfFrame) {
    // Frames 2 to 4 built; slot 0 and 1 unused.
    const std::vector<int> starts = {0, 0, 1, 40, 40 + 60};
    // SWF frame 39 still belongs to frame 2, as frame 3 starts at 40. SWF frame 0 lies before
    // frame 2's start at 1, so no frame matches and the answer is 0.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0}, {1, 2}, {39, 2}, {40, 3}, {99, 3}, {100, 4}, {5000, 4},
    };
    for (const auto& [swfFrame, frame] : cases) {
        SCOPED_TRACE(swfFrame);
        EXPECT_EQ(RecordedFrameAt(starts, 2, 4, swfFrame), frame);
    }
    EXPECT_EQ(RecordedFrameAt(starts, 2, 99, 100), 4);  // the map's end bounds the search
    // An empty map also gives 0, whatever range is asked for.
    EXPECT_EQ(RecordedFrameAt({}, 1, 3, 10), 0);
}

TEST(BandwidthAnalysisTest, TableGraphAndSummaryFollowTheRows) {
    const std::vector<TBandwidthRow> rows = {
        {.Frame = 1, .Screen = 20480, .FrameCount = 40, .Audio = 1024},
        {.Frame = 2, .Screen = 512, .FrameCount = 10, .Audio = 0},
        {.Frame = 3, .Screen = 100, .FrameCount = 0, .Audio = 0},
    };
    // Sizes are bytes, shown in units of 1024, and seconds are FrameCount / 20. Row 2 is 0.5 KB in
    // 0.5 s, hence 1.0.
    const std::vector<TBandwidthLine> table = BandwidthTable(rows);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].frame, 1);
    EXPECT_EQ(table[0].rateKps, "10.0");  // 20 KB in 2 s
    EXPECT_EQ(table[0].seconds, "2.0");
    EXPECT_EQ(table[0].videoKb, "20.0");
    EXPECT_EQ(table[0].audioKb, "1.0");
    EXPECT_EQ(table[1].rateKps, "1.0");
    EXPECT_EQ(table[2].rateKps, "0.0");  // no SWF frames: no rate

    const std::vector<double> rates = BandwidthRates(rows);
    // Audio counts here, unlike in the table's rate: (20 + 1) KB in 2 s is 10.5.
    EXPECT_DOUBLE_EQ(rates[0], 10.5);
    double scale = 0;
    const std::vector<TGraphPoint> points = BandwidthGraph(rates, 300, 200, &scale);
    // About 9.52 pixels for each unit of rate, which puts the largest, 10.5, at 100 of the 200
    // pixels.
    EXPECT_DOUBLE_EQ(scale, 200 / 10.5 / 2);
    // One starting point on the base line and one point for each of the three rows, the rows 300 /
    // 3 = 100 pixels apart.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].y, 200);
    EXPECT_EQ(points[1].y, 100);  // the largest rate at half the height
    EXPECT_EQ(points[2].x, 100);
    // The height is truncated before it is subtracted: 9.52 becomes 9, so y is 191.
    EXPECT_EQ(points[2].y, 200 - static_cast<int>(1.0 * scale));
    EXPECT_EQ(points[3].x, 200);

    TMovieInfo stats;
    stats.TotalSizeText = "21.5k";
    stats.FrameCountText = "50";
    stats.MovieWidth = 640;
    stats.MovieHeight = 480;
    const std::vector<TSummaryLine> summary = BandwidthSummary(stats);
    ASSERT_EQ(summary.size(), 7u);
    EXPECT_EQ(summary[0].value, "21.5k");
    EXPECT_EQ(summary[5].value, "50");
    EXPECT_EQ(summary[5].extra, "(20 fps)");
    EXPECT_EQ(summary[6].value, "640 x 480");
}

}  // namespace
}  // namespace vidlomar::testing
