/*
 * Holds the two layers of the table file's text form and the scanners that take a line apart.
 * Escaping removes the bytes that end a line and quoting hides commas, so a writer escapes first
 * and quotes second, and a reader splits lines, then values, then unescapes. The line scanners
 * keep no state between calls.
 */
#include "tablefile/table_text.h"

namespace vidlomar {

std::string EscapeTableString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\0':
                out += "%0";
                break;
            case '\n':
                out += "%n";
                break;
            case '\r':
                out += "%c";
                break;
            case '%':
                out += "%%";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string UnescapeTableString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[i + 1]) {
            case '%':
                out += '%';
                break;
            case '0':
                out += '\0';
                break;
            case 'c':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                out += '%';
                // Goes on with the for loop past the ++i below: "%x" gives "%" here and "x" in the
                // next round.
                continue;  // the next character is read as itself
        }
        ++i;
    }
    return out;
}

std::string QuoteTableValue(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Quotes are not looked at, which works because escaped values hold no line-ending bytes. The
// views point into `bytes`, which must outlive them.
std::vector<std::string_view> SplitTableLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    const auto isBreak = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    size_t pos = 0;
    while (pos < bytes.size()) {
        while (pos < bytes.size() && isBreak(bytes[pos]))
            ++pos;
        const size_t start = pos;
        while (pos < bytes.size() && !isBreak(bytes[pos]))
            ++pos;
        if (pos > start)
            lines.push_back(bytes.substr(start, pos - start));
    }
    return lines;
}

std::vector<std::optional<std::string>> ReadTableLineValues(std::string_view line,
                                                            size_t maxValues) {
    std::vector<std::optional<std::string>> values;
    size_t pos = 0;
    // A comma that is the line's last character adds no null, so the header's final comma does not
    // count as one more name. The line "1",,"a""b", gives 1, null and a"b.
    while (values.size() < maxValues && pos + 1 < line.size()) {
        // Characters outside quotes are passed over up to the next quote or comma.
        while (pos < line.size() && line[pos] != '"' && line[pos] != ',')
            ++pos;
        if (pos == line.size())
            break;
        if (line[pos] == ',') {
            values.emplace_back(std::nullopt);
            ++pos;
            continue;
        }
        std::string text;
        ++pos;
        while (pos < line.size()) {
            if (line[pos] == '"') {
                if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    text += '"';
                    pos += 2;
                    continue;
                }
                break;
            }
            text += line[pos++];
        }
        // The closing quote and the separator after it.
        pos += 2;
        // A value whose closing quote is missing is taken up to the line's end;
        // WholeTableLineValues is what tells it from a whole one.
        values.emplace_back(std::move(text));
    }
    return values;
}

// Counts differently from ReadTableLineValues on purpose of its use as a check: "1","2 without its
// last quote gives 1 here and two values there, while "1", gives 2 here, its final null included,
// and one value there.
size_t WholeTableLineValues(std::string_view line) {
    size_t separators = 0;
    bool quoted = false;
    for (size_t pos = 0; pos < line.size(); ++pos) {
        if (quoted) {
            if (line[pos] != '"')
                continue;
            if (pos + 1 < line.size() && line[pos + 1] == '"')
                ++pos;  // a doubled quote inside the value
            else
                quoted = false;
        } else if (line[pos] == '"') {
            quoted = true;
        } else if (line[pos] == ',') {
            ++separators;
        }
    }
    return quoted ? separators : separators + 1;
}

}  // namespace vidlomar
