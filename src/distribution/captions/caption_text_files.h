#pragma once
// The two layouts of the caption text export. The text file holds one line
// per caption, "Frame N - text", in code page 1256 like the program's other
// files (a caption line break starts a new line of the file). The HTML file
// is a table with one row per caption, numbered from 1; it is UTF-8 and says
// so, so that any browser shows Arabic and Latin text alike.

#include <string>
#include <vector>

#include "captions/caption_rows.h"

namespace vidlomar {

struct TCaptionTextFile {
    std::string Bytes;
    // A character code page 1256 has no byte for was written as "?".
    bool LostCharacters = false;
};

// Lines end in CR LF.
TCaptionTextFile CaptionTextFile(const std::vector<TCaptionRow>& captions);

// A whole HTML document whose body is the table: a "<table>" line, one
// "<tr><td>N</td><td>text</td></tr>" line per caption and the closing
// "</table>" line last. Texts are escaped; a caption's line breaks become
// "<br>". `title` names the page.
std::string CaptionHtmlFile(const std::vector<TCaptionRow>& captions, const std::string& title);

// Text with &, <, > and " escaped for HTML.
std::string EscapeHtml(const std::string& text);

}  // namespace vidlomar
