/*
 * Checks the conversion between UTF-8 and the one-byte Arabic code page 1256, including its report
 * of lost characters. Before each call lost holds the opposite of the expected answer, so the
 * converter has to write it.
 */
#include "text/codepage1256.h"

#include <gtest/gtest.h>

namespace vidlomar {
namespace {

TEST(Codepage1256, ArabicRoundTrips) {
    const std::string arabic = "فيدلومار";
    bool lost = true;
    const std::string bytes = Utf8ToCp1256(arabic, &lost);
    EXPECT_FALSE(lost);
    EXPECT_EQ(bytes, "\xdd\xed\xcf\xe1\xe6\xe3\xc7\xd1");
    EXPECT_EQ(Cp1256ToUtf8(bytes), arabic);
}

TEST(Codepage1256, EveryByteDecodesAndEncodesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    bool lost = true;
    EXPECT_EQ(Utf8ToCp1256(Cp1256ToUtf8(all), &lost), all);
    EXPECT_FALSE(lost);
}

TEST(Codepage1256, UnmappableAndInvalidBecomeQuestionMarks) {
    // The literal is split because b and c are hex digits and would otherwise join the escapes
    // before them.
    bool lost = false;
    // A Chinese character, then a stray continuation byte.
    EXPECT_EQ(Utf8ToCp1256("a\xe4\xb8\xad"
                           "b\x80"
                           "c",
                           &lost),
              "a?b?c");
    EXPECT_TRUE(lost);
}

}  // namespace
}  // namespace vidlomar
