/*
 * Checks small helpers on their edge cases: DPI scaling, number parsing under a locale, Windows
 * version names, bitmap header reading and grouped number output. They share no state, except that
 * one test changes the numeric locale of the whole process and must put it back.
 */
#include "helpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "errors.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// 120 DPI scales by 120 / 96 = 1.25 and ties go to the even number. Other values, even the larger
// 144, leave the size as it is.
TEST(ScaleForDpi, OnlyTheLargeFontSettingScales) {
    EXPECT_EQ(ScaleForDpi(10, 120), 12);  // 12.5 rounds to even
    EXPECT_EQ(ScaleForDpi(14, 120), 18);  // 17.5 rounds to even
    EXPECT_EQ(ScaleForDpi(4, 120), 5);
    EXPECT_EQ(ScaleForDpi(10, 96), 10);
    EXPECT_EQ(ScaleForDpi(10, 144), 10);
}

// The second argument is the decimal sign to parse with. "1.5" becomes "1,5" for a comma, and
// "1.000.5" becomes "1.000,5", which still fails on its first point.
TEST(ParseDotFloat, ReplacesOnlyTheLastPointAfterTheFirstCharacter) {
    EXPECT_DOUBLE_EQ(ParseDotFloat("1.5", ','), 1.5);
    EXPECT_DOUBLE_EQ(ParseDotFloat("1.5", '.'), 1.5);
    EXPECT_DOUBLE_EQ(ParseDotFloat(".5", '.'), 0.5);
    EXPECT_DOUBLE_EQ(ParseDotFloat("-2.25", ','), -2.25);
    EXPECT_DOUBLE_EQ(ParseDotFloat("3", ','), 3.0);
    // A leading point is not replaced, so a comma locale cannot read it.
    EXPECT_THROW(ParseDotFloat(".5", ','), TConvertError);
    // "1.000,5" keeps a point the comma locale does not accept.
    EXPECT_THROW(ParseDotFloat("1.000.5", ','), TConvertError);
    EXPECT_THROW(ParseDotFloat("abc", '.'), TConvertError);
    EXPECT_THROW(ParseDotFloat("", '.'), TConvertError);
}

TEST(ParseDotFloat, FollowsTheCurrentLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    // The value is kept and compared only after the locale is restored. The form with one argument
    // takes its decimal sign from the current locale.
    const double value = ParseDotFloat("1.5");
    EXPECT_THROW(ParseDotFloat(".5"), TConvertError);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_DOUBLE_EQ(ParseDotFloat(".5"), 0.5);
}

// A leading $ marks hexadecimal, so "$FF" is 255. Only empty text counts as zero; trailing letters
// and numbers too large for the result raise an error.
TEST(StrToIntOrZero, EmptyIsZeroAndBadTextRaises) {
    EXPECT_EQ(StrToIntOrZero(""), 0);
    EXPECT_EQ(StrToIntOrZero("42"), 42);
    EXPECT_EQ(StrToIntOrZero("-7"), -7);
    EXPECT_EQ(StrToIntOrZero("$FF"), 255);
    EXPECT_THROW(StrToIntOrZero("4x"), TConvertError);
    EXPECT_THROW(StrToIntOrZero("99999999999"), TConvertError);
}

TEST(WindowsVersionName, NamesEveryPlatformRow) {
    struct Row {
        TOsVersionRecord version;
        const char* name;
    };
    // The expected text is a name, a point and the build number. Versions without a name get "-".
    // Of the two 4.10 rows, the one with blanks around its A is 98SE and the other is 98.
    const Row rows[] = {
        {{3, 10, 1, TOsPlatform::Win32s, ""}, "3.11.1"},
        {{4, 0, 950, TOsPlatform::Windows9x, ""}, "95.950"},
        {{4, 10, 2222, TOsPlatform::Windows9x, " A "}, "98SE.2222"},
        {{4, 10, 1998, TOsPlatform::Windows9x, "A"}, "98.1998"},
        {{4, 90, 3000, TOsPlatform::Windows9x, ""}, "Me.3000"},
        {{4, 20, 1, TOsPlatform::Windows9x, ""}, "-.1"},
        {{4, 0, 1381, TOsPlatform::NT, ""}, "NT4.0.1381"},
        {{5, 0, 2195, TOsPlatform::NT, ""}, "2000.2195"},
        {{5, 1, 2600, TOsPlatform::NT, ""}, "XP.2600"},
        {{5, 2, 3790, TOsPlatform::NT, ""}, "-.3790"},
        {{6, 0, 6000, TOsPlatform::NT, ""}, "-.6000"},
        {{6, 1, 0, TOsPlatform::Other, ""}, "-.0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WindowsVersionName(row.version), row.name);
}

TEST(BitmapSizeOfFile, ReadsTheHeaderAndRejectsOtherFiles) {
    const testing::TempFolder folder;
    const auto& dir = folder.Path();
    // A 3 x 2 top-down bitmap header (negative height).
    unsigned char bmp[54] = {'B', 'M'};
    // Offset 14 holds the info header's size, 18 the width and 22 the height, low byte first. The
    // loop stores -2 as FE FF FF FF.
    bmp[14] = 40;
    bmp[18] = 3;
    const int32_t height = -2;
    for (int i = 0; i < 4; ++i)
        bmp[22 + i] = static_cast<unsigned char>(static_cast<uint32_t>(height) >> (8 * i));
    const auto good = (dir / "good.bmp").string();
    // Just the 54 header bytes are written, so the size must be found without any pixel rows.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<char*>(bmp), sizeof bmp);
    const TBitmapSize size = BitmapSizeOfFile(good);
    EXPECT_EQ(size.Width, 3);
    EXPECT_EQ(size.Height, 2);

    const auto bad = (dir / "bad.bmp").string();
    std::ofstream(bad, std::ios::binary) << "GIF89a";
    EXPECT_THROW(BitmapSizeOfFile(bad), TFileError);
    EXPECT_THROW(BitmapSizeOfFile((dir / "missing.bmp").string()), TFileError);
}

}  // namespace
}  // namespace vidlomar

#include "text/number_format.h"

namespace vidlomar {
namespace {

// Ties round away from zero: 1234567.25 gives .3, and 1234.5 without decimals gives 1,235.
// Rounding comes before grouping, so 999.95 carries into "1,000.0", and -0.01 loses its minus sign
// when it rounds to zero.
TEST(FormatGrouped, GroupsThousandsWithOneDecimal) {
    const std::pair<double, const char*> rows[] = {
        {0, "0.0"},
        {0.04, "0.0"},
        {0.05, "0.1"},
        {999.95, "1,000.0"},
        {1234567.25, "1,234,567.3"},
        {-1234.5, "-1,234.5"},
        {-0.01, "0.0"},
        {123, "123.0"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(FormatGrouped(value, 1), text) << value;
    EXPECT_EQ(FormatGrouped(1234.5, 0), "1,235");
}

}  // namespace
}  // namespace vidlomar
