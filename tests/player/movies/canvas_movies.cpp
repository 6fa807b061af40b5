// The canvas against the movie: a frame with a highlight box, a caption and
// an image is built into a movie as the export builds it, and the same frame
// opened in the editor's canvas is saved as a picture beside it, for Ruffle's
// screenshot to be compared with it object by object.

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <cstdlib>
#include <filesystem>

#include "canvas/frame_canvas.h"
#include "caption/caption.h"
#include "caption/qt_caption_renderer.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "main_window/canvas_controller.h"
#include "project_kit.h"
#include "rtf/rich_text.h"

namespace vidlomar::player {
namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 400;  // the objects stay for 20 seconds

sample::TSampleProject Project() {
    sample::TSampleProject project;
    project.name = "CanvasObjects";
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    TBitmap screen = Screen(40, 90, 150);
    FillRect(screen, 0, 120, kWidth, 40, 240, 240, 240);
    // The pointer rests in the lower right corner, away from the objects.
    project.frames.push_back(
        {.picture = std::move(screen), .mouseX = 230, .mouseY = 150, .mouseActive = false});
    TTextStyle style;
    style.FontName = "Tahoma";
    style.SizeHalfPoints = 20;
    TCaption caption;
    caption.RichText = RichTextFromPlain("Click Save", style, TParagraphAlign::Left);
    TBitmap stamp(30, 24, 24);
    for (int y = 0; y < stamp.Height; ++y) {
        for (int x = 0; x < stamp.Width; ++x) {
            uint8_t* pixel = stamp.Row(y) + 3 * x;
            pixel[0] = static_cast<uint8_t>(40 + 6 * x);
            pixel[1] = static_cast<uint8_t>(200 - 5 * y);
            pixel[2] = 230;
        }
    }
    const std::string still(kNoTransitionName);
    project.frames[0].objects = {
        {.type = static_cast<int>(TObjectKind::HighlightBox),
         .left = 20,
         .top = 70,
         .width = 90,
         .height = 40,
         .endTime = 10,
         .timing = kSteps,
         .transition = still,
         .transparency = 40,
         .fillColour = 0x30C0F0,
         .frameColour = 0x2020D0,
         .frameWidth = 2},
        {.type = static_cast<int>(TObjectKind::Caption),
         .left = 120,
         .top = 20,
         .width = 110,
         .height = 50,
         .endTime = 10,
         .timing = kSteps,
         .transition = still,
         .image = "windows1.bmp",
         .description = caption.SaveToBlob()},
        {.type = static_cast<int>(TObjectKind::Image),
         .left = 150,
         .top = 100,
         .endTime = 10,
         .timing = kSteps,
         .transition = still,
         .transparency = 100,
         .image = "stamp.bmp",
         .picture = stamp},
    };
    return project;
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
    const sample::TSampleProject project = Project();
    const std::string home = (folder / (project.name + "-home")).string() + "/";
    // The movie and the canvas draw their captions with the shipped styles.
    const std::string styles = (folder / "styles").string() + "/";
    fs::remove_all(styles);
    fs::copy(fs::path(VIDLOMAR_SHIPPED_BUILD_DIR) / "images", styles, fs::copy_options::recursive);
    TQtCaptionRenderer movieCaptions(styles);
    Build(folder, project, 0x0000FF, "canvas_objects.swf", &movieCaptions);

    // The same frame on the canvas, as the editor opens it.
    TFrames frames;
    frames.Open();
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&frames);
    TFrameFiles frameFiles(engine);
    if (!engine.ProjectFile().LoadProject(home + "Projects/" + project.name + ".vqp", frames))
        return 1;
    TQtCaptionRenderer captions(styles);
    QMainWindow window;
    auto* pages = new QStackedWidget(&window);
    auto* editorPage = new QWidget(pages);
    pages->addWidget(editorPage);
    window.setCentralWidget(pages);
    TCanvasController canvas({.window = &window, .pages = pages, .editorPage = editorPage}, engine,
                             frames, frameFiles, captions);
    canvas.OpenFrame(1);
    canvas.Canvas().SetZoom(1.0);
    if (canvas.Canvas().Boxes().size() != 3)
        return 1;
    return canvas.RenderedFrame(false).save(
               QString::fromStdString((folder / "canvas_objects.png").string()))
               ? 0
               : 1;
}
