/*
 * Exports the selected projects one after another and then writes a page that links the results.
 * Each turn opens a project through the hooks, hands it to the export controller with a name and
 * folder settled here, reads play time and links from the build controller's state, and closes the
 * project again. What the closing summary needs is gathered in local strings as the loop goes.
 * Failures and messages are shown together after the loop, so that one bad project does not stop
 * the run.
 */
#include "main_window/multi_export_controller.h"

#include <QFileInfo>
#include <vector>

#include "build_texts.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "main_window/export_controller.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_progress_window.h"
#include "page_export.h"
#include "paths/file_name.h"
#include "preferences/options.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

const char* const kIndexPage = "movieindex.htm";

// The folder of a path, ending in "/"; empty for a bare name.
std::string FolderOfPath(const std::string& path) {
    // "/home/a/x.htm" gives "/home/a/", and a folder that already ends in "/" comes back
    // unchanged.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A project's movie is named as its last export was, else after its file.
std::string ExportNameOf(const TProjectSettings& project, const QString& projectFile) {
    // "untitled" counts as no name, or several projects carrying it would export under the same
    // name. The fallback drops only the last suffix: "demo.v2.abc" gives "demo.v2".
    if (!project.ExportFileName.empty() && project.ExportFileName != "untitled")
        return project.ExportFileName;
    return QFileInfo(projectFile).completeBaseName().toStdString();
}

}  // namespace

TMultiExportController::TMultiExportController(QWidget* window, TExportController& exports,
                                               TMovieBuildController& builds,
                                               TCaptureEngine& engine, TOptions& options,
                                               Hooks hooks, QObject* parent)
    : QObject(parent),
      window_(window),
      exports_(exports),
      builds_(builds),
      engine_(engine),
      options_(options),
      hooks_(std::move(hooks)) {}

void TMultiExportController::multiExportClick() {
    const QStringList files = hooks_.selectedProjects();
    if (files.isEmpty()) {
        ShowMessage(Text("MultiExportNoSelection"));
        return;
    }
    // The open project is closed first, as opening the first would do.
    if (!hooks_.closeProject())
        return;

    TMovieProgressWindow progress(window_);
    // While held, the window ignores Hide, so a single export cannot take it away between two
    // projects.
    progress.Hold(true);
    std::optional<TExportFileOptions> choice;
    std::string folder;
    std::string lines;
    std::string failures;
    // What the exports that went through said (a Pocket PC warning), and the
    // movies theirs link to.
    std::string notes;
    std::string linked;
    int count = 0;
    std::vector<std::string> messages;
    exports_.CollectMessages(&messages);
    for (int i = 0; i < files.size() && !progress.cancelled; ++i) {
        const QString caption = QFileInfo(files[i]).completeBaseName();
        const auto failed = [&](const std::string& why) {
            failures += "\r   " + caption.toStdString() + ": " + why;
        };
        if (!hooks_.openProject(files[i])) {
            failed(Str("MultiExportCannotOpen"));
            continue;
        }
        TProjectSettings& project = engine_.Settings().Project();
        const std::string title = project.Name;
        const std::string info = project.Info;
        // Stays unset until a project has opened, so files that fail to open do not use up the
        // question.
        if (!choice) {
            // Asked once, for the first project: later ones go where it went.
            choice =
                hooks_.askFolder(project.LastExport.empty() ? options_.ExportDirectory
                                                            : FolderOfPath(project.LastExport));
            // Cancel closes the project just opened and ends the run; failures noted before it are
            // still told below.
            if (!choice) {
                hooks_.closeProject();
                break;
            }
            progress.Show();
            emit ProgressShown(&progress);
        }
        progress.SetHeading(Text("MultiExportItem").arg(i + 1).arg(files.size()).arg(caption));
        TExportFileOptions item = *choice;
        item.FileName = ExportNameOf(project, files[i]);
        // The chosen directory serves until an export has succeeded. After that the folder its
        // page really went to is used, so that the pages and the index lie together.
        item.Directory = folder.empty() ? choice->Directory : folder;
        item.AndView = false;
        if (!folder.empty())
            project.LastExport = folder;
        // Emptied for each project, so that messages are credited to the right caption.
        messages.clear();
        const std::string page = exports_.ExportToFiles(item, false, &progress);
        if (!page.empty()) {
            folder = FolderOfPath(page);
            lines += MovieIndexLine(
                         FileNameOf(page), title,
                         MovieIndexInformation(info, builds_.State().MovieStats.PlayTimeText)) +
                     "\n";
            ++count;
            for (const std::string& message : messages)
                notes += "\r   " + caption.toStdString() + ": " + message;
            const std::string& links = builds_.State().linkedMovies;
            if (!links.empty() && linked.find(links) == std::string::npos)
                linked += links;
        } else if (!progress.cancelled) {
            // No page without a Cancel is a failure. After a Cancel it is just the end of the run
            // and is not listed.
            std::string why;
            for (const std::string& message : messages)
                why += (why.empty() ? "" : " ") + message;
            failed(why.empty() ? BuildText("BuildCannotSave", item.FileName) : why);
        }
        hooks_.closeProject();
    }
    // Withdrawn before `messages` goes out of scope, because the export controller was given its
    // address.
    exports_.CollectMessages(nullptr);
    progress.Hold(false);
    progress.Hide();

    std::string index;
    // A cancelled run still gets an index of the movies finished so far. A failed write is added
    // to the failures, and the exported pages stay.
    if (count > 0) {
        index = MovieIndexPage(Str("MovieIndexTitle"), lines);
        try {
            WriteFileAtomically(folder + kIndexPage, index);
        } catch (const TFileError&) {
            failures += "\r   " + std::string(kIndexPage) + ": " +
                        BuildText("BuildCannotSave", folder + kIndexPage);
        }
    }
    // Each note begins with a carriage return and three spaces; trimmed() drops those of the
    // first, and the other returns become line breaks.
    if (!notes.empty())
        ShowMessage(QString::fromStdString(notes).trimmed().replace('\r', '\n'));
    if (!linked.empty())
        ShowMessage(QString::fromStdString(BuildText("ExportLinkedMovies", linked)));
    if (!failures.empty())
        ShowMessage(
            QString::fromStdString(BuildText("MultiExportFailures", failures)).replace('\r', '\n'));
    if (count > 0 && hooks_.showHtmlCode)
        hooks_.showHtmlCode(QString::fromStdString(BuildText("MultiExportDone", count, folder)),
                            QString::fromStdString(index));
}

void TMultiExportController::ShowMessage(const QString& text) {
    if (hooks_.showMessage)
        hooks_.showMessage(text);
    else
        TstdMessage::ShowError(window_, text);
}

}  // namespace vidlomar
