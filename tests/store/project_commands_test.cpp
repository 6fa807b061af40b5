/*
 * Runs the save, save-as, open and close commands with a real capture engine and frames table over
 * files in a test home folder. A scripted object stands in for the user: a test queues answers,
 * runs a command, then compares the recorded questions and events with the engine's state and the
 * files on disk. Most tests begin with a recording of two frames, either left unsaved or saved
 * under a name, because the commands treat those two situations differently.
 */
#include "commands/project_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frames.h"
#include "settings/user_registry.h"
#include "store/project_home.h"

namespace vidlomar {
namespace {

using testing::ProjectHome;

// Answers the commands' questions from a script and records what it was told.
class ScriptedUi : public TProjectUi {
  public:
    struct Details {
        std::string name;
        std::string description;
    };
    // Answers are used up from the front, one for each dialog. An empty queue also counts as
    // Cancel, so a dialog the test did not plan for ends the command.
    std::deque<std::optional<Details>> details;  // nullopt: Cancel
    std::deque<bool> confirms;
    // One fixed answer for each such question until the test changes it, unlike the queues above.
    TSaveChangesAnswer saveChanges = TSaveChangesAnswer::Cancel;

    std::vector<std::string> messages;
    std::vector<std::string> events;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskProjectDetails(std::string& name, std::string& description) override {
        // Logged before the answer replaces it, so the event shows the name the command proposed
        // in the dialog.
        events.push_back("details " + name);
        if (details.empty())
            return false;
        const auto answer = details.front();
        details.pop_front();
        if (!answer)
            return false;
        name = answer->name;
        description = answer->description;
        return true;
    }
    bool Confirm(const std::string& text) override {
        messages.push_back(text);
        // Without a queued answer the reply is no, so nothing gets overwritten unless a test asks
        // for it.
        const bool ok = !confirms.empty() && confirms.front();
        if (!confirms.empty())
            confirms.pop_front();
        return ok;
    }
    TSaveChangesAnswer AskSaveChanges(const std::string& text) override {
        messages.push_back(text);
        return saveChanges;
    }
    void ProjectListChanged(const std::string& name) override { events.push_back("list " + name); }
    bool RebuildThumbnails(int frames) override {
        events.push_back("rebuild " + std::to_string(frames));
        return rebuildCompletes;
    }
    // False plays a user who stops the rebuild half way.
    bool rebuildCompletes = true;
    void ProjectClosed() override { events.push_back("closed"); }
};

class SizedPictures : public TFramePictures {
  public:
    // Frame 1 alone has a picture, 100 by 50; for other frames no size is known.
    std::optional<TBitmapSize> FramePictureSize(int frameNumber) override {
        return frameNumber == 1 ? std::optional<TBitmapSize>(TBitmapSize{100, 50}) : std::nullopt;
    }
};

class ProjectCommandsTest : public ::testing::Test {
  protected:
    ProjectCommandsTest()
        : frames([] { return 7; }),
          registry(home.Path("config/Vidlomar.conf")),
          commands(engine, frames, ui) {
        home.WriteFile("images/DefaultBackground.bmp", "BM");
        frames.Open();
        // The engine is handed pointers to other members of the fixture. It is declared after
        // them, so it is destroyed before they are.
        engine.Operations().SetFramesTable(&frames);
        engine.SetUserRegistry(&registry);
        engine.SetFramePictures(&pictures);
    }

    // A recording of two frames that was never saved; its data folder has a frame file.
    void Record() {
        // The project has to be started first: that sets the data folder the frame file is written
        // to below.
        engine.StartNewProject();
        engine.ApplyNewRecordingDefaults(640);
        home.WriteFile(engine.Settings().Project().Folder + "/frame1.vqz", "picture");
        for (int n = 1; n <= 2; ++n) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(n);
            frames.Field(TFrameField::FrameID).SetInteger(n);
            frames.Field(TFrameField::SubFrameID).SetInteger(1);
            // Frame 1's pointer (500, -3) lies outside its 100 by 50 picture, so a save has
            // something to clamp. Frame 2's (20, 10) is already inside.
            frames.Field(TFrameField::MouseX).SetInteger(n == 1 ? 500 : 20);
            frames.Field(TFrameField::MouseY).SetInteger(n == 1 ? -3 : 10);
            frames.Post();
        }
        engine.Settings().Project().Frames = 2;
        // Marks the recording as changed, without which closing or opening would not ask about
        // saving.
        commands.MarkModified();
    }
    // Recorded and saved as Projects/<name>.vqp.
    void RecordAndSave(const std::string& name) {
        // Must run with no project file of this name present, since one answer is queued and a
        // taken name would ask for another. The log is cleared at the end so that tests see only
        // what follows. A failed ASSERT leaves this helper but not the test that called it.
        Record();
        ui.details.push_back(ScriptedUi::Details{name, "about " + name});
        ASSERT_TRUE(commands.Save());
        ui.messages.clear();
        ui.events.clear();
    }
    std::string ProjectFile(const std::string& name) {
        return home.Path("Projects/" + name + ".vqp");
    }

    // The declaration order matters: registry takes a path from home, and commands is built on
    // engine, frames and ui. Destruction runs in reverse, so home outlives everything that uses
    // its files.
    ProjectHome home;
    TFrames frames;
    TUserRegistry registry;
    SizedPictures pictures;
    TCaptureEngine engine;
    ScriptedUi ui;
    TProjectCommands commands;
};

TEST_F(ProjectCommandsTest, FirstSaveAsksAgainWhileTheNameIsTaken) {
    home.WriteFile("Projects/Taken.vqp", "[Project]\r\nFolder=99999\r\n");
    Record();
    ui.details = {ScriptedUi::Details{"Taken", "d1"}, ScriptedUi::Details{"Fresh", "d2"}};
    ASSERT_TRUE(commands.Save());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The project \"Taken\" already exists"});
    // The second dialog opens with the refused name, not with "untitled", and the list is
    // refreshed once, for the name that was saved.
    EXPECT_EQ(ui.events,
              (std::vector<std::string>{"details untitled", "details Taken", "list Fresh"}));
    EXPECT_EQ(engine.ProjectFile().Path(), ProjectFile("Fresh"));
    EXPECT_EQ(engine.Settings().Project().Name, "Fresh");
    EXPECT_EQ(engine.Settings().Project().Description, "d2");
    EXPECT_FALSE(commands.Modified());
    EXPECT_TRUE(commands.SavedDuringRun());
    // The file that held the taken name is unchanged to the byte.
    EXPECT_EQ(home.ReadFile("Projects/Taken.vqp"), "[Project]\r\nFolder=99999\r\n");
}

TEST_F(ProjectCommandsTest, CancelledNamesEndTheSave) {
    home.WriteFile("Projects/Taken.vqp", "[Project]\r\nFolder=99999\r\n");
    Record();
    // Cancel when asked again: the command ends without the list refresh.
    ui.details = {ScriptedUi::Details{"Taken", ""}, std::nullopt};
    EXPECT_FALSE(commands.Save());
    EXPECT_EQ(ui.events.back(), "details Taken");
    EXPECT_FALSE(commands.SavedDuringRun());
    // Cancel of the first dialog still refreshes the list.
    ui.events.clear();
    EXPECT_FALSE(commands.Save());
    // The list event carries an empty name because nothing was saved.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"details untitled", "list "}));
    // An empty name, or one that is no file name, writes nothing either.
    ui.details = {ScriptedUi::Details{"", ""}};
    EXPECT_FALSE(commands.Save());
    ui.details = {ScriptedUi::Details{"../Escape", ""}};
    // Joined to the projects folder, this name would lead one level up to Escape.vqp in the home
    // folder, which is the file checked for at the end.
    EXPECT_FALSE(commands.Save());
    EXPECT_EQ(ui.messages.back(), "The name \"../Escape\" cannot be used as a project file name");
    EXPECT_TRUE(engine.ProjectFile().Path().empty());
    EXPECT_EQ(engine.Settings().Project().Name, "untitled");
    EXPECT_TRUE(commands.Modified());
    EXPECT_FALSE(home.Exists("Escape.vqp"));
}

TEST_F(ProjectCommandsTest, SaveClampsThePointerToTheFirstPicture) {
    RecordAndSave("Demo");
    frames.SetIndexFieldNames("FrameNumber");
    ASSERT_TRUE(frames.FindKey({1}));
    // Clamping goes to the last pixel: 500 becomes 100 - 1 = 99, and -3 becomes 0.
    EXPECT_EQ(frames.Field(TFrameField::MouseX).AsInteger(), 99);
    EXPECT_EQ(frames.Field(TFrameField::MouseY).AsInteger(), 0);
    ASSERT_TRUE(frames.FindKey({2}));
    EXPECT_EQ(frames.Field(TFrameField::MouseX).AsInteger(), 20);
    EXPECT_EQ(frames.Field(TFrameField::MouseY).AsInteger(), 10);
}

TEST_F(ProjectCommandsTest, SaveAsUnderItsOwnNameRewritesItWithANewFolder) {
    RecordAndSave("Demo");
    // Taken before SaveAs, which replaces the folder in the project settings.
    const std::string oldFolder = engine.Settings().Project().Folder;
    ui.details = {ScriptedUi::Details{"Demo", "again"}};
    ASSERT_TRUE(commands.SaveAs());
    EXPECT_TRUE(ui.messages.empty());  // no overwrite question
    EXPECT_NE(engine.Settings().Project().Folder, oldFolder);
    // The frame file is copied, not moved: it is found in the new folder here and still in the old
    // one below.
    EXPECT_EQ(home.ReadFile(engine.Settings().Project().Folder + "/frame1.vqz"), "picture");
    EXPECT_TRUE(home.Exists(oldFolder + "/frame1.vqz"));
    EXPECT_NE(
        home.ReadFile("Projects/Demo.vqp").find("Folder=" + engine.Settings().Project().Folder),
        std::string::npos);
}

TEST_F(ProjectCommandsTest, SaveAsOverAnotherProject) {
    home.WriteFile("Projects/Other.vqp", "[Project]\r\nFolder=99999\r\nCustom=theirs\r\n");
    home.WriteFile("99999/frame1.vqz", "their picture");
    RecordAndSave("Demo");
    const std::string ourFolder = engine.Settings().Project().Folder;

    ui.details = {ScriptedUi::Details{"Other", ""}};
    // Refusing the overwrite leaves both sides as they were: Demo stays the open project and the
    // other one keeps its data folder.
    ui.confirms = {false};
    EXPECT_FALSE(commands.SaveAs());
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "The project \"Other\" already exists. Do you want to overwrite it?"});
    EXPECT_EQ(engine.ProjectFile().Path(), ProjectFile("Demo"));
    EXPECT_TRUE(home.Exists("99999/frame1.vqz"));

    ui.details = {ScriptedUi::Details{"Other", ""}};
    ui.confirms = {true};
    ASSERT_TRUE(commands.SaveAs());
    EXPECT_EQ(engine.ProjectFile().Path(), ProjectFile("Other"));
    // Once the overwrite is confirmed, the data folder of the replaced project is removed along
    // with its contents.
    EXPECT_FALSE(home.Exists("99999"));
    const std::string other = home.ReadFile("Projects/Other.vqp");
    EXPECT_NE(other.find("Folder=" + engine.Settings().Project().Folder), std::string::npos);
    // The replaced project's own key is gone, so its file is not merged with the new settings.
    EXPECT_EQ(other.find("Custom"), std::string::npos);
    // The old project keeps its file and its folder.
    EXPECT_TRUE(home.Exists("Projects/Demo.vqp"));
    EXPECT_EQ(home.ReadFile(ourFolder + "/frame1.vqz"), "picture");
}

TEST_F(ProjectCommandsTest, SaveAsOverAProjectSharingOurFolderKeepsIt) {
    RecordAndSave("Demo");
    const std::string ourFolder = engine.Settings().Project().Folder;
    // Copy names our data folder as its own. Removing the folder of the replaced project, as in
    // the test above, would here delete the frames of Demo, so a shared folder has to survive.
    home.WriteFile("Projects/Copy.vqp", "[Project]\r\nFolder=" + ourFolder + "\r\n");
    ui.details = {ScriptedUi::Details{"Copy", ""}};
    ui.confirms = {true};
    ASSERT_TRUE(commands.SaveAs());
    EXPECT_EQ(home.ReadFile(ourFolder + "/frame1.vqz"), "picture");
}

TEST_F(ProjectCommandsTest, SaveWithoutFramesDoesNothing) {
    engine.StartNewProject();
    // With no frames recorded the command returns before any dialog, so even the details question
    // is not logged.
    EXPECT_FALSE(commands.Save());
    EXPECT_FALSE(commands.SaveAs());
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(ProjectCommandsTest, SaveChangesQuestion) {
    // Answer, saved before -> goes on, data folder kept, marked closed unsaved.
    const struct {
        TSaveChangesAnswer answer;
        bool saved;
        bool goesOn;
        bool folderKept;
        bool marked;
    } cases[] = {
        {TSaveChangesAnswer::Cancel, false, false, true, false},
        {TSaveChangesAnswer::No, false, true, false, false},
        {TSaveChangesAnswer::No, true, true, true, true},
        {TSaveChangesAnswer::Yes, true, true, true, false},
    };
    for (const auto& c : cases) {
        // Frames and project files of the previous case have to go. A leftover Demo.vqp would make
        // the next first save ask for a second name, and none is queued.
        frames.Empty();
        std::filesystem::remove_all(home.Path("Projects"));
        if (c.saved) {
            RecordAndSave("Demo");
            // The save has just cleared the changed state, and without it no question would come
            // up.
            commands.MarkModified();
        } else {
            Record();
        }
        ui.saveChanges = c.answer;
        // Read before the question, because answering No on a project that was never saved deletes
        // this folder. A saved project keeps its folder and is marked as closed unsaved instead.
        const std::string folder = engine.Settings().Project().Folder;
        EXPECT_EQ(commands.AskToSaveChanges(), c.goesOn);
        EXPECT_EQ(home.Exists(folder), c.folderKept);
        EXPECT_EQ(engine.UserFlags().WasClosedUnsaved("Demo.vqp"), c.marked);
        // The mark is stored under the file name, which the saved cases share, so it is cleared to
        // keep one case from passing it to the next.
        engine.UserFlags().ClearClosedUnsaved("Demo.vqp");
    }
    EXPECT_EQ(ui.messages.back(), " Demo  هل تريد حفظ تغيير نمط المشروع ؟");
    // Nothing to ask while unchanged.
    ui.messages.clear();
    // The last case answered Yes, so the project is saved and unchanged, and the command goes on
    // without asking.
    EXPECT_TRUE(commands.AskToSaveChanges());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProjectCommandsTest, OpeningAProjectClosedUnsavedRebuildsItsThumbnails) {
    RecordAndSave("Demo");
    commands.MarkModified();
    ui.saveChanges = TSaveChangesAnswer::No;
    ASSERT_TRUE(commands.Close());
    EXPECT_EQ(frames.RecordCount(), 0);
    EXPECT_TRUE(engine.UserFlags().WasClosedUnsaved("Demo.vqp"));

    // Switched off first, so that finding it on afterwards proves that Open set it.
    engine.UserFlags().SetCompleteRebuild(false);
    ASSERT_TRUE(commands.Open(ProjectFile("Demo")));
    EXPECT_EQ(frames.RecordCount(), 2);
    EXPECT_TRUE(engine.UserFlags().CompleteRebuild());
    // The rebuild is asked for with the number of frames loaded, 2.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"closed", "rebuild 2"}));
    EXPECT_FALSE(engine.UserFlags().WasClosedUnsaved("Demo.vqp"));
}

TEST_F(ProjectCommandsTest, ARebuildCancelledHalfWayIsAskedForAgainAtTheNextOpen) {
    RecordAndSave("Demo");
    commands.MarkModified();
    ui.saveChanges = TSaveChangesAnswer::No;
    ASSERT_TRUE(commands.Close());
    ui.rebuildCompletes = false;
    // Open succeeds even though the rebuild was stopped, but the mark stays, so the next Open asks
    // for the rebuild again.
    ASSERT_TRUE(commands.Open(ProjectFile("Demo")));
    EXPECT_TRUE(engine.UserFlags().WasClosedUnsaved("Demo.vqp"));
    ui.rebuildCompletes = true;
    // Opened over the project that is already open. Nothing has changed, so no question is asked,
    // and no second "closed" event appears.
    ASSERT_TRUE(commands.Open(ProjectFile("Demo")));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"closed", "rebuild 2", "rebuild 2"}));
    EXPECT_FALSE(engine.UserFlags().WasClosedUnsaved("Demo.vqp"));
}

TEST_F(ProjectCommandsTest, OpenThatFailsAfterNoClosesTheDiscardedProject) {
    home.WriteFile("Projects/Bad.vqp", "[Project]\r\nFolder=../out\r\n");
    Record();
    const std::string folder = engine.Settings().Project().Folder;
    // Answering No throws the recording away before the bad file is read. When that then fails
    // there is nothing to return to, so the folder and the frames are gone and the interface hears
    // "closed".
    ui.saveChanges = TSaveChangesAnswer::No;
    EXPECT_THROW(commands.Open(ProjectFile("Bad")), TFileError);
    EXPECT_FALSE(home.Exists(folder));
    EXPECT_EQ(frames.RecordCount(), 0);
    EXPECT_EQ(ui.events.back(), "closed");

    // Unchanged, the open project stays when another one fails to open.
    RecordAndSave("Demo");
    // Here nothing was discarded beforehand, so the failure leaves the frames and the project file
    // of Demo in place.
    EXPECT_THROW(commands.Open(ProjectFile("Bad")), TFileError);
    EXPECT_EQ(frames.RecordCount(), 2);
    EXPECT_EQ(engine.ProjectFile().Path(), ProjectFile("Demo"));
}

TEST_F(ProjectCommandsTest, CancelKeepsTheProjectOpen) {
    Record();
    ui.saveChanges = TSaveChangesAnswer::Cancel;
    EXPECT_FALSE(commands.Close());
    // No project of this name is created. Cancel ends the command before the file matters, so the
    // result is false and not an exception.
    EXPECT_FALSE(commands.Open(ProjectFile("Any")));
    EXPECT_EQ(frames.RecordCount(), 2);
    EXPECT_TRUE(commands.Modified());
}

}  // namespace
}  // namespace vidlomar
