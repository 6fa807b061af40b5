#pragma once
// The export of several movies at once (the start page's "Export Multiple
// Movies" link and its menu command): every project selected in the project
// list is opened, built with its page into one folder, and closed; an index
// page "movieindex.htm" links the pages. One progress window with Cancel
// shows the whole run. A project that cannot be opened or exported is told
// at the end, and the others still export.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "options/file_options_page.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TExportController;
class TMovieBuildController;
class TMovieProgressWindow;
struct TOptions;

class TMultiExportController : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // The project files selected in the list, in list order.
        std::function<QStringList()> selectedProjects;
        // Opens a project file; false when it was not opened (told already).
        std::function<bool(const QString&)> openProject;
        // Closes the open project; false when the user kept it open.
        std::function<bool()> closeProject;
        // The folder and the page boxes for the whole run, the dialog
        // starting at the folder given; nothing on Cancel.
        std::function<std::optional<TExportFileOptions>(const std::string&)> askFolder;
        // The HTML code dialog with the index page.
        std::function<void(const QString& title, const QString& text)> showHtmlCode;
        // A message box (an error box when empty).
        std::function<void(const QString&)> showMessage;
    };
    // All arguments must outlive this object.
    TMultiExportController(QWidget* window, TExportController& exports,
                           TMovieBuildController& builds, TCaptureEngine& engine, TOptions& options,
                           Hooks hooks, QObject* parent = nullptr);

    void multiExportClick();

  signals:
    // The run's progress window was shown (tests drive its Cancel).
    void ProgressShown(TMovieProgressWindow* progress);

  private:
    void ShowMessage(const QString& text);

    QWidget* window_;
    TExportController& exports_;
    TMovieBuildController& builds_;
    TCaptureEngine& engine_;
    TOptions& options_;
    Hooks hooks_;
};

}  // namespace vidlomar
