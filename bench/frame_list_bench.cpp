// The frame list of a 1000-frame project: showing it (the first screen of
// thumbnails read from their files) and scrolling it to the end a page at a
// time, with how many thumbnails each read.
//
//   build-dir/bin/frame_list_bench [benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frames/frame_list_model.h"
#include "frames/frame_list_view.h"
#include "frames/qt_bitmap.h"
#include "image/bmp_file.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

constexpr int kFrames = 1000;

// The thumbnail files of the project, written once.
const std::string& ThumbnailFolder() {
    static testing::TempFolder folder;
    static const bool written = [] {
        for (int id = 1; id <= kFrames; ++id) {
            TBitmap thumbnail(68, 60, 24);
            for (size_t i = 0; i < thumbnail.Pixels.size(); ++i)
                thumbnail.Pixels[i] = static_cast<uint8_t>(i * 7 + id);
            SaveBmpFile(folder.File("frame" + std::to_string(id) + ".vqy"), thumbnail);
        }
        return true;
    }();
    (void)written;
    static const std::string path = folder.File("");
    return path;
}

TFrameListModel::TSource Source() {
    return {
        .frameIds =
            [] {
                std::vector<int32_t> ids(kFrames);
                for (int i = 0; i < kFrames; ++i)
                    ids[static_cast<size_t>(i)] = i + 1;
                return ids;
            },
        .thumbnail =
            [](int32_t id) {
                return ToQImage(
                    LoadBmpFile(ThumbnailFolder() + "frame" + std::to_string(id) + ".vqy"));
            },
    };
}

void Settle(QWidget& widget) {
    widget.repaint();
    QApplication::processEvents();
}

// The list of the project shown at a desktop size, its first screen painted.
struct TShownList {
    TShownList() {
        view.resize(1280, 800);
        model.FrameListReset(kFrames);
        view.setModel(&model);
        view.show();
        Settle(view);
    }
    TFrameListModel model{Source()};
    TFrameListView view;
};

void BM_ShowList(benchmark::State& state) {
    ThumbnailFolder();
    int read = 0;
    for (auto _ : state) {
        TShownList list;
        read = list.model.ThumbnailsRead();
    }
    state.counters["thumbnails read"] = read;
}
BENCHMARK(BM_ShowList)->Unit(benchmark::kMillisecond);

void BM_ScrollListToTheEnd(benchmark::State& state) {
    ThumbnailFolder();
    TShownList list;
    int pages = 0;
    for (auto _ : state) {
        QScrollBar* bar = list.view.verticalScrollBar();
        pages = 0;
        for (bar->setValue(0); bar->value() < bar->maximum(); ++pages) {
            bar->setValue(bar->value() + bar->pageStep());
            Settle(list.view);
        }
    }
    state.counters["pages"] = pages;
    state.counters["thumbnails read"] = list.model.ThumbnailsRead();
}
BENCHMARK(BM_ScrollListToTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
