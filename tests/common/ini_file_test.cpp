/*
 * Checks the INI document type: text is parsed, read or edited through typed accessors, and
 * serialized again. Most tests stay in memory and compare whole serialized text, so order, blank
 * lines and line ends count as much as values. The last test goes through the disk, where the text
 * is stored in code page 1256 while callers keep working in UTF-8.
 */
#include "ini/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Sections and keys match without regard to case, and a key already present keeps its spelling:
// writing XSIZE changes the xSize line. A new key goes after the last key of its section, before
// the blank line, and a new section goes to the end.
TEST(IniFile, KeepsUnknownLinesAndUpdatesInPlace) {
    TIniFile ini =
        TIniFile::Parse("; comment\n[Main]\nxSize=800\nOther=keep\n\n[Plugin]\nName=x\n");
    ini.WriteInteger("main", "XSIZE", 1024);
    ini.WriteString("Main", "ySize", "600");
    ini.WriteBool("Movie", "Flag", true);
    EXPECT_EQ(ini.Serialize(),
              "; comment\r\n[Main]\r\nxSize=1024\r\nOther=keep\r\nySize=600\r\n\r\n"
              "[Plugin]\r\nName=x\r\n[Movie]\r\nFlag=1\r\n");
    // A second round gives the same text.
    EXPECT_EQ(TIniFile::Parse(ini.Serialize()).Serialize(), ini.Serialize());
}

TEST(IniFile, ReadsTypedValuesWithDefaults) {
    // Blanks around a bare value are dropped, and $ marks hexadecimal, so $FF reads as 255. A
    // value that is no number, such as 4x, gives the caller's default for integers and booleans
    // alike, but a key present with nothing after the sign reads as empty, not as the default.
    const TIniFile ini =
        TIniFile::Parse("[S]\nInt= 42 \nHex=$FF\nBad=4x\nOn=7\nOff=0\nQuoted=\"a b\"\nEmpty=\n");
    EXPECT_EQ(ini.ReadInteger("S", "Int", 0), 42);
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 255);
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
    EXPECT_EQ(ini.ReadInteger("Nope", "Int", 9), 9);
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), "a b");
    EXPECT_EQ(ini.ReadString("S", "Empty", "d"), "");
    EXPECT_EQ(ini.Keys("s").size(), 7u);
}

TEST(IniFile, ValuesReadBackAsWritten) {
    // Each would lose its blanks or its quotes, or break its line, if stored bare.
    const struct {
        const char* value;
        const char* readBack;
    } cases[] = {
        {"  padded  ", "  padded  "},   {"\"quoted\"", "\"quoted\""},
        {"'single'", "'single'"},       {"a\"b", "a\"b"},
        {"two\r\nlines", "two  lines"}, {"", ""},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        // The CR and the LF inside a value each become one blank, hence the two blanks in the
        // expected text. The Next key shows that the line after the value is still intact.
        ini.WriteString("S", "Key", c.value);
        ini.WriteString("S", "Next", "x");
        const TIniFile reread = TIniFile::Parse(ini.Serialize());
        EXPECT_EQ(reread.ReadString("S", "Key", "?"), c.readBack) << c.value;
        EXPECT_EQ(reread.ReadString("S", "Next", "?"), "x") << c.value;
    }
}

TEST(IniFile, ReadsEveryLineEnd) {
    // CR alone, LF alone, CR LF, and a mix: the same two sections and keys.
    for (const char* text : {"[A]\rx=1\r\r[B]\ry=2\r", "[A]\nx=1\n\n[B]\ny=2",
                             "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "[A]\rx=1\n\r\n[B]\r\ny=2"}) {
        const TIniFile ini = TIniFile::Parse(text);
        EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"A", "B"})) << text;
        EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1) << text;
        EXPECT_EQ(ini.ReadInteger("B", "y", 0), 2) << text;
        EXPECT_EQ(ini.Serialize(), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n") << text;
    }
}

TEST(IniFile, EraseAndDelete) {
    TIniFile ini = TIniFile::Parse("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ini.DeleteKey("A", "x");
    ini.EraseSection("b");
    EXPECT_EQ(ini.Serialize(), "[A]\r\ny=2\r\n");
    EXPECT_FALSE(ini.SectionExists("B"));
}

TEST(IniFile, FilesAreCodePage1256AndWritesReplaceWhole) {
    const testing::TempFolder folder;
    const auto& dir = folder.Path();
    const std::string path = (dir / "prefs.ini").string();
    EXPECT_TRUE(LoadIniFile(path).Sections().empty());  // missing file: empty document

    TIniFile ini;
    // Each of the four Arabic letters becomes a single byte in the file, and loading turns them
    // back into UTF-8.
    ini.WriteString("Recent", "File1", "فيلم");
    SaveIniFile(path, ini);
    EXPECT_EQ(ReadFileBytes(path), "[Recent]\r\nFile1=\xdd\xed\xe1\xe3\r\n");
    EXPECT_EQ(LoadIniFile(path).ReadString("Recent", "File1", ""), "فيلم");

    // A folder in the way: the write fails and says so.
    EXPECT_THROW(SaveIniFile((dir / "missing" / "x.ini").string(), ini), TFileError);
}

}  // namespace
}  // namespace vidlomar
