#pragma once
// The caption rows of the frames table as the caption text export, import and
// spelling walk them: captions (Type 4) and rollover captions (Type 6) in frame
// number and stacking order, with their plain text.

#include <cstdint>
#include <string>
#include <vector>

#include "rtf/rich_text.h"

namespace vidlomar {

class TCaptionRenderer;
class TFrames;

struct TCaptionRow {
    std::string Name;  // the canvas name, "Frame" + FrameID + "." + SubFrameID
    int32_t FrameNumber = 0;
    int32_t FrameID = 0;
    int32_t Left = 0;
    std::string PlainText;  // lines joined by CR LF
    bool operator==(const TCaptionRow&) const = default;
};

// Every caption row; with `onStageOnly` only those the export writes (the
// ones whose Left is not negative). The table's index, range and cursor are
// left as they were.
std::vector<TCaptionRow> CaptionRows(TFrames& frames, bool onStageOnly);

// The rich text of the caption row named `name`; nothing when it is gone.
bool ReadCaptionText(TFrames& frames, const std::string& name, TRichText& text);

// `plain` in place of the text of `old`: the first character's style and the
// first paragraph's alignment are kept, so the caption keeps its font, size
// and colour; `fallback` styles a caption that had no text.
TRichText ReplacedText(const TRichText& old, const std::string& plain, const TTextStyle& fallback);

// Stores `text` as the Description of the caption row named `name`, then
// draws it with `renderer` sized to its text (auto-size) and writes the new
// size back. False when the row is gone. The index, range and cursor are
// left as they were.
bool StoreCaptionText(TFrames& frames, const std::string& name, const TRichText& text,
                      TCaptionRenderer* renderer, int indentPx);

}  // namespace vidlomar
