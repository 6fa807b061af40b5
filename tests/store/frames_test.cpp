/*
 * Checks the frames table without any file: where its fields sit, what a new row starts with, how
 * Booleans read as text, and which fades a stored transition name stands for. The table tests draw
 * ids from a counting source, so a default id can be told from one set by hand.
 */
#include "frames/frames.h"

#include <gtest/gtest.h>

#include "frames/transitions.h"

namespace vidlomar {
namespace {

// Hands out 101, 102, ... so that drawn ids are known.
TUniqueIdSource CountingIds() {
    // The counter lives in the closure and goes up before it is returned, so the first id is 101.
    // Each call of CountingIds starts again from 100, which keeps the tests independent.
    return [next = 100]() mutable { return ++next; };
}

TEST(FramesTable, FieldsSitWhereTheFileColumnsExpectThem) {
    TFrames frames(CountingIds());
    ASSERT_EQ(frames.FieldCount(), kFrameFieldCount);
    struct Case {
        int position;
        const char* lookup;
        TFieldType type;
        int size;
    };
    // Rows in the file are read by position, so a field that moved would receive its neighbour's
    // values. Size is the length limit of a string field and 0 for the other types. The table does
    // not have to be open for these lookups.
    const Case cases[] = {
        {0, "FrameNumber", TFieldType::Integer, 0},
        {2, "SubFrameID", TFieldType::Integer, 0},  // declared "SubframeID"
        {3, "Description", TFieldType::Blob, 0},
        {13, "Transition", TFieldType::String, 255},
        {16, "Name", TFieldType::String, 30},
        {17, "Active", TFieldType::Boolean, 0},
        {20, "Image", TFieldType::String, 50},
        {32, "MP3Time", TFieldType::Float, 0},
        {38, "UniqueID", TFieldType::Integer, 0},
        {43, "URLWin2", TFieldType::Integer, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frames.FieldIndex(c.lookup), c.position) << c.lookup;
        EXPECT_EQ(frames.FieldDef(c.position).type, c.type) << c.lookup;
        EXPECT_EQ(frames.FieldDef(c.position).size, c.size) << c.lookup;
    }
    EXPECT_EQ(frames.FieldDef(2).name, "SubframeID");
}

TEST(FramesTable, NewRowsGetTheirDefaultsAndKeepAnExplicitUniqueID) {
    TFrames frames(CountingIds());
    frames.Open();
    frames.Append();
    EXPECT_TRUE(frames.Field(TFrameField::MouseActive).AsBoolean());
    // Checked apart from the value, so that a null cannot pass for false.
    EXPECT_FALSE(frames.Field(TFrameField::FullColor).IsNull());
    EXPECT_FALSE(frames.Field(TFrameField::FullColor).AsBoolean());
    frames.Post();
    EXPECT_EQ(frames.Field(TFrameField::UniqueID).AsInteger(), 101);

    // An id set between Insert and Post must survive, or rows that bring their own id would lose
    // it.
    frames.Insert();
    frames.Field(TFrameField::UniqueID).SetInteger(555);
    frames.Post();
    EXPECT_EQ(frames.Field(TFrameField::UniqueID).AsInteger(), 555);

    // A handler of the owner runs too, and may choose the id itself.
    frames.SetNewRowHandler([](TMemTable& t) { t.FieldByName("UniqueID").SetInteger(7); });
    frames.Append();
    frames.Post();
    EXPECT_EQ(frames.Field(TFrameField::UniqueID).AsInteger(), 7);
}

TEST(FramesTable, ActiveReadsAndWritesAsYAndN) {
    TFrames frames(CountingIds());
    frames.Open();
    frames.Append();
    // Active accepts its own word Y and gives it back, where the other Boolean below reads as
    // "True".
    frames.Field(TFrameField::Active).SetString("Y");
    frames.Field(TFrameField::AudioPause).SetBoolean(true);
    frames.Post();
    EXPECT_TRUE(frames.Field(TFrameField::Active).AsBoolean());
    EXPECT_EQ(frames.Field(TFrameField::Active).AsString(), "Y");
    EXPECT_EQ(frames.Field(TFrameField::AudioPause).AsString(), "True");
}

TEST(ReadTransition, ReadsEnglishAndArabicNames) {
    struct Case {
        const char* stored;
        TTransition kind;
        bool in;
        bool out;
    };
    // Stored names may be in either language, and both lead to the same kind. An empty or unknown
    // name such as "Dissolve" means no transition rather than an error.
    const Case cases[] = {
        {"Fade In & Out", TTransition::FadeInOut, true, true},
        {"Fade In Only", TTransition::FadeInOnly, true, false},
        {"Fade Out Only", TTransition::FadeOutOnly, false, true},
        {"No Transition", TTransition::None, false, false},
        {"إبهت في خارج", TTransition::FadeInOut, true, true},
        {"تلاشِ فقط", TTransition::FadeOutOnly, false, true},
        {"بدون إنتقال", TTransition::None, false, false},
        {"إبهت في فقط", TTransition::FadeInOnly, true, false},
        {"", TTransition::None, false, false},
        {"Dissolve", TTransition::None, false, false},
    };
    for (const Case& c : cases) {
        const TTransition kind = ReadTransition(c.stored);
        EXPECT_EQ(kind, c.kind) << c.stored;
        EXPECT_EQ(FadesIn(kind), c.in) << c.stored;
        EXPECT_EQ(FadesOut(kind), c.out) << c.stored;
    }
    EXPECT_EQ(TransitionName(TTransition::FadeInOut), "Fade In & Out");
}

}  // namespace
}  // namespace vidlomar
