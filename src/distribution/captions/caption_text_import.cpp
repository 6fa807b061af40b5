/*
 * Turns the bytes of an edited caption file into entries, then compares these with the current
 * captions to list the texts to change. ParseCaptionTextFile checks size, control bytes and line
 * lengths on the raw bytes before it decodes and splits them. PlanCaptionImport takes that result,
 * passes on any problem it carries, and pairs entries with captions by position. Nothing here
 * touches the frames table; the outcome is a plan of changes, or a problem with no changes.
 */
#include "captions/caption_text_import.h"

#include <cctype>

#include "text/codepage1256.h"

namespace vidlomar {
namespace {

bool IsControlByte(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        char32_t minimum = 0;
        // The lead byte tells the length of the sequence, and `minimum` is the smallest code that
        // needs that length.
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a lead byte from 0xF8 up, cannot start a
            // character.
            return false;
        }
        // A sequence cut off by the end of the input is refused here, which also keeps the inner
        // loop within the buffer.
        if (i + length > bytes.size())
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3 and 0x07
        // for 4. The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The comparison with `minimum` catches overlong forms: C0 80 decodes to 0, which is below
        // 0x80.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool HasHighBytes(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The views returned point into `text`, so the string behind it must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one line end; without this skip the LF would add an empty line after each such
        // line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    // Blank lines at the end are dropped so that they do not count as entries. Blank lines further
    // up stay, which keeps the line numbers right.
    while (!lines.empty() && TrimBlanks(lines.back()).empty())
        lines.pop_back();
    return lines;
}

// The frame number of a line that reads "Frame N -" (blanks around), else 0.
int32_t ExportedFrameNumber(std::string_view line) {
    line = TrimBlanks(line);
    constexpr std::string_view kFrame = "frame";
    // Past this test the line has at least one character after "frame", so line[i] below is in
    // range.
    if (line.size() <= kFrame.size())
        return 0;
    for (size_t i = 0; i < kFrame.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != kFrame[i])
            return 0;
    size_t i = kFrame.size();
    // A blank must follow the word, so "Frames 3 -" is not taken for a frame line.
    if (line[i] != ' ' && line[i] != '\t')
        return 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    int64_t number = 0;
    const size_t digits = i;
    // Stopping once the number reaches 1,000,000,000 keeps it within 64 bits however many digits
    // follow. 1234567890 is read to its tenth digit and then refused below, so whatever is
    // returned fits int32_t.
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) &&
           number < 1'000'000'000) {
        number = number * 10 + (line[i] - '0');
        ++i;
    }
    if (i == digits || number <= 0 || number >= 1'000'000'000)
        return 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // The dash is required: "Frame 12 - text" gives 12, but "Frame 12: text" gives 0.
    return i < line.size() && line[i] == '-' ? static_cast<int32_t>(number) : 0;
}

// The text after the first "-"; the whole line when it has none.
std::string_view TextOfLine(std::string_view line) {
    const size_t dash = line.find('-');
    return dash == std::string_view::npos ? line : line.substr(dash + 1);
}

}  // namespace

TParsedCaptionFile ParseCaptionTextFile(std::string_view bytes) {
    TParsedCaptionFile parsed;
    if (bytes.size() > kMaxCaptionFileBytes) {
        parsed.Problem = TCaptionFileProblem::TooLarge;
        return parsed;
    }
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    const bool marked = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    if (marked)
        bytes.remove_prefix(kUtf8Mark.size());
    // UTF-16 and UTF-32 begin with these marks (and hold NUL bytes besides).
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        parsed.Problem = TCaptionFileProblem::NotText;
        parsed.Line = 1;
        return parsed;
    }
    size_t line = 1;
    size_t lineBytes = 0;
    // This pass runs on the undecoded bytes, so the line limit counts file bytes and not
    // characters.
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsControlByte(c)) {
            parsed.Problem = TCaptionFileProblem::NotText;
            parsed.Line = line;
            return parsed;
        }
        // The CR of a CR LF pair neither ends the line nor adds to its length; the LF after it
        // does the counting. A lone CR ends a line by itself, as in SplitLines.
        if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            lineBytes = 0;
        } else if (c != '\r' && ++lineBytes > kMaxCaptionLineBytes) {
            parsed.Problem = TCaptionFileProblem::LineTooLong;
            parsed.Line = line;
            return parsed;
        }
    }
    const bool utf8 = ValidUtf8(bytes);
    // A file that carries the UTF-8 mark but is not valid UTF-8 is refused, not read as code page
    // 1256.
    if (marked && !utf8) {
        parsed.Problem = TCaptionFileProblem::NotText;
        return parsed;
    }
    // Without a mark, the bytes are taken as UTF-8 only if they are valid and some are 0x80 or
    // above. Pure ASCII goes through the code page conversion, where it reads the same. The string
    // must stay alive while `lines` is used.
    const std::string text =
        (utf8 && (marked || HasHighBytes(bytes))) ? std::string(bytes) : Cp1256ToUtf8(bytes);

    const std::vector<std::string_view> lines = SplitLines(text);
    size_t first = 0;
    while (first < lines.size() && TrimBlanks(lines[first]).empty())
        ++first;
    // The first line that is not blank decides the layout for the whole file.
    parsed.ExportLayout = first < lines.size() && ExportedFrameNumber(lines[first]) > 0;
    if (!parsed.ExportLayout) {
        // Each line is an entry here, blank ones included, so a blank line holds the place of a
        // caption whose text stays as it is.
        for (size_t i = 0; i < lines.size(); ++i)
            parsed.Entries.push_back({.FrameNumber = 0,
                                      .Text = std::string(TrimBlanks(TextOfLine(lines[i]))),
                                      .Line = i + 1});
        return parsed;
    }
    std::string current;
    for (size_t i = first; i < lines.size(); ++i) {
        if (const int32_t frame = ExportedFrameNumber(lines[i]); frame > 0) {
            // An entry's text is complete only when the next frame line appears, so it is filled
            // in at that point, and after the loop for the last one.
            if (!parsed.Entries.empty())
                parsed.Entries.back().Text = std::string(TrimBlanks(current));
            parsed.Entries.push_back({.FrameNumber = frame, .Text = {}, .Line = i + 1});
            current = std::string(TextOfLine(lines[i]));
        } else {
            current += "\r\n";
            current += lines[i];
        }
    }
    if (!parsed.Entries.empty())
        parsed.Entries.back().Text = std::string(TrimBlanks(current));
    return parsed;
}

TCaptionImportPlan PlanCaptionImport(const TParsedCaptionFile& file,
                                     const std::vector<TCaptionRow>& captions) {
    TCaptionImportPlan plan;
    plan.FileCaptions = file.Entries.size();
    plan.MovieCaptions = captions.size();
    if (file.Problem != TCaptionFileProblem::None) {
        plan.Problem = file.Problem;
        plan.Line = file.Line;
        return plan;
    }
    // Equal counts are needed before the loop, which uses one index for both lists.
    if (file.Entries.size() != captions.size()) {
        plan.Problem = TCaptionFileProblem::CountDiffers;
        return plan;
    }
    for (size_t i = 0; i < captions.size(); ++i) {
        const TCaptionFileEntry& entry = file.Entries[i];
        if (file.ExportLayout && entry.FrameNumber != captions[i].FrameNumber) {
            plan.Problem = TCaptionFileProblem::FrameDiffers;
            plan.Line = entry.Line;
            plan.FileFrame = entry.FrameNumber;
            plan.MovieFrame = captions[i].FrameNumber;
            // Changes gathered from earlier entries are thrown away, so a mismatch further down
            // leaves no partial plan.
            plan.Changes.clear();
            return plan;
        }
        // The export wrote "?" for what code page 1256 lacks: such a line
        // brought back unedited is no change.
        const std::string_view current = TrimBlanks(captions[i].PlainText);
        if (entry.Text.empty() || entry.Text == current ||
            entry.Text == Cp1256ToUtf8(Utf8ToCp1256(current)))
            continue;
        plan.Changes.push_back(
            {.Name = captions[i].Name, .FrameID = captions[i].FrameID, .Text = entry.Text});
    }
    return plan;
}

}  // namespace vidlomar
