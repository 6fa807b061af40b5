/*
 * Keeps an INI file in memory as a list of sections, each a list of lines, so that it can be
 * changed and written back with its comments, blank lines and order intact. Parse fills the list,
 * the read and write methods search it without regard to case, and Serialize turns it back into
 * text. The first entry of sections_ stands for the lines before any header: it must always exist,
 * and lookups by name pass over it. Loading and saving convert the encoding around this, so the
 * parser itself never deals with it.
 */
#include "ini/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "errors.h"
#include "fs/file_bytes.h"
#include "text/codepage1256.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The text a value is stored as, so that it reads back as written: a line
// break would end the line early, and the reader trims blanks and drops one
// pair of matching quotes, so such values get a pair of quotes of their own.
std::string StoredValue(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        // Must come before the tests below: "a" followed by a line feed becomes "a" and a blank,
        // which then needs quotes to survive trimming. Each break character becomes one blank, so
        // CR LF gives two.
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    const bool blankEnds = Trim(text).size() != text.size();
    // A value that is itself "x" in quotes is stored with two pairs; Read removes the outer one
    // and returns the inner. A single quote character is no pair and stays bare.
    const bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
                        text.back() == text.front();
    return blankEnds || quoted ? '"' + text + '"' : text;
}

}  // namespace

TIniFile TIniFile::Parse(std::string_view text) {
    TIniFile ini;
    size_t start = 0;
    while (start < text.size()) {
        // A line ends at CR, LF or CR LF alike: files written elsewhere use any of them.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Steps over the LF of a CR LF pair, which would otherwise count as an extra blank line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
        const std::string_view trimmed = Trim(raw);
        if (trimmed.size() >= 2 && trimmed.front() == '[' &&
            trimmed.find(']') != std::string_view::npos) {
            const size_t close = trimmed.find(']');
            // Text after the closing bracket is dropped. A repeated name gets an entry of its own,
            // and lookups find the first.
            ini.sections_.push_back(Section{std::string(Trim(trimmed.substr(1, close - 1))), {}});
            continue;
        }
        Line line;
        // The first "=" splits the line, so a=b=c has the key a and the value b=c.
        const size_t eq = raw.find('=');
        if (!trimmed.empty() && trimmed.front() != ';' && eq != std::string_view::npos &&
            !Trim(raw.substr(0, eq)).empty()) {
            line.key = std::string(Trim(raw.substr(0, eq)));
            line.value = std::string(Trim(raw.substr(eq + 1)));
        } else {
            // Comments, blank lines, and lines without "=" or without a key are kept untrimmed
            // with an empty key, which is how the other methods tell them from entries.
            line.text = std::string(raw);
        }
        ini.sections_.back().lines.push_back(std::move(line));
    }
    return ini;
}

std::string TIniFile::Serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        // The lines before the first header are written without one. Comparing addresses
        // identifies that entry, whatever the names of the others.
        if (&section != &sections_.front() || !section.name.empty()) {
            out += "[" + section.name + "]\r\n";
        }
        for (const Line& line : section.lines) {
            // Entries lose the blanks around "=", and every line ends in CR LF whatever the source
            // used.
            out += line.key.empty() ? line.text : line.key + "=" + line.value;
            out += "\r\n";
        }
    }
    return out;
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (&section != &sections_.front() && EqualsIgnoreCase(section.name, name))
            return &section;
    }
    return nullptr;
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s)
        return std::nullopt;
    for (const Line& line : s->lines) {
        // Without the test for an empty key, a search for an empty name would match comments and
        // blank lines. The first of several equal keys wins.
        if (!line.key.empty() && EqualsIgnoreCase(line.key, key)) {
            std::string_view value = line.value;
            // A value in matching quotes reads without them.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    auto value = Read(section, key);
    return value ? *value : std::string(defaultValue);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto value = Read(section, key);
    if (!value)
        return defaultValue;
    // The default also stands in for a value that is present but yields no integer.
    return ParseIntegerText(*value).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = FindSection(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        // Taken after push_back, which may move the sections to new memory.
        s = &sections_.back();
    }
    const std::string stored = StoredValue(value);
    for (Line& line : s->lines) {
        if (!line.key.empty() && EqualsIgnoreCase(line.key, key)) {
            // Only the value changes: the key keeps its spelling in the file, and later duplicates
            // of it stay as they are.
            line.value = stored;
            return;
        }
    }
    // New keys go after the section's last key, before trailing blank lines.
    auto insertAt = s->lines.end();
    // In a section holding a=1, a comment and two blank lines, the new key lands after the
    // comment: only blank lines are stepped over, so the gap before the next header remains.
    while (insertAt != s->lines.begin() && std::prev(insertAt)->key.empty() &&
           Trim(std::prev(insertAt)->text).empty()) {
        --insertAt;
    }
    s->lines.insert(insertAt, Line{{}, std::string(key), stored});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

void TIniFile::EraseSection(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it != sections_.begin() && EqualsIgnoreCase(it->name, section)) {
            // Erasing invalidates the iterator, so the loop has to end here; a second section of
            // the same name remains.
            sections_.erase(it);
            return;
        }
    }
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s)
        return;
    // Removes all duplicates, since Read would otherwise find the next one and the key would seem
    // to be still there.
    std::erase_if(s->lines,
                  [&](const Line& l) { return !l.key.empty() && EqualsIgnoreCase(l.key, key); });
}

std::vector<std::string> TIniFile::Sections() const {
    std::vector<std::string> names;
    // Starts at 1 to leave out the entry for lines before the first header. Repeated sections are
    // listed each time.
    for (size_t i = 1; i < sections_.size(); ++i)
        names.push_back(sections_[i].name);
    return names;
}

std::vector<std::string> TIniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section)) {
        for (const Line& line : s->lines) {
            if (!line.key.empty())
                keys.push_back(line.key);
        }
    }
    return keys;
}

TIniFile LoadIniFile(const std::string& path, TFileEncoding encoding) {
    struct stat info {};
    // Only a missing file counts as an empty one. Any other stat failure goes on to ReadFileBytes,
    // so that it is not mistaken for a file without settings.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return TIniFile::Parse("");
    std::string bytes = ReadFileBytes(path);
    return TIniFile::Parse(encoding == TFileEncoding::Cp1256 ? Cp1256ToUtf8(bytes) : bytes);
}

void SaveIniFile(const std::string& path, const TIniFile& ini, TFileEncoding encoding,
                 bool* lostCharacters) {
    if (encoding == TFileEncoding::Utf8) {
        // UTF-8 output needs no conversion, so no character can be lost; the caller may pass null
        // if it does not want to know.
        if (lostCharacters)
            *lostCharacters = false;
        WriteFileAtomically(path, ini.Serialize());
    } else {
        WriteFileAtomically(path, Utf8ToCp1256(ini.Serialize(), lostCharacters));
    }
}

}  // namespace vidlomar
