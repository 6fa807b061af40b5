// Rendering one caption (300 × 100 pixels, three lines of Arabic and Latin
// text on the shipped "callout" style) beside a memcpy of a 1920 × 1080
// frame; every figure is also printed as a multiple of that memcpy.
//
//   build-dir/bin/caption_bench [benchmark options]
//   build-dir/bin/caption_bench --shots DIR   pictures of captions, no timing
//
// The shots are PNGs of an Arabic and a Latin caption, alone and keyed over
// a screen with the movie's drop shadow, and of every shipped style.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "caption/qt_caption_renderer.h"
#include "caption_renderer.h"
#include "multiples_reporter.h"
#include "paths/shipped_resources.h"

namespace vidlomar {
namespace {

std::string ImagesFolder() {
    return ShippedFolder() + "images/";
}

TTextStyle Font(const char* name, int points, uint32_t color = 0, bool bold = false) {
    TTextStyle style;
    style.FontName = name;
    style.SizeHalfPoints = points * 2;
    style.Color = color;
    style.Bold = bold;
    return style;
}

TRichText MixedText(const std::string& extra = {}) {
    TRichText text;
    text.Paragraphs.push_back(
        {TParagraphAlign::Right, {{"انقر على زر الحفظ لحفظ الفاتورة", Font("Tahoma", 10)}}});
    text.Paragraphs.push_back({TParagraphAlign::Right,
                               {{"ثم اختر ", Font("Tahoma", 10)},
                                {"File > Export", Font("Arial", 10, 0x8B0000, true)},
                                {" من القائمة", Font("Tahoma", 10)}}});
    text.Paragraphs.push_back(
        {TParagraphAlign::Right, {{"الخطوة 3 من 5" + extra, Font("Tahoma", 10, 0x555555)}}});
    return text;
}

TRichText LatinText() {
    TRichText text;
    text.Paragraphs.push_back(
        {TParagraphAlign::Left,
         {{"Click ", Font("Arial", 10)},
          {"Save", Font("Arial", 10, 0, true)},
          {" to keep the invoice you have just written.", Font("Arial", 10)}}});
    text.Paragraphs.push_back(
        {TParagraphAlign::Left, {{"Then choose File > Export.", Font("Verdana", 9, 0x8B0000)}}});
    return text;
}

TCaption Caption(const std::string& style, TRichText text, int width = 300, int height = 100) {
    TCaption caption;
    caption.StyleImage = style;
    caption.RichText = std::move(text);
    caption.WidthPx = width;
    caption.HeightPx = height;
    return caption;
}

// A copy of the frame from memory to memory, as in the encoder's benchmark.
void BM_Memcpy(benchmark::State& state) {
    constexpr size_t kFrameBytes = size_t{1920} * 1080 * 3;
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

// The same caption again, as the editor redraws it and as a build meets a
// caption shown twice: the style, its background and the text layout are kept.
void BM_RenderCaption(benchmark::State& state) {
    TQtCaptionRenderer renderer(ImagesFolder());
    for (auto _ : state) {
        TCaption caption = Caption("callout1.bmp", MixedText());
        benchmark::DoNotOptimize(renderer.RenderCaption(caption));
    }
}

// A new text every time: the layout is made anew.
void BM_RenderCaptionNewText(benchmark::State& state) {
    TQtCaptionRenderer renderer(ImagesFolder());
    int n = 0;
    for (auto _ : state) {
        TCaption caption = Caption("callout1.bmp", MixedText(" " + std::to_string(++n)));
        benchmark::DoNotOptimize(renderer.RenderCaption(caption));
    }
}

// Nothing kept: a new renderer loads the style as well.
void BM_RenderCaptionCold(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        TQtCaptionRenderer renderer(ImagesFolder());
        TCaption caption = Caption("callout1.bmp", MixedText(" " + std::to_string(++n)));
        benchmark::DoNotOptimize(renderer.RenderCaption(caption));
    }
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderCaption)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderCaptionNewText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderCaptionCold)->Unit(benchmark::kMillisecond);

// The caption over a screen as the movie shows it: the key colour left out,
// the drop shadow (black at 35/255, 3 pixels down and right) under it.
QImage OverScreen(const TRenderedCaption& rendered, bool shadow) {
    const QImage caption = TQtCaptionRenderer::ToImage(rendered);
    QImage keyed = caption.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(rendered.TransparentColor & 0xFF, (rendered.TransparentColor >> 8) & 0xFF,
                          (rendered.TransparentColor >> 16) & 0xFF);
    QImage shade(keyed.size(), QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        for (int x = 0; x < keyed.width(); ++x) {
            const bool transparent = (keyed.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF);
            if (transparent)
                keyed.setPixel(x, y, 0);
            shade.setPixel(x, y, transparent ? 0 : qRgba(0, 0, 0, 35));
        }
    }
    QImage screen(keyed.width() + 40, keyed.height() + 40, QImage::Format_RGB32);
    QPainter painter(&screen);
    QLinearGradient gradient(0, 0, screen.width(), screen.height());
    gradient.setColorAt(0, QColor(0x3A, 0x6E, 0xA5));
    gradient.setColorAt(1, QColor(0xE8, 0xE8, 0xE8));
    painter.fillRect(screen.rect(), gradient);
    if (shadow)
        painter.drawImage(23, 23, shade);
    painter.drawImage(20, 20, keyed);
    return screen;
}

int WriteShots(const std::string& folder) {
    TQtCaptionRenderer renderer(ImagesFolder());
    struct Shot {
        const char* file;
        TCaption caption;
    };
    std::vector<Shot> shots;
    shots.push_back({"caption_arabic", Caption("callout1.bmp", MixedText())});
    shots.push_back({"caption_latin", Caption("windows3.bmp", LatinText(), 280, 80)});
    TCaption autoSized = Caption("rounded4.bmp", LatinText(), 0, 0);
    autoSized.AutoSize = true;
    shots.push_back({"caption_latin_autosized", autoSized});
    TCaption arabicAuto = Caption("callout2.bmp", MixedText(), 0, 0);
    arabicAuto.AutoSize = true;
    shots.push_back({"caption_arabic_autosized", arabicAuto});
    shots.push_back({"caption_transparent", Caption("[transparent]1.bmp", MixedText())});
    for (Shot& shot : shots) {
        const TRenderedCaption rendered = renderer.RenderCaption(shot.caption);
        const std::string base = folder + "/" + shot.file;
        TQtCaptionRenderer::ToImage(rendered).save(QString::fromStdString(base + ".png"));
        OverScreen(rendered, CastsDropShadow(shot.caption.StyleImage))
            .save(QString::fromStdString(base + "_keyed.png"));
    }
    // Every style, keyed over the screen.
    const std::vector<std::string> styles = {
        "callout1", "callout3", "callout4", "windows1", "windows2", "rounded1", "rounded5",
        "tooltip1", "tooltip3", "box1",     "success1", "failure1", "entrybox"};
    QImage sheet(2 * 300, static_cast<int>((styles.size() + 1) / 2) * 120, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < styles.size(); ++i) {
        const bool light = styles[i].starts_with("tooltip");
        TRichText text = LatinText();
        for (TParagraph& paragraph : text.Paragraphs)
            for (TTextRun& run : paragraph.Runs)
                run.Style.Color = light ? 0xFFFFFF : run.Style.Color;
        TCaption caption = Caption(styles[i] + ".bmp", std::move(text), 0, 0);
        caption.AutoSize = styles[i] != "entrybox";
        const TRenderedCaption rendered = renderer.RenderCaption(caption);
        painter.drawImage(static_cast<int>(i % 2) * 300, static_cast<int>(i / 2) * 120,
                          OverScreen(rendered, true));
    }
    painter.end();
    sheet.save(QString::fromStdString(folder + "/caption_styles.png"));
    for (const std::string& problem : renderer.TakeStyleProblems())
        std::fprintf(stderr, "%s\n", problem.c_str());
    return 0;
}

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--shots")
        return vidlomar::WriteShots(argv[2]);
    benchmark::Initialize(&argc, argv);
    vidlomar::TMultiplesReporter reporter;
    reporter.AddGoal("caption 300 x 100, three lines of mixed text", "BM_RenderCaption", 2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
