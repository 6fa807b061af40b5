#pragma once
// A caption, rollover caption or text entry box row of the frames table as
// the caption renderer takes it, and the size the renderer gave it written
// back.

#include <cstdint>
#include <string>

#include "caption/caption.h"

namespace vidlomar {

class TFrames;

// Where the caption is drawn: in the editor a text entry box shows its correct
// entry in the box's font; in a movie it is drawn without text (the movie's
// edit field shows what the viewer types).
enum class TCaptionUse { Editor, Movie };

// A row's TextAlign (0 left, 1 centre, 2 right; others read as left) and back.
TParagraphAlign TextAlignOf(int32_t code);
int32_t TextAlignCode(TParagraphAlign align);

// The font family of a text entry box (its MouseX): 0, 1, 2.
std::string EntryBoxFontName(int family);

// The row under the table's cursor, with the project's caption indent.
TCaption CaptionFromRow(TFrames& frames, int indentPx, TCaptionUse use);

// Writes Width, Height, Image, TextAlign and SubFrameID of `caption` into the
// row under the cursor, and with `withText` its rich text as Description.
void WriteCaptionToRow(TFrames& frames, const TCaption& caption, bool withText);

}  // namespace vidlomar
