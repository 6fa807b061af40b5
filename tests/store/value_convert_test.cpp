/*
 * Pins down how values change type on their way into and out of table fields. Writing goes through
 * ToFieldValue, which parses, rounds or cuts the input to suit the field definition; reading goes
 * through the ValueAs functions, which also turn a null into a default. FloatText is the
 * number-to-text side and must not follow the C locale. The last test runs such conversions
 * through a real TMemTable.
 */
#include "table/value_convert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "errors.h"
#include "table/mem_table.h"

namespace vidlomar {
namespace {

// A size of 0 sets no limit in these cases: the String field without a size stores all of "False".
TFieldDef Def(TFieldType type, int size = 0) {
    TFieldDef def;
    def.name = "F";
    def.type = type;
    def.size = size;
    return def;
}

TEST(ToFieldValue, ConvertsWhatIsWrittenToTheFieldType) {
    TFieldDef yesNo = Def(TFieldType::Boolean);
    yesNo.trueText = "Y";
    yesNo.falseText = "N";
    struct Case {
        TFieldDef def;
        TValue input;
        TValue stored;
    };
    const Case cases[] = {
        {Def(TFieldType::Integer), std::string("42"), 42},
        {Def(TFieldType::Integer), std::string(" -7 "), -7},
        {Def(TFieldType::Integer), std::string("$FF"), 255},
        {Def(TFieldType::Integer), std::string(""), {}},  // empty text clears
        {Def(TFieldType::Integer), 2.5, 2},               // half to even
        {Def(TFieldType::Integer), 3.5, 4},
        {Def(TFieldType::Integer), true, 1},
        {Def(TFieldType::Boolean), std::string("t"), true},
        {Def(TFieldType::Boolean), std::string("FALSE"), false},
        {Def(TFieldType::Boolean), std::string(""), {}},
        {Def(TFieldType::Boolean), 0, false},
        {yesNo, std::string("y"), true},
        {yesNo, std::string("False"), false},  // the common words still read
        {Def(TFieldType::Float), std::string("2.5"), 2.5},
        {Def(TFieldType::Float), std::string("-1"), -1.0},
        {Def(TFieldType::Float), 3, 3.0},
        {Def(TFieldType::String, 5), std::string("abcdefg"), std::string("abcde")},
        // Five characters, not five bytes.
        {Def(TFieldType::String, 5), std::string("إبهت في"), std::string("إبهت ")},
        {Def(TFieldType::String, 5), 12, std::string("12")},
        {Def(TFieldType::String), false, std::string("False")},
        {Def(TFieldType::Blob), std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToFieldValue(c.def, c.input), c.stored) << "case " << (&c - cases);
    }
}

TEST(ToFieldValue, BadTextRaisesTheConversionError) {
    // 99999999999 is all digits but does not fit a 32-bit int, and "2,5" fails because a comma is
    // not taken as the decimal separator.
    const std::pair<TFieldType, const char*> cases[] = {
        {TFieldType::Integer, "4x"},    {TFieldType::Integer, "99999999999"},
        {TFieldType::Boolean, "maybe"}, {TFieldType::Float, "abc"},
        {TFieldType::Float, "2,5"},
    };
    for (const auto& [type, text] : cases) {
        EXPECT_THROW(ToFieldValue(Def(type), std::string(text)), TConvertError) << text;
    }
    // Numbers are checked for range too: 1e12 is refused, not wrapped or clamped.
    EXPECT_THROW(ToFieldValue(Def(TFieldType::Integer), 1e12), TConvertError);
    EXPECT_THROW(ToFieldValue(Def(TFieldType::Float), std::nan("")), TConvertError);
}

TEST(ValueAs, NullReadsAsZeroEmptyOrFalseAndTextReadsAsNumbers) {
    // The defaults hold for every type listed, so a null can be read through an accessor that does
    // not match its field.
    for (const TFieldType type : {TFieldType::Integer, TFieldType::Boolean, TFieldType::Float,
                                  TFieldType::String, TFieldType::Blob}) {
        const TFieldDef def = Def(type);
        EXPECT_EQ(ValueAsInteger(def, {}), 0);
        EXPECT_EQ(ValueAsString(def, {}), "");
        EXPECT_FALSE(ValueAsBoolean(def, {}));
        EXPECT_EQ(ValueAsFloat(def, {}), 0.0);
    }
    const TFieldDef text = Def(TFieldType::String);
    EXPECT_EQ(ValueAsInteger(text, std::string("12")), 12);
    EXPECT_EQ(ValueAsFloat(text, std::string("0.25")), 0.25);
    EXPECT_TRUE(ValueAsBoolean(text, std::string("True")));
    EXPECT_THROW(ValueAsInteger(text, std::string("Fade In")), TConvertError);
    EXPECT_EQ(ValueAsString(Def(TFieldType::Boolean), true), "True");
}

TEST(FloatText, ShortestFormWithFifteenDigits) {
    // A third is cut to fifteen digits, and exponents carry neither a plus sign nor leading zeros,
    // unlike printf, which gives 1E+20.
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"},   {-1, "-1"},     {1.0 / 3, "0.333333333333333"},
        {1e20, "1E20"}, {1e-5, "1E-5"}, {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatText(value), text);
}

TEST(FloatText, IgnoresACommaLocale) {
    // Copied into a string because a later setlocale call may overwrite what the returned pointer
    // refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a comma decimal separator is installed";
    }
    const std::string written = FloatText(2.5);
    const TValue read = ToFieldValue(Def(TFieldType::Float), std::string("0.333333333333333"));
    // The locale is process-wide, so it is put back before the checks, whose failure then cannot
    // leave it changed for other tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(written, "2.5");
    EXPECT_DOUBLE_EQ(std::get<double>(read), 0.333333333333333);
}

TEST(FieldAccess, ByIndexAndByNameReachTheSameCell) {
    TMemTable table;
    table.AddField("Count", TFieldType::Integer);
    table.AddField("Title", TFieldType::String, 3);
    table.Open();
    table.Append();
    table.Field(0).SetString("17");
    // Names match whatever their case, and the number is stored as text cut to the field's three
    // characters: 12345 becomes "123".
    table.FieldByName("TITLE").SetInteger(12345);
    table.Post();
    EXPECT_EQ(table.FieldByName("count").AsInteger(), 17);
    EXPECT_EQ(table.Field(1).AsString(), "123");
    table.Edit();
    table.Field(0).Clear();
    table.Post();
    // Clear leaves a null, which IsNull tells apart from an empty text although AsString gives ""
    // for it.
    EXPECT_TRUE(table.Field(0).IsNull());
    EXPECT_EQ(table.Field(0).AsString(), "");
}

}  // namespace
}  // namespace vidlomar
