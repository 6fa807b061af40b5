/*
 * Checks that staged writes and removals reach a folder all together or not at all. The fixture
 * fills a temporary folder with three small files, and the tests compare snapshots of it, mapping
 * names to contents, as a TStagedFileSet goes through staging, Place, Revert or Finish. The inner
 * blocks matter: leaving one destroys the set, and what that undoes is part of what is checked.
 */
#include "append/staged_file_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
#include "support/folder_contents.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::FilesBelow;

class StagedFileSetTest : public ::testing::Test {
  protected:
    StagedFileSetTest() {
        Write("kept", "old kept");
        Write("replaced", "old replaced");
        Write("removed", "old removed");
    }
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::map<std::string, std::string> Files() const { return FilesBelow(folder_.Path()); }
    // Four calls leave three entries, because the second write to "replaced" takes the place of
    // the first. The removal counts as an entry but puts no extra file in the folder.
    void StageAll(TStagedFileSet& set) const {
        set.Stage(Path("new"), "new bytes");
        set.Stage(Path("replaced"), "first");
        set.Stage(Path("replaced"), "new replaced");
        set.StageRemoval(Path("removed"));
    }
    const std::map<std::string, std::string> placed_ = {
        {"kept", "old kept"}, {"new", "new bytes"}, {"replaced", "new replaced"}};

    vidlomar::testing::TempFolder folder_;
};

TEST_F(StagedFileSetTest, NothingChangesUntilPlacedAndAllGoesBackOnRevert) {
    const auto before = Files();
    {
        TStagedFileSet set;
        StageAll(set);
        EXPECT_EQ(set.Count(), 3u);
        // Staged files lie beside their targets under names of their own.
        EXPECT_EQ(Files().size(), before.size() + 2);
        EXPECT_EQ(Files().at("replaced"), "old replaced");
    }
    EXPECT_EQ(Files(), before) << "dropped with the set";
    {
        TStagedFileSet set;
        StageAll(set);
        set.Place();
        EXPECT_EQ(Files().at("new"), "new bytes");
        EXPECT_FALSE(fs::exists(Path("removed")));
        set.Revert();
        EXPECT_EQ(Files(), before);
    }
    EXPECT_EQ(Files(), before);
    {
        TStagedFileSet set;
        StageAll(set);
        set.Place();
    }
    EXPECT_EQ(Files(), before) << "placed but not finished: reverted with the set";
    {
        TStagedFileSet set;
        StageAll(set);
        set.Place();
        set.Finish();
    }
    EXPECT_EQ(Files(), placed_);
}

TEST_F(StagedFileSetTest, APlaceThatFailsHalfWayTakesBackWhatItPlaced) {
    const auto before = Files();
    fs::create_directories(Path("blocked/inside"));
    {
        TStagedFileSet set;
        // Two changes that can succeed come before the blocked one, so the failure finds something
        // to take back.
        set.Stage(Path("replaced"), "new replaced");
        set.StageRemoval(Path("removed"));
        set.Stage(Path("blocked"), "cannot go over a folder");
        set.Stage(Path("new"), "never placed");
        EXPECT_THROW(set.Place(), TFileError);
        // Checked while the set is still alive, so Place itself, not the destructor, has to put
        // both files back.
        EXPECT_EQ(Files().at("replaced"), "old replaced");
        EXPECT_EQ(Files().at("removed"), "old removed");
    }
    EXPECT_TRUE(fs::is_directory(Path("blocked/inside")));
    // The blocking folder was made after the first snapshot, so it goes before the final
    // comparison.
    fs::remove_all(Path("blocked"));
    EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace vidlomar
