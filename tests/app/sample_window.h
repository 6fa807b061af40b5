#pragma once
// The main window with the sample project open (eight 800 x 600 frames,
// made by make-sample), for tests that drive the frame list and the canvas
// through the window's own widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "frames/frame_list_view.h"
#include "frames/frames.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/main_window_ui.h"
#include "support/temp_folder.h"

namespace vidlomar::testing {

// Answers the next message box with button `button` once it shows; the
// watch ends with `owner`.
inline QTimer* AnswerNextMessage(QObject* owner, int button, QString* text = nullptr) {
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, text] {
        auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (text)
            *text = box->findChild<QLabel*>("text") ? box->findChild<QLabel*>("text")->text() : "";
        if (auto* pressed = box->findChild<QPushButton*>(QString("button%1").arg(button)))
            pressed->click();
        else
            ADD_FAILURE() << "no button " << button;
        poll->deleteLater();
    });
    poll->start();
    return poll;
}

class SampleWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        const std::string command = std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " +
                                    folder.File("home") + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        window = std::make_unique<TMainWindow>(line);
        window->show();
        ASSERT_TRUE(
            window->OpenProject(QString::fromStdString(folder.File("home/Projects/Sample.vqp"))));
        list = window->Ui().frames;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    TFrameListController& Frames() { return window->FrameList(); }
    TCaptureEngine& Engine() { return *engine(); }
    TCaptureEngine* engine() { return window->Engine(); }
    TFrames& Table() { return window->FramesTable(); }
    // The FrameIDs of the table's frames in frame number order.
    std::vector<int> FrameIds() {
        std::vector<int> ids;
        TFrames& table = Table();
        table.SetIndexFieldNames("FrameNumber;SubFrameID");
        for (table.First(); !table.Eof(); table.Next())
            if (table.Field(TFrameField::SubFrameID).AsInteger() == 1)
                ids.push_back(table.Field(TFrameField::FrameID).AsInteger());
        return ids;
    }
    QPoint Centre(int frameNumber) {
        return list->visualRect(list->model()->index(frameNumber - 1, 0)).center();
    }
    void Click(int frameNumber) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Centre(frameNumber));
    }
    // What a drag of frame `frameNumber` carries, entering the list, moving
    // to `at` and dropped there; the platform's drag loop itself does not
    // run without a window system.
    void Drop(int frameNumber, QPoint at) {
        std::unique_ptr<QMimeData> data(
            list->model()->mimeData({list->model()->index(frameNumber - 1, 0)}));
        QWidget* viewport = list->viewport();
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    }
    std::string DataFile(int frameId, const char* ext) {
        return Engine().Folders().ProjectFolder() + "frame" + std::to_string(frameId) + ext;
    }

    testing::TempFolder folder;
    TCommandLine line{{}};
    std::unique_ptr<TMainWindow> window;
    TFrameListView* list = nullptr;
};

}  // namespace vidlomar::testing
