#pragma once
// Drives the main window's export of several movies as a user would: selects
// projects in the start page's list, clicks its "Export Multiple Movies"
// link (the window must be shown), types the folder into the file options page and presses OK, and
// presses OK in the HTML code dialog that shows the index at the end. Shared
// by the app tests and the program that exports pages for the player tests.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_window/main_window.h"
#include "main_window/movie_progress_window.h"
#include "main_window/multi_export_controller.h"
#include "main_window/options_controller.h"
#include "options/page_index.h"
#include "options/project_options.h"

namespace vidlomar::testing {

struct TMultiExportRun {
    QList<int> pages;    // the options dialog's pages, in the order they opened
    QString indexTitle;  // what the HTML code dialog showed
    QString indexText;
};

// `onProgress` is called when the run's progress window shows, `onDialog`
// with each dialog once it is up, before it is answered.
inline TMultiExportRun RunMultiExport(TMainWindow& window, const QStringList& captions,
                                      const QString& folder,
                                      std::function<void(TMovieProgressWindow*)> onProgress = {},
                                      std::function<void(TFProjectOptions*)> onDialog = {}) {
    TMultiExportRun run;
    QListWidget* projects = window.Ui().projects;
    projects->clearSelection();
    for (const QString& caption : captions) {
        for (QListWidgetItem* item : projects->findItems(caption, Qt::MatchExactly))
            item->setSelected(true);
    }
    const QMetaObject::Connection dialogs = QObject::connect(
        &window.OptionsPages(), &TOptionsController::DialogOpening,
        [&run, folder, onDialog](TFProjectOptions* dialog) {
            run.pages << dialog->CurrentPage();
            QTimer::singleShot(0, dialog, [&run, dialog, folder, onDialog] {
                if (onDialog)
                    onDialog(dialog);
                if (dialog->CurrentPage() == kFileOptionsPage) {
                    dialog->findChild<QLineEdit*>("fileDirectory")->setText(folder);
                } else if (dialog->CurrentPage() == kTextPage) {
                    run.indexTitle = dialog->findChild<QLabel*>("l_title")->text();
                    run.indexText =
                        dialog->findChild<QWidget*>("htmlMemo")->property("plainText").toString();
                }
                dialog->Button1()->click();
            });
        });
    QMetaObject::Connection progress;
    if (onProgress)
        progress = QObject::connect(&window.MultiExport(), &TMultiExportController::ProgressShown,
                                    onProgress);
    // A click on the link's text, which sits at the right end of the label
    // (its paragraph is right to left), once the selection has shown the
    // link and it is laid out.
    QLabel* link = window.Ui().exportMultipleLink;
    QTest::qWaitFor([link] { return link->isVisible() && link->width() > 0; });
    const int textWidthPx =
        link->fontMetrics().horizontalAdvance(link->text().remove(QRegularExpression("<[^>]*>")));
    const int x = link->width() - textWidthPx / 2 - link->margin() - 2;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(x, link->height() / 2));
    QObject::disconnect(dialogs);
    QObject::disconnect(progress);
    return run;
}

}  // namespace vidlomar::testing
