#include "main_window/export_controller.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <exception>
#include <filesystem>

#include "build_texts.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_progress_window.h"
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
// The largest movie a Pocket PC shows whole, in pixels.
constexpr int kPocketPcWidthPx = 230;
constexpr int kPocketPcHeightPx = 250;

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
    if (hooks_.askFileOptions && !hooks_.askFileOptions(kind == TExportKind::Exe))
        return {};
    const TProjectSettings& project = engine_.Settings().Project();
    const std::string page = ExportToFiles(
        {.FileName = project.ExportFileName.empty() ? project.Name : project.ExportFileName,
         .Directory = options_.ExportDirectory,
         .FullScreen = options_.ExportFullScreen,
         .PocketPC = options_.ExportPocketPC,
         .HTML = options_.ExportHTML,
         .AndView = options_.ExportAndView},
        kind == TExportKind::Exe);
    // Movies that a click box or action goes to are files of their own: the
    // user exports them too.
    if (!builds_.State().linkedMovies.empty())
        ShowMessage(BuildText("ExportLinkedMovies", builds_.State().linkedMovies));
    return page;
}

std::string TExportController::ExportToFiles(const TExportFileOptions& choice, bool projector,
                                             TFMovieProgress* progress) {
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
    // A full-screen page's movie closes the window that opened it too.
    builds_.SetFullScreenExport(!projector && !choice.PocketPC && choice.HTML && choice.FullScreen);
    if (!BuildWithProgress(
            moviePath, projector ? BuildTarget::ProjectorExport : BuildTarget::WebExport, progress))
        return {};
    const TMovieBuildState& built = builds_.State();
    if (!projector && choice.PocketPC &&
        (built.movieWidth > kPocketPcWidthPx || built.movieHeight > kPocketPcHeightPx))
        ShowMessage(Str("PocketPcTooLarge"));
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
    EnsureFolder(HomeFolder());
    if (!BuildWithProgress(moviePath, BuildTarget::BrowserPreview, nullptr))
        return;
    std::string pageError;
    if (!builds_.WriteMoviePage(PageTemplate::Standard, kWorkingMovie, pagePath, &pageError)) {
        ShowMessage(pageError);
        return;
    }
    OpenFile(pagePath);
}

void TExportController::HTMLCode1Click() {
    const std::optional<std::string> text = WorkingPageText();
    if (!text)
        return;
    // The working page is saved too, as the preview would.
    std::string pageError;
    if (!builds_.WriteMoviePage(PageTemplate::Standard, kWorkingMovie, HomeFolder() + kWorkingPage,
                                &pageError)) {
        ShowMessage(pageError);
        return;
    }
    if (hooks_.showHtmlCode)
        hooks_.showHtmlCode(Text("HtmlCodeHeading"), QString::fromStdString(*text));
}

void TExportController::CopyHTMLtoClipboard1Click() {
    const std::optional<std::string> text = WorkingPageText();
    if (!text)
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
    if (hooks_.showPanel)
        hooks_.showPanel(Text("HtmlCopiedHeading"));
}

std::optional<std::string> TExportController::WorkingPageText() {
    if (builds_.State().movieWidth == 0) {
        EnsureFolder(HomeFolder());
        if (!BuildWithProgress(HomeFolder() + kWorkingMovie, BuildTarget::BrowserPreview, nullptr))
            return std::nullopt;
    }
    std::string text;
    std::string pageError;
    if (!builds_.MoviePageText(PageTemplate::Standard, kWorkingMovie, &text, &pageError)) {
        ShowMessage(pageError);
        return std::nullopt;
    }
    return text;
}

bool TExportController::BuildWithProgress(const std::string& moviePath, BuildTarget target,
                                          TFMovieProgress* progress) {
    std::unique_ptr<TFMovieProgress> own;
    if (!progress) {
        own = hooks_.makeProgress ? hooks_.makeProgress()
                                  : std::make_unique<TMovieProgressWindow>(window_);
        progress = own.get();
    }
    try {
        return builds_.Build(moviePath, TFrameRange::WholeMovie(), target, *progress);
    } catch (const std::exception& failure) {
        ShowMessage(failure.what());
        return false;
    }
}

void TExportController::ShowMessage(const std::string& text) {
    if (collected_) {
        collected_->push_back(text);
        return;
    }
    // Lists in the texts (the linked movies) break their lines with CR.
    const QString message = QString::fromStdString(text).replace('\r', '\n');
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
