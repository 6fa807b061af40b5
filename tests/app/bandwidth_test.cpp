// The bandwidth analysis on the sample: its command builds the movie when
// nothing was built, and the wizard's table, graph and summary show the
// figures the core computes from that build.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "bandwidth_analysis.h"
#include "build_console.h"
#include "main_window/bandwidth_controller.h"
#include "main_window/movie_build_controller.h"
#include "main_window/options_controller.h"
#include "options/bandwidth_graph.h"
#include "options/bandwidth_pages.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "sample_window.h"

namespace vidlomar {
namespace {

// Opens the analysis on the sample's window through its real menu command. The tests pass their
// checks as a function that runs inside the open dialog.
class BandwidthTest : public testing::SampleWindowTest {
  protected:
    void SetUp() override {
        // A box that would wait tells its text on standard error instead.
        TstdMessage::SetUnattended(true);
        // The base class goes first: the resources are installed under the home in its folder.
        SampleWindowTest::SetUp();
        // The caption styles, as the program installs them.
        InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR, folder.File("home") + "/");
    }
    void TearDown() override {
        // The window goes down while boxes still do not wait. The setting is static and would
        // otherwise carry over into the tests that follow.
        SampleWindowTest::TearDown();
        TstdMessage::SetUnattended(false);
    }
    // Opens the analysis and runs `look` on the dialog while it shows; the
    // dialog is closed afterwards when `look` left it open.
    template <typename Look>
    void OpenAnalysis(Look look) {
        // Tells whether `look` ran at all. Without it a dialog that never opened would skip every
        // check in `look` and the test would pass.
        bool shown = false;
        const auto connection =
            QObject::connect(&window->OptionsPages(), &TOptionsController::DialogOpening,
                             window.get(), [&](TFProjectOptions* dialog) {
                                 // The signal comes while the dialog is still opening, so `look`
                                 // is put off to the event loop, where the dialog is on screen and
                                 // takes clicks.
                                 QTimer::singleShot(0, dialog, [&, dialog] {
                                     shown = true;
                                     look(*dialog);
                                     // Also reached when an ASSERT in `look` fails, as that leaves
                                     // only `look`. The dialog is closed all the same and the
                                     // trigger below can return.
                                     if (dialog->isVisible())
                                         dialog->reject();
                                 });
                             });
        window->Bandwidth().BandwidthAnalysisItem()->trigger();
        // The handler refers to this call's locals, and the window lives on after it, so a later
        // opening must not reach the handler.
        QObject::disconnect(connection);
        EXPECT_TRUE(shown);
    }
    // The cells of one row without the marks U+2066 and U+2069, which isolate left-to-right text
    // in a right-to-left page. They are invisible but would make the comparison with the core's
    // plain strings fail.
    static QStringList Row(QTreeWidget* list, int row) {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column)
            texts << list->topLevelItem(row)
                         ->text(column)
                         .remove(QChar(0x2066))
                         .remove(QChar(0x2069));
        return texts;
    }
};

// Walks the wizard forward through its three pages, then back one page, and closes it. Expected
// texts and points are computed afresh by the core's functions from the same rows, so the test
// checks what the pages show, not the formulas.
TEST_F(BandwidthTest, AfterABuildTheThreePagesShowTheCoresFigures) {
    QAction* item = window->Bandwidth().BandwidthAnalysisItem();
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    EXPECT_TRUE(window->Ui().movieMenu->actions().contains(item));
    // Without this the eight rows found later would not prove that the command built the movie.
    ASSERT_TRUE(window->Builds().Bandwidth().empty());
    // Nothing built yet: the command builds the whole movie first.
    OpenAnalysis([&](TFProjectOptions& dialog) {
        const std::vector<TBandwidthRow>& rows = window->Builds().Bandwidth();
        // One row for each frame of the sample. An ASSERT, as the loops below index by this
        // number.
        ASSERT_EQ(rows.size(), 8u);
        EXPECT_EQ(dialog.CurrentPage(), kBandwidthPage);
        // This button serves as "back", so it is hidden on the first page and shows from the
        // second on.
        EXPECT_FALSE(dialog.ExportButton()->isVisible());
        EXPECT_TRUE(dialog.Button1()->isVisible());

        QTreeWidget* table = dialog.BandwidthTablePage()->Table();
        const std::vector<TBandwidthLine> lines = BandwidthTable(rows);
        ASSERT_EQ(table->topLevelItemCount(), 8);
        for (int i = 0; i < 8; ++i) {
            const TBandwidthLine& line = lines[i];
            EXPECT_EQ(Row(table, i), (QStringList{QString::number(line.frame),
                                                  QString::fromStdString(line.rateKps),
                                                  QString::fromStdString(line.seconds),
                                                  QString::fromStdString(line.videoKb),
                                                  QString::fromStdString(line.audioKb)}));
            EXPECT_EQ(line.frame, i + 1);
        }
        // The sample's screens have a size; its frames play for a while.
        EXPECT_GT(rows[0].Screen, 1000);
        // Cell 3 is the video size in its rounded form: the first frame must not show as nothing.
        EXPECT_NE(Row(table, 0)[3], "0.0");

        dialog.Button1()->click();
        ASSERT_EQ(dialog.CurrentPage(), kBandwidthGraphPage);
        EXPECT_TRUE(dialog.ExportButton()->isVisible());
        TBandwidthGraph* graph = dialog.BandwidthGraphPage()->Graph();
        EXPECT_EQ(graph->Rates(), BandwidthRates(rows));
        double scale = 0;
        const std::vector<TGraphPoint> points = graph->Points(&scale);
        double expectedScale = 0;
        // Computed for the widget's actual width and height, since the points are scaled to the
        // box and would differ for any other size.
        const std::vector<TGraphPoint> expected =
            BandwidthGraph(BandwidthRates(rows), graph->width(), graph->height(), &expectedScale);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, expected[i].x);
            EXPECT_EQ(points[i].y, expected[i].y);
        }
        // The largest rate reaches half the box: the line is drawn inside it.
        EXPECT_DOUBLE_EQ(scale, expectedScale);
        QImage drawn = graph->grab().toImage();
        // Counts nearly black pixels. A line across the box leaves about one or more in each
        // column, so a graph 400 wide must have over 200; half the width leaves room for lighter,
        // smoothed pixels.
        int black = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                black += qGray(drawn.pixel(x, y)) < 40 ? 1 : 0;
        EXPECT_GT(black, graph->width() / 2) << "the rate line is drawn";

        dialog.Button1()->click();
        ASSERT_EQ(dialog.CurrentPage(), kBandwidthSummaryPage);
        // The last page has nowhere further to go.
        EXPECT_FALSE(dialog.Button1()->isVisible());
        QTreeWidget* summary = dialog.BandwidthSummaryPage()->Summary();
        const std::vector<TSummaryLine> wanted =
            BandwidthSummary(window->Builds().State().MovieStats);
        ASSERT_EQ(summary->topLevelItemCount(), static_cast<int>(wanted.size()));
        for (size_t i = 0; i < wanted.size(); ++i)
            EXPECT_EQ(Row(summary, static_cast<int>(i)),
                      (QStringList{QString::fromStdString(wanted[i].label),
                                   QString::fromStdString(wanted[i].value),
                                   QString::fromStdString(wanted[i].extra)}));
        // The seventh line is the movie's size. It is checked against a literal, so that it does
        // not rest on the core's function alone.
        EXPECT_EQ(Row(summary, 6)[1], "800 x 600");

        // Back goes one page back; "finish" closes.
        dialog.ExportButton()->click();
        EXPECT_EQ(dialog.CurrentPage(), kBandwidthGraphPage);
        dialog.Button2()->click();
        EXPECT_FALSE(dialog.isVisible());
    });
}

// Builds five frames first, so that the command finds figures ready and has no reason to build.
TEST_F(BandwidthTest, APartialBuildShowsItsFramesAloneAndIsNotBuiltAgain) {
    // Takes the progress text. It stays open until Build has returned.
    std::FILE* quiet = std::fopen("/dev/null", "w");
    TStderrProgress silent(quiet);
    ASSERT_TRUE(window->Builds().Build(HomeFolder() + "vidlomar.swf", TFrameRange::FiveFrom(3),
                                       BuildTarget::InternalPreview, silent));
    std::fclose(quiet);
    const std::vector<TBandwidthRow> rows = window->Builds().Bandwidth();
    ASSERT_EQ(rows.size(), 5u);
    OpenAnalysis([&](TFProjectOptions& dialog) {
        // A new build of the whole movie would give 8 rows here.
        EXPECT_EQ(window->Builds().Bandwidth().size(), 5u) << "built again";
        QTreeWidget* table = dialog.BandwidthTablePage()->Table();
        ASSERT_EQ(table->topLevelItemCount(), 5);
        // The table keeps the movie's own frame numbers, 3 to 7, and does not count from 1.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Row(table, i)[0], QString::number(3 + i));
        // Enter goes on, page by page.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.CurrentPage(), kBandwidthGraphPage);
        EXPECT_EQ(dialog.BandwidthGraphPage()->Graph()->Rates().size(), 5u);
    });
}

}  // namespace
}  // namespace vidlomar
