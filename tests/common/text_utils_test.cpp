#include "text/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace vidlomar {
namespace {

struct TCaseCase {
    std::string text;
    std::string lower;
    std::string upper;
};

TEST(TextUtils, LetterCaseChangesOnlyAsciiLetters) {
    const TCaseCase cases[] = {
        {"", "", ""},
        {"Frame12.VQZ", "frame12.vqz", "FRAME12.VQZ"},
        {"@[`{ 09", "@[`{ 09", "@[`{ 09"},  // the neighbours of the letter ranges
        // UTF-8 bytes of Arabic and of an accented Latin letter stay as they are.
        {"\u0639Ab\u00E9", "\u0639ab\u00E9", "\u0639AB\u00E9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToLowerAscii(c.text), c.lower) << c.text;
        EXPECT_EQ(ToUpperAscii(c.text), c.upper) << c.text;
    }
}

}  // namespace
}  // namespace vidlomar
