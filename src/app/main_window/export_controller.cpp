#include "main_window/export_controller.h"

#include <QDesktopServices>
#include <exception>
#include <filesystem>

#include "build_texts.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "main_window/movie_build_controller.h"
#include "page_export.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "preferences/options.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

const char* const kWorkingMovie = "vidlomar.swf";
const char* const kWorkingPage = "vidlomar.htm";
const char* const kProjectorStub = "flashPlayer.exe";

// The projector beside `moviePath`, named like its page.
std::string ProjectorPathOf(const std::string& moviePath) {
    const std::string page = PagePathOf(moviePath);
    return page.substr(0, page.size() - 4) + ".exe";
}

}  // namespace

TExportController::TExportController(QWidget* window, TMovieBuildController& builds,
                                     TCaptureEngine& engine, TOptions& options, Hooks hooks,
                                     QObject* parent)
    : QObject(parent),
      window_(window),
      builds_(builds),
      engine_(engine),
      options_(options),
      hooks_(std::move(hooks)) {}

void TExportController::MovieExportExecute() {
    if (!hooks_.chooseExport)
        return;
    if (const std::optional<TExportKind> kind = hooks_.chooseExport())
        ExportMovie(*kind);
}

std::string TExportController::ExportMovie(TExportKind kind) {
    if (kind != TExportKind::FlashMovie && kind != TExportKind::Exe) {
        ShowMessage(
            BuildText("ExportComesLater", TExportChoicePage::EntryName(kind).toStdString()));
        return {};
    }
    if (hooks_.askFileOptions && !hooks_.askFileOptions())
        return {};
    const TProjectSettings& project = engine_.Settings().Project();
    return ExportToFiles(
        {.FileName = project.ExportFileName.empty() ? project.Name : project.ExportFileName,
         .Directory = options_.ExportDirectory,
         .FullScreen = options_.ExportFullScreen,
         .PocketPC = options_.ExportPocketPC,
         .HTML = options_.ExportHTML,
         .AndView = options_.ExportAndView},
        kind == TExportKind::Exe);
}

std::string TExportController::ExportToFiles(const TExportFileOptions& choice, bool projector) {
    // No folder chosen yet: the projects folder.
    const std::string folder = ExportFolderOf(
        choice.Directory.empty() ? engine_.Folders().ProjectsFolder() : choice.Directory);
    // A folder that is a file, or one that cannot be made, stops the export
    // before anything is written.
    const std::string folderPath = folder.substr(0, folder.size() - 1);
    std::error_code error;
    if (folderPath.empty() ||
        (std::filesystem::exists(folderPath, error) &&
         !std::filesystem::is_directory(folderPath, error)) ||
        !EnsureFolder(folder)) {
        ShowMessage(BuildText("BuildCannotSave", folder));
        return {};
    }
    const std::string moviePath = folder + choice.FileName + ".swf";
    TFMovieProgress progress;
    try {
        if (!builds_.Build(moviePath, TFrameRange::WholeMovie(),
                           projector ? BuildTarget::ProjectorExport : BuildTarget::WebExport,
                           progress))
            return {};
    } catch (const std::exception& failure) {
        ShowMessage(failure.what());
        return {};
    }
    TProjectSettings& project = engine_.Settings().Project();
    std::string pagePath;
    if (projector) {
        const std::string exePath = ProjectorPathOf(moviePath);
        if (MakeProjector(moviePath, exePath, !choice.FullScreen) && choice.AndView)
            OpenFile(exePath);
    } else if (choice.PocketPC || choice.HTML) {
        const PageTemplate kind = choice.PocketPC     ? PageTemplate::PocketPC
                                  : choice.FullScreen ? PageTemplate::FullScreen
                                                      : PageTemplate::Standard;
        std::string pageError;
        if (!builds_.WriteMoviePage(kind, FileNameOf(moviePath), PagePathOf(moviePath),
                                    &pageError)) {
            ShowMessage(pageError);
            return {};
        }
        pagePath = PagePathOf(moviePath);
        if (choice.AndView)
            OpenFile(pagePath);
    }
    project.LastExport = moviePath;
    project.ExportFileName = choice.FileName;
    options_.ExportDirectory = folder;
    if (hooks_.savePreferences)
        hooks_.savePreferences();
    return pagePath;
}

bool TExportController::MakeProjector(const std::string& swfPath, const std::string& exePath,
                                      bool windowed) {
    try {
        MakeProjectorFile(HomeFolder() + kProjectorStub, swfPath, exePath, windowed);
        return true;
    } catch (const TPageExportError& failure) {
        ShowMessage(failure.what());
        return false;
    }
}

void TExportController::PreviewinBrowser1Click() {
    const std::string moviePath = HomeFolder() + kWorkingMovie;
    const std::string pagePath = HomeFolder() + kWorkingPage;
    TFMovieProgress progress;
    try {
        EnsureFolder(HomeFolder());
        if (!builds_.Build(moviePath, TFrameRange::WholeMovie(), BuildTarget::BrowserPreview,
                           progress))
            return;
    } catch (const std::exception& failure) {
        ShowMessage(failure.what());
        return;
    }
    std::string pageError;
    if (!builds_.WriteMoviePage(PageTemplate::Standard, kWorkingMovie, pagePath, &pageError)) {
        ShowMessage(pageError);
        return;
    }
    OpenFile(pagePath);
}

void TExportController::ShowMessage(const std::string& text) {
    const QString message = QString::fromStdString(text);
    if (hooks_.showMessage)
        hooks_.showMessage(message);
    else
        TstdMessage::ShowError(window_, message);
}

void TExportController::OpenFile(const std::string& path) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    if (hooks_.openUrl)
        hooks_.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

}  // namespace vidlomar
