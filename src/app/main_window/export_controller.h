#pragma once
// The export commands of the main window: the export choice and its kinds,
// the export of the movie and its page into a folder, the projector, and the
// preview of the working movie in the desktop's browser.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "options/export_choice_page.h"
#include "options/file_options_page.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TMovieBuildController;
struct TOptions;

class TExportController : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // Page 13; nothing on Cancel.
        std::function<std::optional<TExportKind>()> chooseExport;
        // Page 14, storing its values into the preferences; false on Cancel.
        std::function<bool()> askFileOptions;
        std::function<void()> savePreferences;
        // Opens a page or file with the desktop's handler (QDesktopServices
        // when empty).
        std::function<void(const QUrl&)> openUrl;
        // Tells the user why an export stopped (an error box when empty).
        std::function<void(const QString&)> showMessage;
    };
    // All arguments must outlive this object.
    TExportController(QWidget* window, TMovieBuildController& builds, TCaptureEngine& engine,
                      TOptions& options, Hooks hooks, QObject* parent = nullptr);

    // The export command: the export choice, then its kind.
    void MovieExportExecute();
    // Runs the export of `kind`; the page path written, or empty.
    std::string ExportMovie(TExportKind kind);
    // Builds the movie into the chosen folder and, when asked, its page beside
    // it, which "view after export" opens; `projector` makes the projector of
    // the movie instead of a page. The page path written, or empty.
    std::string ExportToFiles(const TExportFileOptions& choice, bool projector = false);
    // The projector of `swfPath` at `exePath` from the home folder's stub.
    bool MakeProjector(const std::string& swfPath, const std::string& exePath, bool windowed);
    // Builds the working movie and its page in the home folder and opens the page.
    void PreviewinBrowser1Click();

  private:
    void ShowMessage(const std::string& text);
    void OpenFile(const std::string& path);

    QWidget* window_;
    TMovieBuildController& builds_;
    TCaptureEngine& engine_;
    TOptions& options_;
    Hooks hooks_;
};

}  // namespace vidlomar
