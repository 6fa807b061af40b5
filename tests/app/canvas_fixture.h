/*
 * Writes a three-frame project into a temporary home folder, loads it through a real capture
 * engine and frames table, and puts a canvas controller for it on the second page of a main window
 * that it leaves unshown. The controller's requests to the window end in callbacks that just count
 * and note them, so a test acts on the canvas and then reads the counters, or reads the stored box
 * positions from the table. The steps depend on each other: files first, then the home variable,
 * the open table, the loaded project, and last the widgets and the controller that refers to all
 * of them.
 */
#pragma once
// A small project whose second frame holds one object of each kind the
// canvas draws differently, opened on a canvas controller of its own, as the
// main window holds one. The caption styles are the shipped ones.

#include <QMainWindow>
#include <QStackedWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "caption/caption.h"
#include "caption/qt_caption_renderer.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "main_window/canvas_controller.h"
#include "rtf/rich_text.h"
#include "sample_project_writer.h"
#include "support/temp_folder.h"

namespace vidlomar::testing {

inline constexpr int kCanvasFrameWidth = 320;
inline constexpr int kCanvasFrameHeight = 240;

// Frame 2's objects, bottom first.
inline sample::TSampleProject CanvasProject() {
    sample::TSampleProject project;
    project.name = "Canvas";
    // The shade also places the mouse, at (60, 30), (170, 85) and (220, 110), so each frame has
    // its own grey and its own pointer position inside the 320 x 240 picture.
    for (const uint8_t shade : {60, 170, 220}) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(kCanvasFrameWidth, kCanvasFrameHeight, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(), shade);
        frame.mouseX = shade;
        frame.mouseY = shade / 2;
        project.frames.push_back(std::move(frame));
    }
    TTextStyle style;
    style.FontName = "Tahoma";
    style.SizeHalfPoints = 20;
    TCaption caption;
    caption.RichText = RichTextFromPlain("A caption", style, TParagraphAlign::Left);
    TBitmap stamp(40, 30, 24);
    std::fill(stamp.Pixels.begin(), stamp.Pixels.end(), 90);
    // Index 1 is the second frame, so the loop above must have run. No two rectangles meet, taking
    // the image at its stamp's 40 x 30: the highlight box covers x 150 to 230 and y 100 to 150,
    // while the image begins at x 240. A point on the canvas thus belongs to one object at most.
    project.frames[1].objects = {
        {.type = static_cast<int>(TObjectKind::HighlightBox),
         .left = 150,
         .top = 100,
         .width = 80,
         .height = 50,
         .transparency = 50,
         .fillColour = 0x00E0FF,
         .frameColour = 0x0030E0,
         .frameWidth = 3},
        {.type = static_cast<int>(TObjectKind::Caption),
         .left = 20,
         .top = 20,
         .width = 160,
         .height = 60,
         .image = "windows1.bmp",
         .description = caption.SaveToBlob()},
        {.type = static_cast<int>(TObjectKind::Image),
         .left = 240,
         .top = 150,
         .transparency = 100,
         .image = "stamp.bmp",
         .picture = stamp},
        {.type = static_cast<int>(TObjectKind::ClickBox),
         .left = 30,
         .top = 150,
         .width = 60,
         .height = 40,
         .transition = ""},
    };
    return project;
}

class CanvasFixture {
  public:
    explicit CanvasFixture(const sample::TSampleProject& project = CanvasProject()) {
        // The slash at the end matters, as "images" is simply appended to this string below.
        const std::string home = folder.File("home") + "/";
        projectFile = sample::WriteSampleProject(home, project);
        // Without an overwrite option, the copy throws if a file of the same name already stands
        // in the home's images folder.
        std::filesystem::copy(std::filesystem::path(VIDLOMAR_SHIPPED_BUILD_DIR) / "images",
                              home + "images", std::filesystem::copy_options::recursive);
        ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
        // The engine's operations keep working on this same table by pointer, so it is opened and
        // handed over before the project is loaded into it.
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        if (!engine.ProjectFile().LoadProject(projectFile, frames))
            throw std::runtime_error("the project did not open: " + projectFile);
        captions = std::make_unique<TQtCaptionRenderer>(engine.Folders().ImagesFolder());
        // A stacked widget shows the first page added, so the editor page, at index 1, is not the
        // current one when a test begins.
        pages = new QStackedWidget(&window);
        pages->addWidget(new QWidget(pages));
        editorPage = new QWidget(pages);
        pages->addWidget(editorPage);
        window.setCentralWidget(pages);
        window.resize(900, 700);
        // The frame count is fixed at 3 to match CanvasProject; a project passed in with another
        // number of frames does not change it.
        controller = std::make_unique<TCanvasController>(
            TCanvasController::TParts{.window = &window,
                                      .pages = pages,
                                      .editorPage = editorPage,
                                      .productName = "P",
                                      .frameCount = [] { return 3; },
                                      .markModified = [this] { ++modifiedMarks; },
                                      .beginEdit =
                                          [this](const QString&, int, const QString& mergeKey) {
                                              ++editsBegun;
                                              mergeKeys.push_back(mergeKey);
                                              // The bool adds 1 or 0: of three edits begun, one of
                                              // them ended with false, editsBegun says 3 and
                                              // editsRecorded 2.
                                              return std::function<void(bool)>(
                                                  [this](bool record) { editsRecorded += record; });
                                          }},
            engine, frames, frameFiles, *captions);
    }
    ~CanvasFixture() { ::unsetenv("VIDLOMAR_HOME"); }

    // Left, Top, Width and Height of the row named `name`.
    QRect RowRect(const QString& name) {
        // The search moves the table's own cursor and leaves it on the row found, or at the end if
        // there is none.
        for (frames.First(); !frames.Eof(); frames.Next()) {
            if (frames.Field(TFrameField::Name).AsString() == name.toStdString()) {
                auto value = [this](TFrameField field) { return frames.Field(field).AsInteger(); };
                return {value(TFrameField::Left), value(TFrameField::Top),
                        value(TFrameField::Width), value(TFrameField::Height)};
            }
        }
        // An unknown name gives a null rectangle, with width and height 0.
        return {};
    }

    // Members are destroyed from the last to the first, so the controller goes before the window,
    // captions, engine and table it was given, and the folder goes last.
    TempFolder folder;
    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles frameFiles{engine};
    std::unique_ptr<TQtCaptionRenderer> captions;
    QMainWindow window;
    QStackedWidget* pages = nullptr;
    QWidget* editorPage = nullptr;
    std::unique_ptr<TCanvasController> controller;
    int modifiedMarks = 0;
    int editsBegun = 0;
    int editsRecorded = 0;
    // The merge key of each edit begun: arrow keys on one box share theirs.
    std::vector<QString> mergeKeys;
};

}  // namespace vidlomar::testing
