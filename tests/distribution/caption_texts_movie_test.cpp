// Translated caption texts show in the movie: the sample's captions are
// exported, their English and Arabic texts changed in the file, imported
// back, and the saved project exported by the program and played in Ruffle,
// where the stage must show the captions as the renderer draws the new
// texts, in the places where they differ from the old ones.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "caption/caption.h"
#include "caption/qt_caption_renderer.h"
#include "captions/caption_rows.h"
#include "captions/caption_text_files.h"
#include "dialogs/std_message.h"
#include "editing/object_lookup.h"
#include "engine/capture_engine.h"
#include "frames/caption_row.h"
#include "frames/frames.h"
#include "main_window/caption_texts_controller.h"
#include "support/ruffle_play.h"
#include "support/temp_folder.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// LocateObject moves the table to the named row, and CaptionFromRow reads that current row. The
// table stays there afterwards, which the test relies on when it reads the caption's position.
QImage Drawn(TFrames& frames, TQtCaptionRenderer& renderer, const std::string& name) {
    EXPECT_TRUE(LocateObject(frames, name));
    TCaption caption = CaptionFromRow(frames, 0, TCaptionUse::Movie);
    return TQtCaptionRenderer::ToImage(renderer.RenderCaption(caption));
}

// Each colour channel is compared on its own and must differ by more than the tolerance: with 40,
// a step of 40 still counts as equal. Alpha is not looked at.
bool Differs(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
           std::abs(qBlue(a) - qBlue(b)) > tolerance;
}

// The bounding box of the pixels of `now` that `before` (placed at the same
// corner) does not show; `share` is set to the part of the box they fill.
QRect ChangedBox(const QImage& before, const QImage& now, int tolerance, double& share) {
    QRect box;
    int changed = 0;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            // Tested before any pixel of the old picture is read, as the new one may be larger and
            // pixel() must not be called beyond the edge. Such pixels count as changed.
            const bool outside = x >= before.width() || y >= before.height();
            if (outside || Differs(before.pixel(x, y), now.pixel(x, y), tolerance)) {
                box |= QRect(x, y, 1, 1);
                ++changed;
            }
        }
    }
    int inBox = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            inBox += (x >= before.width() || y >= before.height() ||
                      Differs(before.pixel(x, y), now.pixel(x, y), tolerance));
    // When nothing changed, the box is empty and the division by its area is skipped. A box of 10
    // by 5 pixels with 10 that differ gives 0.2.
    share = box.isEmpty() ? 0 : double(inBox) / (box.width() * box.height());
    return box;
}

TEST(CaptionTextsMovie, ImportedTextsShowInThePlayedMovie) {
    TstdMessage::SetUnattended(true);
    testing::TempFolder folder;
    const std::string home = folder.File("home") + "/";
    ASSERT_EQ(
        std::system(
            (std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home + " > /dev/null 2>&1").c_str()),
        0);
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    const std::string projectFile = home + "Projects/Sample.vqp";
    TFrames frames;
    frames.Open();
    TCaptureEngine engine;
    // The engine is given the address of the table, not a copy, so frames is declared first and
    // outlives it.
    engine.Operations().SetFramesTable(&frames);
    ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
    const std::string images = std::string(VIDLOMAR_SHIPPED_BUILD_DIR) + "/images/";
    TQtCaptionRenderer renderer(images);

    // Frame 1's English caption and the Arabic one that follows it.
    const std::vector<TCaptionRow> onStage = CaptionRows(frames, true);
    ASSERT_GE(onStage.size(), 2u);
    ASSERT_EQ(onStage[0].FrameNumber, 1);
    ASSERT_EQ(onStage[1].FrameNumber, 1);
    // Both old pictures must be drawn now, since the import below changes the texts in this same
    // table.
    const QImage oldEnglish = Drawn(frames, renderer, onStage[0].Name);
    const QImage oldArabic = Drawn(frames, renderer, onStage[1].Name);

    // The exported bytes are in code page 1256. They are turned into UTF-8 so that the captions'
    // own texts can be found in them, and turned back before the file is written.
    std::string lines = Cp1256ToUtf8(CaptionTextFile(onStage).Bytes);
    // The lambda returns nothing because ASSERT_NE can only be used in a function returning void.
    const auto replace = [&lines](const std::string& from, const std::string& to) {
        const size_t at = lines.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        lines.replace(at, from.size(), to);
    };
    replace(onStage[0].PlainText, "Translated: Every invoice is saved at once.");
    replace(onStage[1].PlainText, "نص مترجم: تُحفظ كل فاتورة في الحال.");
    const std::string edited = folder.File("translated.txt");
    std::ofstream(edited, std::ios::binary) << Utf8ToCp1256(lines);

    QString told;
    // The callbacks take the place of the dialogs: the file chooser hands back the edited file at
    // once, and the message is kept in told for the check below.
    TCaptionTextsController texts(
        {.renderer = &renderer,
         .chooseOpenFile = [&edited](const QString&, const QString&,
                                     const QString&) { return QString::fromStdString(edited); },
         .showMessage =
             [&told](const QString&, const QString&, const QString& text, const QStringList&) {
                 told = text;
                 return 0;
             }},
        engine, frames);
    texts.SetProjectOpen(true);
    texts.Captions1Click();
    // Two texts were changed, and the message after the import has to give that number.
    ASSERT_TRUE(told.contains("2")) << told.toStdString();
    // Saved over the loaded project, because the program started below reads the new texts from
    // this file and not from memory.
    engine.ProjectFile().SaveProject(projectFile, frames);

    const std::string out = folder.File("out");
    fs::create_directories(out);
    struct TShown {
        QImage picture;
        QPoint at;
        QRect changed;
    };
    std::vector<TShown> shown;
    for (size_t i = 0; i < 2; ++i) {
        // Drawn again from the imported row, so the expected picture comes from the table and not
        // from the strings above. This call also leaves the table on the row whose Left and Top
        // are stored below.
        const QImage now = Drawn(frames, renderer, onStage[i].Name);
        double share = 0;
        const QRect box = ChangedBox(i == 0 ? oldEnglish : oldArabic, now, 40, share);
        ASSERT_FALSE(box.isEmpty());
        // Enough of the box differs that the old text could not pass for the
        // new: the share the stage must match leaves less than that out.
        std::printf("caption %zu: %.1f %% of the changed box differs\n", i, share * 100);
        // The stage has to match 0.94 of the box, so 6 % may be off. If more than 12 % differs
        // between old and new, the old text misses that mark: in a box of 1000 pixels, over 120
        // would be wrong where 60 are allowed.
        ASSERT_GT(share, 0.12);
        ASSERT_TRUE(
            now.save(QString::fromStdString(out + "/caption" + std::to_string(i) + ".png")));
        shown.push_back({now,
                         QPoint(frames.Field(TFrameField::Left).AsInteger(),
                                frames.Field(TFrameField::Top).AsInteger()),
                         box});
    }

    const std::string movie = out + "/Translated.swf";
    // The program runs without a display and is stopped after 160 seconds; a timeout gives a
    // non-zero exit status, which fails the check that follows.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY VIDLOMAR_HOME=" + home +
                                " timeout 160 " + VIDLOMAR_PROGRAM + " -X " + projectFile + " " +
                                movie + " " + folder.File("result.bin") + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(fs::exists(movie));

    std::ostringstream steps;
    steps << "[";
    for (size_t i = 0; i < shown.size(); ++i) {
        // The file name repeats the one the picture was saved under in the loop above. The offset
        // is the caption's place on the stage, while the region is counted from the picture's own
        // corner, so only the part that changed is compared.
        const QRect& box = shown[i].changed;
        steps << (i ? ", " : "") << "{\"image\": \"caption" << i << ".png\", \"offset\": ["
              << shown[i].at.x() << ", " << shown[i].at.y() << "], \"regions\": [[" << box.x()
              << ", " << box.y() << ", " << box.width() << ", " << box.height()
              << "]], \"shift\": 1, \"tolerance\": 40, \"share\": 0.94, \"within\": 20000}";
    }
    steps << "]";
    // The harness looks for the pictures in the output folder, and only a return of 0 means that
    // both captions were matched.
    EXPECT_EQ(testing::PlayInRuffle({VIDLOMAR_NODE, VIDLOMAR_PLAYER_HARNESS,
                                     VIDLOMAR_PLAYER_MODULES, VIDLOMAR_PLAYER_SHOTS},
                                    movie, steps.str(), out),
              0);
    ::unsetenv("VIDLOMAR_HOME");
    TstdMessage::SetUnattended(false);
}

}  // namespace
}  // namespace vidlomar
