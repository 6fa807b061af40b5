// The caption text export's layouts and the import's reading and matching
// rules, on captions given as rows (no table, no display).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/caption_rows.h"
#include "captions/caption_text_files.h"
#include "captions/caption_text_import.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

// Tests the caption file functions on rows built in memory. The exports are compared with the text
// they should hold, while an import takes two steps: parsing turns the bytes into entries, and
// planning matches these with the movie's captions and lists just the texts to change. A problem
// found in either step comes out in the plan, with a line number where one applies and with no
// changes. The last test covers how a new text takes over the style of the old one.
TCaptionRow Row(int frame, std::string text, std::string name = {}) {
    // Frame 3 gives the name Frame30.2 and the ID 30. Two rows of one frame therefore share both
    // unless a name is passed.
    if (name.empty())
        name = "Frame" + std::to_string(frame * 10) + ".2";
    return {.Name = std::move(name),
            .FrameNumber = frame,
            .FrameID = frame * 10,
            .Left = 5,
            .PlainText = std::move(text)};
}

TEST(CaptionTextFile, OneLinePerCaptionInCodePage1256) {
    // A line break inside a caption is written as it is, so the third caption takes two lines of
    // the file and only the first of them has the frame prefix.
    const TCaptionTextFile file =
        CaptionTextFile({Row(1, "Welcome"), Row(3, "مرحباً بك"), Row(3, "Two\r\nlines")});
    EXPECT_EQ(file.Bytes, Utf8ToCp1256("Frame 1 - Welcome\r\nFrame 3 - مرحباً بك\r\n"
                                       "Frame 3 - Two\r\nlines\r\n"));
    EXPECT_FALSE(file.LostCharacters);
    // A character the code page lacks is written as "?" and said.
    const TCaptionTextFile lost = CaptionTextFile({Row(2, "Ω mark")});
    EXPECT_EQ(lost.Bytes, "Frame 2 - ? mark\r\n");
    EXPECT_TRUE(lost.LostCharacters);
}

TEST(CaptionHtmlFile, TableRowsNumberedEscapedAndDeclaredUtf8) {
    const std::string html =
        CaptionHtmlFile({Row(1, "<b>Tom & \"Jerry\"</b>"), Row(4, "سطر\r\nثانٍ")}, "A&B");
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>A&amp;B</title>"), std::string::npos);
    // The first column counts the rows, not the frames: the caption of frame 4 is number 2. A line
    // break in a caption becomes a br tag.
    EXPECT_NE(html.find("\r\n<table>\r\n<tr><td>1</td><td>&lt;b&gt;Tom &amp; &quot;Jerry&quot;"
                        "&lt;/b&gt;</td></tr>\r\n<tr><td>2</td><td>سطر<br>ثانٍ</td></tr>\r\n"
                        "</table>\r\n"),
              std::string::npos);
    EXPECT_TRUE(html.ends_with("</table>\r\n"));
    // The first and the last match are at the same place, so there is just one table.
    EXPECT_EQ(html.find("<table>"), html.rfind("<table>"));
}

TEST(CaptionTextImport, ReadsTheExportedLayoutBack) {
    const std::vector<TCaptionRow> captions = {Row(1, "Welcome"), Row(3, "Two\r\nlines"),
                                               Row(3, "Tip")};
    // Three entries for three captions: the blank line at the end adds none, and "second line "
    // loses its trailing space.
    const TParsedCaptionFile parsed =
        ParseCaptionTextFile(Utf8ToCp1256("Frame 1 - أهلاً\r\nFrame 3 - Hello - world\r\n"
                                          "second line \r\nFrame 3 -   \r\n\r\n"));
    ASSERT_EQ(parsed.Problem, TCaptionFileProblem::None);
    EXPECT_TRUE(parsed.ExportLayout);
    const TCaptionImportPlan plan = PlanCaptionImport(parsed, captions);
    ASSERT_EQ(plan.Problem, TCaptionFileProblem::None);
    // Only the first "-" separates; a caption's further lines stay with it;
    // an empty text keeps its caption.
    ASSERT_EQ(plan.Changes.size(), 2u);
    EXPECT_EQ(plan.Changes[0].Text, "أهلاً");
    EXPECT_EQ(plan.Changes[0].Name, captions[0].Name);
    EXPECT_EQ(plan.Changes[1].Text, "Hello - world\r\nsecond line");
    EXPECT_EQ(plan.Changes[1].FrameID, 30);
}

TEST(CaptionTextImport, ExportThenImportChangesNothing) {
    const std::vector<TCaptionRow> captions = {Row(1, "Welcome"), Row(2, "سطر\r\nثانٍ"),
                                               Row(2, "a - b"), Row(3, "٣٬٦٨٥ Ω")};
    // The last caption's digits and its Ω are not in code page 1256 and go out as "?". The plan
    // must still see no change, or importing an untouched export would put question marks into the
    // movie.
    const TCaptionImportPlan plan =
        PlanCaptionImport(ParseCaptionTextFile(CaptionTextFile(captions).Bytes), captions);
    EXPECT_EQ(plan.Problem, TCaptionFileProblem::None);
    EXPECT_TRUE(plan.Changes.empty());
}

TEST(CaptionTextImport, AnyTextFileHasOneCaptionALine) {
    const std::vector<TCaptionRow> captions = {Row(1, "one"), Row(2, "two"), Row(5, "three")};
    // UTF-8 with its mark, a line without "-" taken whole, LF line ends.
    const TParsedCaptionFile parsed = ParseCaptionTextFile("\xEF\xBB\xBFx - واحد\n  اثنان  \n-\n");
    EXPECT_FALSE(parsed.ExportLayout);
    const TCaptionImportPlan plan = PlanCaptionImport(parsed, captions);
    ASSERT_EQ(plan.Problem, TCaptionFileProblem::None);
    ASSERT_EQ(plan.Changes.size(), 2u);
    EXPECT_EQ(plan.Changes[0].Text, "واحد");
    EXPECT_EQ(plan.Changes[1].Text, "اثنان");
}

TEST(CaptionTextImport, AFileThatDoesNotMatchTheMovieChangesNothing) {
    const std::vector<TCaptionRow> captions = {Row(1, "one"), Row(2, "two")};
    struct Case {
        const char* what;
        std::string bytes;
        TCaptionFileProblem problem;
        // Counted from 1; 0 where the problem belongs to the file as a whole.
        size_t line;
    };
    // The 10 characters of the prefix take the line past 1 MB.
    const std::string longLine = "Frame 1 - " + std::string(1024 * 1024, 'a') + "\r\n";
    // The UTF-16 cases give their length, since a string made from a plain literal would end at
    // the first zero byte. The literal is split after \xFE because the F that follows would be
    // read as one more hex digit.
    const std::vector<Case> cases = {
        {"fewer captions", "Frame 1 - uno\r\n", TCaptionFileProblem::CountDiffers, 0},
        {"more captions", "Frame 1 - uno\r\nFrame 2 - dos\r\nFrame 2 - tres\r\n",
         TCaptionFileProblem::CountDiffers, 0},
        {"another movie's frames", "Frame 1 - uno\r\nFrame 4 - dos\r\n",
         TCaptionFileProblem::FrameDiffers, 2},
        {"a 1 MB line", "Frame 1 - uno\r\n" + longLine, TCaptionFileProblem::LineTooLong, 2},
        {"UTF-16 with its mark",
         std::string("\xFF\xFE"
                     "F\0r\0",
                     6),
         TCaptionFileProblem::NotText, 1},
        {"UTF-16 without a mark", std::string("F\0r\0a\0m\0e\0", 10), TCaptionFileProblem::NotText,
         1},
        {"binary data", "Frame 1 - a\r\n\x89PNG\x1A\x0A\x01\x02", TCaptionFileProblem::NotText, 2},
        {"a UTF-8 mark on bytes that are not UTF-8", "\xEF\xBB\xBFuno \xE1\r\ndos",
         TCaptionFileProblem::NotText, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parse result goes on to the plan even when parsing failed, so the plan has to pass
        // that problem through.
        const TCaptionImportPlan plan = PlanCaptionImport(ParseCaptionTextFile(c.bytes), captions);
        EXPECT_EQ(plan.Problem, c.problem);
        EXPECT_EQ(plan.Line, c.line);
        EXPECT_TRUE(plan.Changes.empty());
    }
    const TCaptionImportPlan counted =
        PlanCaptionImport(ParseCaptionTextFile("Frame 1 - uno\r\n"), captions);
    // Both counts are kept in the plan, so a message can name them.
    EXPECT_EQ(counted.FileCaptions, 1u);
    EXPECT_EQ(counted.MovieCaptions, 2u);
    EXPECT_EQ(ParseCaptionTextFile(std::string(kMaxCaptionFileBytes + 1, 'a')).Problem,
              TCaptionFileProblem::TooLarge);
}

TEST(CaptionTextImport, CodePage1256AndUtf8ReadAlike) {
    const std::string text = "Frame 1 - مرحباً بكم في الفاتورة\r\n";
    const TParsedCaptionFile fromCp = ParseCaptionTextFile(Utf8ToCp1256(text));
    // This text has no UTF-8 mark, so the encoding has to be recognised from the bytes themselves.
    const TParsedCaptionFile fromUtf8 = ParseCaptionTextFile(text);
    ASSERT_EQ(fromCp.Entries.size(), 1u);
    ASSERT_EQ(fromUtf8.Entries.size(), 1u);
    EXPECT_EQ(fromCp.Entries[0].Text, "مرحباً بكم في الفاتورة");
    EXPECT_EQ(fromUtf8.Entries[0].Text, fromCp.Entries[0].Text);
}

TEST(CaptionText, AReplacedTextKeepsTheCaptionsStyle) {
    TTextStyle bold{.FontName = "Tahoma", .SizeHalfPoints = 24, .Color = 0x0000FF, .Bold = true};
    const TRichText old = RichTextFromPlain("Old", bold, TParagraphAlign::Right);
    // The plain default style is passed as the fallback, so the test would show it if it were used
    // in place of the old text's bold.
    const TRichText replaced = ReplacedText(old, "جديد\r\nNew", TTextStyle{});
    // The line break splits the new text into two paragraphs, and the second one takes the old
    // style and alignment too, though the old text had only one.
    ASSERT_EQ(replaced.Paragraphs.size(), 2u);
    EXPECT_EQ(replaced.Paragraphs[1].Runs[0].Style, bold);
    EXPECT_EQ(replaced.Paragraphs[0].Align, TParagraphAlign::Right);
    EXPECT_EQ(replaced.PlainText(), "جديد\r\nNew");
    const TTextStyle fallback{.FontName = "Arial", .SizeHalfPoints = 20};
    // A text without paragraphs has no style to keep, so here the fallback is used.
    EXPECT_EQ(ReplacedText(TRichText{}, "x", fallback).Paragraphs[0].Runs[0].Style, fallback);
}

}  // namespace
}  // namespace vidlomar
