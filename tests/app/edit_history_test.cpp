/*
 * Tests undo and redo on a real main window with the two-frame demo project, from the menu items
 * and keys down to the picture files on disk. An edit is a scope: Begin opens it with a label and
 * frame IDs, the change is made, and Commit turns it into one step. Undo and Redo then move the
 * frames table, the frame list and the files together. The tests also follow how long the files of
 * a deleted frame must last: through saves, until the project is closed.
 */
#include "main_window/edit_history.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "commands/project_commands.h"
#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

class EditHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        fs::create_directories(folder.File("home/Projects"));
        const std::string file = testing::WriteDemoProject(folder.File("home"));
        // Created here and not as a plain member, because both environment variables must be set
        // before the window is built.
        window = std::make_unique<TMainWindow>(line);
        ASSERT_TRUE(window->OpenProject(QString::fromStdString(file)));
        data = window->Engine()->Folders().ProjectFolder();
    }
    void TearDown() override {
        // The window goes first, while the variables still point into the temporary folder and
        // that folder still exists.
        window.reset();
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }

    TEditHistory& History() { return window->History(); }
    QAction* UndoItem() { return window->Ui().undoItem; }
    QAction* RedoItem() { return window->Ui().redoItem; }
    // The engine's count and the list's count are read apart, so a test can catch a list that was
    // not refreshed after an undo.
    int FrameCount() { return window->Engine()->Settings().Project().Frames; }
    int ListCount() { return window->FrameList().FrameCount(); }

    // Deletes frame `frameNumber` as one step, as the frame list does.
    void DeleteFrame(int frameNumber, const QString& label) {
        TFrameOperations& operations = window->Engine()->Operations();
        // Puts the table on the frame, which the FrameID read below relies on. A failed ASSERT
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(operations.LocateFrame(frameNumber));
        auto scope =
            History().Begin(label, {window->FramesTable().Field(TFrameField::FrameID).AsInteger()});
        // The scope is opened before the deletion, while the row that undo must restore is still
        // there.
        operations.DeleteFrame();
        scope.Commit();
    }

    testing::TempFolder folder;
    TCommandLine line{{}};
    std::unique_ptr<TMainWindow> window;
    std::string data;
};

TEST_F(EditHistoryTest, EditMenuNamesTheStepAndItsKeysUndoAndRedoIt) {
    window->show();
    window->activateWindow();
    // Shortcuts reach only an active window, so the key presses below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->Ui().editMenu->actions(), (QList<QAction*>{UndoItem(), RedoItem()}));
    EXPECT_FALSE(UndoItem()->isEnabled());
    EXPECT_FALSE(RedoItem()->isEnabled());
    EXPECT_EQ(UndoItem()->text(), Text("MenuUndo"));

    const QString label = QString::fromUtf8("حذف الإطار");
    DeleteFrame(1, label);
    EXPECT_EQ(FrameCount(), 1);
    EXPECT_TRUE(UndoItem()->isEnabled());
    EXPECT_FALSE(RedoItem()->isEnabled());
    EXPECT_EQ(UndoItem()->text(), Text("MenuUndoWhat").arg(label));
    EXPECT_EQ(UndoItem()->text(), QString::fromUtf8("&تراجع عن حذف الإطار"));

    QSignalSpy restored(&History(), &TEditHistory::Restored);
    struct Key {
        const char* label;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int frames;
    };
    // Starts with one frame left after the deletion: undo gives 2, redo gives 1, and so on. With a
    // single step in the history, undo is possible exactly at 1 frame and redo exactly at 2.
    const Key keys[] = {
        {"Ctrl+Z undoes", Qt::ControlModifier, Qt::Key_Z, 2},
        {"Ctrl+Shift+Z redoes", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, 1},
        {"Ctrl+Z again", Qt::ControlModifier, Qt::Key_Z, 2},
        {"Ctrl+Y redoes", Qt::ControlModifier, Qt::Key_Y, 1},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.label);
        const int before = restored.count();
        QTest::keyClick(window.get(), key.key, key.modifiers);
        // Waits for one more Restored signal, so the counts below are read after the step is
        // complete.
        QTRY_COMPARE(restored.count(), before + 1);
        EXPECT_EQ(FrameCount(), key.frames);
        EXPECT_EQ(ListCount(), key.frames);
        EXPECT_EQ(UndoItem()->isEnabled(), key.frames == 1);
        EXPECT_EQ(RedoItem()->isEnabled(), key.frames == 2);
        EXPECT_TRUE(window->Commands().Modified());
    }
    // The last key was a redo, so nothing is left to redo and the item has lost the step's name.
    EXPECT_EQ(RedoItem()->text(), Text("MenuRedo"));
    UndoItem()->trigger();
    EXPECT_EQ(FrameCount(), 2);
    EXPECT_EQ(RedoItem()->text(), QString::fromUtf8("إ&عادة حذف الإطار"));
    // The frame came back without the engine's last ID moving past 2.
    EXPECT_EQ(window->Engine()->Capture().LastFrameId(), 2);

    // Saving keeps the steps; closing the project forgets them.
    ASSERT_TRUE(window->Commands().Save());
    EXPECT_TRUE(RedoItem()->isEnabled());
    ASSERT_TRUE(window->Commands().Close());
    EXPECT_FALSE(UndoItem()->isEnabled());
    EXPECT_FALSE(RedoItem()->isEnabled());
}

TEST_F(EditHistoryTest, FilesOfADeletedFrameStayWhileAStepNeedsThemAndGoWhenNothingDoes) {
    const std::string picture1 = data + "frame1.vqz";
    const std::string picture2 = data + "frame2.vqz";
    ASSERT_TRUE(fs::exists(picture2));
    // Kept to show later that undo brings back the same picture, not just a file of that name.
    const std::string bytes2 = ReadFileBytes(picture2);
    DeleteFrame(2, "delete");
    EXPECT_TRUE(fs::exists(picture2));
    ASSERT_TRUE(window->Commands().Save());
    EXPECT_TRUE(fs::exists(picture2)) << "undo can still bring frame 2 back";
    History().Undo();
    EXPECT_EQ(FrameCount(), 2);
    EXPECT_EQ(ReadFileBytes(picture2), bytes2);
    // Frame 2 must be deleted again before the save and close; with it restored, its files would
    // belong to the project and stay.
    History().Redo();
    ASSERT_TRUE(window->Commands().Save());
    EXPECT_TRUE(fs::exists(picture2));
    // Closing drops the steps, and the saved project no longer holds frame 2, so nothing needs its
    // picture or thumbnail any more.
    ASSERT_TRUE(window->Commands().Close());  // saved with frame 2 deleted
    EXPECT_FALSE(fs::exists(picture2));
    EXPECT_FALSE(fs::exists(data + "frame2.vqy"));
    EXPECT_TRUE(fs::exists(picture1));
}

TEST_F(EditHistoryTest, ARewrittenPictureComesBackOnUndoAndTheNewOneOnRedo) {
    const std::string picture = data + "frame1.vqz";
    const std::string old = ReadFileBytes(picture);
    {
        auto scope = History().Begin("replace", {1});
        // Must come before the writes: afterwards the old picture is gone from disk and undo would
        // have nothing to put back.
        scope.KeepFramePicture(1);
        WriteFileAtomically(picture, "new picture");
        WriteFileAtomically(data + "frame1.vqy", "new thumbnail");
        scope.Commit();
    }
    EXPECT_TRUE(UndoItem()->isEnabled());
    History().Undo();
    EXPECT_EQ(ReadFileBytes(picture), old);
    History().Redo();
    EXPECT_EQ(ReadFileBytes(picture), "new picture");
    EXPECT_EQ(ReadFileBytes(data + "frame1.vqy"), "new thumbnail");
    // A scope left without Commit records nothing.
    {
        auto scope = History().Begin("nothing", {1});
        DeleteFrame(1, "inner");  // joins the open scope
    }
    // Leaving the scope does not reverse the change: the frame stays deleted, but no step was
    // added, so the menu still names "replace". The inner Commit does not count by itself.
    EXPECT_EQ(FrameCount(), 1);
    EXPECT_EQ(UndoItem()->text(), Text("MenuUndoWhat").arg("replace"));
}

}  // namespace
}  // namespace vidlomar
