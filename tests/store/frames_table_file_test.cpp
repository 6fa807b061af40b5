/*
 * Checks the text form of a frames table in both directions, from single encodings up to files on
 * disk. The first tests feed literal text to the six-bit, escape and line-splitting functions. The
 * fixture tests fill an open table through Add, turn it into bytes, parse those into a second
 * table and compare the two cell by cell. The tests for damaged input expect an error that names
 * row, column and field, and a table that still holds the rows read before it.
 */
#include "tablefile/frames_table_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "frames/frames.h"
#include "frames/transitions.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"
#include "tablefile/six_bit_text.h"
#include "tablefile/table_file_error.h"
#include "tablefile/table_text.h"

namespace vidlomar {
namespace {

using namespace std::string_literals;

// A constant id makes the UniqueID default predictable: a row that is given no id of its own ends
// up with 4242, in whichever table it is created.
TUniqueIdSource FixedIds() {
    return [] { return 4242; };
}

std::string Commas(int count) {
    return std::string(static_cast<size_t>(count), ',');
}

// The line with null values after it up to the 44 the header names.
std::string Whole(const std::string& line) {
    // n values need n - 1 separators, so a line that already counts as one value gets 43 commas
    // and then counts as 44. The line must not hold more than 44 values, because a negative count
    // would turn into a huge size in Commas.
    return line + Commas(kFrameFieldCount - static_cast<int>(WholeTableLineValues(line)));
}

// The header line as the format describes it: every name quoted and
// followed by a comma.
const std::string kHeader =
    "\"FrameNumber\",\"FrameID\",\"SubframeID\",\"Description\",\"Left\",\"Top\",\"Width\","
    "\"Height\",\"Timing\",\"Transparency\",\"FrameColour\",\"FillColour\",\"FrameWidth\","
    "\"Transition\",\"MouseX\",\"MouseY\",\"Name\",\"Active\",\"StartTime\",\"EndTime\","
    "\"Image\",\"Type\",\"Sounds\",\"Action\",\"MouseActive\",\"Anim\",\"ObMode\",\"SWFID\","
    "\"TimeAnim\",\"FullColor\",\"URLWin\",\"Cursor\",\"MP3Time\",\"AudioPause\","
    "\"StraightPath\",\"TextAlign\",\"Parameter\",\"Format\",\"UniqueID\",\"Link\","
    "\"Parameter2\",\"URL2\",\"Action2\",\"URLWin2\",\r\n";

class FramesTableFileTest : public ::testing::Test {
  protected:
    FramesTableFileTest() : frames(FixedIds()) { frames.Open(); }

    using Values = std::vector<std::pair<TFrameField, TValue>>;
    // Posts one row. Fields that are not listed keep what a new row starts with, so a test that
    // wants a null in a field with a default has to pass an empty TValue for it.
    static void Add(TFrames& table, const Values& values) {
        table.Append();
        for (const auto& [field, value] : values)
            table.Field(field).SetValue(value);
        table.Post();
    }
    void Add(const Values& values) { Add(frames, values); }

    // Reads by field position, so two tables compare equal only if rows, row order and every
    // column agree, nulls included. The walk follows the table's current view and leaves the
    // cursor at the end.
    static std::vector<std::vector<TValue>> Cells(TFrames& table) {
        std::vector<std::vector<TValue>> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::vector<TValue> row;
            for (int i = 0; i < table.FieldCount(); ++i)
                row.push_back(table.Field(i).Value());
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Parses into a fresh table, so nothing from the table that was written can hide a value lost
    // on the way. The name passed along is just a label; the bytes come from memory.
    static std::unique_ptr<TFrames> Reloaded(const std::string& bytes) {
        auto reloaded = std::make_unique<TFrames>(FixedIds());
        reloaded->Open();
        ParseFramesTable(*reloaded, bytes, "test.dta");
        return reloaded;
    }

    TFrames frames;
};

TEST(SixBitText, EncodesAsTheFormatDescribes) {
    // Worked by hand: bits least significant first, six to a character, + 32.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},           {"A", "!!"},    {"AB", "!)$"},   {"ABC", "!)T0"},
        {"ABCD", "!)T0$!"}, {"\xff", "_#"}, {"\x02", "\" "},
    };
    // Traced for "A", which is 0x41: the low six bits give 1, plus 32 is 33 or '!', and the two
    // bits left over give 1 and so another '!'. Three bytes fill four characters exactly, while
    // one byte takes two and four bytes take six.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeSixBitText(c.bytes), c.text) << c.text;
        EXPECT_EQ(DecodeSixBitText(c.text), c.bytes) << c.text;
    }
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    // 256 bytes are 2048 bits, which do not divide by six, so this also covers a last character
    // that is partly padding.
    EXPECT_EQ(DecodeSixBitText(EncodeSixBitText(allBytes)), allBytes);
    EXPECT_EQ(DecodeSixBitText("!a"), std::nullopt);  // 'a' lies above the underscore
    // 0x1f is 31, one below the space that stands for the value 0, so both ends of the permitted
    // range are tested.
    EXPECT_EQ(DecodeSixBitText("!\x1f"), std::nullopt);
}

TEST(TableText, EscapesKeepStringsOnOneLine) {
    // The percent sign has to be doubled, or a text that really contains "%n" would come back as a
    // line feed. The s suffix keeps the nul byte inside the string; a plain literal would end
    // there.
    const std::pair<std::string, std::string> cases[] = {
        {"a%b", "a%%b"},
        {"\r\n", "%c%n"},
        {"nul\0end"s, "nul%0end"},
        {"%n", "%%n"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(EscapeTableString(text), escaped);
        EXPECT_EQ(UnescapeTableString(escaped), text);
    }
    // Sequences the writer never makes stay as they are.
    EXPECT_EQ(UnescapeTableString("50% %x %"), "50% %x %");
}

TEST(TableText, LineValues) {
    // A gap between two separators is a null, whereas a pair of quotes with nothing inside is an
    // empty string. The two must stay apart, since a table field can hold either.
    const std::vector<std::optional<std::string>> expected = {"1", std::nullopt, "say \"hi\"", "",
                                                              "a,b"};
    EXPECT_EQ(ReadTableLineValues(R"("1",,"say ""hi""","","a,b")", 44), expected);
    // No more values than fields; stops at the line's last character.
    EXPECT_EQ(ReadTableLineValues(R"("1","2","3",)", 2).size(), 2u);
    // The size of this list does not tell whether a row is complete: the same text counts as three
    // values in WholeTableLineValues, yet one is returned here because reading stops at the final
    // comma.
    EXPECT_EQ(ReadTableLineValues(R"("1",,)", 44).size(), 1u);
    EXPECT_EQ(ReadTableLineValues(R"("1",,,)", 44).size(), 2u);
    EXPECT_EQ(SplitTableLines("a\r\n\r\nb\0c\n"s).size(), 3u);
}

TEST(TableText, WholeValuesOfALine) {
    // A value counts once its closing quote has been seen, so an open quote at the end does not
    // count, and a comma or doubled quote inside it does not end it. A trailing comma opens one
    // more null value, and an empty line is a single null.
    const std::pair<std::string, size_t> cases[] = {
        {R"("1","2","3")", 3}, {R"("1","2",)", 3},      {R"("1",,)", 3}, {R"("1","2","3)", 2},
        {R"("1","a,""b)", 1},  {R"("1","a,""b""")", 2}, {"", 1},
    };
    for (const auto& [line, values] : cases)
        EXPECT_EQ(WholeTableLineValues(line), values) << line;
}

TEST_F(FramesTableFileTest, WritesTheExactFormat) {
    Add({{TFrameField::FrameNumber, 1},
         {TFrameField::FrameID, 1},
         {TFrameField::SubFrameID, 1},
         {TFrameField::Transition, "Fade In & Out"s},
         {TFrameField::MouseX, 10},
         {TFrameField::MouseY, 20},
         {TFrameField::Name, "Frame 1"s},
         {TFrameField::Active, false},
         {TFrameField::MP3Time, -1.0},
         {TFrameField::AudioPause, true},
         {TFrameField::UniqueID, 5}});
    Add({{TFrameField::FrameNumber, 1},
         {TFrameField::FrameID, 1},
         {TFrameField::SubFrameID, 2},
         {TFrameField::Description, "ABC"s},
         {TFrameField::Name, "Say \"hi\""s},
         {TFrameField::Active, true},
         {TFrameField::Type, 4},
         {TFrameField::MP3Time, 2.5},
         {TFrameField::UniqueID, 6},
         {TFrameField::URLWin2, 3}});
    // Each run of commas stands for null fields: the first ten are Description to FrameWidth,
    // which puts Transition in column 14. MouseActive and FullColor were not set above; their
    // "True" and "False" come from the new-row defaults. Active is written as Y or N, the other
    // Booleans as words.
    const std::string frameRow = R"("1","1","1",)" + Commas(10) +
                                 R"("Fade In & Out","10","20","Frame 1","N",)" + Commas(6) +
                                 R"("True",)" + Commas(4) + R"("False",)" + Commas(2) +
                                 R"("-1","True",)" + Commas(4) + R"("5",)" + Commas(5);
    // Being the last row, this one ends right after its final value, while the row before it and
    // the header end in a comma. Description holds the six-bit form of "ABC".
    const std::string objectRow = R"("1","1","2","!)T0",)" + Commas(12) + R"("Say ""hi""","Y",)" +
                                  Commas(3) + R"("4",)" + Commas(2) + R"("True",)" + Commas(4) +
                                  R"("False",)" + Commas(2) + R"("2.5",)" + Commas(5) + R"("6",)" +
                                  Commas(4) + R"("3")";
    EXPECT_EQ(FramesTableBytes(frames), kHeader + frameRow + "\r\n" + objectRow + "\r\n");

    TFrames empty(FixedIds());
    empty.Open();
    EXPECT_EQ(FramesTableBytes(empty), kHeader);
}

TEST_F(FramesTableFileTest, EveryFieldTypeRoundTrips) {
    // Blobs of length 0 to 4, each on a row of its own, with the texts that
    // need escapes or quoting and every type's edge values.
    const std::string blobs[] = {"", "\x01", "\"\"", "a,b", "\r\n\0\xff"s};
    int n = 0;
    for (const std::string& blob : blobs) {
        ++n;
        // The row number varies the cases: both Boolean values occur, Left is null in row 2 and
        // the smallest integer elsewhere, and row 1 carries a fraction of fifteen digits where the
        // others have negative whole numbers.
        Add({{TFrameField::FrameNumber, n},
             {TFrameField::FrameID, -n},
             {TFrameField::Description, blob},
             {TFrameField::Name, "He said \"no\""s},
             {TFrameField::Transition, "50%\r\nnext %n line"s},
             {TFrameField::Parameter, "nul\0byte"s},
             {TFrameField::URL2, std::string(kFadeInOutName) + " إبهت في خارج"},
             {TFrameField::Active, n % 2 == 0},
             {TFrameField::StraightPath, n % 2 == 1},
             {TFrameField::MP3Time, n == 1 ? 0.333333333333333 : -1.0 * n},
             {TFrameField::Left, n == 2 ? TValue{} : TValue{INT32_MIN}},
             {TFrameField::URLWin2, INT32_MAX}});
    }
    // These three fields have defaults in a new row, so they must be set to null by hand. Reading
    // the row back shows that a null in the file is not replaced by the default.
    Add({{TFrameField::MouseActive, TValue{}},
         {TFrameField::FullColor, TValue{}},
         {TFrameField::UniqueID, TValue{}}});  // a row that is null throughout

    const auto reloaded = Reloaded(FramesTableBytes(frames));
    EXPECT_EQ(Cells(*reloaded), Cells(frames));
}

TEST_F(FramesTableFileTest, CommaLocaleChangesNothing) {
    // Copied into a string at once, because a later setlocale call may overwrite the text the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps makes it)";
    for (const double seconds : {2.5, -1.0, 0.333333333333333, 1234.75})
        Add({{TFrameField::MP3Time, seconds}});
    // Both directions have to run while the German locale is active. Under it, formatting that
    // follows the locale would write 2.5 as "2,5", which the reader refuses.
    const std::string bytes = FramesTableBytes(frames);
    const auto reloaded = Reloaded(bytes);
    // Read before the old locale is put back, so it shows whether writing or reading left the
    // process in a different locale.
    const std::string stillGerman = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(stillGerman.substr(0, 5), "de_DE");
    EXPECT_NE(bytes.find("\"2.5\""), std::string::npos);
    EXPECT_NE(bytes.find("\"1234.75\""), std::string::npos);
    EXPECT_EQ(Cells(*reloaded), Cells(frames));
}

TEST_F(FramesTableFileTest, ReadsByPositionWithTheNewRowDefaultsForMissingValues) {
    // The header names fields in another order; a short row and a row whose
    // trailing fields are null.
    const std::string bytes =
        "\"URLWin2\",\"Name\",\"FrameID\"\r\n"
        "\"3\",\"7\",\"1\"\r\n"
        "\"4\",," +
        Commas(20) + "\r\n";
    ParseFramesTable(frames, bytes, "test.dta");
    ASSERT_EQ(frames.RecordCount(), 2);
    frames.First();
    EXPECT_EQ(frames.Field(TFrameField::FrameNumber).AsInteger(), 3);
    EXPECT_EQ(frames.Field(TFrameField::FrameID).AsInteger(), 7);
    EXPECT_EQ(frames.Field(TFrameField::SubFrameID).AsInteger(), 1);
    // Matched by header name, the 7 would have landed here. It belongs to FrameID because it is
    // the second value.
    EXPECT_TRUE(frames.Field(TFrameField::Name).IsNull());
    // The first row ends before these columns, so they keep the new-row defaults, including an id
    // drawn from the source.
    EXPECT_TRUE(frames.Field(TFrameField::MouseActive).AsBoolean());
    EXPECT_FALSE(frames.Field(TFrameField::FullColor).IsNull());
    EXPECT_EQ(frames.Field(TFrameField::UniqueID).AsInteger(), 4242);
    frames.Next();
    EXPECT_EQ(frames.Field(TFrameField::FrameNumber).AsInteger(), 4);
    EXPECT_TRUE(frames.Field(TFrameField::FrameID).IsNull());
    EXPECT_TRUE(frames.Field(TFrameField::Timing).IsNull());
}

TEST_F(FramesTableFileTest, BooleanWordsMatchByLeadingPart) {
    // Case does not matter, and a shortened word is enough: "fal" reads as False. It does not work
    // the other way round, since "Yes" for Active is refused in the next test.
    const struct {
        TFrameField field;
        const char* text;
        bool value;
    } cases[] = {
        {TFrameField::Active, "Y", true},          {TFrameField::Active, "n", false},
        {TFrameField::AudioPause, "T", true},      {TFrameField::AudioPause, "fal", false},
        {TFrameField::StraightPath, "TRUE", true},
    };
    for (const auto& c : cases) {
        TFrames table(FixedIds());
        table.Open();
        // The leading commas are the null fields before the tested one. Active has index 17, so 17
        // commas come first and Whole adds 26 more to reach 44 values.
        const std::string line = Whole(Commas(FrameFieldIndex(c.field)) + "\"" + c.text + "\"");
        ParseFramesTable(table, kHeader + line + "\r\n", "test.dta");
        table.First();
        EXPECT_EQ(table.Field(c.field).AsBoolean(), c.value) << c.text;
    }
}

TEST_F(FramesTableFileTest, BadValueNamesRowAndColumnAndKeepsEarlierRows) {
    const struct {
        std::string line;
        int column;
        const char* field;
    } cases[] = {
        {Commas(8) + "\"abc\"", 9, "Timing"},          {Commas(3) + "\"!a\"", 4, "Description"},
        {Commas(17) + "\"Yes\"", 18, "Active"},        {Commas(32) + "\"2,5\"", 33, "MP3Time"},
        {Commas(20) + "\"../../x.bmp\"", 21, "Image"}, {Commas(20) + "\"sub\\x.bmp\"", 21, "Image"},
    };
    // The bad line sits between two good ones. Rows are counted from 1 without the header, so it
    // is row 2, and the good third row must not be read after the failure. Columns count from 1 as
    // well: eight commas put "abc" in column 9.
    for (const auto& c : cases) {
        TFrames table(FixedIds());
        table.Open();
        try {
            ParseFramesTable(table,
                             kHeader + Whole("\"1\"") + "\r\n" + Whole(c.line) + "\r\n" +
                                 Whole("\"3\"") + "\r\n",
                             "x.dta");
            ADD_FAILURE() << c.field << " was taken";
        } catch (const TTableFileError& error) {
            EXPECT_EQ(error.Row(), 2);
            EXPECT_EQ(error.Column(), c.column);
            EXPECT_EQ(error.Field(), c.field);
        }
        // The row being filled when the error came must be dropped, not left half edited, or the
        // table could not be used further.
        EXPECT_EQ(table.State(), TTableState::Browse);
        EXPECT_EQ(table.RecordCount(), 1) << c.field;
    }
}

TEST_F(FramesTableFileTest, RowCutShortNamesRowAndColumnAndKeepsEarlierRows) {
    const std::string first = Whole(R"("1","1","1")");
    const struct {
        std::string rest;  // what follows the first row
        int column;
        const char* field;
    } cases[] = {
        // The file ends inside a quoted value, after a separator, after a value.
        {"\r\n" + Commas(13) + "\"Fade In", 14, "Transition"},
        {"\r\n\"2\",\"2\",", 4, "Description"},
        {"\r\n\"2\"", 2, "FrameID"},
        // A short row inside the file.
        {",\r\n\"2\",\"2\"\r\n" + Whole("\"3\""), 3, "SubframeID"},
    };
    // The column reported is the first one without a whole value. Thirteen nulls followed by an
    // open quote give 14, and "2","2", gives 4 because the trailing comma already counts as a null
    // third value.
    for (const auto& c : cases) {
        TFrames table(FixedIds());
        table.Open();
        try {
            ParseFramesTable(table, kHeader + first + c.rest, "cut.dta");
            ADD_FAILURE() << c.rest << " was taken";
        } catch (const TTableFileError& error) {
            EXPECT_EQ(error.Row(), 2) << c.rest;
            EXPECT_EQ(error.Column(), c.column) << c.rest;
            EXPECT_EQ(error.Field(), c.field) << c.rest;
            EXPECT_NE(std::string(error.what()).find("cut short"), std::string::npos);
        }
        EXPECT_EQ(table.State(), TTableState::Browse);
        EXPECT_EQ(table.RecordCount(), 1) << c.rest;
    }
    // The last row of a whole file has no final comma, so its last null value
    // shows no separator; a header alone is a table without rows.
    ParseFramesTable(frames, kHeader + first + ",\r\n" + first + "\r\n", "whole.dta");
    EXPECT_EQ(frames.RecordCount(), 2);
    // Parsing adds to the rows a table already holds, so the count stays at two here. Input
    // without even a header is accepted as having no rows.
    ParseFramesTable(frames, kHeader, "header.dta");
    ParseFramesTable(frames, "", "empty.dta");
    EXPECT_EQ(frames.RecordCount(), 2);
}

TEST_F(FramesTableFileTest, LegacyTextDescriptionKeepsItsBytes) {
    // The literal is split because a raw string would keep \xc7 as four characters instead of one
    // byte. Read as a text description, that byte stays as it is, while %c, %% and the doubled
    // quotes are resolved.
    const std::string line = R"("1","1","0","Line%cTwo ""q"" 5%% )"
                             "\xc7"
                             R"(")";
    ParseFramesTable(frames, kHeader + Whole(line) + "\r\n", "old.dta", TDescriptionForm::Text);
    frames.First();
    EXPECT_EQ(frames.Field(TFrameField::Description).AsBytes(), "Line\rTwo \"q\" 5% \xc7");
}

TEST_F(FramesTableFileTest, ArabicTextIsCodePage1256OnDisk) {
    Add({{TFrameField::Transition, "بدون إنتقال"s}, {TFrameField::Name, "漢字 ok"s}});
    std::vector<std::string> lost;
    const std::string bytes = FramesTableBytes(frames, &lost);
    EXPECT_NE(bytes.find("\"\xc8\xcf\xe6\xe4 \xc5\xe4\xca\xde\xc7\xe1\""), std::string::npos);
    // Neither of the two characters in Name exists in the code page. Each becomes a question mark,
    // and the field is reported so that the caller can tell the user what was lost.
    EXPECT_EQ(lost, std::vector<std::string>{"Name"});
    const auto reloaded = Reloaded(bytes);
    reloaded->First();
    EXPECT_EQ(ReadTransition(reloaded->Field(TFrameField::Transition).AsString()),
              TTransition::None);
    EXPECT_EQ(reloaded->Field(TFrameField::Transition).AsString(), "بدون إنتقال");
    EXPECT_EQ(reloaded->Field(TFrameField::Name).AsString(), "?? ok");
}

TEST_F(FramesTableFileTest, WritingLiftsTheRangeAndKeepsTheCurrentRow) {
    for (int n = 1; n <= 3; ++n)
        Add({{TFrameField::FrameNumber, n}});
    frames.SetIndexFieldNames("FrameNumber");
    // Leaves frames 2 and 3 in view. A writer that walked this view would drop frame 1 from the
    // file, so it must step outside the range and then restore both range and cursor.
    frames.SetRange({2}, {3});
    frames.Next();  // frame 3
    const std::string bytes = FramesTableBytes(frames);
    EXPECT_EQ(Reloaded(bytes)->RecordCount(), 3);
    EXPECT_TRUE(frames.RangeActive());
    EXPECT_EQ(frames.RecordCount(), 2);
    EXPECT_EQ(frames.Field(TFrameField::FrameNumber).AsInteger(), 3);
}

TEST_F(FramesTableFileTest, SaveLoadAndBackupOnDisk) {
    const testing::TempFolder folder;
    const std::string project = folder.File("Demo.vqp");
    EXPECT_EQ(FramesTablePath(project), folder.File("Demo.dta"));
    // The dot belongs to the folder, so the extension has to be added to the file name rather than
    // replace everything after the last dot.
    EXPECT_EQ(FramesBackupPath(folder.File("a.b/Demo")), folder.File("a.b/Demo.bak"));

    BackupFramesTable(project);  // no table yet: nothing to copy
    EXPECT_FALSE(std::filesystem::exists(FramesBackupPath(project)));

    Add({{TFrameField::FrameNumber, 1}, {TFrameField::Name, "One"s}});
    SaveFramesTable(frames, project);
    BackupFramesTable(project);
    EXPECT_EQ(ReadFileBytes(FramesBackupPath(project)), ReadFileBytes(FramesTablePath(project)));

    TFrames loaded(FixedIds());
    loaded.Open();
    LoadFramesTable(loaded, FramesTablePath(project));
    EXPECT_EQ(Cells(loaded), Cells(frames));
    EXPECT_THROW(LoadFramesTable(loaded, folder.File("missing.dta")), TFileError);
}

}  // namespace
}  // namespace vidlomar
