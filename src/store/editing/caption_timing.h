#pragma once
// A caption's automatic display time, and the clean-up of what is typed into
// the time lists of the caption, timing and object pages.

#include <string>
#include <string_view>

namespace vidlomar {

// Twentieths of a second for reading `plainText` at `captionSpeed` (the
// project's CaptionSpeed): round(speed / 4.1), at least 1, characters a
// second; both roundings to the nearest with halves to even.
int CaptionAutoTiming(std::string_view plainText, int captionSpeed);

// The kinds of time list.
enum class TTimeEntryKind {
    Digits = 0,    // digits only
    FileName = 1,  // a file name: characters not allowed in names are removed
    Seconds = 2,   // 0.1 .. 600
    Delay = 3,     // 0 .. 600
    Short = 4,     // 0.1 .. 60
};

struct TSanitisedEntry {
    std::string Text;
    // Digits and FileName: something was removed, and the user is told
    // "InvalidNameCharacters".
    bool Removed = false;
};

// "Static" is kept. Digits keeps digits; FileName drops the characters not
// allowed in file names; the others keep digits, "," and "." and clamp a
// number to their range ("," may stand for the decimal point), while a text
// that is no number becomes "2".
TSanitisedEntry SanitiseTimeEntry(std::string_view text, TTimeEntryKind kind);

}  // namespace vidlomar
