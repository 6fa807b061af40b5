/*
 * Checks how script text is turned into the action bytes of a DoAction tag. TSWFButton.AddScript
 * reads the text into action records, WriteDoAction writes them through TSWFLowLib with a closing
 * zero byte, and the tests compare the body. Unknown words and missing jump targets go to the
 * diagnostics list while the rest of the script is still assembled; a malformed number throws
 * instead. The last tests add records directly and look at their lengths and offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors.h"
#include "swf/writer/action_test_bytes.h"
#include "writer/swf_button.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {
namespace {

using testing::BodyBytes;
using testing::Bytes;
using testing::Hex;
using testing::Join;
using testing::Push;
using testing::Str;
using testing::Tag;

// The DoAction content of the script's actions with the end byte.
Bytes AssembleDoAction(const std::string& script, TSwfDiagnosticsList* messages = nullptr) {
    // The writer is fresh, so its body holds the one DoAction tag and nothing else.
    TSWFLowLib low;
    TSWFButton button(low, messages);
    button.AddScript(script);
    button.WriteDoAction();
    return BodyBytes(low);
}

// A script and the action bytes it must produce; the end byte is appended by the code that
// compares them.
struct ScriptCase {
    const char* script;
    Bytes actions;  // without the end byte
};

// For scripts that must assemble without complaint: the bytes have to match, wrapped in tag 12,
// and the diagnostics list has to stay empty.
void ExpectScripts(std::initializer_list<ScriptCase> cases) {
    for (const ScriptCase& c : cases) {
        TSwfDiagnosticsList messages;
        EXPECT_EQ(Hex(AssembleDoAction(c.script, &messages)),
                  Hex(Tag(12, Join({c.actions, {0x00}}))))
            << c.script;
        EXPECT_TRUE(messages.messages.empty()) << c.script;
    }
}

// Actions with data carry a 16-bit length after the code: for "End" it is 4, three letters and a
// zero byte. The third argument of url picks the window: 0 to 3 give _self, _blank, _parent and
// _top, 4 takes the name from the second argument, 7 gives an empty name, and leaving it out gives
// _self. Words are matched without regard to case or to spaces around them.
TEST(ActionScript, WordsAndArguments) {
    ExpectScripts({
        {"push(1); push(2); add;", Join({Push("1"), Push("2"), {0x0A}})},
        {"setTarget(); next; play;", {0x8B, 0x01, 0x00, 0x00, 0x04, 0x06}},
        {"settarget(menu);", Join({{0x8B, 0x05, 0x00}, Str("menu")})},
        {"gotolabel(End);", Join({{0x8C, 0x04, 0x00}, Str("End")})},
        {"gotoframe(5); restart;", {0x81, 0x02, 0x00, 0x05, 0x00, 0x81, 0x02, 0x00, 0x00, 0x00}},
        {"gotoandstop; gotoandplay; geturl2;",
         {0x9F, 0x01, 0x00, 0x00, 0x9F, 0x01, 0x00, 0x01, 0x9A, 0x01, 0x00, 0x00}},
        {"url(FSCommand:score,,0);",
         Join({{0x83, 0x16, 0x00}, Str("FSCommand:score"), Str("_self")})},
        {"url(a,b,1); url(a,b,2); url(a,b,3);", Join({{0x83, 0x09, 0x00},
                                                      Str("a"),
                                                      Str("_blank"),
                                                      {0x83, 0x0A, 0x00},
                                                      Str("a"),
                                                      Str("_parent"),
                                                      {0x83, 0x07, 0x00},
                                                      Str("a"),
                                                      Str("_top")})},
        {"url(a, win, 4); url(a,win,7); url(a);", Join({{0x83, 0x06, 0x00},
                                                        Str("a"),
                                                        Str("win"),
                                                        {0x83, 0x03, 0x00},
                                                        Str("a"),
                                                        Str(""),
                                                        {0x83, 0x08, 0x00},
                                                        Str("a"),
                                                        Str("_self")})},
        {"  PLAY ;StOp;", {0x06, 0x07}},
        {"not;getvar;setvar;strequals;toggle;noaudio;less;equals;or;and;stradd;strlength;"
         "chartoascii;asciitochar;getproperty;subtract;multiply;divide;setproperty;int;"
         "startdrag;settarget2;strextract;",
         {0x12, 0x1C, 0x1D, 0x13, 0x08, 0x09, 0x0F, 0x0E, 0x11, 0x10, 0x21, 0x14,
          0x32, 0x33, 0x22, 0x0B, 0x0C, 0x0D, 0x23, 0x18, 0x27, 0x20, 0x15}},
    });
}

// A property name is replaced by its number as text, so _x is pushed as "0". The match is on the
// whole name and its case, although the word push itself may be written in either case.
TEST(ActionScript, PushMapsPropertyNamesExactly) {
    ExpectScripts({
        {"push(_x);push(_y);push(_currentframe);push(_totalframes);push(_width);Push(_name);",
         Join({Push("0"), Push("1"), Push("4"), Push("5"), Push("8"), Push("13")})},
        {"push(_Name); push( _x1 );", Join({Push("_Name"), Push("_x1")})},
    });
}

TEST(ActionScript, ValueSlotsCarryTextsIntact) {
    // These texts contain the separators of the script language, and one is a property name.
    // Pasted into the script they would end an argument or statement early, or turn into a number.
    const std::vector<std::string> values = {"a, b) c;", "http://x/?q=(1),\"2\"", "_x"};
    TSWFLowLib low;
    TSwfDiagnosticsList messages;
    TSWFButton button(low, &messages);
    button.AddScript("push({0}); url({1},,1); push( {2} ); push(_x); push({3}); push({0}x);",
                     values);
    button.WriteDoAction();
    // Slot {2} pushes the text "_x", while the literal _x beside it becomes "0". {3} has no value
    // and {0}x is more than a slot, so both stay as written. The url length is 20 + 7 = 27, or
    // 0x1B, with both zero bytes.
    EXPECT_EQ(Hex(BodyBytes(low)), Hex(Tag(12, Join({Push("a, b) c;"),
                                                     {0x83, 0x1B, 0x00},
                                                     Str("http://x/?q=(1),\"2\""),
                                                     Str("_blank"),
                                                     Push("_x"),
                                                     Push("0"),
                                                     Push("{3}"),
                                                     Push("{0}x"),
                                                     {0x00}}))));
    EXPECT_TRUE(messages.messages.empty());
}

// Covers how the reader finds the end of an argument and of a statement. In the last row the
// length is 4: a type byte, two characters of one byte each and the zero byte.
TEST(ActionScript, ReaderStates) {
    ExpectScripts({
        // Parentheses and commas inside parentheses belong to the argument.
        {"push(f(a, (b)), c);", Push("f(a, (b))")},
        // Text after a closing parenthesis up to ";" is skipped.
        {"stop(x) play; next;", {0x07, 0x04}},
        {"push(a)push(b); stop;", Join({Push("a"), {0x07}})},
        // A last statement without ";" or "(" is not run; one cut inside its
        // arguments neither.
        {"stop; play", {0x07}},
        {"stop; push(a", {0x07}},
        {"", {}},
        // Code page 1256 bytes: U+00E9 is E9, U+0627 (alef) is C7.
        {"push(\xC3\xA9\xD8\xA7);", Join({{0x96, 0x04, 0x00, 0x00, 0xE9, 0xC7, 0x00}})},
    });
}

// An offset counts from the end of the jump's own 5-byte record, and labels take up no bytes. In
// the second script the later label(a) wins: from the end of the jump back to play is 5 + 1 = 6
// bytes, stored as FA FF.
TEST(ActionScript, JumpsGoToTheLastMatchingLabel) {
    ExpectScripts({
        // If: over the push (6) and the Jump (5); Jump: back 29 bytes.
        {"label(top); push(1); push(2); less; if(done); push(3); jump(top); label(done); stop;",
         Join({Push("1"),
               Push("2"),
               {0x0F, 0x9D, 0x02, 0x00, 0x0B, 0x00},
               Push("3"),
               {0x99, 0x02, 0x00, 0xE3, 0xFF, 0x07}})},
        {"label(a); stop; label(a); play; jump(a);", {0x07, 0x06, 0x99, 0x02, 0x00, 0xFA, 0xFF}},
        // Labels are case-sensitive; a label names whatever comes next.
        {"jump(B); label(b); stop; label(B); push(x);",
         Join({{0x99, 0x02, 0x00, 0x01, 0x00, 0x07}, Push("x")})},
    });
}

// An unknown word yields no bytes, and the message shows it in lower case. A jump without a target
// is still written, with offset 0, so it simply runs on to the next action. In the last script no
// action follows label(end), so both jumps to it are reported.
TEST(ActionScript, Diagnostics) {
    struct Case {
        const char* script;
        Bytes actions;
        std::vector<std::string> messages;
    } const cases[] = {
        {"Foo(1); stop;", {0x07}, {"Error: Unknown action \"foo\""}},
        {"stop;;", {0x07}, {"Error: Unknown action \"\""}},
        {"jump(nowhere);", {0x99, 0x02, 0x00, 0x00, 0x00}, {"Error: Target not found \"nowhere\""}},
        {"if(end); jump(end); label(end);",
         {0x9D, 0x02, 0x00, 0x00, 0x00, 0x99, 0x02, 0x00, 0x00, 0x00},
         {"Error: Target not found \"end\"", "Error: Target not found \"end\""}},
    };
    for (const Case& c : cases) {
        TSwfDiagnosticsList messages;
        EXPECT_EQ(Hex(AssembleDoAction(c.script, &messages)),
                  Hex(Tag(12, Join({c.actions, {0x00}}))))
            << c.script;
        EXPECT_EQ(messages.messages, c.messages) << c.script;
    }
}

// AddScript itself throws, before any tag is written. The third script fails because the window
// number has to be numeric, too.
TEST(ActionScript, NonNumericArgumentsThrow) {
    for (const char* script : {"gotoframe(x);", "gotoframe(1.5);", "url(a,b,win);"}) {
        TSWFLowLib low;
        TSWFButton button(low);
        EXPECT_THROW(button.AddScript(script), TConvertError) << script;
    }
}

TEST(ActionRecords, UnknownCodeCountsNoBytesAndIsReported) {
    TSWFLowLib low;
    TSwfDiagnosticsList messages;
    TSWFButton button(low, &messages);
    // The record is filled in by hand, with a code the length calculation does not know.
    TActionRecord record;
    record.code = 0x02;
    record.text = "ab";
    button.AddAction(record);
    button.ActionStop();
    // The unknown action comes first yet takes no room, so stop still starts at offset 0 and the
    // total is its single byte.
    EXPECT_EQ(button.Actions()[1].offset, 0);
    EXPECT_EQ(button.ActionBytes(), 1);
    button.WriteDoAction();
    // The unknown action is left out of the tag: the content is stop and the end byte.
    EXPECT_EQ(Hex(BodyBytes(low)), Hex(Tag(12, {0x07, 0x00})));
    // A DoAction tag of this action alone: header 2, code 1, end 1.
    EXPECT_EQ(messages.messages,
              (std::vector<std::string>{"02***(length=4, labeln=2, url=0, win=0)",
                                        "Unknown action length for 02(length=4, labeln=2, "
                                        "url=0, win=0)"}));
}

TEST(ActionRecords, StringsAreCutToTheLengthField) {
    TSWFLowLib low;
    TSWFButton button(low);
    // 70000 characters are more than a 16-bit length can state. The recorded length stops at 65535
    // bytes of data plus 3 for the action code and the length field itself; a wrapped length would
    // put every later offset out.
    button.ActionPush(std::string(70000, 'x'));
    button.ActionSetTarget(std::string(70000, 'x'));
    button.ActionGetURL(std::string(70000, 'x'), "", 0);
    // Each length field holds 0xFFFF.
    EXPECT_EQ(button.Actions()[0].length, 3 + 0xFFFF);
    EXPECT_EQ(button.Actions()[1].length, 3 + 0xFFFF);
    // Here the 65535 bytes have to cover the window name as well as the address.
    EXPECT_EQ(button.Actions()[2].length, 3 + 0xFFFF);
}

}  // namespace
}  // namespace vidlomar
