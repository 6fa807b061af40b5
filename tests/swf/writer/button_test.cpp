/*
 * Pins the exact bytes TSWFButton writes for button tags and for a plain action tag. Each test
 * fills a button with records, script text or direct action calls, writes it into a TSWFLowLib and
 * compares that object's body with bytes put together by hand. Script text and direct calls feed
 * the same action list, so conditions or labels set by one apply to actions added by the other.
 * The counts returned by the write calls cover the action data without its final end byte.
 */
#include <gtest/gtest.h>

#include "swf/writer/action_test_bytes.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

using testing::BodyBytes;
using testing::Bytes;
using testing::Hex;
using testing::Join;
using testing::Push;
using testing::Tag;

TButtonRecord AllStates(uint16_t id, uint16_t depth) {
    return {
        .hitTest = true, .down = true, .over = true, .up = true, .characterId = id, .depth = depth};
}

// The action offset 0x0A counts from its own field: 2 bytes for the field, 7 for the record, 1 for
// the end of the records. The first group's size 0x12 is 4 header bytes, two pushes of 6, the
// set-variable byte and an end byte. The last group has size 0, and its 0x48 joins 0x08 for
// OverDownToOverUp with 0x40 for OutDownToIdle.
TEST(Button, DefineButton2ConditionGroups) {
    TSWFLowLib low;
    TSWFButton button(low);
    button.AddRecord(AllStates(1, 1));
    button.AddScript(
        "push(a); push(b); setvar; conditions(OverDownToOverUp&OutDownToIdle); push(c); "
        "push(d); setvar;");
    const int written = button.WriteDefineButton2();
    const Bytes group = Join({Push("a"), Push("b"), {0x1D}});
    const Bytes group2 = Join({Push("c"), Push("d"), {0x1D}});
    EXPECT_EQ(Hex(BodyBytes(low)),
              Hex(Tag(34, Join({{0x01, 0x00, 0x00, 0x0A, 0x00},
                                {0x0F, 0x01, 0x00, 0x01, 0x00, 0x00, 0x04, 0x00},
                                {0x12, 0x00, 0x00, 0x00},
                                group,
                                {0x00, 0x00, 0x00, 0x48, 0x00},
                                group2,
                                {0x00}}))));
    // The second group counts 17, not 18, as its end byte is left out.
    EXPECT_EQ(written, 18 + 17);
    EXPECT_EQ(button.CharacterId(), 1);
}

// Bit 0 of the second byte is OverDownToIdle and the key code sits above it, so Enter, 13, gives
// 0x1A. Conditions may be parted by & or a space, and their case matters: the all-lowercase word
// sets nothing.
TEST(Button, ConditionBytes) {
    struct Case {
        const char* words;
        uint8_t first;
        uint8_t second;
    } const cases[] = {
        {"IdleToOverUp&OverUpToIdle&OverUpToOverDown&OverDownToOverUp", 0x0F, 0x00},
        {"OverDownToOutDown&OutDownToOverDown&OutDownToIdle&IdleToOverDown", 0xF0, 0x00},
        {"OnEnterPressed", 0x00, 0x1A},
        {"OverDownToIdle OnDeletePressed", 0x00, 0x21},
        {"overdowntoidle", 0x00, 0x00},
    };
    // With no records the action offset is 3: its own 2 bytes and the end-of-records byte.
    for (const Case& c : cases) {
        TSWFLowLib low;
        TSWFButton button(low);
        button.SetPendingConditions(c.words);
        button.ActionStop();
        button.WriteDefineButton2();
        EXPECT_EQ(Hex(BodyBytes(low)), Hex(Tag(34, {0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
                                                    c.first, c.second, 0x07, 0x00})))
            << c.words;
    }
}

TEST(Button, RecordStatesAndNoActions) {
    TSWFLib swf;
    const TSWFLowLib& low = swf.LowLib();
    TSWFButton button(swf.LowLib());
    // Arguments: hit test, down, up, over.
    swf.AddButtonRecord(button, false, false, true, false, 2, 1);
    swf.AddButtonRecord(button, true, false, false, false, 3, 2);
    // Down is 0x04 and over 0x02, hence the state byte 0x06. The two-byte id and depth show the
    // low byte coming first.
    swf.AddButtonRecord(button, false, true, false, true, 0x0102, 0x0304);
    EXPECT_EQ(button.WriteDefineButton2(), 0);
    // Without actions the action offset is 0.
    EXPECT_EQ(Hex(BodyBytes(low)), Hex(Tag(34, {0x01, 0x00, 0x00, 0x00, 0x00,              //
                                                0x01, 0x02, 0x00, 0x01, 0x00, 0x00, 0x04,  //
                                                0x08, 0x03, 0x00, 0x02, 0x00, 0x00, 0x04,  //
                                                0x06, 0x02, 0x01, 0x04, 0x03, 0x00, 0x04, 0x00})));
}

TEST(Button, DefineButton) {
    TSWFLowLib low;
    // Uses up id 1, so that the button must get 2.
    low.NextCharacterId();
    TSWFButton button(low);
    button.AddRecord(AllStates(1, 1));
    button.ActionGetURL("FSCommand:x", "", 0);
    button.ActionPlay();
    // The URL action takes 21 bytes: 3 of header, 12 for the URL and 6 for "_self", which stands
    // in for the empty target. Unlike in DefineButton2, a record here has no colour transform
    // byte, and no offset or conditions precede the actions.
    EXPECT_EQ(button.WriteDefineButton(), 21 + 1);
    EXPECT_EQ(
        Hex(BodyBytes(low)),
        Hex(Tag(7, Join({{0x02, 0x00, 0x0F, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x83, 0x12, 0x00},
                         testing::Str("FSCommand:x"),
                         testing::Str("_self"),
                         {0x06, 0x00}}))));
    EXPECT_EQ(button.CharacterId(), 2);
}

// The label waits in the button until ActionNextFrame adds an action, and then marks its start.
// The jump counts from its own end, so it goes back over its 5 bytes and the 1 of next-frame: -6,
// stored as FA FF.
TEST(Button, PendingLabelNamesTheNextActionOfAnyKind) {
    TSWFLowLib low;
    TSWFButton button(low);
    button.AddScript("label(loop);");
    button.ActionNextFrame();
    button.AddScript("jump(loop);");
    button.WriteDoAction();
    EXPECT_EQ(Hex(BodyBytes(low)), Hex(Tag(12, {0x04, 0x99, 0x02, 0x00, 0xFA, 0xFF, 0x00})));
}

}  // namespace
}  // namespace vidlomar
