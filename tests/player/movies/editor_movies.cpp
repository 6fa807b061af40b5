// A session in the editor from start to movie: the sample opened in the main
// window, frame 3 opened and stepped from, a frame deleted and brought back,
// frame 5 dragged before frame 2, a 1024 x 768 picture inserted cropped and
// resized, a caption and a highlight box added from the toolbar and moved and
// sized with the mouse and the arrow keys, an object copied to another frame,
// a click box deleted with its captions, and the movie built. Every step is
// checked on the way (a failed one ends the program with 1); the moved frame
// is then built alone for Ruffle, beside the canvas's picture of it, so that
// the player's screenshot is compared with it where the objects are.

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "command_line/command_line.h"
#include "dialogs/std_message.h"
#include "editing/frame_object_rows.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frame_codes.h"
#include "frames/frame_list_view.h"
#include "frames/frames.h"
#include "main_window/canvas_controller.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/movie_build_controller.h"
#include "main_window/options_controller.h"
#include "options/project_options.h"
#include "paths/shipped_resources.h"

namespace vidlomar::player {
namespace {

namespace fs = std::filesystem;

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "editor session: %s\n", what.c_str());
        ++failures;
    }
}

class Session {
  public:
    Session(const std::string& home) : home_(home) {
        window_.show();
        QTest::qWaitForWindowExposed(&window_);
        // Every page of the options dialog is confirmed as it opens.
        QObject::connect(&window_.OptionsPages(), &TOptionsController::DialogOpening,
                         [](TFProjectOptions* dialog) {
                             QTimer::singleShot(0, dialog,
                                                [dialog] { dialog->Button1()->click(); });
                         });
    }

    TMainWindow& Window() { return window_; }
    TFrameListController& List() { return window_.FrameList(); }
    TFrameCanvas& View() { return window_.Canvas().Canvas(); }
    TFrames& Table() { return window_.FramesTable(); }
    TFrameListView* ListView() { return window_.Ui().frames; }

    std::vector<int> FrameIds() {
        std::vector<int> ids;
        Table().SetIndexFieldNames("FrameNumber;SubFrameID");
        for (Table().First(); !Table().Eof(); Table().Next())
            if (Table().Field(TFrameField::SubFrameID).AsInteger() == 1)
                ids.push_back(Table().Field(TFrameField::FrameID).AsInteger());
        return ids;
    }
    std::string PictureFile(int frameId) {
        return window_.Engine()->Folders().ProjectFolder() + "frame" + std::to_string(frameId) +
               ".vqz";
    }
    void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        window_.activateWindow();
        QTest::qWaitForWindowActive(&window_);
        QTest::keyClick(to, key, modifiers);
    }
    void CanvasKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        View().setFocus();
        Key(View().viewport(), key, modifiers);
    }
    // The next message box is answered with its first button.
    void AnswerNextMessage() {
        auto* poll = new QTimer(&window_);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (auto* yes = box->findChild<QPushButton*>("button0"))
                yes->click();
            poll->deleteLater();
        });
        poll->start();
    }
    QPoint ListCentre(int frameNumber) {
        return ListView()->visualRect(ListView()->model()->index(frameNumber - 1, 0)).center();
    }
    void DropFrame(int frameNumber, int before) {
        QTest::mouseClick(ListView()->viewport(), Qt::LeftButton, {}, ListCentre(frameNumber));
        std::unique_ptr<QMimeData> data(
            ListView()->model()->mimeData({ListView()->model()->index(frameNumber - 1, 0)}));
        const QPoint at = ListCentre(before);
        QWidget* viewport = ListView()->viewport();
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    }
    void OpenFrame(int frameNumber) {
        List().SelectFrame(frameNumber);
        List().FramesDblClick();
        View().SetZoom(1.0);
    }
    // A drag on the canvas between two frame pixels.
    void Drag(QPoint from, QPoint to) {
        QWidget* viewport = View().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, View().mapFromScene(from));
        QTest::mouseMove(viewport, View().mapFromScene((from + to) / 2));
        QTest::mouseMove(viewport, View().mapFromScene(to));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, View().mapFromScene(to));
    }
    // A toolbar button of the window clicked with the mouse.
    void ClickTool(const char* command) {
        for (QAction* action : window_.Ui().tbar->actions()) {
            if (action->objectName() != command)
                continue;
            QWidget* button = window_.Ui().tbar->widgetForAction(action);
            if (button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            else
                action->trigger();  // in the toolbar's overflow
            return;
        }
        Check(false, std::string("no toolbar button ") + command);
    }
    QRect BoxRect(const QString& name) {
        const TRectBox* box = View().Box(name);
        return box ? box->Rect() : QRect();
    }
    QString BoxOfKind(TObjectKind kind) {
        for (const TRectBox* box : View().Boxes()) {
            const auto row = FindObject(Table(), box->Name().toStdString());
            if (row && row->type == static_cast<int>(kind))
                return box->Name();
        }
        return {};
    }

  private:
    std::string home_;
    TCommandLine line_{{}};
    TMainWindow window_{line_};
};

// A 1024 x 768 picture with a green border 80 pixels wide: cropped to the
// 800 x 600 frame (from 112, 84) the border goes, resized it stays.
QString WriteLargePicture(const fs::path& folder) {
    QImage picture(1024, 768, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    for (int y = 80; y < 688; ++y)
        for (int x = 80; x < 944; ++x)
            picture.setPixel(x, y, qRgb(200, 40, 40));
    const QString file = QString::fromStdString((folder / "large.png").string());
    picture.save(file);
    return file;
}

int RunSession(const fs::path& folder, const std::string& home) {
    Session s(home);
    TMainWindow& window = s.Window();
    if (!window.OpenProject(QString::fromStdString(home + "Projects/Sample.vqp")))
        return 1;
    const std::vector<int> ids = s.FrameIds();
    Check(ids.size() == 8, "the sample has eight frames");

    // Frame 3, one on and one back.
    s.OpenFrame(3);
    Check(window.Canvas().OpenFrameNumber() == 3, "frame 3 opens");
    s.CanvasKey(Qt::Key_PageDown);
    Check(window.Canvas().OpenFrameNumber() == 4, "Page Down opens frame 4");
    s.CanvasKey(Qt::Key_PageUp);
    Check(window.Canvas().OpenFrameNumber() == 3, "Page Up opens frame 3 again");

    // Delete it and undo.
    s.AnswerNextMessage();
    s.List().FrameDeleteExecute();
    Check(s.FrameIds().size() == 7, "frame 3 is deleted");
    s.Key(&window, Qt::Key_Z, Qt::ControlModifier);
    Check(s.FrameIds() == ids, "undo brings frame 3 back in its place");
    Check(fs::exists(s.PictureFile(ids[2])), "frame 3's picture is there");

    // On the start page, frame 5 dragged before frame 2.
    window.ShowProjectPage();
    s.DropFrame(5, 2);
    const std::vector<int> moved = {ids[0], ids[4], ids[1], ids[2], ids[3], ids[5], ids[6], ids[7]};
    Check(s.FrameIds() == moved, "frame 5 is frame 2 now, 2 to 4 one on");

    // The large picture before frame 7, cropped, then resized.
    const QString large = WriteLargePicture(folder);
    for (const bool crop : {true, false}) {
        s.List().askCropOrResize = [crop] { return std::optional<bool>(crop); };
        s.List().SelectFrame(7);
        Check(s.List().InsertFrames(TInsertedPicture::Picture, {large}, 800, 600, 0) == 1,
              "the picture is inserted");
        const TBitmap picture = ReadFramePictureFile(s.PictureFile(s.FrameIds()[6]));
        const uint8_t* corner = picture.Row(0);
        const bool green = corner[1] > 120 && corner[2] < 60;
        Check(picture.Width == 800 && picture.Height == 600, "the inserted frame is 800 x 600");
        Check(green != crop, crop ? "cropped, the border is gone" : "resized, the border stays");
    }
    Check(s.FrameIds().size() == 10, "two frames were inserted");

    // Frame 2 on the canvas: a caption and a highlight box from the toolbar.
    s.OpenFrame(2);
    const size_t objectsBefore = s.View().Boxes().size();
    s.ClickTool("AddCallout1");
    const QString caption = window.Canvas().FocusedObjectName();
    s.ClickTool("AddHilightBox2");
    const QString box = window.Canvas().FocusedObjectName();
    Check(!caption.isEmpty() && !box.isEmpty() && caption != box, "both objects are made");
    Check(s.View().Boxes().size() == objectsBefore + 2, "both have their boxes");

    // The highlight box moved and sized by the mouse, then by the keys.
    const QRect placed = s.BoxRect(box);
    s.Drag(placed.center(), placed.center() + QPoint(-60, -40));
    const QRect dragged = s.BoxRect(box);
    Check(dragged.topLeft() == placed.topLeft() + QPoint(-60, -40), "the drag moves the box");
    s.Drag(dragged.bottomRight(), dragged.bottomRight() + QPoint(50, 20));
    Check(s.BoxRect(box).size() == dragged.size() + QSize(50, 20), "the handle sizes it");
    s.View().FocusBox(box);
    for (int i = 0; i < 3; ++i)
        s.CanvasKey(Qt::Key_Right);
    s.CanvasKey(Qt::Key_Down, Qt::ShiftModifier);
    Check(s.BoxRect(box) == QRect(dragged.topLeft() + QPoint(3, 0), dragged.size() + QSize(50, 21)),
          "the arrows move it and Shift sizes it");
    // The caption goes elsewhere by the mouse and one pixel up by a key.
    const QRect captionAt = s.BoxRect(caption);
    s.Drag(captionAt.topLeft() + QPoint(10, 10), QPoint(420, 90));
    s.View().FocusBox(caption);
    s.CanvasKey(Qt::Key_Up);
    Check(s.BoxRect(caption).topLeft() == QPoint(410, 79), "the caption is where it was taken");

    // The highlight box copied onto frame 3, where it keeps its place.
    s.View().FocusBox(box);
    const QRect boxAt = s.BoxRect(box);
    s.CanvasKey(Qt::Key_C, Qt::ControlModifier);
    s.CanvasKey(Qt::Key_PageDown);
    s.CanvasKey(Qt::Key_V, Qt::ControlModifier);
    Check(s.BoxRect(window.Canvas().FocusedObjectName()) == boxAt,
          "the copy on frame 3 keeps its place");
    s.CanvasKey(Qt::Key_PageUp);
    Check(window.Canvas().OpenFrameNumber() == 2, "back on frame 2");

    // The click box goes with its two captions.
    const size_t withClickBox = s.View().Boxes().size();
    const QString clickBox = s.BoxOfKind(TObjectKind::ClickBox);
    Check(!clickBox.isEmpty(), "frame 2 has the click box");
    s.View().FocusBox(clickBox);
    s.CanvasKey(Qt::Key_Delete);
    Check(s.View().Boxes().size() == withClickBox - 3, "the click box and its captions go");

    // The whole movie, then frame 2 alone beside what the canvas shows.
    TstdMessage::SetUnattended(true);
    window.Builds().ExportUnattended((folder / "editor_session_movie.swf").string());
    Check(fs::file_size(folder / "editor_session_movie.swf") > 10000, "the movie is built");
    s.OpenFrame(2);
    TFMovieProgress quiet;
    Check(window.Builds().Build((folder / "editor_session.swf").string(),
                                TFrameRange::FrameAlone(2), BuildTarget::WebExport, quiet),
          "frame 2 is built alone");
    TstdMessage::SetUnattended(false);
    Check(window.Canvas().RenderedFrame(false).save(
              QString::fromStdString((folder / "editor_session.png").string())),
          "the canvas picture is saved");
    // For the checks: where the canvas shows the two objects.
    for (const QString& name : {caption, box}) {
        const QRect r = s.BoxRect(name);
        std::printf("%s %d %d %d %d\n", name.toStdString().c_str(), r.x(), r.y(), r.width(),
                    r.height());
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar::player;
    if (argc != 2)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder);
    const std::string home = (folder / "editor-home").string() + "/";
    fs::remove_all(home);
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "editor-config").c_str(), 1);
    const std::string make =
        std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home + " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        return 1;
    // The caption styles and the page template, as the program's start copies them.
    if (!vidlomar::InstallShippedResources(vidlomar::ShippedFolder(), home).Errors.empty())
        return 1;
    QApplication app(argc, argv);
    return RunSession(folder, home);
}
