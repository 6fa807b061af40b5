#pragma once
// The fields each object page edits, read from and written to the object's
// row, found by its Name. A Write returns false, changing nothing, when the
// row is gone: the page's values are dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editing/object_actions.h"
#include "frames/frame_codes.h"

namespace vidlomar {

class TFrames;

// Highlight boxes and rollover areas.
struct THighlightBoxFields {
    int32_t FrameColour = 0;  // 0x00BBGGRR
    int32_t FillColour = 0;
    int32_t FrameWidth = 1;
    int32_t Transparency = 0;  // of the fill, percent
    int32_t Timing = 0;        // display time, twentieths of a second
    int32_t StartTime = 0;     // appear after, twentieths of a second
    std::string Transition;
    friend bool operator==(const THighlightBoxFields&, const THighlightBoxFields&) = default;
};

// Images and rollover images.
struct TImageFields {
    int32_t Transparency = 100;  // opacity, percent
    int32_t StartTime = 0;
    int32_t Timing = 0;  // kStaticTiming: on screen for the rest of the frame
    std::string Transition;
    bool TransparentBackground = false;
    std::string Image;  // file name in the project folder
    friend bool operator==(const TImageFields&, const TImageFields&) = default;
};
inline constexpr int32_t kStaticTiming = -1;

struct TClickBoxFields {
    TActionChoice OnSuccess;
    TActionChoice AfterLastAttempt;
    bool StopAudio = false;          // StraightPath
    bool PauseUntilClicked = false;  // FullColor; EndTime 1, otherwise 10
    bool TrackResponse = false;      // AudioPause
    int32_t Attempts = 0;            // MouseX; 0 unlimited
    friend bool operator==(const TClickBoxFields&, const TClickBoxFields&) = default;
};

struct TTextEntryBoxFields {
    std::string CorrectEntry;    // Description, plain text
    bool Password = false;       // StraightPath
    bool ShowFrame = false;      // FullColor
    bool CaseSensitive = false;  // Active
    bool TrackResponse = false;  // AudioPause
    int32_t Attempts = 0;        // FrameColour; 0 unlimited
    int32_t FontSize = 0;        // Sounds; 0 shows as 13
    int32_t FontColour = 0;      // MP3Time
    int32_t FontFamily = 0;      // MouseX: 0 sans serif, 1 serif, 2 typewriter
    TActionChoice OnSuccess;
    TActionChoice AfterLastAttempt;
    friend bool operator==(const TTextEntryBoxFields&, const TTextEntryBoxFields&) = default;
};

inline constexpr int32_t kMaxAttempts = 5;

// What the pages need of any object row besides its fields.
struct TObjectRowInfo {
    TObjectKind Kind = TObjectKind::HighlightBox;
    int32_t FrameNumber = 0;
    int32_t FrameID = 0;
    int32_t UniqueID = 0;
    bool Attached = false;  // Link is set
    std::string Name;
};

// The row named `name`, or nothing when there is none. A Type that no kind
// has reads as a highlight box, which edits it.
std::optional<TObjectRowInfo> ReadObjectRowInfo(TFrames& frames, std::string_view name);

std::optional<THighlightBoxFields> ReadHighlightBox(TFrames& frames, std::string_view name);
bool WriteHighlightBox(TFrames& frames, std::string_view name, const THighlightBoxFields& fields);

std::optional<TImageFields> ReadImage(TFrames& frames, std::string_view name);
bool WriteImage(TFrames& frames, std::string_view name, const TImageFields& fields);

std::optional<TClickBoxFields> ReadClickBox(TFrames& frames, std::string_view name);
bool WriteClickBox(TFrames& frames, std::string_view name, const TClickBoxFields& fields);

std::optional<TTextEntryBoxFields> ReadTextEntryBox(TFrames& frames, std::string_view name);
bool WriteTextEntryBox(TFrames& frames, std::string_view name, const TTextEntryBoxFields& fields);

// The preferences new highlight boxes take, and how a confirmed highlight box
// changes them: its frame width and fill colour always become the defaults;
// when its frame colour or transparency differs from the defaults, both are
// replaced and the preferences file is to be written.
struct THighlightDefaults {
    int32_t FrameColour = 0x00FF80;
    int32_t Transparency = 50;
    int32_t FrameWidth = 2;
    int32_t FillColour = 0xE1E1E1;
    friend bool operator==(const THighlightDefaults&, const THighlightDefaults&) = default;
};
struct THighlightDefaultsChange {
    THighlightDefaults Defaults;
    bool WritePreferences = false;
};
THighlightDefaultsChange ConfirmedHighlightDefaults(const THighlightDefaults& current,
                                                    const THighlightBoxFields& confirmed);

}  // namespace vidlomar
