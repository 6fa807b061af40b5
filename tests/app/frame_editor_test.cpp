// The frame list, the canvas and the object commands together in the main
// window on the sample project: what one hands to the other, the movie-wide
// palette tick and the thumbnails redrawn after an unsaved close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>

#include "app/sample_window.h"
#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "framefiles/frame_picture_file.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_lib.h"
#include "image/bmp_file.h"
#include "main_window/canvas_controller.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_progress_window.h"
#include "main_window/object_commands_controller.h"
#include "strings/ui_text.h"
#include "swf_reader.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

class FrameEditorTest : public testing::SampleWindowTest {
  protected:
    TFrameCanvas& View() { return window->Canvas().Canvas(); }
    void OpenFrame(int frameNumber) {
        Frames().SelectFrame(frameNumber);
        Frames().FramesDblClick();
        ASSERT_EQ(window->Canvas().OpenFrameNumber(), frameNumber);
        View().setFocus();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window.get(), key, modifiers);
    }
    std::string ProjectFile() { return folder.File("home/Projects/Sample.vqp"); }
    // The colour tables of the movie's colour-mapped bitmaps, in tag order.
    std::vector<std::vector<uint8_t>> ColourTables(const std::string& movie) {
        const std::string bytes = ReadFileBytes(movie);
        const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            bytes.size());
        const swfdump::TSwfHeader header = swfdump::ReadHeader(data);
        std::vector<std::vector<uint8_t>> tables;
        for (const swfdump::TSwfTag& tag :
             swfdump::ReadTags(data.subspan(header.size), header.size)) {
            constexpr int kDefineBitsLossless2 = 36;
            constexpr uint8_t kColourMapped = 3;
            if (tag.code != kDefineBitsLossless2 || tag.content.size() < 8 ||
                tag.content[2] != kColourMapped)
                continue;
            const size_t colours = size_t(tag.content[7]) + 1;
            std::vector<uint8_t> packed(tag.content.begin() + 8, tag.content.end());
            std::vector<uint8_t> unpacked;
            TGFXLib::Inflate(packed, unpacked);
            unpacked.resize(std::min(unpacked.size(), colours * 4));
            tables.push_back(std::move(unpacked));
        }
        return tables;
    }
};

TEST_F(FrameEditorTest, ReplaceFrameWithClipboardPastesTheObjectCopiedOnTheCanvas) {
    OpenFrame(3);
    Key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);  // a highlight box
    const QString box = window->Canvas().FocusedObjectName();
    ASSERT_FALSE(box.isEmpty());
    const QRect placed = View().Box(box)->Rect();
    QAction* replace = Frames().Actions().replaceFrameWithClipboard;
    EXPECT_EQ(replace->text(), Text("MenuReplaceFrameWithClipboard"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(replace->text(), Text("MenuObjectPaste"));
    EXPECT_TRUE(replace->isEnabled());

    Key(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(window->Canvas().OpenFrameNumber(), 4);
    const std::vector<int> ids = FrameIds();
    const TBitmap picture = ReadFramePictureFile(DataFile(ids[3], ".vqz"));
    const size_t boxes = View().Boxes().size();
    // No question: the object is pasted, the frame's picture stays.
    Key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(View().Boxes().size(), boxes + 1);
    EXPECT_EQ(View().Box(window->Canvas().FocusedObjectName())->Rect(), placed);
    EXPECT_EQ(ReadFramePictureFile(DataFile(ids[3], ".vqz")), picture);
    EXPECT_EQ(replace->text(), Text("MenuReplaceFrameWithClipboard"));
}

TEST_F(FrameEditorTest, TheOneColourPaletteTickGivesEveryScreenThePaletteOfTheFirst) {
    QAction* tick = Frames().Actions().use1ColorPalette1;
    EXPECT_FALSE(tick->isChecked());
    fs::create_directories(folder.File("out"));
    TstdMessage::SetUnattended(true);
    window->Builds().ExportUnattended(folder.File("out/plain.swf"));
    Key(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(tick->isChecked());
    window->Builds().ExportUnattended(folder.File("out/one.swf"));
    TstdMessage::SetUnattended(false);

    // The screens' pictures encoded anew take the first screen's palette;
    // captions and boxes keep theirs.
    const auto plain = ColourTables(folder.File("out/plain.swf"));
    const auto one = ColourTables(folder.File("out/one.swf"));
    ASSERT_EQ(one.size(), plain.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < one.size(); ++i)
        if (one[i] != plain[i])
            changed.push_back(i);
    ASSERT_FALSE(changed.empty());
    const auto first = std::find(one.begin(), one.end(), one[changed[0]]);
    EXPECT_LT(size_t(first - one.begin()), changed[0]);
    for (const size_t i : changed)
        EXPECT_EQ(one[i], *first) << "bitmap " << i;
}

// Marks every thumbnail file with one red picture, to see which were redrawn.
class ThumbnailRebuildTest : public FrameEditorTest {
  protected:
    void MarkThumbnails() {
        TBitmap red(68, 60, 24);
        for (size_t i = 0; i < red.Pixels.size(); i += 3)
            red.Pixels[i + 2] = 255;
        for (const int id : FrameIds())
            SaveBmpFile(DataFile(id, ".vqy"), red);
        marked = ReadFileBytes(DataFile(FrameIds()[0], ".vqy"));
    }
    int MarkedThumbnails() {
        int count = 0;
        for (const int id : FrameIds())
            count += ReadFileBytes(DataFile(id, ".vqy")) == marked;
        return count;
    }
    // Reopens the sample as if it had been closed without saving; `cancel`
    // presses Cancel as soon as the progress window shows.
    void Reopen(bool cancel) {
        Engine().UserFlags().MarkClosedUnsaved(ProjectFile());
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<TMovieProgressWindow*>(top);
                if (!progress || !progress->isVisible())
                    continue;
                progressCaption = progress->windowTitle();
                windowDisabled = !window->isEnabled();
                if (cancel)
                    progress->CancelButton()->click();
            }
        });
        watch.start();
        ASSERT_TRUE(window->OpenProject(QString::fromStdString(ProjectFile())));
    }

    std::string marked;
    QString progressCaption;
    bool windowDisabled = false;
};

TEST_F(ThumbnailRebuildTest, AProjectClosedUnsavedRedrawsEveryThumbnailBehindAProgressWindow) {
    MarkThumbnails();
    Reopen(false);
    EXPECT_EQ(progressCaption, Text("ThumbnailRebuildCaption"));
    EXPECT_TRUE(windowDisabled);
    EXPECT_EQ(MarkedThumbnails(), 0);
    EXPECT_FALSE(Engine().UserFlags().WasClosedUnsaved(ProjectFile()));
    // Done: the start page again, the window usable, frames open as before.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().projectPage);
    OpenFrame(2);
}

TEST_F(ThumbnailRebuildTest, ACancelledRebuildLeavesTheRestForTheNextOpen) {
    MarkThumbnails();
    Reopen(true);
    EXPECT_EQ(MarkedThumbnails(), 8);
    EXPECT_TRUE(Engine().UserFlags().WasClosedUnsaved(ProjectFile()));
    EXPECT_TRUE(window->isEnabled());
    Reopen(false);
    EXPECT_EQ(MarkedThumbnails(), 0);
}

}  // namespace
}  // namespace vidlomar
