/*
 * Checks two functions behind the time entries: one turns a caption's length into a display time
 * in twentieths of a second, the other turns typed text into an entry its field can keep.
 */
#include "editing/caption_timing.h"

#include <gtest/gtest.h>

#include <string>

namespace vidlomar {
namespace {

TEST(CaptionAutoTiming, CharactersAtTheCaptionSpeed) {
    struct Case {
        size_t characters;
        int speed;
        int timing;
    };
    // The speed is divided by 4.1 and rounded to whole characters a second: 50 gives 12, so 24
    // characters take 2 seconds, or 40 twentieths. The result is rounded too, which turns 1.67
    // into 2.
    for (const Case& c : {Case{24, 50, 40}, Case{0, 50, 0}, Case{1, 50, 2},  // 1/12*20 = 1.67
                          Case{3, 50, 5},                                    // 5.0
                          Case{24, 0, 480}, Case{24, 1, 480},                // at least 1 a second
                          Case{10, 10, 100},                                 // 10/4.1 rounds to 2
                          Case{12, 1000, 1}}) {                              // 12/244*20 = 0.98
        EXPECT_EQ(CaptionAutoTiming(std::string(c.characters, 'a'), c.speed), c.timing)
            << c.characters << " at " << c.speed;
    }
    // Characters, not bytes.
    EXPECT_EQ(CaptionAutoTiming("مرحبا بكم في البرنامج", 50),
              CaptionAutoTiming(std::string(21, 'a'), 50));
}

TEST(SanitiseTimeEntry, KeepsNumbersInTheirRange) {
    using K = TTimeEntryKind;
    struct Case {
        const char* text;
        K kind;
        const char* result;
        bool removed;
    };
    // Seconds run from 0.1 to 600, Delay from 0 to 600 and Short from 0.1 to 60. Text that gives
    // no number becomes 2, but Static is kept. Removed tells that characters were struck out of a
    // Digits or FileName entry; a number moved into its range does not set it.
    for (const Case& c : {
             Case{"abc", K::Seconds, "2", false},
             Case{"900", K::Seconds, "600", false},
             Case{"2.5", K::Seconds, "2.5", false},
             Case{"2,5", K::Seconds, "2,5", false},
             Case{"0", K::Seconds, "0.1", false},
             Case{"0", K::Delay, "0", false},
             Case{"601", K::Delay, "600", false},
             Case{"61", K::Short, "60", false},
             Case{"0.05", K::Short, "0.1", false},
             Case{"1.2.3", K::Seconds, "2", false},
             Case{"3 s", K::Seconds, "3", false},
             Case{"", K::Delay, "2", false},
             Case{"Static", K::Seconds, "Static", false},
             Case{"12a3", K::Digits, "123", true},
             Case{"123", K::Digits, "123", false},
             Case{"my:file?", K::FileName, "myfile", true},
             Case{"ملف", K::FileName, "ملف", false},
         }) {
        const TSanitisedEntry entry = SanitiseTimeEntry(c.text, c.kind);
        EXPECT_EQ(entry.Text, c.result) << c.text;
        EXPECT_EQ(entry.Removed, c.removed) << c.text;
    }
}

}  // namespace
}  // namespace vidlomar
