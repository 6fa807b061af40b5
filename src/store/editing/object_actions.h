#pragma once
// The action of a click box or text entry box as its page edits it, and as
// its row stores it: the success action in Action, Transition, Parameter,
// URLWin and Cursor; the action after the last attempt in Action2, URL2,
// Parameter2 and URLWin2 (which holds the frame number of "go to frame").

#include <cstdint>
#include <string>
#include <string_view>

#include "frames/frame_codes.h"

namespace vidlomar {

class TFrames;

// What the action editor holds.
struct TActionChoice {
    TFrameAction Action = TFrameAction::Continue;
    int FrameNumber = 0;  // go to frame: 1-based, 0 none chosen
    std::string Url;      // also the label of "continue"
    int Window = 0;       // of a URL: 0 current, 1 new, 2 parent, 3 top
    std::string Movie;    // a project's name, without ".htm"
    std::string Script;
    std::string Email;
    friend bool operator==(const TActionChoice&, const TActionChoice&) = default;
};

// The two actions of a box row.
enum class TActionSlot { OnSuccess, AfterLastAttempt };

// The score command the kinds give "show score".
inline constexpr std::string_view kClickBoxScoreCommand = "fsCommand:Score";
inline constexpr std::string_view kEntryBoxScoreCommand = "FSCommand:Score";

// Reads or writes one action of the row under the cursor (write: the row
// is being edited).
TActionChoice ReadAction(TFrames& frames, TActionSlot slot);
void WriteAction(TFrames& frames, TActionSlot slot, const TActionChoice& choice,
                 std::string_view scoreCommand);

// The editor's target is complete: a frame chosen, a movie, script, e-mail
// address or URL that is not empty.
bool ActionComplete(const TActionChoice& choice);

// A URL left with "www." but no scheme gets "http://" in front.
std::string CompletedUrl(std::string_view url);
// An e-mail address loses a leading "mailto:".
std::string PlainEmailAddress(std::string_view address);

}  // namespace vidlomar
