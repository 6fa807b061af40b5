// The frame list, the canvas and the object commands together in the main
// window on the sample project: what one hands to the other, the movie-wide
// palette tick and the thumbnails redrawn after an unsaved close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <array>
#include <filesystem>
#include <set>

#include "app/sample_window.h"
#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "editing/frame_object_rows.h"
#include "engine/frame_operations.h"
#include "framefiles/frame_picture_file.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_lib.h"
#include "image/bmp_file.h"
#include "main_window/canvas_controller.h"
#include "main_window/edit_history.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_progress_window.h"
#include "main_window/object_commands_controller.h"
#include "main_window/options_controller.h"
#include "options/project_options.h"
#include "strings/ui_text.h"
#include "swf_reader.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::AnswerNextMessage;

// Drives the main window with keys, mouse events and menu actions, then compares what they leave
// in the frame table, in the boxes on the canvas and in the files on disk. Most tests open a
// frame, take a snapshot of its rows or file bytes, make an edit and use undo and redo to move
// between the snapshots. Frame numbers count from 1, while FrameIds() and the list's rows count
// from 0, so frame 4 is ids[3]. A second fixture adds thumbnail files with known content and a
// timer that watches the progress window while a project opens.
class FrameEditorTest : public testing::SampleWindowTest {
  protected:
    TFrameCanvas& View() { return window->Canvas().Canvas(); }
    // Goes through the list's own double click, so the canvas is filled as it is for a user. A
    // failed assertion leaves only this helper; the calling test runs on with whatever frame is
    // open.
    void OpenFrame(int frameNumber) {
        Frames().SelectFrame(frameNumber);
        Frames().FramesDblClick();
        ASSERT_EQ(window->Canvas().OpenFrameNumber(), frameNumber);
        // Tests that press arrow keys or shortcuts afterwards start with the canvas holding the
        // focus, not the list.
        View().setFocus();
    }
    // A key on the window, made active again after any dialog.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->activateWindow();
        // If the window does not become active, the key is not sent and the test goes on, so a
        // later check may fail for want of this key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key, modifiers);
    }
    // The same path serves to reopen the project and to set or read its closed-unsaved flag.
    std::string ProjectFile() { return folder.File("home/Projects/Sample.vqp"); }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    // Ctrl+Y redoes as well; the test of the deleted frame covers that second key.
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    // Every dialog of the options window is confirmed as soon as it opens.
    void ConfirmDialogs() {
        QObject::connect(&window->OptionsPages(), &TOptionsController::DialogOpening, window.get(),
                         [](TFProjectOptions* dialog) {
                             // The click is queued with a zero delay, so it comes after this
                             // handler has returned and the event loop runs again. With the dialog
                             // as context, the call is dropped if the dialog is destroyed first.
                             QTimer::singleShot(0, dialog,
                                                [dialog] { dialog->Button1()->click(); });
                         });
    }
    // The objects of frame `frameNumber`: kind, place, Link and UniqueID, in order.
    std::vector<std::array<int, 7>> Objects(int frameNumber) {
        std::vector<std::array<int, 7>> rows;
        TFrames& table = Table();
        // Sets the index of the shared table and leaves its cursor at the end, so code that reads
        // a field afterwards has to locate its row again.
        table.SetIndexFieldNames("FrameNumber;SubFrameID");
        for (table.First(); !table.Eof(); table.Next()) {
            auto value = [&table](TFrameField field) {
                // A null field reads as 0, so an object without a Link has 0 in column 5 and two
                // snapshots can be compared number by number.
                return table.Field(field).IsNull() ? 0 : table.Field(field).AsInteger();
            };
            // Rows whose SubFrameID is 1 or null are not counted as objects; the lowest one listed
            // is 2.
            if (value(TFrameField::FrameNumber) == frameNumber &&
                value(TFrameField::SubFrameID) > 1)
                rows.push_back({value(TFrameField::Type), value(TFrameField::Left),
                                value(TFrameField::Top), value(TFrameField::Width),
                                value(TFrameField::Height), value(TFrameField::Link),
                                value(TFrameField::UniqueID)});
        }
        return rows;
    }
    // The box of the first object of `kind` on the open frame.
    QString BoxOfKind(TObjectKind kind) {
        for (const TRectBox* box : View().Boxes()) {
            // A box and its table row share a name, and that name is the only tie used here. The
            // order is that of the canvas, not of the table.
            const std::optional<TPlacedObject> row = FindObject(Table(), box->Name().toStdString());
            if (row && row->type == static_cast<int>(kind))
                return box->Name();
        }
        // An empty name means that the open frame has no such object.
        return {};
    }
    // The colour tables of the movie's colour-mapped bitmaps, in tag order.
    std::vector<std::vector<uint8_t>> ColourTables(const std::string& movie) {
        const std::string bytes = ReadFileBytes(movie);
        // The span only points into `bytes`, so the string has to stay alive while the tags are
        // read.
        const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            bytes.size());
        const swfdump::TSwfHeader header = swfdump::ReadHeader(data);
        std::vector<std::vector<uint8_t>> tables;
        // Tags begin after the header, whose size varies; it is passed on as well as the offset of
        // the first tag.
        for (const swfdump::TSwfTag& tag :
             swfdump::ReadTags(data.subspan(header.size), header.size)) {
            constexpr int kDefineBitsLossless2 = 36;
            constexpr uint8_t kColourMapped = 3;
            // The length is tested first, because bytes 2 and 7 are read below and the packed data
            // starts at byte 8.
            if (tag.code != kDefineBitsLossless2 || tag.content.size() < 8 ||
                tag.content[2] != kColourMapped)
                continue;
            // The byte holds the number of colours less one: 15 means 16 colours, and 255 means
            // 256, which would not fit in a byte itself. Widening to size_t before the addition
            // keeps 256 from wrapping.
            const size_t colours = size_t(tag.content[7]) + 1;
            std::vector<uint8_t> packed(tag.content.begin() + 8, tag.content.end());
            std::vector<uint8_t> unpacked;
            TGFXLib::Inflate(packed, unpacked);
            // The unpacked data is the colour table followed by the pixel indices. Four bytes a
            // colour are kept, so 16 colours leave 64 bytes and a difference in the pixels does
            // not count. The minimum stops a short block from being padded with zeros.
            unpacked.resize(std::min(unpacked.size(), colours * 4));
            tables.push_back(std::move(unpacked));
        }
        return tables;
    }
};

TEST_F(FrameEditorTest, ReplaceFrameWithClipboardPastesTheObjectCopiedOnTheCanvas) {
    OpenFrame(3);
    Key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);  // a highlight box
    const QString box = window->Canvas().FocusedObjectName();
    ASSERT_FALSE(box.isEmpty());
    // Kept by value, as the canvas shows another frame by the time the pasted box is compared with
    // it.
    const QRect placed = View().Box(box)->Rect();
    QAction* replace = Frames().Actions().replaceFrameWithClipboard;
    EXPECT_EQ(replace->text(), Text("MenuReplaceFrameWithClipboard"));
    // One action serves both purposes: copying an object turns its text from replacing the frame
    // to pasting the object.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(replace->text(), Text("MenuObjectPaste"));
    EXPECT_TRUE(replace->isEnabled());

    Key(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(window->Canvas().OpenFrameNumber(), 4);
    const std::vector<int> ids = FrameIds();
    // The decoded picture is read before the paste, to show afterwards that the shortcut did not
    // replace it.
    const TBitmap picture = ReadFramePictureFile(DataFile(ids[3], ".vqz"));
    const size_t boxes = View().Boxes().size();
    // No question: the object is pasted, the frame's picture stays.
    Key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(View().Boxes().size(), boxes + 1);
    // The pasted object takes the focus, so its new name can be had from the canvas. It lands
    // where the original stood on frame 3.
    EXPECT_EQ(View().Box(window->Canvas().FocusedObjectName())->Rect(), placed);
    EXPECT_EQ(ReadFramePictureFile(DataFile(ids[3], ".vqz")), picture);
    EXPECT_EQ(replace->text(), Text("MenuReplaceFrameWithClipboard"));
}

TEST_F(FrameEditorTest, TheOneColourPaletteTickGivesEveryScreenThePaletteOfTheFirst) {
    QAction* tick = Frames().Actions().use1ColorPalette1;
    EXPECT_FALSE(tick->isChecked());
    fs::create_directories(folder.File("out"));
    // The switch is static and outlives this test's window, so it is turned off again after the
    // second export.
    TstdMessage::SetUnattended(true);
    // This export has to come before the tick, as it is the baseline for the comparison below.
    window->Builds().ExportUnattended(folder.File("out/plain.swf"));
    Key(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(tick->isChecked());
    window->Builds().ExportUnattended(folder.File("out/one.swf"));
    TstdMessage::SetUnattended(false);

    // The screens' pictures encoded anew take the first screen's palette;
    // captions and boxes keep theirs.
    const auto plain = ColourTables(folder.File("out/plain.swf"));
    const auto one = ColourTables(folder.File("out/one.swf"));
    // Tables are compared by position, which only makes sense if both movies hold the same number
    // of colour-mapped bitmaps.
    ASSERT_EQ(one.size(), plain.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < one.size(); ++i)
        if (one[i] != plain[i])
            changed.push_back(i);
    // With nothing changed, the loop at the end would pass without checking a single bitmap.
    ASSERT_FALSE(changed.empty());
    // The search cannot miss, since the changed table itself is in the list. If bitmaps 2 and 4
    // changed and took the table of bitmap 0, it stops at 0, and 0 < 2 holds. A new palette found
    // nowhere earlier would stop at 2, and 2 < 2 fails.
    const auto first = std::find(one.begin(), one.end(), one[changed[0]]);
    EXPECT_LT(size_t(first - one.begin()), changed[0]);
    for (const size_t i : changed)
        EXPECT_EQ(one[i], *first) << "bitmap " << i;
}

// --- Undo and redo of every kind of edit --------------------------------------

TEST_F(FrameEditorTest, ADeletedFrameComesBackWithItsPlaceAndFilesAndRedoDeletesItAgain) {
    const std::vector<int> before = FrameIds();
    const std::string picture = ReadFileBytes(DataFile(before[1], ".vqz"));
    const std::string thumbnail = ReadFileBytes(DataFile(before[1], ".vqy"));
    std::vector<int> deleted = before;
    deleted.erase(deleted.begin() + 1);
    Click(2);
    // The answer is arranged before the key is pressed, because the question comes up while the
    // key is being handled.
    AnswerNextMessage(window.get(), 0);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(FrameIds(), deleted);
    EXPECT_EQ(window->Ui().undoItem->text(), Text("MenuUndoWhat").arg(Text("FrameEditDelete")));

    Undo();
    EXPECT_EQ(FrameIds(), before);
    EXPECT_EQ(list->model()->rowCount(), 8);
    // Whole files are compared, so a picture encoded anew with other bytes would fail even if it
    // looked the same.
    EXPECT_EQ(ReadFileBytes(DataFile(before[1], ".vqz")), picture);
    EXPECT_EQ(ReadFileBytes(DataFile(before[1], ".vqy")), thumbnail);
    Redo();
    EXPECT_EQ(FrameIds(), deleted);
    Undo();
    EXPECT_EQ(FrameIds(), before);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(FrameIds(), deleted);
    EXPECT_EQ(list->model()->rowCount(), 7);
}

TEST_F(FrameEditorTest, UndoingTheOpenFramesPasteLeavesTheLastFrameOpen) {
    Click(8);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    Frames().PasteAtEndClick();
    ASSERT_EQ(FrameIds().size(), 9u);
    OpenFrame(9);
    // The frame on the canvas is the very one this undo removes, so the canvas has to move to a
    // frame that still exists, here 8 of 8, and stay on the editor page.
    Undo();
    EXPECT_EQ(FrameIds().size(), 8u);
    EXPECT_EQ(window->Canvas().OpenFrameNumber(), 8);
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().editorPage);
    EXPECT_EQ(Frames().SelectedFrameNumber(), 8);
}

TEST_F(FrameEditorTest, FrameFiveDraggedBeforeFrameTwoGoesBackInOneStep) {
    const std::vector<int> before = FrameIds();
    Click(5);
    Drop(5, Centre(2));
    // The id at index 4 goes to index 1, and those at 1 to 3 each move one place down; the last
    // three keep their places.
    const std::vector<int> moved = {before[0], before[4], before[1], before[2],
                                    before[3], before[5], before[6], before[7]};
    ASSERT_EQ(FrameIds(), moved);
    Undo();
    EXPECT_EQ(FrameIds(), before);
    // Row 4 is the fifth frame, and its label has to follow the restored order.
    EXPECT_EQ(list->model()->index(4, 0).data().toString(), "Frame 5");
    Redo();
    EXPECT_EQ(FrameIds(), moved);
}

TEST_F(FrameEditorTest, AnInsertedPictureFrameGoesOnUndoAndComesBackOnRedo) {
    // Larger than the 800 by 600 asked for below, so the choice between cropping and resizing
    // comes into play.
    QImage png(1024, 768, QImage::Format_RGB32);
    png.fill(QColor(200, 40, 40));
    const QString file = QString::fromStdString(folder.File("large.png"));
    ASSERT_TRUE(png.save(file));
    // Answers in place of the dialog, which would otherwise wait for a user.
    Frames().askCropOrResize = [] { return std::optional<bool>(false); };
    const std::vector<int> before = FrameIds();
    Click(3);
    ASSERT_EQ(Frames().InsertFrames(TInsertedPicture::Picture, {file}, 800, 600, 0), 1);
    const std::vector<int> inserted = FrameIds();
    ASSERT_EQ(inserted.size(), 9u);
    const std::string picture = ReadFileBytes(DataFile(inserted[2], ".vqz"));
    Undo();
    EXPECT_EQ(FrameIds(), before);
    EXPECT_EQ(list->model()->rowCount(), 8);
    Redo();
    // Redo has to bring back the same id, not a fresh one, as the frame's files are named by it.
    EXPECT_EQ(FrameIds(), inserted);
    EXPECT_EQ(ReadFileBytes(DataFile(inserted[2], ".vqz")), picture);
}

TEST_F(FrameEditorTest, ACaptionAndAHighlightBoxAddedGoOneStepEach) {
    // Connected before the caption is added, since the caption's options dialog would otherwise
    // wait for a click.
    ConfirmDialogs();
    OpenFrame(3);
    const auto before = Objects(3);
    const size_t boxes = View().Boxes().size();
    Key(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);  // a caption, its page confirmed
    Key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);  // a highlight box
    const auto added = Objects(3);
    ASSERT_EQ(added.size(), before.size() + 2);
    ASSERT_EQ(View().Boxes().size(), boxes + 2);
    Undo();
    EXPECT_EQ(Objects(3).size(), before.size() + 1);
    // Steps go back newest first: the highlight box is gone and the caption is now the last row.
    // Column 0 is the kind.
    EXPECT_EQ(Objects(3).back()[0], static_cast<int>(TObjectKind::Caption));
    Undo();
    EXPECT_EQ(Objects(3), before);
    EXPECT_EQ(View().Boxes().size(), boxes);
    Redo();
    Redo();
    EXPECT_EQ(Objects(3), added);
    EXPECT_EQ(View().Boxes().size(), boxes + 2);
}

TEST_F(FrameEditorTest, EachDragIsOneStepAndARunOfArrowKeysOnOneBoxIsOne) {
    OpenFrame(3);
    // At this zoom a distance in the scene equals the same distance in the viewport, so a drag by
    // 30 pixels changes the row by 30.
    View().SetZoom(1.0);
    Key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);  // a highlight box, focused
    const QString box = window->Canvas().FocusedObjectName();
    ASSERT_FALSE(box.isEmpty());
    // Reads the stored row, not the box on the canvas, so the two can be checked separately. A
    // missing row gives an empty rectangle.
    const auto rowRect = [&] {
        const std::optional<TPlacedObject> row = FindObject(Table(), box.toStdString());
        return row ? QRect(row->left, row->top, row->width, row->height) : QRect();
    };
    const auto drag = [&](QPoint from, QPoint by) {
        QWidget* viewport = View().viewport();
        const QPoint at = View().mapFromScene(QPointF(from));
        const QPoint to = View().mapFromScene(QPointF(from + by));
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // A stop halfway makes the drag arrive as several moves, which still have to count as one
        // step.
        QTest::mouseMove(viewport, (at + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    };
    // Index 0 is the box as placed, 1 after the move, 2 after the sizing and 3 after the arrow
    // keys.
    std::vector<QRect> states = {rowRect()};
    // Counted after the box was added, so that adding it is not among the steps checked below.
    const int steps = window->History().StepCount();
    drag(states[0].center(), {30, 20});  // moved
    states.push_back(rowRect());
    // QRect's bottomRight() is the last pixel inside: left 10 and width 50 give 59. Adding one
    // reaches the true edge at 60.
    drag(states[1].bottomRight() + QPoint(1, 1), {10, 6});  // sized by its corner
    states.push_back(rowRect());
    // Arrow keys are the canvas's own, not the window's shortcuts.
    const auto nudge = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&View(), key, modifiers);
    };
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        nudge(key);
    // With Shift the arrow widens the box by one and does not move it. The five keys together thus
    // give an offset of (3, 1) and one more pixel of width.
    nudge(Qt::Key_Right, Qt::ShiftModifier);
    states.push_back(rowRect());
    ASSERT_EQ(states[1], states[0].translated(30, 20));
    ASSERT_EQ(states[2].size(), states[1].size() + QSize(10, 6));
    ASSERT_EQ(states[3], QRect(states[2].topLeft() + QPoint(3, 1), states[2].size() + QSize(1, 0)));
    // Two drags and one run of five keys make three steps, even though the run both moved and
    // sized the box.
    EXPECT_EQ(window->History().StepCount(), steps + 3);
    EXPECT_EQ(window->Ui().undoItem->text(), Text("MenuUndoWhat").arg(Text("EditMoveObject")));

    // Each undo gives the row and the box on the canvas back.
    for (size_t i = states.size() - 1; i-- > 0;) {
        Undo();
        EXPECT_EQ(rowRect(), states[i]) << "undo to state " << i;
        ASSERT_NE(View().Box(box), nullptr);
        EXPECT_EQ(View().Box(box)->Rect(), states[i]) << "undo to state " << i;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        Redo();
        EXPECT_EQ(rowRect(), states[i]) << "redo to state " << i;
        EXPECT_EQ(View().Box(box)->Rect(), states[i]) << "redo to state " << i;
    }

    // After an undo, nudges start a step of their own; nudged there and back
    // leaves no step at all.
    Undo();
    // Arrow keys act on the focused box, so the focus is set again after the undo.
    View().FocusBox(box);
    nudge(Qt::Key_Left);
    // The undo left two steps, and the new nudge makes it three. It does not join the earlier run.
    EXPECT_EQ(window->History().StepCount(), steps + 3);
    EXPECT_EQ(rowRect(), states[2].translated(-1, 0));
    nudge(Qt::Key_Right);
    // The opposite nudge belongs to the same run and brings the box back to where the run began,
    // so the step is taken out and the count falls from three to two.
    EXPECT_EQ(window->History().StepCount(), steps + 2);
    EXPECT_EQ(rowRect(), states[2]);
}

TEST_F(FrameEditorTest, ADraggedPointerIsOneStepAndItsPopUpSetsTheShape) {
    OpenFrame(3);
    View().SetZoom(1.0);
    const auto position = [&](int frameNumber) {
        TFrameOperations& operations = engine()->Operations();
        return QPoint(operations.FrameValueAsInteger(frameNumber, TFrameSelector::MouseX),
                      operations.FrameValueAsInteger(frameNumber, TFrameSelector::MouseY));
    };
    const QPoint before = position(3);
    ASSERT_TRUE(View().Pointers().visible);
    ASSERT_EQ(View().Pointers().end, before);
    // An offset into the drawn pointer, so that the press takes hold of it. The same offset is
    // added to the target, and so the pointer's own position ends at exactly (400, 300).
    const QPoint grip(3, 8);
    QWidget* viewport = View().viewport();
    const QPoint from = View().mapFromScene(QPointF(before + grip));
    const QPoint to = View().mapFromScene(QPointF(QPoint(400, 300) + grip));
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_EQ(position(3), QPoint(400, 300));
    // The table and the canvas each keep the position; both have to follow the drag and the undo.
    EXPECT_EQ(View().Pointers().end, QPoint(400, 300));
    EXPECT_EQ(window->Ui().undoItem->text(), Text("MenuUndoWhat").arg(Text("EditMovePointer")));
    Undo();
    EXPECT_EQ(position(3), before);
    EXPECT_EQ(View().Pointers().end, before);
    Redo();
    EXPECT_EQ(position(3), QPoint(400, 300));

    // A right click on the end pointer shows the pointer shape menu.
    auto* shapes = window->findChild<QMenu*>("cursorPopup");
    ASSERT_NE(shapes, nullptr);
    const QPoint onPointer = View().mapFromScene(QPointF(QPoint(400, 300) + grip));
    // The event is sent to the viewport directly, with both the local and the global position, so
    // the test does not rely on a mouse press to produce it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, onPointer, viewport->mapToGlobal(onPointer));
    QApplication::sendEvent(viewport, &click);
    QTRY_VERIFY(shapes->isVisible());
    EXPECT_TRUE(shapes->actions()[0]->isChecked());
    shapes->actions()[6]->trigger();  // the move pointer
    // Triggering an action from code does not hide its menu, so it is closed by hand.
    shapes->close();
    // Field() reads the current row, so frame 3 has to be located first. The stored value equals
    // the index of the menu's action, 6.
    ASSERT_TRUE(engine()->Operations().LocateFrame(3));
    EXPECT_EQ(Table().Field(TFrameField::Cursor).AsInteger(), 6);
    // Its key opens it too, ticked with the frame's shape.
    QTRY_VERIFY(!shapes->isVisible());
    // The menu was seen to be hidden just before, so its being visible now is the work of this
    // key.
    Key(Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QTRY_VERIFY(shapes->isVisible());
    EXPECT_TRUE(shapes->actions()[6]->isChecked());
    shapes->close();
    // A right click beside it is the canvas's own menu.
    const QPoint beside = View().mapFromScene(QPointF(QPoint(400, 300) + QPoint(30, -20)));
    QContextMenuEvent other(QContextMenuEvent::Mouse, beside, viewport->mapToGlobal(beside));
    QApplication::sendEvent(viewport, &other);
    QTRY_VERIFY(!shapes->isVisible());
    EXPECT_FALSE(shapes->isVisible());
}

TEST_F(FrameEditorTest, AClickBoxDeletedWithItsCaptionsComesBackWithTheirLinks) {
    OpenFrame(5);
    const auto before = Objects(5);
    const QString clickBox = BoxOfKind(TObjectKind::ClickBox);
    ASSERT_FALSE(clickBox.isEmpty());
    // Taken before the deletion, while the row can still be found. Captions point to the click box
    // by holding this number in their Link, column 5.
    const int uniqueId = FindObject(Table(), clickBox.toStdString())->uniqueId;
    ASSERT_EQ(std::count_if(before.begin(), before.end(),
                            [uniqueId](const auto& row) { return row[5] == uniqueId; }),
              2);
    View().FocusBox(clickBox);
    Key(Qt::Key_Delete, Qt::NoModifier);
    // Three rows go for one key: the click box and the two captions linked to it.
    ASSERT_EQ(Objects(5).size(), before.size() - 3);
    Undo();
    // The rows include Link and UniqueID, so objects restored under new numbers would not pass.
    EXPECT_EQ(Objects(5), before);
    EXPECT_NE(View().Box(clickBox), nullptr);
    Redo();
    EXPECT_EQ(Objects(5).size(), before.size() - 3);
}

TEST_F(FrameEditorTest, AMergedImageIsTakenBackWithTheFramesOldPicture) {
    ConfirmDialogs();
    OpenFrame(6);
    const int frameId = FrameIds()[5];
    const std::string picture = ReadFileBytes(DataFile(frameId, ".vqz"));
    const auto before = Objects(6);
    const QString image = BoxOfKind(TObjectKind::Image);
    ASSERT_FALSE(image.isEmpty());
    View().FocusBox(image);
    Key(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(Objects(6).size(), before.size() - 1);
    const std::string merged = ReadFileBytes(DataFile(frameId, ".vqz"));
    // If merging left the file as it was, the comparisons after undo and redo would prove nothing.
    ASSERT_NE(merged, picture);
    Undo();
    EXPECT_EQ(ReadFileBytes(DataFile(frameId, ".vqz")), picture);
    EXPECT_EQ(Objects(6), before);
    EXPECT_NE(View().Box(image), nullptr);
    Redo();
    EXPECT_EQ(ReadFileBytes(DataFile(frameId, ".vqz")), merged);
}

TEST_F(FrameEditorTest, AnObjectCutToAnotherFrameGoesBackToItsOwnInOneStep) {
    OpenFrame(6);
    const auto sixBefore = Objects(6);
    const auto sevenBefore = Objects(7);
    View().FocusBox(BoxOfKind(TObjectKind::Image));
    Key(Qt::Key_X, Qt::ControlModifier);
    // Goes from frame 6 to frame 7 between the cut and the paste.
    Key(Qt::Key_Right, Qt::AltModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Objects(6).size(), sixBefore.size() - 1);
    ASSERT_EQ(Objects(7).size(), sevenBefore.size() + 1);
    // A single undo has to take the object off frame 7 and put it back on frame 6, so cut and
    // paste count as one step.
    Undo();
    EXPECT_EQ(Objects(6), sixBefore);
    EXPECT_EQ(Objects(7), sevenBefore);
}

TEST_F(FrameEditorTest, FiftyEditsAreUndoneOneByOne) {
    OpenFrame(2);
    const auto before = Objects(2);
    // Five more than fifty, to show that the history does not stop there: 50 undos leave 5 boxes,
    // and the last 5 can be undone too.
    for (int i = 0; i < 55; ++i)
        Key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(Objects(2).size(), before.size() + 55);
    for (int i = 0; i < 50; ++i)
        Undo();
    EXPECT_EQ(Objects(2).size(), before.size() + 5);
    EXPECT_TRUE(window->Ui().undoItem->isEnabled());
    for (int i = 0; i < 5; ++i)
        Undo();
    EXPECT_EQ(Objects(2), before);
    // Only the added boxes made steps; opening the frame did not leave one behind.
    EXPECT_FALSE(window->Ui().undoItem->isEnabled());
}

// Marks every thumbnail file with one red picture, to see which were redrawn.
class ThumbnailRebuildTest : public FrameEditorTest {
  protected:
    void MarkThumbnails() {
        // A row takes 68 * 3 = 204 bytes, a multiple of 4, so no padding falls between rows and
        // steps of three stay on pixel borders.
        TBitmap red(68, 60, 24);
        for (size_t i = 0; i < red.Pixels.size(); i += 3)
            red.Pixels[i + 2] = 255;
        for (const int id : FrameIds())
            SaveBmpFile(DataFile(id, ".vqy"), red);
        // Every marked file has the same bytes, so one read back from disk is enough to recognise
        // them all.
        marked = ReadFileBytes(DataFile(FrameIds()[0], ".vqy"));
    }
    int MarkedThumbnails() {
        int count = 0;
        // The comparison adds 1 for a file still equal to the mark; a thumbnail that was redrawn
        // adds 0.
        for (const int id : FrameIds())
            count += ReadFileBytes(DataFile(id, ".vqy")) == marked;
        return count;
    }
    // Reopens the sample as if it had been closed without saving; `cancel`
    // presses Cancel as soon as the progress window shows.
    void Reopen(bool cancel) {
        // Has to be set before the project opens, because opening is what looks at the flag and
        // starts the rebuild.
        Engine().UserFlags().MarkClosedUnsaved(ProjectFile());
        QTimer watch;
        // Fires each time the event loop is free, which is how this code gets to run while
        // OpenProject is still at work.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The progress window is created during OpenProject, so it is looked for among the
            // application's top-level windows.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<TMovieProgressWindow*>(top);
                if (!progress || !progress->isVisible())
                    continue;
                // Noted here because the window has gone by the time the test can check. The
                // values stay from one Reopen to the next until a progress window is seen again.
                progressCaption = progress->windowTitle();
                windowDisabled = !window->isEnabled();
                if (cancel)
                    progress->CancelButton()->click();
            }
        });
        watch.start();
        // Returns only when the rebuild is over or cancelled. The timer is local and ends with
        // this function, so its captured references stay valid.
        ASSERT_TRUE(window->OpenProject(QString::fromStdString(ProjectFile())));
    }

    std::string marked;
    QString progressCaption;
    bool windowDisabled = false;
};

TEST_F(ThumbnailRebuildTest, AProjectClosedUnsavedRedrawsEveryThumbnailBehindAProgressWindow) {
    MarkThumbnails();
    Reopen(false);
    EXPECT_EQ(progressCaption, Text("ThumbnailRebuildCaption"));
    EXPECT_TRUE(windowDisabled);
    EXPECT_EQ(MarkedThumbnails(), 0);
    // A finished rebuild clears the flag, so the next open has nothing to redraw.
    EXPECT_FALSE(Engine().UserFlags().WasClosedUnsaved(ProjectFile()));
    // Done: the start page again, the window usable, frames open as before.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().projectPage);
    OpenFrame(2);
}

TEST_F(ThumbnailRebuildTest, ACancelledRebuildLeavesTheRestForTheNextOpen) {
    MarkThumbnails();
    Reopen(true);
    // Cancel is pressed at the first sight of the window, before any of the eight thumbnails has
    // been written.
    EXPECT_EQ(MarkedThumbnails(), 8);
    EXPECT_TRUE(Engine().UserFlags().WasClosedUnsaved(ProjectFile()));
    EXPECT_TRUE(window->isEnabled());
    // The flag outlived the cancelled run. Reopen sets it again as well, and this time the rebuild
    // runs to its end.
    Reopen(false);
    EXPECT_EQ(MarkedThumbnails(), 0);
}

}  // namespace
}  // namespace vidlomar
