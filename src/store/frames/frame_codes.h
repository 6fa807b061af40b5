#pragma once
// Codes stored in the frames table.

#include <cstdint>

namespace vidlomar {

// SubFrameID of a frame row; object rows count up from 2.
inline constexpr int32_t kFrameRowSubFrameID = 1;

// `Type` of an object row. Code 2 is unused; a null Type marks a frame row.
enum class TObjectKind : int32_t {
    HighlightBox = 0,
    Image = 1,
    ClickBox = 3,
    Caption = 4,
    TextEntryBox = 5,
    RolloverCaption = 6,
    RolloverImage = 7,
    RolloverArea = 8,
};

// `Action` and `Action2` of click boxes and text entry boxes.
enum class TFrameAction : int32_t {
    Continue = 0,
    GoToFrame = 1,
    GoToMovie = 2,
    OpenUrl = 3,
    RunJavaScript = 4,
    SendEmail = 5,
    ShowScore = 6,
};

}  // namespace vidlomar
