// A caption changed on the caption page shows in the movie: the project is
// saved, exported by the program and played in Ruffle, where the letters the
// renderer drew in the new colour must be on the stage.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "caption/caption_editor.h"
#include "caption/qt_caption_renderer.h"
#include "caption_project.h"
#include "dialogs/std_message.h"
#include "editing/caption_properties.h"
#include "editing/object_lookup.h"
#include "frames/caption_row.h"
#include "options/caption_format_bar.h"
#include "options/caption_page.h"
#include "options/project_options.h"
#include "page_input.h"
#include "support/ruffle_play.h"

namespace vidlomar {
namespace {

bool Red(QRgb pixel) {
    return qRed(pixel) > 220 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

// Up to `count` points of the picture whose 5 x 5 neighbourhood is all red,
// well apart: the middles of the letters' strokes, which no smoothing of the
// player changes.
std::vector<QPoint> RedStrokes(const QImage& picture, size_t count) {
    std::vector<QPoint> points;
    for (int y = 2; y + 2 < picture.height(); ++y) {
        for (int x = 2; x + 2 < picture.width() && points.size() < count; ++x) {
            bool inside = true;
            for (int dy = -2; dy <= 2 && inside; ++dy)
                for (int dx = -2; dx <= 2 && inside; ++dx)
                    inside = Red(picture.pixel(x + dx, y + dy));
            const bool apart = std::none_of(points.begin(), points.end(), [&](QPoint p) {
                return std::abs(p.x() - x) < 12 && std::abs(p.y() - y) < 6;
            });
            if (inside && apart)
                points.emplace_back(x, y);
        }
    }
    return points;
}

TEST(CaptionMovie, ACaptionChangedOnItsPageShowsInTheBuiltMovie) {
    TstdMessage::SetUnattended(true);
    testing::CaptionProjectFixture project;
    TObjectPageContext context{
        .frames = &project.frames, .operations = &project.engine.Operations(), .frameCount = 2};
    context.captionStyle = {.FontName = "Tahoma", .SizeHalfPoints = 20};
    context.imagesFolder = QString::fromStdString(project.ImagesFolder());
    context.autoSizeCaptions = true;

    // The welcome becomes a large bold red word.
    TFProjectOptions dialog;
    ASSERT_TRUE(dialog.OpenObjectPage(testing::kWelcome, context));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TCaptionPage* page = dialog.CaptionPage();
    QTest::keyClick(page->Editor(), Qt::Key_A, Qt::ControlModifier);
    testing::Type(page->Editor(), "SALE");
    QTest::keyClick(page->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(page->Editor(), Qt::Key_B, Qt::ControlModifier);
    testing::TypeInto(page->FormatBar()->SizeList(), "28");
    auto* colour = page->findChild<QAbstractButton*>("textColour");
    testing::PickColour([colour] { colour->click(); }, QColor(255, 0, 0));
    dialog.Button1()->click();
    ASSERT_TRUE(page->Confirmed().Stored);
    // A 320-pixel movie has no room for the recording's playback control: the
    // build would stop after the first frame with a message, so the user takes
    // none.
    project.engine.Settings().Project().Playbackcontrolpos = 0;
    project.engine.ProjectFile().SaveProject(project.projectFile, project.frames);

    // Where the renderer puts the red strokes, on the stage.
    ASSERT_TRUE(LocateObject(project.frames, testing::kWelcome));
    const QPoint at(project.frames.Field(TFrameField::Left).AsInteger(),
                    project.frames.Field(TFrameField::Top).AsInteger());
    TCaption caption = CaptionFromRow(project.frames, 0, TCaptionUse::Movie);
    TQtCaptionRenderer renderer(project.ImagesFolder());
    const QImage drawn = TQtCaptionRenderer::ToImage(renderer.RenderCaption(caption));
    const std::vector<QPoint> strokes = RedStrokes(drawn, 4);
    ASSERT_GE(strokes.size(), 3u);

    // The program exports the saved project unattended.
    const std::string movie = project.folder.File("out/Captions.swf");
    const std::string result = project.folder.File("result.bin");
    std::filesystem::create_directories(project.folder.File("out"));
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY VIDLOMAR_HOME=" + project.home +
                                " timeout 120 " + VIDLOMAR_PROGRAM + " -X " + project.projectFile +
                                " " + movie + " " + result + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(movie));

    std::ostringstream steps;
    steps << "[{\"within\": 8000, \"tolerance\": 45, \"pixels\": [";
    for (size_t i = 0; i < strokes.size(); ++i) {
        const QPoint stage = at + strokes[i];
        steps << (i ? ", " : "") << "{\"at\": [" << stage.x() << ", " << stage.y()
              << "], \"rgb\": [255, 0, 0], \"note\": \"the new caption's red letters\"}";
    }
    steps << "]}]";
    EXPECT_EQ(testing::PlayInRuffle({VIDLOMAR_NODE, VIDLOMAR_PLAYER_HARNESS,
                                     VIDLOMAR_PLAYER_MODULES, VIDLOMAR_PLAYER_SHOTS},
                                    movie, steps.str(), project.folder.Path().string()),
              0);
    TstdMessage::SetUnattended(false);
}

}  // namespace
}  // namespace vidlomar
