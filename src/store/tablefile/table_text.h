#pragma once
// The pieces of the frames table file's text form: the escapes that keep a
// String value on one line, the quoting of values, and the reading of a line
// into its values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

// Byte 0 -> "%0", LF -> "%n", CR -> "%c", "%" -> "%%"; other bytes stay.
std::string EscapeTableString(std::string_view text);
// The inverse; a "%" before any other character, or at the end, stays as it is.
std::string UnescapeTableString(std::string_view text);

// The text in double quotes, with each double quote inside doubled.
std::string QuoteTableValue(std::string_view text);

// The lines of a file: a line ends at CR, LF or byte 0, and a run of these
// ends one line, so there are no empty lines.
std::vector<std::string_view> SplitTableLines(std::string_view bytes);

// The values of one row line, by position, at most `maxValues`: a bare comma
// is a null value, a quoted text is a value. Reading stops at the line's last
// character, so values missing at the end are absent from the result.
std::vector<std::optional<std::string>> ReadTableLineValues(std::string_view line,
                                                            size_t maxValues);

// How many values of a row line end within it: one before each comma outside
// quotes, and the last one unless the line ends inside its quotes. A row cut
// short holds fewer than its header names.
size_t WholeTableLineValues(std::string_view line);

}  // namespace vidlomar
