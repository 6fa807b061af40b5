// The frame editor's canvas on a 1920 x 1080 project whose frames hold 20
// objects each (captions, highlight boxes, images and click boxes), in the
// main window as the user has it: opening a frame, stepping to the next one
// as the arrow key held down does, and one step of the edit history (a nudge
// recorded, then undone and redone) on a project of a thousand frames, whose
// every row the history copies. Every time is also printed as a multiple of
// the memcpy of a 1080p 24-bit frame.
//
//   build-dir/bin/canvas_bench [benchmark options]

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "canvas/frame_canvas.h"
#include "caption/caption.h"
#include "command_line/command_line.h"
#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "main_window/canvas_controller.h"
#include "main_window/edit_history.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "multiples_reporter.h"
#include "paths/shipped_resources.h"
#include "rtf/rich_text.h"
#include "sample_project_writer.h"
#include "support/temp_folder.h"
#include "synthetic_recording.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 12;
constexpr int kObjectsPerFrame = 20;
constexpr int kLargeProjectFrames = 1000;
// The shortest double click people make, about.
constexpr int kDoubleClickMs = 120;

void BM_Memcpy(benchmark::State& state) {
    constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 3;
    constexpr int kCopies = 8;
    std::vector<std::vector<uint8_t>> sources(kCopies, std::vector<uint8_t>(kFrameBytes, 0x5A));
    std::vector<std::vector<uint8_t>> targets(kCopies, std::vector<uint8_t>(kFrameBytes));
    int i = 0;
    for (auto _ : state) {
        std::memcpy(targets[i].data(), sources[i].data(), kFrameBytes);
        benchmark::ClobberMemory();
        i = (i + 1) % kCopies;
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

std::string CaptionText(int frame, int index) {
    TTextStyle style;
    style.FontName = "Tahoma";
    style.SizeHalfPoints = 20;
    TCaption caption;
    caption.RichText = RichTextFromPlain("انقر على زر الحفظ " + std::to_string(frame) +
                                             "\nClick Save, step " + std::to_string(index),
                                         style, TParagraphAlign::Right);
    return caption.SaveToBlob();
}

// Twenty objects: six captions, eight highlight boxes, three images and
// three click boxes, spread over the screen.
std::vector<sample::TSampleObject> FrameObjects(int frame) {
    std::vector<sample::TSampleObject> objects;
    const char* const styles[] = {"windows1.bmp", "windows2.bmp", "windows3.bmp"};
    for (int i = 0; i < kObjectsPerFrame; ++i) {
        const int left = 40 + (i % 5) * 370;
        const int top = 60 + (i / 5) * 250;
        sample::TSampleObject object{.left = left, .top = top};
        if (i % 10 < 3) {
            object.type = static_cast<int>(TObjectKind::Caption);
            object.width = 260;
            object.height = 90;
            object.image = styles[i % 3];
            object.description = CaptionText(frame, i);
        } else if (i % 10 < 7) {
            object.type = static_cast<int>(TObjectKind::HighlightBox);
            object.width = 300;
            object.height = 160;
            object.transparency = 50;
            object.fillColour = 0x00E0FF;
            object.frameColour = 0x0030E0;
            object.frameWidth = 2;
        } else if (i % 10 < 9 && i != 18) {
            object.type = static_cast<int>(TObjectKind::Image);
            object.transparency = 100;
            object.image = "stamp" + std::to_string(frame) + "_" + std::to_string(i) + ".bmp";
            TBitmap stamp(120, 80, 24);
            for (size_t p = 0; p < stamp.Pixels.size(); ++p)
                stamp.Pixels[p] = static_cast<uint8_t>(p * 13 + i);
            object.picture = std::move(stamp);
        } else {
            object.type = static_cast<int>(TObjectKind::ClickBox);
            object.width = 200;
            object.height = 60;
            object.transition = "";
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

// The project written once into a home folder of its own, with the shipped
// caption styles.
struct TBenchHome {
    TBenchHome() {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        const std::string home = folder.File("home") + "/";
        sample::TSampleProject project;
        project.name = "CanvasBench";
        std::vector<bench::TRecordedFrame> screens =
            bench::MakeSyntheticRecording(kFrames, kWidth, kHeight);
        for (int n = 0; n < kFrames; ++n) {
            sample::TSampleFrame frame{
                .picture = std::move(screens[static_cast<size_t>(n)].picture),
                .mouseX = screens[static_cast<size_t>(n)].mouseX,
                .mouseY = screens[static_cast<size_t>(n)].mouseY};
            frame.objects = FrameObjects(n + 1);
            project.frames.push_back(std::move(frame));
        }
        projectFile = sample::WriteSampleProject(home, project);
        fs::copy(fs::path(ShippedFolder()) / "images", home + "images",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    testing::TempFolder folder;
    std::string projectFile;
};

TBenchHome& Home() {
    static TBenchHome home;
    return home;
}

// The main window with the project open on frame 1's editor page.
struct TOpenWindow {
    TOpenWindow() : line({}), window(line) {
        window.resize(1600, 1000);
        window.show();
        if (!window.OpenProject(QString::fromStdString(Home().projectFile)))
            std::abort();
        window.FrameList().SelectFrame(1);
        window.FrameList().FramesDblClick();
        Idle(kKeyRepeatMs);
    }
    // What the user waits for: the canvas painted with the frame.
    void Paint() { window.Canvas().Canvas().viewport()->repaint(); }
    // The window left to its events for `ms`, as between two repeats of a
    // held key: what it does then (reading and drawing the neighbours
    // ahead) is no one's wait.
    void Idle(int ms) {
        QElapsedTimer idle;
        idle.start();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        } while (idle.elapsed() < ms);
    }
    TCommandLine line;
    TMainWindow window;
    // A key held down repeats about 30 times a second.
    static constexpr int kKeyRepeatMs = 33;
};

// Made when first needed, gone before the application.
std::unique_ptr<TOpenWindow> openWindow;

TOpenWindow& Window() {
    if (!openWindow)
        openWindow = std::make_unique<TOpenWindow>();
    return *openWindow;
}

// A frame far from the open one opened on the canvas, as Enter on its
// thumbnail or a double click does (`byDoubleClick`: its first click
// selected the frame a double click's interval before). The painting that
// follows is measured apart. Captions are drawn when first met; "captions
// drawn" says how many an opening drew on average.
void OpenFrame(benchmark::State& state, bool byDoubleClick) {
    TOpenWindow& open = Window();
    TCanvasController& canvas = open.window.Canvas();
    TFrameListController& list = open.window.FrameList();
    const int drawnBefore = canvas.CaptionsRendered();
    int frame = canvas.OpenFrameNumber();
    QElapsedTimer paint;
    qint64 paintNs = 0;
    for (auto _ : state) {
        frame = (frame + 4) % kFrames + 1;
        if (byDoubleClick) {
            state.PauseTiming();
            list.SelectFrame(frame);
            open.Idle(kDoubleClickMs);
            state.ResumeTiming();
            list.FramesDblClick();
        } else {
            canvas.OpenFrame(frame);
        }
        state.PauseTiming();
        paint.start();
        open.Paint();
        paintNs += paint.nsecsElapsed();
        open.Idle(TOpenWindow::kKeyRepeatMs);
        state.ResumeTiming();
    }
    state.counters["captions drawn"] = benchmark::Counter(canvas.CaptionsRendered() - drawnBefore,
                                                          benchmark::Counter::kAvgIterations);
    state.counters["then paint ms"] =
        benchmark::Counter(paintNs / 1e6, benchmark::Counter::kAvgIterations);
}

void BM_OpenFrame(benchmark::State& state) {
    OpenFrame(state, false);
}
BENCHMARK(BM_OpenFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_OpenFrameByDoubleClick(benchmark::State& state) {
    OpenFrame(state, true);
}
BENCHMARK(BM_OpenFrameByDoubleClick)->Unit(benchmark::kMillisecond)->Iterations(60);

// One step to the next frame as the arrow key held down makes it: the boxes
// written back and the next frame opened on the canvas, ready to be painted.
// The painting that follows is measured apart ("then paint ms"): it is the
// view's drawing of the scaled frame and its objects, the same for any way
// of getting there. Between two steps the window has the key's repeat
// interval to itself.
void BM_StepToNextFrame(benchmark::State& state) {
    TOpenWindow& open = Window();
    TFrameListController& list = open.window.FrameList();
    const int drawnBefore = open.window.Canvas().CaptionsRendered();
    QElapsedTimer paint;
    qint64 paintNs = 0;
    for (auto _ : state) {
        if (list.SelectedFrameNumber() >= kFrames) {
            state.PauseTiming();
            list.SelectFrame(1);
            list.FramesDblClick();
            open.Idle(TOpenWindow::kKeyRepeatMs);
            state.ResumeTiming();
        }
        list.Step(1);
        state.PauseTiming();
        paint.start();
        open.Paint();
        paintNs += paint.nsecsElapsed();
        open.Idle(TOpenWindow::kKeyRepeatMs);
        state.ResumeTiming();
    }
    state.counters["captions drawn"] = benchmark::Counter(
        open.window.Canvas().CaptionsRendered() - drawnBefore, benchmark::Counter::kAvgIterations);
    state.counters["then paint ms"] =
        benchmark::Counter(paintNs / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepToNextFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

// A table of a thousand frames with five objects each, as a long recording
// edited has it; no files, since the history copies rows only.
struct TLargeTable {
    TLargeTable() {
        engine.StartNewProject();
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        for (int n = 1; n <= kLargeProjectFrames; ++n) {
            for (int sub = 1; sub <= 6; ++sub) {
                frames.Append();
                frames.Field(TFrameField::FrameNumber).SetInteger(n);
                frames.Field(TFrameField::FrameID).SetInteger(n);
                frames.Field(TFrameField::SubFrameID).SetInteger(sub);
                frames.Field(TFrameField::Name)
                    .SetString("Frame" + std::to_string(n) + "." + std::to_string(sub));
                frames.Field(TFrameField::Type).SetInteger(sub == 1 ? 0 : 4);
                frames.Field(TFrameField::Left).SetInteger(100 + sub * 20);
                frames.Field(TFrameField::Top).SetInteger(80 + sub * 10);
                frames.Field(TFrameField::Width).SetInteger(200);
                frames.Field(TFrameField::Height).SetInteger(80);
                frames.Field(TFrameField::MouseX).SetInteger(n % kWidth);
                frames.Field(TFrameField::MouseY).SetInteger(n % kHeight);
                if (sub > 1)
                    frames.Field(TFrameField::Description).SetString(CaptionText(n, sub));
                frames.Post();
            }
        }
        engine.Settings().Project().Frames = kLargeProjectFrames;
        frames.SetIndexFieldNames("FrameID;SubFrameID");
    }
    // One object of frame 500 moved by a pixel.
    void Nudge() {
        frames.FindKey({500, 3});
        frames.Edit();
        frames.Field(TFrameField::Left).SetInteger(frames.Field(TFrameField::Left).AsInteger() + 1);
        frames.Post();
    }
    testing::TempFolder folder;
    TFrames frames;
    TCaptureEngine engine;
    TEditHistory history{frames, engine, [] {}, folder.File("history")};
};

std::unique_ptr<TLargeTable> largeTable;

TLargeTable& LargeTable() {
    if (!largeTable)
        largeTable = std::make_unique<TLargeTable>();
    return *largeTable;
}

// A nudge recorded as a step: the rows copied before, compared after.
void BM_HistoryRecordStep(benchmark::State& state) {
    TLargeTable& table = LargeTable();
    for (auto _ : state) {
        TEditScope scope = table.history.Begin("nudge", {500});
        table.Nudge();
        scope.Commit();
    }
    state.counters["rows"] = static_cast<double>(kLargeProjectFrames * 6);
}
BENCHMARK(BM_HistoryRecordStep)->Unit(benchmark::kMillisecond);

// That step undone and redone.
void BM_HistoryUndoRedo(benchmark::State& state) {
    TLargeTable& table = LargeTable();
    {
        TEditScope scope = table.history.Begin("nudge", {500});
        table.Nudge();
        scope.Commit();
    }
    for (auto _ : state) {
        table.history.Undo();
        table.history.Redo();
    }
}
BENCHMARK(BM_HistoryUndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    vidlomar::TMultiplesReporter reporter;
    reporter.AddGoal("a frame opens", "BM_OpenFrame/iterations:60", 10);
    reporter.AddGoal("a frame opens by double click", "BM_OpenFrameByDoubleClick/iterations:60",
                     10);
    reporter.AddGoal("a step to the next frame", "BM_StepToNextFrame/iterations:120", 10);
    reporter.AddGoal("a nudge recorded", "BM_HistoryRecordStep", 10);
    reporter.AddGoal("an undo and a redo", "BM_HistoryUndoRedo", 10);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    vidlomar::openWindow.reset();
    vidlomar::largeTable.reset();
    return 0;
}
