#pragma once
// Header texts as the MIME rules carry text that is not plain ASCII: encoded
// words (RFC 2047) for the subject, and parameter values with a character
// set and continuations (RFC 2231) for file names.

#include <string>
#include <string_view>

namespace vidlomar {

// Printable ASCII only (space to tilde).
bool IsPlainAscii(std::string_view text);

// `utf8` as a header value: itself when plain ASCII, otherwise UTF-8 encoded
// words of at most 75 characters, one per folded line ("\r\n " between),
// never splitting a character.
std::string HeaderText(std::string_view utf8);

// One parameter of a Content-Type or Content-Disposition header, on lines
// that start with a tab: `attribute="value"` for a plain ASCII value without
// quotes or backslashes, otherwise `attribute*0*=UTF-8''...` with percent
// escapes, continued (`attribute*1*=...`) so no line passes 78 characters.
// The parameters' lines are joined with ";\r\n".
std::string ParameterLines(std::string_view attribute, std::string_view utf8);

}  // namespace vidlomar
