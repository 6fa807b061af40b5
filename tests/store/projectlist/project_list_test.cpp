/*
 * Covers the list of projects, the details read from a project file, and renaming. The rename
 * tests work on real files in a temporary home and collect messages in a recording sink, so a
 * refusal can be checked for its text as well as for its silence. Cleaning a typed name and
 * renaming are separate steps: the caller cleans first, and RenameProject still refuses names it
 * cannot use.
 */
#include "projectlist/project_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "engine/message_sink.h"
#include "projectlist/project_rename.h"
#include "store/project_home.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

using testing::ProjectHome;

// Stands in for the user interface and keeps the texts in the order in which they were shown.
struct TRecordedMessages : TMessageSink {
    void ShowMessage(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

std::vector<std::string> Captions(const std::vector<TProjectListItem>& items) {
    std::vector<std::string> captions;
    for (const auto& item : items)
        captions.push_back(item.Caption);
    return captions;
}

TEST(ProjectListTest, FixedItemsFirstThenProjectsByUpperCaseCaption) {
    ProjectHome home;
    // Only the three .vqp files may appear, whatever the case of the extension. The folder made
    // below has a fitting name but is no file.
    for (const char* file : {"b.vqp", "a.b.vqp", "C.VQP", "note.txt", "b.dta", "autobackup.sqz"})
        home.WriteFile(std::string("Projects/") + file, "[Project]\r\n");
    home.MakeFolder("Projects/folder.vqp");
    TCaptureEngine engine;

    const auto items = FillProjectList(engine.Folders());
    // A caption ends at the first point, so a.b.vqp shows as "a". Comparing in upper case puts "C"
    // last, whereas plain byte order would put it before "a".
    EXPECT_EQ(Captions(items), (std::vector<std::string>{Str("NewMovieItem"),
                                                         Str("ImportProjectItem"), "a", "b", "C"}));
    EXPECT_EQ(items[0].Kind, TProjectItemKind::NewMovie);
    EXPECT_EQ(items[0].ImageIndex, 0);
    EXPECT_EQ(items[1].Kind, TProjectItemKind::Import);
    EXPECT_EQ(items[1].ImageIndex, 2);
    EXPECT_EQ(items[2].ImageIndex, 1);
    // The caption is shortened but the path is not, so the item still leads to the right file.
    EXPECT_EQ(items[2].ProjectFile, home.Path("Projects/a.b.vqp"));
}

TEST(ProjectListTest, ProjectInfoDecodesLineBreaks) {
    ProjectHome home;
    home.WriteFile("Projects/p.vqp", "[Project]\r\nDescription=Short\r\nInfo=one<cr>two\r\n");
    const TProjectInfo info = ProjectInfo(home.Path("Projects/p.vqp"));
    EXPECT_EQ(info.Description, "Short");
    // The ini format keeps one entry per line, so a line break is stored as <cr> and comes back as
    // a carriage return.
    EXPECT_EQ(info.Info, "one\rtwo");
    // A missing file gives empty details and no error.
    EXPECT_EQ(ProjectInfo(home.Path("Projects/missing.vqp")).Info, "");
}

TEST(ProjectRenameTest, CleansEveryInvalidCharacterAndNothingElse) {
    const struct {
        std::string typed, name;
        bool removed;
    } cases[] = {
        {"Plain name", "Plain name", false}, {"a/b:c", "abc", true},
        {"\"*./:;<>?\\|", "", true},         {"tab\there\x7f", "tab\there\x7f", false},
        {"فيلم.1", "فيلم1", true},
    };
    for (const auto& c : cases) {
        const TCleanedName cleaned = CleanProjectName(c.typed);
        EXPECT_EQ(cleaned.Name, c.name) << c.typed;
        EXPECT_EQ(cleaned.Removed, c.removed) << c.typed;
    }
}

// Old has both a project file and a table. Other is there to occupy a name.
class RenameTest : public ::testing::Test {
  protected:
    RenameTest() {
        home.WriteFile("Projects/Old.vqp", "[Project]\r\nName=Old\r\nFolder=12345\r\n");
        home.WriteFile("Projects/Old.dta", "rows");
        home.WriteFile("Projects/Other.vqp", "[Project]\r\n");
    }
    ProjectHome home;
    TCaptureEngine engine;
    TRecordedMessages messages;
};

TEST_F(RenameTest, RenamesBothFilesAndKeepsTheirContent) {
    const TCleanedName cleaned = CleanProjectName("New/Na:me");
    ASSERT_TRUE(RenameProject(engine, home.Path("Projects/Old.vqp"), cleaned.Name, &messages));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(home.Exists("Projects/Old.vqp"));
    // The content is untouched, so the Name entry still says Old: the rename changes file names
    // only.
    EXPECT_EQ(home.ReadFile("Projects/NewName.vqp"), "[Project]\r\nName=Old\r\nFolder=12345\r\n");
    EXPECT_EQ(home.ReadFile("Projects/NewName.dta"), "rows");
}

TEST_F(RenameTest, RefusedRenamesLeaveTheFiles) {
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"Old", "Other", "The project \"Other\" already exists"},
        {"Old", "", nullptr},
        {"Missing", "Fresh", nullptr},
        {"Old", "../Fresh", nullptr},
    };
    for (const auto& c : cases) {
        // The sink is shared by the rows, so an earlier message would otherwise count for the next
        // one.
        messages.texts.clear();
        const std::string from = home.Path(std::string("Projects/") + c.from + ".vqp");
        EXPECT_FALSE(RenameProject(engine, from, c.to, &messages)) << c.from << " " << c.to;
        EXPECT_EQ(messages.texts,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_TRUE(home.Exists("Projects/Old.vqp"));
        EXPECT_TRUE(home.Exists("Projects/Old.dta"));
        EXPECT_FALSE(home.Exists("Projects/Fresh.vqp"));
        // This is where "../Fresh" would have put the file, one level above Projects.
        EXPECT_FALSE(home.Exists("Fresh.vqp"));
    }
}

TEST_F(RenameTest, AMissingFramesTableDoesNotStopTheRename) {
    // Leaves the project file without its table, which must not count as a failed rename.
    std::filesystem::remove(home.Path("Projects/Old.dta"));
    EXPECT_TRUE(RenameProject(engine, home.Path("Projects/Old.vqp"), "Fresh", &messages));
    EXPECT_TRUE(home.Exists("Projects/Fresh.vqp"));
}

TEST_F(RenameTest, AProjectWithPointsInItsNameIsRenamedWhole) {
    home.WriteFile("Projects/a.b.vqp", "[Project]\r\n");
    // The table's name comes from cutting off the last extension alone, a.b.vqp to a.b.dta.
    // Cutting at the first point, as the list captions do, would look for a.dta and leave the
    // table behind.
    home.WriteFile("Projects/a.b.dta", "rows");
    EXPECT_TRUE(RenameProject(engine, home.Path("Projects/a.b.vqp"), "c", &messages));
    EXPECT_TRUE(home.Exists("Projects/c.vqp"));
    EXPECT_EQ(home.ReadFile("Projects/c.dta"), "rows");
}

}  // namespace
}  // namespace vidlomar
