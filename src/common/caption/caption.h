#pragma once
// One caption's rich text together with the working values the caption
// renderer reads while it draws. Filled from a frames table row, used for one
// rendering or one dialog, then dropped; it holds no reference to the row.

#include <string>
#include <string_view>

#include "rtf/rich_text.h"

namespace vidlomar {

class TCaption {
  public:
    TRichText RichText;

    std::string Name;                                   // the row's Name
    TParagraphAlign TextAlign = TParagraphAlign::Left;  // the row's TextAlign
    std::string StyleImage;                             // the row's Image, e.g. "S3.bmp"
    int SubFrameID = 0;
    int IndentPx = 0;  // the project's caption indent
    int WidthPx = 0;   // 0: not sized yet
    int HeightPx = 0;

    // The text is plain text to be turned into rich text (a text entry box
    // keeps its correct entry as plain text, not RTF).
    bool NeedsPlainTextConversion = false;
    // The caption is the object currently open in the editor.
    bool BeingEdited = false;
    // The renderer gave the caption a new size, to be written back to the row.
    bool SizeChanged = false;
    // The renderer is to size the caption to its text (a new caption, or one
    // whose font or style changed).
    bool AutoSize = false;

    // Takes the blob's RTF bytes; bytes that are not RTF are read as plain text.
    void LoadFromBlob(std::string_view rtfBytes);
    // The RTF bytes for the row's Description blob.
    std::string SaveToBlob() const;
    void ClearText();
    // The text without formatting, lines joined by CR LF; "" on any failure.
    std::string PlainText() const;
};

}  // namespace vidlomar
