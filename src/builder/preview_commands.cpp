/*
 * Interprets the FSCommand calls of the previewed movie and maps SWF frames back to recorded
 * frames. A queued entry is split by SplitPreviewCommand, and its two halves go to
 * AnswerPreviewCommand, which either changes the caller's TPreviewScore or returns an answer to
 * act on. The counters live only in that struct, so the calls that set them must be handled before
 * the "score" call that reads them.
 */
#include "preview_commands.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "strings/string_table.h"

namespace vidlomar {
namespace {

// A text without the holder comes back unchanged, so a message with fewer placeholders simply
// leaves values out.
std::string ReplaceFirst(std::string text, std::string_view holder, std::string_view value) {
    const size_t at = text.find(holder);
    if (at != std::string::npos)
        text.replace(at, holder.size(), value);
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::pair<std::string, std::string> SplitPreviewCommand(std::string_view entry) {
    const size_t at = entry.find('=');
    if (at == std::string_view::npos)
        return {std::string(entry), {}};
    return {std::string(entry.substr(0, at)), std::string(entry.substr(at + 1))};
}

// For " -12abc" the blank is skipped, the sign noted, 1 and then 12 built up, and the "a" ends the
// loop: -12. Only one sign is taken, so "+-5" gives 0.
int ScoreArgument(std::string_view args) {
    size_t at = 0;
    while (at < args.size() && IsBlank(args[at]))
        ++at;
    bool negative = false;
    if (at < args.size() && (args[at] == '-' || args[at] == '+'))
        negative = args[at++] == '-';
    long long value = 0;
    for (; at < args.size() && std::isdigit(static_cast<unsigned char>(args[at])); ++at) {
        // The cap is one above INT_MAX because that is the magnitude of INT_MIN: a long negative
        // run ends exactly at INT_MIN, a positive one is brought down to INT_MAX by the final
        // clamp.
        value = value * 10 + (args[at] - '0');
        // A longer run of digits stays at the limit.
        value = std::min<long long>(value, static_cast<long long>(INT_MAX) + 1);
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

TPreviewAnswer AnswerPreviewCommand(std::string_view command, std::string_view args,
                                    TPreviewScore& score) {
    using TKind = TPreviewAnswer::TKind;
    if (command == "quit")
        return {TKind::Quit, {}};
    if (command == "correct") {
        score.correct = ScoreArgument(args);
    } else if (command == "incorrect") {
        score.incorrect = ScoreArgument(args);
    } else if (command == "attempts") {
        score.attempts = ScoreArgument(args);
    } else if (command == "score") {
        std::string text = Str("PreviewScoreMessage");
        // Each pass fills the first "%d" still left, so the message must name the counts in this
        // order. The numbers put in cannot contain a "%d" themselves.
        for (const int count : {score.correct, score.incorrect, score.attempts})
            text = ReplaceFirst(std::move(text), "%d", std::to_string(count));
        return {TKind::Message, text};
    } else if (command == "jumpmovie") {
        return {TKind::Message, ReplaceFirst(Str("PreviewJumpMovie"), "%s", args)};
    } else if (command != "moviename") {
        // Any command not known here ends up as this message; "moviename" is exempt and, like the
        // counters, gives an answer of kind Nothing.
        return {TKind::Message, Str("PreviewJavaScriptAction")};
    }
    return {};
}

// With starts {0, 10, 25}, `first` 0 and `last` 2, frame 12 makes upper_bound stop at index 2, so
// the result is 1. Frame 10 also gives 1, since an equal start counts as reached.
int RecordedFrameAt(const std::vector<int>& frameStartMap, int first, int last, int swfFrame) {
    // An empty map makes `last` -1, which the next check turns into 0 before any iterator is
    // formed.
    last = std::min(last, static_cast<int>(frameStartMap.size()) - 1);
    if (first < 0 || first > last)
        return 0;
    const auto begin = frameStartMap.begin() + first;
    const auto end = frameStartMap.begin() + last + 1;
    // The starts grow with the frame number.
    const auto after = std::upper_bound(begin, end, swfFrame);
    return after == begin ? 0 : first + static_cast<int>(after - begin) - 1;
}

}  // namespace vidlomar
