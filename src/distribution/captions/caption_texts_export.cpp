/*
 * Runs the caption export from the save dialog to the written file. ExportCaptionTexts settles the
 * path first, with its extension, the overwrite question and the read-only test, and only then
 * collects the captions and builds the bytes. The extension of the final path picks the layout,
 * unless tableOnly forces HTML. TCaptionTextsExporter passes its flag and the context on to that
 * function and reports whether a file was made.
 */
#include "captions/caption_texts_export.h"

#include <QFileDialog>
#include <filesystem>

#include "build_texts.h"
#include "captions/caption_rows.h"
#include "captions/caption_text_files.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// No write bit for anyone: the file's attributes say read only (a rename
// over it would succeed all the same, so this is asked first).
bool ReadOnlyFile(const std::string& path) {
    std::error_code error;
    const fs::perms perms = fs::status(path, error).permissions();
    // A path whose status cannot be read, such as a file that does not exist yet, does not count
    // as read only.
    if (error)
        return false;
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & kWrite) == fs::perms::none;
}

bool HasHtmlExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    // Lower-casing lets ".HTM" count as HTML; the cast to unsigned char is needed because tolower
    // is undefined for negative values other than EOF.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".htm" || extension == ".html";
}

void ShowError(QWidget* window, const QString& text) {
    TstdMessage::Show(window, Text("ErrorTitle"), Text("ErrorHeading"), text, {Text("ButtonOk")});
}

}  // namespace

bool ExportCaptionTexts(QWidget* window, TCaptureEngine& engine, TFrames& frames, bool tableOnly) {
    const QString textFilter = Text("CaptionsTextFilter");
    const QString htmlFilter = Text("CaptionsHtmlFilter");
    const QStringList filters =
        tableOnly ? QStringList{htmlFilter} : QStringList{textFilter, htmlFilter};
    const QString folder = QString::fromStdString(engine.Folders().ProjectsFolder());
    const QString name = QString::fromStdString(engine.Settings().Project().Name) + "-captions";
    QString selected;
    // The dialog's own overwrite question is turned off, since the path can still gain an
    // extension after it closes. The question below is asked about the final path.
    const QString chosen = QFileDialog::getSaveFileName(
        window, Text("CaptionsExportTitle"), folder + name, filters.join(";;"), &selected,
        QFileDialog::DontConfirmOverwrite);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return false;
    std::string path = chosen.toStdString();
    // A name without extension takes the chosen filter's.
    const bool htmlChosen = tableOnly || selected == htmlFilter;
    // Only a name with no extension at all is completed: "movie" becomes "movie.txt" or
    // "movie.htm", while "movie.v2" stays as typed.
    if (fs::path(path).extension().empty())
        path += htmlChosen ? ".htm" : ".txt";
    std::error_code error;
    // Only the result 0 goes on to overwrite the file; any other answer ends the export with
    // nothing written.
    if (fs::exists(path, error) &&
        TstdMessage::Show(window, Text("ProductName"), {},
                          QString::fromStdString(
                              BuildText("CaptionsOverwrite", fs::path(path).filename().string())),
                          {Text("ButtonYes"), Text("ButtonNo")}) != 0)
        return false;
    if (ReadOnlyFile(path)) {
        ShowError(window, Text("CaptionsReadOnly"));
        return false;
    }
    // Captions with a negative Left are left out. The import pairs by position, so it has to be
    // given a list made with the same flag.
    const std::vector<TCaptionRow> captions = CaptionRows(frames, true);
    bool lost = false;
    std::string bytes;
    // The name wins over the filter here: "movie.html" gives HTML even under the text filter, and
    // "movie.txt" gives text under the HTML filter unless tableOnly is set.
    if (tableOnly || HasHtmlExtension(path)) {
        bytes = CaptionHtmlFile(captions, engine.Settings().Project().Name);
    } else {
        TCaptionTextFile file = CaptionTextFile(captions);
        bytes = std::move(file.Bytes);
        lost = file.LostCharacters;
    }
    try {
        WriteFileAtomically(path, bytes);
    } catch (const TFileError& failure) {
        // The attributes are asked again because they may be what stopped the write; if not, the
        // message of the failure itself is shown.
        ShowError(window, ReadOnlyFile(path) ? Text("CaptionsReadOnly")
                                             : QString::fromUtf8(failure.what()));
        return false;
    }
    // This warning comes after the file is written, so the export still counts as done.
    if (lost)
        TstdMessage::Show(window, Text("WarningTitle"), {}, Text("CaptionsLostCharacters"),
                          {Text("ButtonOk")});
    return true;
}

TExportResult TCaptionTextsExporter::Run(TExportContext& context) {
    return {.made = ExportCaptionTexts(context.Window(), context.Engine(), context.Frames(),
                                       tableOnly_),
            .pagePath = {}};
}

}  // namespace vidlomar
