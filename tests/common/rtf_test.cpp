/*
 * Checks the RTF reader and writer against one model: paragraphs with an alignment, holding runs
 * of text that each carry a full style. Reader tests feed RTF text and compare the model or its
 * plain text; writer tests compare the exact output, or read it back and expect the same model.
 * Input without the RTF signature is taken as code page 1256 text, and a last test builds the
 * model straight from plain text. Malformed input must still give a usable result, never an error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "rtf/rich_text.h"

namespace vidlomar {
namespace {

// The size is in half points, so 20 means 10 points. Red sits in the lowest byte of the colour:
// \red255\green0\blue0 is 0x0000FF and \blue128 alone is 0x800000.
TTextStyle Style(std::string font, int halfPoints, uint32_t color = 0, bool bold = false,
                 bool italic = false, bool underline = false) {
    return TTextStyle{std::move(font), halfPoints, color, bold, italic, underline};
}

TParagraph Paragraph(TParagraphAlign align, std::vector<TTextRun> runs) {
    return TParagraph{align, std::move(runs)};
}

// The blank after \ansi ends that control word and is not text, so a body may begin with a letter
// or digit without being read as part of the word.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi " + body + "}";
}

// The cast matters where char is signed: there a byte such as 0xE3 is negative and would pass the
// comparison.
bool IsAscii(const std::string& bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

TEST(RtfReader, ReadsRichEditDocument) {
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1256\\deff0\\deflang1025{\\fonttbl{\\f0\\fnil\\fcharset178 "
        "Tahoma;}{\\f1\\fswiss\\fcharset0 Arial{\\*\\falt Helvetica};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs20 "
        "\\'e3\\'d1\\'cd\\'c8\\'c7\\b0  world\\par\r\n"
        "\\pard\\cf2\\i\\f1\\fs24 Second\\i0\\line line\\tab end\\par\r\n"
        "\\cf0\\ul under\\ulnone\\par\r\n"
        "}\r\n";
    // One blank after a control word belongs to the word, so the two after \b0 leave one at the
    // start of " world". \line stays inside its paragraph as a newline in the run, and the third
    // paragraph has no \pard or font word of its own, so it inherits Arial at 24 half points from
    // the second.
    const TRichText expected{{
        Paragraph(TParagraphAlign::Center, {{"مرحبا", Style("Tahoma", 20, 0x0000FF, true)},
                                            {" world", Style("Tahoma", 20, 0x0000FF)}}),
        Paragraph(TParagraphAlign::Left, {{"Second", Style("Arial", 24, 0x800000, false, true)},
                                          {"\nline\tend", Style("Arial", 24, 0x800000)}}),
        Paragraph(TParagraphAlign::Left, {{"under", Style("Arial", 24, 0, false, false, true)}}),
    }};
    const TRichText text = ReadRtf(rtf);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.PlainText(), "مرحبا world\r\nSecond\r\nline\tend\r\nunder");
}

// \par ends a paragraph but does not open the next; only text or a further \par does. So "a\par"
// and "a\par {\b}" have one paragraph, while "a\par\par" has two, the second empty. PlainText puts
// CR LF between paragraphs and for each \line, which is why the paragraph count is checked on its
// own.
TEST(RtfReader, ParagraphsFollowTheRichEditConvention) {
    struct Case {
        std::string body;
        std::string plain;
        size_t paragraphs;
    };
    const Case cases[] = {
        {"", "", 0},
        {"\\pard\\par", "", 1},  // what an empty editor writes
        {"a\\par", "a", 1},
        {"a\\par b", "a\r\nb", 2},
        {"a\\par\\par", "a\r\n", 2},
        {"a\\par {\\b}", "a", 1},
        {"a\\line\\line b", "a\r\n\r\nb", 1},
        {"a\\\r\nb", "a\r\nb", 2},  // backslash before a line end is \par
        {"a\r\nb\tc", "ab\tc", 1},  // raw line ends are not text
    };
    for (const Case& c : cases) {
        const TRichText text = ReadRtf(Rtf(c.body));
        EXPECT_EQ(text.PlainText(), c.plain) << c.body;
        EXPECT_EQ(text.Paragraphs.size(), c.paragraphs) << c.body;
    }
}

TEST(RtfReader, StyleDefaultsAndResets) {
    // No tables at all: the model's font, RTF's default 12 points, auto colour.
    EXPECT_EQ(ReadRtf(Rtf("x")).Paragraphs.at(0).Runs.at(0).Style, Style("Arial", 24));

    // This colour table has no empty first entry, so \cf0 is the green and \cf1 the second colour,
    // 0x030201. The letters d and e come out as one run because the unknown \f7 and \cf9 lead to
    // the same style that \plain had set. \qr stands after the text yet aligns the whole
    // paragraph, since the alignment is the one in force when it ends.
    const TRichText text = ReadRtf(
        "{\\rtf1\\deff1{\\fonttbl{\\f0 Courier New;}{\\f1 "
        "Tahoma;}}{\\colortbl\\red0\\green128\\blue0;"
        "\\red1\\green2\\blue3;}\\f0\\fs30\\b\\cf1 a{\\i\\f1 b}c\\plain d\\f7\\cf9 e\\cf0 "
        "f\\qr\\par}");
    ASSERT_EQ(text.Paragraphs.size(), 1u);
    EXPECT_EQ(text.Paragraphs[0].Align, TParagraphAlign::Right);
    const TTextRun expected[] = {
        {"a", Style("Courier New", 30, 0x030201, true)},
        {"b", Style("Tahoma", 30, 0x030201, true, true)},  // the group's \i ends with it
        {"c", Style("Courier New", 30, 0x030201, true)},
        // \plain: the \deff font, 12 points; then unknown font and colour numbers.
        {"de", Style("Tahoma", 24)},
        {"f", Style("Tahoma", 24, 0x008000)},  // \cf0 of a table without the auto entry
    };
    EXPECT_EQ(text.Paragraphs[0].Runs,
              std::vector<TTextRun>(std::begin(expected), std::end(expected)));
}

TEST(RtfReader, UnicodeAndFallbacks) {
    struct Case {
        std::string body;
        std::string text;
    };
    const Case cases[] = {
        {"\\u1575?", "ا"},
        {"\\uc2\\u1575??x", "اx"},
        {"\\u1575\\'3fx", "اx"},  // a hex escape is one fallback character
        {"\\uc0\\u1575 x", "اx"},
        {"\\u-1280?", "\uFB00"},                // negative: N + 65536
        {"\\u-10179?\\u-8704?", "\U0001F600"},  // a surrogate pair
        {"\\u-10179?x", "\uFFFDx"},             // a lone high surrogate
        {"\\u56832?", "\uFFFD"},                // a lone low surrogate
        {"{\\uc3\\u1575 ab}x", "اx"},           // the fallback ends with its group
        {"{\\uc0 a}\\u1575?", "aا"},            // \uc is scoped to its group
        {"\\'80\\'a0\\~\\emdash\\lquote", "€\u00A0\u00A0\u2014\u2018"},
        {"\\\\\\{\\}", "\\{}"},
        {"\\'e3\xd1", "مر"},  // raw high bytes are code page 1256 too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadRtf(Rtf(c.body)).PlainText(), c.text) << c.body;
    }
}

TEST(RtfReader, SkipsDestinationsAndUnknownWords) {
    // After \bin3 and its blank, the three bytes {}} are raw data, so their braces must not open
    // or close groups; otherwise d and the letters after it would be lost. Of the field, only the
    // result group gives text, not the instruction. The letters a to g mark the places where
    // reading must have resumed.
    const std::string rtf =
        Rtf("{\\*\\generator Msftedit 5.41;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
            "{\\pict\\wmetafile8 0102ff}a{\\*\\unknown {nested \\par} x}b\\unknownword c"
            "\\bin3 {}}d{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt e}}{\\pntext\\'b7\\tab}f"
            "\\averyveryveryveryverylongcontrolwordname g");
    EXPECT_EQ(ReadRtf(rtf).PlainText(), "abcdefg");
}

TEST(RtfReader, SurvivesMalformedInput) {
    struct Case {
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"{\\rtf1 abc", "abc"},
        {"{\\rtf1 a}}}} b", "a"},
        {"{\\rtf1 a\\'4", "a"},
        {"{\\rtf1 a\\'zzb}", "azzb"},
        {"{\\rtf1 a\\", "a"},
        {"{\\rtf1 a\\u", "a"},
        {"{\\rtf1 {\\fonttbl{\\f0 Arial", ""},
        {"{\\rtf1 {\\colortbl;\\red999999999999999999999;}\\cf1 a}", "a"},
        {"{\\rtf1 \\fs99999999999999999999 a\\fs-5 b}", "ab"},
        {"{\\rtf1 \\u99999999999?a\\u-99999999999?}", "\uFFFDa\uFFFD"},
        {"{\\rtf1 \\uc99999 \\u65 abcdefghijklmnopqrstuvwxyz}", "Aqrstuvwxyz"},
        {"{\\rtf1 \\bin999999999 abc}", ""},
        {"{\\rtf1 \\bin-5 abc}", "abc"},
        {std::string("{\\rtf1 a\0b}", 11), "ab"},
        {"{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "y}", "y"},
        {"{\\rtf1 " + std::string(100000, '{') + "x", ""},
        {"{\\rtf1 " + std::string(100000, '}'), ""},
    };
    for (const Case& c : cases) {
        const TRichText text = ReadRtf(c.rtf);
        EXPECT_EQ(text.PlainText(), c.text) << c.rtf.substr(0, 60);
        // Huge and negative \fs values must still leave a size that can be drawn, whatever else
        // the input breaks.
        for (const TParagraph& paragraph : text.Paragraphs) {
            for (const TTextRun& run : paragraph.Runs) {
                EXPECT_GT(run.Style.SizeHalfPoints, 0);
                EXPECT_LE(run.Style.SizeHalfPoints, 3276);
            }
        }
    }
}

// The tokens are cut in the middle of control words, such as "\\fs" apart from "7 ", so the soup
// holds words with and without numbers, half escapes and unbalanced groups.
TEST(RtfReader, WritingWhatWasReadIsStable) {
    // Random token soup: whatever the reader makes of it, writing and reading
    // again changes nothing.
    const char* const tokens[] = {
        "{",          "}",         "\\par ",   "\\line ", "\\b ",  "\\b0 ",     "\\i ",
        "\\ul ",      "\\ulnone ", "\\fs",     "7 ",      "\\f1 ", "\\cf2 ",    "\\qc ",
        "\\qr ",      "\\pard ",   "\\plain ", "a",       "b ",    "\\'e3",     "\\'",
        "\\u",        "-8",        "\\uc2 ",   "?",       "\\*",   "\\fonttbl", "{\\f1 Tahoma;}",
        "\\colortbl", ";\\red9 ",  "\\tab ",   "\\",      "\\\\",  "\xd1",      "\r\n",
        "\\~",        "\\bin2 ",   "0",
    };
    // The fixed seed makes each run build the same samples, so a failure can be repeated. The
    // unsigned product wraps around by definition, and the shift drops the low bits, which vary
    // least in such a generator.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int sample = 0; sample < 400; ++sample) {
        std::string rtf = "{\\rtf1 ";
        const int length = static_cast<int>(next() % 60);
        for (int i = 0; i < length; ++i)
            rtf += tokens[next() % std::size(tokens)];
        // The soup itself is not compared, because the reader may drop or mend parts of it. The
        // first written text is the reference, and reading and writing that must give it back byte
        // for byte.
        const std::string written = WriteRtf(ReadRtf(rtf));
        ASSERT_TRUE(IsAscii(written)) << rtf;
        ASSERT_EQ(WriteRtf(ReadRtf(written)), written) << rtf;
    }
}

TEST(RtfWriter, WritesTheEditorsShape) {
    const TRichText text{{
        Paragraph(TParagraphAlign::Center, {{"Hi", Style("Arial", 20, 0x0000FF, true)},
                                            {" مر", Style("Arial", 20, 0x0000FF)}}),
        Paragraph(TParagraphAlign::Left, {}),
        Paragraph(TParagraphAlign::Left, {{"x{\\}", Style("Tahoma", 16, 0, false, true)},
                                          {"中\n", Style("Tahoma", 16, 0, false, true, true)}}),
    }};
    EXPECT_EQ(WriteRtf(text),
              "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl{\\f0\\fnil\\fcharset178 Arial;}"
              "{\\f1\\fnil\\fcharset178 Tahoma;}}\r\n"
              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\r\n"
              "\\viewkind4\\uc1\\pard\\qc\\f0\\fs20\\cf1\\b Hi\\b0  \\'e3\\'d1\\par\r\n"
              "\\ql\\par\r\n"
              "\\f1\\fs16\\cf2\\i x\\{\\\\\\}\\ul\\u20013?\\line\\par\r\n"
              "}");
    // With no paragraphs there is no \par, which keeps an empty model apart from one that holds a
    // single empty paragraph.
    EXPECT_EQ(WriteRtf(TRichText{}),
              "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl{\\f0\\fnil\\fcharset178 Arial;}}\r\n"
              "{\\colortbl ;}\r\n\\viewkind4\\uc1\\pard}");
}

TEST(RtfWriter, ReadingWhatWasWrittenGivesTheModelBack) {
    const TTextStyle arabic = Style("Simplified Arabic", 28, 0x123456);
    // The models gather what is easily lost on the way: empty paragraphs at the start and end, an
    // odd size of 17 half points, text that looks like control words, and newlines at the edges of
    // a run. Runs of digits such as 34 need the blank after the control word before them, or they
    // would be read as part of its number.
    const TRichText models[] = {
        {},
        {{Paragraph(TParagraphAlign::Left, {})}},
        {{Paragraph(TParagraphAlign::Right, {{"نص عربي", arabic}}),
          Paragraph(TParagraphAlign::Center,
                    {{"bold ", Style("Arial", 16, 0, true)},
                     {"italic ", Style("Arial", 16, 0, false, true)},
                     {"under", Style("Arial", 16, 0, false, false, true)},
                     {"all", Style("Arial", 17, 0xFFFFFF, true, true, true)},
                     {"plain", Style("Arial", 16)}})}},
        {{Paragraph(TParagraphAlign::Left, {{"€ ‰ پ گ « » é", arabic}}),
          Paragraph(TParagraphAlign::Left, {{"中文 😀 \u00A0 Ω", Style("SimSun", 2)}})}},
        {{Paragraph(TParagraphAlign::Left, {{"\\{}; {\\par} \\'e3 \\u1575?", arabic}})}},
        {{Paragraph(TParagraphAlign::Left, {{"\nstarts\tand\nends\n", arabic}}),
          Paragraph(TParagraphAlign::Center, {}), Paragraph(TParagraphAlign::Right, {}),
          Paragraph(TParagraphAlign::Left, {{"12", arabic}, {"34", Style("Arial", 16)}}),
          Paragraph(TParagraphAlign::Left, {})}},
        {{Paragraph(TParagraphAlign::Left, {{"x", Style("خط {عربي}", 24)},
                                            {"y", Style("Font\\Name", 24)},
                                            {"z", Style("", 24)}})}},
    };
    for (const TRichText& model : models) {
        const std::string rtf = WriteRtf(model);
        EXPECT_TRUE(IsAscii(rtf)) << rtf;
        EXPECT_EQ(ReadRtf(rtf), model) << rtf;
    }
}

// A semicolon ends an entry of the font table, so it cannot stay in a name; the writer leaves it
// out and keeps the rest.
TEST(RtfWriter, FontNamesLoseOnlyTheTableSeparator) {
    const TRichText model{{Paragraph(TParagraphAlign::Left, {{"x", Style("A;B", 24)}})}};
    EXPECT_EQ(ReadRtf(WriteRtf(model)).Paragraphs.at(0).Runs.at(0).Style.FontName, "AB");
}

TEST(PlainText, NonRtfBytesAreCodePageText) {
    struct Case {
        std::string bytes;
        size_t paragraphs;
        std::string plain;
    };
    // Unlike \par, a line end here also opens the paragraph after it, so a closing CR LF adds an
    // empty one: "a\nb\rc\r\n" has four. The RTF signature counts only at the very first byte, so
    // a leading blank makes the whole input literal text. The literal with control bytes is split
    // because \x01b would take the b as a hex digit.
    const Case cases[] = {
        {"", 0, ""},
        {"abc", 1, "abc"},
        {"a\r\nb", 2, "a\r\nb"},
        {"a\nb\rc\r\n", 4, "a\r\nb\r\nc\r\n"},
        {"\r\n\r\n", 3, "\r\n\r\n"},
        {"\xe3\xd1\xcd\xc8\xc7", 1, "مرحبا"},
        {"{\\rt", 1, "{\\rt"},
        {" {\\rtf1 x}", 1, " {\\rtf1 x}"},
        {std::string("ab\0\0", 4), 1, "ab"},  // blobs may carry a closing NUL
        {"a\x14\x01"
         "b\tc",
         1, "ab\tc"},  // control characters go, as in RTF text
    };
    for (const Case& c : cases) {
        const TRichText text = ReadRtf(c.bytes);
        EXPECT_EQ(text.Paragraphs.size(), c.paragraphs) << c.bytes;
        EXPECT_EQ(text.PlainText(), c.plain) << c.bytes;
        for (const TParagraph& paragraph : text.Paragraphs) {
            // Plain bytes carry no formatting, so each run must have the model's default style.
            for (const TTextRun& run : paragraph.Runs)
                EXPECT_EQ(run.Style, TTextStyle{});
        }
    }
}

TEST(PlainText, FromPlainKeepsStyleAlignmentAndEmptyLines) {
    const TTextStyle style = Style("Tahoma", 22, 0xFF, true);
    // The empty line becomes a paragraph without runs, which still takes the alignment asked for.
    const TRichText text = RichTextFromPlain("one\r\n\r\ntwo", style, TParagraphAlign::Center);
    const TRichText expected{{Paragraph(TParagraphAlign::Center, {{"one", style}}),
                              Paragraph(TParagraphAlign::Center, {}),
                              Paragraph(TParagraphAlign::Center, {{"two", style}})}};
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(text.Empty());
    // Empty() looks at the text, not at the number of paragraphs: line ends alone still count as
    // empty.
    EXPECT_TRUE(RichTextFromPlain("\r\n\r\n", style, TParagraphAlign::Left).Empty());
    EXPECT_TRUE(TRichText{}.Empty());
}

}  // namespace
}  // namespace vidlomar
