// What the editor's pages change shows in the movie: a frame's display time
// chosen on the frame timing page (the next frame comes later), a
// highlight box's fill colour chosen on its page, and the end pointer of a
// frame dragged on the canvas with the mouse (the pointer ends there). Each project is edited
// through the pages' widgets as the user edits it, saved, and built from
// its file as the export builds it.

#include <QApplication>
#include <QColorDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "canvas/frame_canvas.h"
#include "caption/qt_caption_renderer.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "main_window/canvas_controller.h"
#include "main_window/frame_timing_controller.h"
#include "main_window/options_controller.h"
#include "options/object_page_fields.h"
#include "options/project_options.h"
#include "preferences/options.h"
#include "project_kit.h"

namespace vidlomar::player {
namespace {

namespace fs = std::filesystem;

// A project of `project` opened from its written file, for editing.
struct TOpenProject {
    explicit TOpenProject(const fs::path& folder, const sample::TSampleProject& project)
        : home(ProjectHome(folder, project)) {
        fs::remove_all(home);
        projectFile = sample::WriteSampleProject(home, project);
        setenv("VIDLOMAR_HOME", home.c_str(), 1);
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        if (!engine.ProjectFile().LoadProject(projectFile, frames))
            throw std::runtime_error("the project did not open: " + projectFile);
    }
    void Save() { engine.ProjectFile().SaveProject(projectFile, frames); }

    std::string home;
    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles frameFiles{engine};
};

// Runs `open` with `drive` called on the options dialog it shows.
void Drive(TOptionsController& pages, const std::function<void()>& open,
           std::function<void(TFProjectOptions*)> drive) {
    const QMetaObject::Connection connection = QObject::connect(
        &pages, &TOptionsController::DialogOpening, [drive](TFProjectOptions* dialog) {
            QTimer::singleShot(0, dialog, [dialog, drive] {
                drive(dialog);
                if (dialog->isVisible())
                    dialog->done(QDialog::Rejected);
            });
        });
    open();
    QObject::disconnect(connection);
}

// Two flat screens, red then blue, without a pointer: frame 1 lasts half
// the movie's two seconds until its page makes it twice as long.
sample::TSampleProject TwoScreens() {
    sample::TSampleProject project;
    project.name = "FrameTime";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    for (const uint8_t red : {200, 40}) {
        TBitmap screen = Screen(red, 40, static_cast<uint8_t>(240 - red));
        FillRect(screen, 0, 0, kWidth, kHeight, red, 40, static_cast<uint8_t>(240 - red));
        project.frames.push_back({.picture = std::move(screen),
                                  .mouseX = 120,
                                  .mouseY = 80,
                                  .mouseActive = false,
                                  .timing = 50});
    }
    project.frames[1].timing = 0;
    return project;
}

// One grey screen with an opaque highlight box that stays.
sample::TSampleProject BoxOnScreen() {
    sample::TSampleProject project;
    project.name = "BoxColour";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    TBitmap screen = Screen(150, 150, 150);
    FillRect(screen, 0, 0, kWidth, kHeight, 150, 150, 150);
    project.frames.push_back(
        {.picture = std::move(screen), .mouseX = 230, .mouseY = 150, .mouseActive = false});
    project.frames[0].objects = {{.type = static_cast<int>(TObjectKind::HighlightBox),
                                  .left = 40,
                                  .top = 40,
                                  .width = 120,
                                  .height = 80,
                                  .endTime = 10,
                                  .timing = 400,
                                  .transition = std::string(kNoTransitionName),
                                  .transparency = 0,
                                  .fillColour = 0x00C000,
                                  .frameColour = 0x202020,
                                  .frameWidth = 2}};
    return project;
}

// Two dark screens; the pointer comes from (40, 40) to (60, 50) on the
// second, which lasts four seconds, without a click.
sample::TSampleProject PointerPath() {
    sample::TSampleProject project;
    project.name = "PointerDrag";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    for (const int at : {40, 60}) {
        TBitmap screen = Screen(40, 90, 150);
        FillRect(screen, 0, 0, kWidth, kHeight, 40, 90, 150);
        project.frames.push_back(
            {.picture = std::move(screen), .mouseX = at, .mouseY = at - at / 6, .sounds = 1});
    }
    project.frames[1].timing = 200;
    return project;
}

// Frame 2's end pointer dragged on the canvas, held inside the arrow, to
// (190, 120); false when the canvas did not take it there.
bool DragEndPointer(TOpenProject& open) {
    TQtCaptionRenderer captions(open.engine.Folders().ImagesFolder());
    QMainWindow window;
    auto* pages = new QStackedWidget(&window);
    auto* editorPage = new QWidget(pages);
    pages->addWidget(editorPage);
    window.setCentralWidget(pages);
    window.resize(600, 400);
    TCanvasController canvas({.window = &window, .pages = pages, .editorPage = editorPage},
                             open.engine, open.frames, open.frameFiles, captions);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    canvas.OpenFrame(2);
    TFrameCanvas& view = canvas.Canvas();
    view.SetZoom(1.0);
    const QPoint grip(3, 8);
    const QPoint from = view.mapFromScene(QPointF(view.Pointers().end + grip));
    const QPoint to = view.mapFromScene(QPointF(QPoint(190, 120) + grip));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), (from + to) / 2);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    return view.Pointers().end == QPoint(190, 120);
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar;
    using namespace vidlomar::player;
    if (argc != 2)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    QMainWindow window;
    TOptions options;

    // Frame 1 from 50 % to 200 % of two seconds on the frame timing page.
    Build(folder, TwoScreens(), -1, "frame_time_before.swf");
    {
        TOpenProject open(folder, TwoScreens());
        TOptionsController pages(&window, open.engine, options, {});
        TFrameTimingController timing({.window = &window,
                                       .pages = &pages,
                                       .selectedFrame = [] { return 1; },
                                       .openFrame = [] { return 0; }},
                                      open.engine, open.frames, open.frameFiles, options);
        timing.ProjectShown(true);
        bool chosen = false;
        Drive(
            pages, [&] { timing.Actions().frameTiming->trigger(); },
            [&chosen](TFProjectOptions* dialog) {
                auto* list = dialog->findChild<QListWidget*>("timingList");
                chosen = list && list->currentRow() == 4;  // 50 %
                list->setCurrentRow(list->count() - 1);
                dialog->Button1()->click();
            });
        if (!chosen)
            return 1;
        open.Save();
        BuildProjectFile(folder, open.home, open.projectFile, -1, "frame_time_after.swf");
    }

    // The highlight box's fill from green to orange on its page.
    {
        TOpenProject open(folder, BoxOnScreen());
        TFProjectOptions dialog(&window);
        const TObjectPageContext context{
            .frames = &open.frames, .operations = &open.engine.Operations(), .frameCount = 1};
        if (!dialog.OpenObjectPage("Frame1.2", context))
            return 1;
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTimer::singleShot(0, [] {
                if (auto* colours =
                        qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                    colours->setCurrentColor(QColor(255, 140, 0));
                    colours->accept();
                }
            });
            dialog.findChild<QPushButton*>("fillCol")->click();
            dialog.Button1()->click();
        });
        if (dialog.exec() != QDialog::Accepted)
            return 1;
        open.Save();
        BuildProjectFile(folder, open.home, open.projectFile, -1, "box_colour.swf");
    }

    // The end pointer of frame 2 dragged to (190, 120).
    {
        TOpenProject open(folder, PointerPath());
        if (!DragEndPointer(open))
            return 1;
        open.Save();
        BuildProjectFile(folder, open.home, open.projectFile, -1, "pointer_drag.swf");
    }
    return 0;
}
