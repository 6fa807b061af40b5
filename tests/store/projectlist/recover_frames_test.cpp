/*
 * Checks that RecoverFrames gives rows to pictures that lie in the project folder without one. The
 * fixture starts from a project whose table, frame count and last frame ID agree on a single
 * frame; a test then writes numbered picture files, runs the recovery on the engine and reads the
 * table back. The files hold one byte, so these cases turn on the numbers in the names, not on
 * picture data.
 */
#include "projectlist/recover_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "store/project_home.h"

namespace vidlomar {
namespace {

using testing::ProjectHome;

class RecoverFramesTest : public ::testing::Test {
  protected:
    RecoverFramesTest() {
        table.Open();
        engine.Operations().SetFramesTable(&table);
        engine.Settings().Project().Folder = "12345";
        AddRow(1, 1);
        engine.Settings().Project().Frames = 1;
        engine.Capture().SetLastFrameId(1);
    }
    void AddRow(int id, int number) {
        table.Append();
        table.Field(TFrameField::FrameID).SetInteger(id);
        table.Field(TFrameField::FrameNumber).SetInteger(number);
        table.Field(TFrameField::SubFrameID).SetInteger(1);
        table.Post();
    }
    void Pictures(std::initializer_list<int> ids) {
        for (int id : ids)
            home.WriteFile("12345/frame" + std::to_string(id) + ".vqz", "x");
    }
    // (FrameNumber, FrameID) of every row in frame order.
    std::vector<std::pair<int, int>> Rows() {
        std::vector<std::pair<int, int>> rows;
        table.SetIndexFieldNames("FrameNumber;SubFrameID");
        for (table.First(); !table.Eof(); table.Next()) {
            rows.emplace_back(table.Field(TFrameField::FrameNumber).AsInteger(),
                              table.Field(TFrameField::FrameID).AsInteger());
            EXPECT_EQ(table.Field(TFrameField::SubFrameID).AsInteger(), 1);
        }
        return rows;
    }

    // The engine is given a pointer to the table, so the table is declared first and outlives it
    // on destruction.
    ProjectHome home;
    TFrames table;
    TCaptureEngine engine;
};

TEST_F(RecoverFramesTest, AddsARowPerPictureUntilTheEleventhMiss) {
    // 3..12 are ten misses; 14 is the eleventh, so 25 is never reached.
    Pictures({1, 2, 13, 25});
    EXPECT_EQ(RecoverFrames(engine), 2);
    // Frame numbers run on without a gap while the ID stays that of the file: picture 13 becomes
    // frame 3.
    EXPECT_EQ(Rows(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 13}}));
    EXPECT_EQ(engine.Settings().Project().Frames, 3);
    EXPECT_EQ(engine.Capture().LastFrameId(), 13);
    EXPECT_EQ(engine.Capture().NextFrameNumber(), 4);
}

TEST_F(RecoverFramesTest, MissesCountOverTheWholeRun) {
    // Misses at 2, 4, 6, ... : the eleventh is 22, so 23 is left out.
    Pictures({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23});
    // Twelve pictures, less number 1, which has its row already, and 23.
    EXPECT_EQ(RecoverFrames(engine), 10);
    EXPECT_EQ(Rows().back(), (std::pair<int, int>{11, 21}));
}

TEST_F(RecoverFramesTest, OnlyAProjectOfOneFrame) {
    Pictures({1, 2, 3});
    AddRow(2, 2);
    // Picture 3 has no row, yet with two frames on record nothing is added.
    engine.Settings().Project().Frames = 2;
    EXPECT_EQ(RecoverFrames(engine), 0);
    EXPECT_EQ(Rows().size(), 2u);
}

}  // namespace
}  // namespace vidlomar
