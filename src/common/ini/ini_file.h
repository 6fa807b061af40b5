#pragma once
// An INI document kept line by line, so that a rewrite keeps the sections, keys
// and comments it does not know, in their order. Section and key names match
// without regard to letter case, as on the system the files come from.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

class TIniFile {
  public:
    TIniFile() : sections_(1) {}
    // Parses UTF-8 text; lines end in CR, LF or CR LF.
    static TIniFile Parse(std::string_view text);
    // The text with CR LF line ends.
    std::string Serialize() const;

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // True for any non-zero integer.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // A value reads back as written, except that line breaks become blanks:
    // values with blank ends or in matching quotes are stored quoted.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

  private:
    struct Line {
        std::string text;  // the line as read, for lines that are not a key
        std::string key;   // empty for comments and blank lines
        std::string value;
    };
    struct Section {
        std::string name;  // the first entry holds the lines before any section
        std::vector<Line> lines;
    };
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    std::vector<Section> sections_;
};

// The program's own data files are code page 1256; the per-user settings are UTF-8.
enum class TFileEncoding { Cp1256, Utf8 };

// Loads an INI file; a missing file gives an empty document. Throws TFileError
// when the file exists but cannot be read.
TIniFile LoadIniFile(const std::string& path, TFileEncoding encoding = TFileEncoding::Cp1256);
// Writes the document, replacing the file whole. Throws TFileError.
// `lostCharacters` is set when a character had no code page byte.
void SaveIniFile(const std::string& path, const TIniFile& ini,
                 TFileEncoding encoding = TFileEncoding::Cp1256, bool* lostCharacters = nullptr);

}  // namespace vidlomar
