#pragma once
// The embedded preview answers the movie's FSCommand calls as the movie's
// page would: the score counters and their message, the end of the preview,
// and a word on what only the browser can do.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vidlomar {

struct TPreviewScore {
    int correct = 0;
    int incorrect = 0;
    int attempts = 0;
};

struct TPreviewAnswer {
    enum class TKind { Nothing, Quit, Message };
    TKind kind = TKind::Nothing;
    std::string message;  // UTF-8, for Message
};

// A queued call, "command=arguments", split at its first "=".
std::pair<std::string, std::string> SplitPreviewCommand(std::string_view entry);

// The integer a score argument starts with, as the page reads it: blanks,
// a sign and digits, the rest ignored; 0 for an empty or non-numeric
// argument, the int limits for one that does not fit.
int ScoreArgument(std::string_view args);

// Updates `score` or tells what the preview does for `command`.
TPreviewAnswer AnswerPreviewCommand(std::string_view command, std::string_view args,
                                    TPreviewScore& score);

// The recorded frame on screen at SWF frame `swfFrame` (from 0): the last
// frame J of `first`..`last` whose start in `frameStartMap` is not after
// it; 0 before the first.
int RecordedFrameAt(const std::vector<int>& frameStartMap, int first, int last, int swfFrame);

}  // namespace vidlomar
