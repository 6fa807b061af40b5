// The frame list driven through its widgets on the sample project (eight
// 800 x 600 frames, made by make-sample).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/sample_window.h"
#include "dialogs/std_message.h"
#include "editing/frame_clip.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frame_list_model.h"
#include "frames/frame_list_view.h"
#include "frames/frames.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/options_controller.h"
#include "options/project_options.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

using FrameListTest = testing::SampleWindowTest;
using testing::AnswerNextMessage;

// Rows count from 0 and frame names from 1, so row 2 reads "Frame 3".
TEST_F(FrameListTest, TheSampleShowsItsThumbnailsOnTheStartPage) {
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().projectPage);
    EXPECT_EQ(window->Ui().pscreens->currentWidget(), static_cast<QWidget*>(list));
    ASSERT_EQ(list->model()->rowCount(), 8);
    EXPECT_EQ(list->model()->index(2, 0).data().toString(), "Frame 3");
    const QPixmap thumbnail =
        qvariant_cast<QPixmap>(list->model()->index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(thumbnail.size(), QSize(68, 60));
}

TEST_F(FrameListTest, DoubleClickOnFrameThreeAsksToOpenIt) {
    QSignalSpy opened(&Frames(), &TFrameListController::OpenFrameRequested);
    Click(3);
    EXPECT_EQ(Frames().SelectedFrameNumber(), 3);
    EXPECT_TRUE(window->Ui().panelTitle->text().startsWith("Frame 3"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Centre(3));
    // Only the last request is compared, so the test does not depend on how many times the signal
    // was sent on the way.
    ASSERT_GE(opened.count(), 1);
    EXPECT_EQ(opened.last().at(0).toInt(), 3);
    EXPECT_TRUE(window->windowTitle().contains(QString::fromUtf8("إطـار 3  من  8")));
    // The next frame through the Frame menu's key.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(opened.last().at(0).toInt(), 4);
}

// A frame's name comes from its place in the list, while its files are named by its id. Deleting
// frame 2 therefore takes one id out of the sequence and moves the names up, and the picture file
// of the removed id stays on disk.
TEST_F(FrameListTest, DeletingAFrameAsksAndRenumbersAndKeepsItsFiles) {
    const std::vector<int> before = FrameIds();
    Click(2);
    QString asked;
    // The answer has to be waiting before the key is pressed: the key press opens a modal question
    // and does not return until it is answered.
    AnswerNextMessage(window.get(), 0, &asked);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(asked, QString::fromUtf8("هل أنت متأكّد من أنك تريد حذف الإطار الحالي ؟"));
    std::vector<int> expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(FrameIds(), expected);
    EXPECT_EQ(list->model()->rowCount(), 7);
    EXPECT_EQ(list->model()->index(6, 0).data().toString(), "Frame 7");
    // The selection stays on number 2, which is now the frame that was number 3.
    EXPECT_EQ(Frames().SelectedFrameNumber(), 2);
    EXPECT_TRUE(fs::exists(DataFile(before[1], ".vqz")));
    // "No" keeps the frame.
    AnswerNextMessage(window.get(), 1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(FrameIds(), expected);
}

TEST_F(FrameListTest, DeletingEveryFrameGoesBackToTheStartPage) {
    // The delete command works on the whole selection, so one question covers the eight frames.
    list->selectAll();
    AnswerNextMessage(window.get(), 0);
    Frames().FrameDeleteExecute();
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(window->Ui().pscreens->currentWidget(), static_cast<QWidget*>(window->Ui().projects));
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().projectPage);
}

// Follows the ids rather than the names, since the names are always 1 to 8 in order. Frame 5
// dropped on frame 2 takes its place and pushes it down: ids 1 2 3 4 5 6 7 8 become 1 5 2 3 4 6 7
// 8.
TEST_F(FrameListTest, DraggingFrameFiveBeforeFrameTwoRenumbersTheFrames) {
    const std::vector<int> before = FrameIds();
    Click(5);
    Drop(5, Centre(2));
    std::vector<int> expected = {before[0], before[4], before[1], before[2],
                                 before[3], before[5], before[6], before[7]};
    EXPECT_EQ(FrameIds(), expected);
    EXPECT_EQ(Frames().SelectedFrameNumber(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "Frame 2");

    // Empty space after the last frame stands for the last frame; the last
    // frame dropped there stays.
    const QPoint empty(list->viewport()->width() / 2, list->viewport()->height() - 4);
    // Makes sure the point lies below the last row; on a row, the drop would test the ordinary
    // case again.
    ASSERT_FALSE(list->indexAt(empty).isValid());
    Click(1);
    Drop(1, empty);
    // Rotating left by one moves the first id to the end and shifts the others up, which is what
    // dropping frame 1 after the last frame has to do.
    std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    EXPECT_EQ(FrameIds(), expected);
    Click(8);
    Drop(8, empty);
    EXPECT_EQ(FrameIds(), expected);
}

// Goes through the questions in an order that matters: high quality is asked once and silenced,
// standard is chosen in between so that the second high quality is a real change, and JPEG is then
// refused, which must leave high quality ticked and stored.
TEST_F(FrameListTest, TheFormatQuestionsAskUntilTheUserOptsOut) {
    Click(3);
    const TFrameListActions& actions = Frames().Actions();
    // High quality has only an OK button; ticking the box silences it.
    auto* poll = new QTimer(window.get());
    int buttons = 0;
    // Polls instead of using AnswerNextMessage because the box must be ticked and the buttons
    // counted before OK is pressed. Ticks that find no message open do nothing.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &buttons] {
        auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
        if (!box)
            return;
        buttons = static_cast<int>(box->findChildren<QPushButton*>().size());
        box->findChild<QCheckBox*>("optOut")->setChecked(true);
        box->findChild<QPushButton*>("button0")->click();
        // The timer is the sender of the running slot, so it is deleted later and not on the spot.
        poll->deleteLater();
    });
    poll->start(10);
    actions.hiQuality1->trigger();
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(actions.hiQuality1->isChecked());
    actions.standard1->trigger();
    EXPECT_TRUE(actions.standard1->isChecked());
    QString asked;
    // Waits for a question that must not come. The pointer clears itself if the watcher is deleted
    // after answering, so the delete below is harmless in both cases; a watcher left alive would
    // answer the JPEG question with button 0 instead of Cancel.
    const QPointer<QTimer> watch = AnswerNextMessage(window.get(), 0, &asked);
    actions.hiQuality1->trigger();
    EXPECT_TRUE(asked.isEmpty()) << "asked again";
    delete watch.data();
    EXPECT_TRUE(actions.hiQuality1->isChecked());
    // JPEG asks with OK and Cancel; Cancel keeps the format.
    AnswerNextMessage(window.get(), 1);
    actions.jpeg1->trigger();
    EXPECT_TRUE(actions.hiQuality1->isChecked());
    TFrames& table = Table();
    // Puts the table on the row of frame 3, which the Field call then reads; the stored format has
    // to agree with the ticked action.
    ASSERT_TRUE(Engine().Operations().LocateFrame(3));
    EXPECT_EQ(table.Field(TFrameField::Format).AsInteger(), 2);
}

TEST_F(FrameListTest, PasteAtEndIsOfferedWithTheLastFrameOnly) {
    const TFrameListActions& actions = Frames().Actions();
    // The first, a middle and the last of the eight frames: the previous command is off only at 1,
    // the next command only at 8.
    for (const int frame : {1, 5, 8}) {
        Click(frame);
        EXPECT_EQ(actions.pasteAtEnd->isVisible(), frame == 8) << frame;
        EXPECT_EQ(actions.previousFrame->isEnabled(), frame > 1) << frame;
        EXPECT_EQ(actions.nextFrame->isEnabled(), frame < 8) << frame;
    }
}

TEST_F(FrameListTest, EveryFrameCommandHasAKeyNoOtherWindowCommandTakes) {
    const TFrameListActions& a = Frames().Actions();
    const QAction* frameCommands[] = {a.openFrame,
                                      a.previousFrame,
                                      a.nextFrame,
                                      a.frameDelete,
                                      a.copy1,
                                      a.paste1,
                                      a.pasteAtEnd,
                                      a.copyFrameToClipboard,
                                      a.replaceFrameWithClipboard,
                                      a.standard1,
                                      a.fullColor1,
                                      a.jpeg1,
                                      a.hiQuality1,
                                      a.use1ColorPalette1,
                                      a.info1,
                                      a.insertImageFrame,
                                      a.insertBlankFrame,
                                      a.insertColoredFrame};
    for (const QAction* command : frameCommands)
        EXPECT_FALSE(command->shortcut().isEmpty()) << command->objectName().toStdString();
    // Keys of the whole window must be unique; those scoped to a widget
    // (the lists, the canvas) may repeat elsewhere.
    QMap<QString, QString> taken;
    // Collects the keys of the window's actions by their text. The map's value is the action that
    // took the key first, so a failure names both actions.
    for (const QAction* action : window->findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || action->shortcutContext() != Qt::WindowShortcut)
            continue;
        const QString key = action->shortcut().toString();
        EXPECT_FALSE(taken.contains(key))
            << key.toStdString() << ": " << taken.value(key).toStdString() << " and "
            << action->objectName().toStdString();
        taken.insert(key, action->objectName());
    }
}

// The parameter is true for cropping, which is the dialog's first button, and false for resizing,
// its second.
class FitPictureTest : public FrameListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FitPictureTest, ALargerPngIsCroppedOrResizedIntoTheFrame) {
    const bool crop = GetParam();
    // Left half red, right half blue, a green band across the middle rows.
    QImage picture(1024, 768, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Blue starts at column 512, half of the 1024 columns.
    for (int y = 0; y < 768; ++y)
        for (int x = 512; x < 1024; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    const QString file = QString::fromStdString(folder.File("big.png"));
    ASSERT_TRUE(picture.save(file));
    int asked = 0;
    QObject::connect(&window->OptionsPages(), &TOptionsController::DialogOpening,
                     [&asked, crop](TFProjectOptions* dialog) {
                         ++asked;
                         // The signal comes before the dialog runs, so the click waits for the
                         // dialog's event loop.
                         QTimer::singleShot(0, dialog, [dialog, crop] {
                             (crop ? dialog->Button1() : dialog->Button2())->click();
                         });
                     });
    Click(2);
    // The same file is given twice to show that one answer serves the whole batch. The two go in
    // from frame 2 on, so the list grows from 8 to 10 and ids[1] is the first of them.
    const int inserted =
        Frames().InsertFrames(TInsertedPicture::Picture, {file, file}, 800, 600, 0);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(asked, 1);  // once for both
    EXPECT_EQ(list->model()->rowCount(), 10);
    EXPECT_EQ(Frames().SelectedFrameNumber(), 2);
    const std::vector<int> ids = FrameIds();
    const TBitmap frame = ReadFramePictureFile(DataFile(ids[1], ".vqz"));
    ASSERT_EQ(frame.Width, 800);
    ASSERT_EQ(frame.Height, 600);
    // Cropped, the middle 800 columns: red up to 512 - 112 = 400; resized,
    // the halves stay halves.
    const auto blue = [&](int x) { return frame.Row(300)[x * 3]; };
    // Both ways put the edge at column 400: cropping gives 512 - 112, resizing gives 512 * 800 /
    // 1024. Columns 398 and 402 lie just on either side of it.
    EXPECT_EQ(blue(398), 0);
    EXPECT_EQ(blue(402), 255);
    // Resizing may blend colours across the edge; five columns to its left hardly any blue may be
    // left.
    if (!crop) {
        EXPECT_LT(blue(395), 30);
    }
}

INSTANTIATE_TEST_SUITE_P(CropOrResize, FitPictureTest, ::testing::Bool());

// Each file fails for a reason of its own, and each must give the same result: a message, 0 frames
// inserted and a list that still has eight rows.
TEST_F(FrameListTest, PicturesThatCannotBeFramesAreRefusedAndNothingIsInserted) {
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const std::string path = folder.File(name);
        QFile out(QString::fromStdString(path));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return QString::fromStdString(path);
    };
    // A PNG whose header says 30000 x 30000.
    const QByteArray huge =
        QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200007530000075300802000000e9456fed");
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    // Half of a real PNG: it begins as a valid file and breaks off. The inner block ends the
    // buffer's life before the bytes are cut.
    QByteArray damaged;
    {
        QBuffer buffer(&damaged);
        buffer.open(QIODevice::WriteOnly);
        tiny.save(&buffer, "PNG");
    }
    damaged.truncate(damaged.size() / 2);
    const QString files[] = {
        write("huge.png", huge),
        write("damaged.png", damaged),
        write("notes.png", "just some text, not a picture"),
        write("empty.bmp",
              QByteArray::fromHex("424d360000000000000036000000280000000000000000000000010018000000"
                                  "0000000000000000000000000000000000000000")),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString told;
        // Set up anew for each file, as one answer serves one message; told starts empty, so text
        // in it proves that this file was reported.
        AnswerNextMessage(window.get(), 0, &told);
        Click(1);
        EXPECT_EQ(Frames().InsertFrames(TInsertedPicture::Picture, {file}, 800, 600, 0), 0);
        EXPECT_FALSE(told.isEmpty());
        EXPECT_EQ(list->model()->rowCount(), 8);
    }
}

// The copy carries the program's own format and a plain image side by side. The first paste stays
// in the window that copied; the second goes to a newly made window, which can only get the frame
// from the clipboard.
TEST_F(FrameListTest, ACopiedFramePastesHereAndThroughTheSystemClipboard) {
    const std::vector<int> before = FrameIds();
    Click(2);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(kFrameClipMimeType));
    EXPECT_TRUE(copied->hasImage());
    Click(4);
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    std::vector<int> ids = FrameIds();
    ASSERT_EQ(ids.size(), 9u);
    // The paste goes in before the selected frame 4: the new frame is ids[3] and the old frame 4
    // moves on to ids[4]. The new frame has an id and a picture file of its own, with the same
    // pixels as frame 2.
    EXPECT_EQ(ids[4], before[3]);
    EXPECT_EQ(ReadFramePictureFile(DataFile(ids[3], ".vqz")),
              ReadFramePictureFile(DataFile(before[1], ".vqz")));

    // Another window, as another running program, pastes from the clipboard;
    // garbled data of our type pastes nothing.
    window.reset();
    window = std::make_unique<TMainWindow>(line);
    ASSERT_TRUE(
        window->OpenProject(QString::fromStdString(folder.File("home/Projects/Sample.vqp"))));
    // list pointed into the destroyed window, and Click and the checks below go through it.
    list = window->Ui().frames;
    Click(8);
    Frames().PasteAtEndClick();
    // Eight frames read from the project file and one pasted: the paste in the first window was
    // never saved.
    EXPECT_EQ(list->model()->rowCount(), 9);

    // Not deleted here, because the clipboard takes ownership in setMimeData.
    auto* garbled = new QMimeData;
    // Announces 99 rows but carries only two bytes after the header, so the paste has to report
    // damage and leave the nine rows alone.
    garbled->setData(kFrameClipMimeType, "Vidlomar frame clip 1\r\nrows 99\r\nxx");
    QApplication::clipboard()->setMimeData(garbled);
    QString told;
    AnswerNextMessage(window.get(), 0, &told);
    Frames().Paste1Click();
    EXPECT_TRUE(told.contains("damaged")) << told.toStdString() << "|";
    EXPECT_EQ(list->model()->rowCount(), 9);
}

}  // namespace
}  // namespace vidlomar
