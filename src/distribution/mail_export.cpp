/*
 * Makes one attachment from the project and hands it to the user's mail software.
 * MakeMailAttachment chooses between a projector and a ZIP archive, builds the working movie first
 * in both cases, and returns nothing when a step fails or is cancelled. TMailExporter::Run then
 * either passes the file to the mail program or writes a message file around it and opens that.
 * Everything is written below the home folder, and TFileError is turned into a message here.
 */
#include "mail_export.h"

#include <QString>
#include <filesystem>
#include <system_error>

#include "build_texts.h"
#include "core/mail_message.h"
#include "core/zip_package.h"
#include "errors.h"
#include "mail_program.h"
#include "movie_files_export.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "strings/string_table.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

const char* const kWorkingMovie = "vidlomar.swf";
const char* const kProjectorStub = "flashPlayer.exe";
// The page and the player's files before they are packed.
const char* const kPackingFolder = "mail/";

// Steps a progress of 100 along a share of the work; false once cancelled.
class TShareProgress {
  public:
    // Each phase makes its own object, because `shown_` has to start at 0 together with the new
    // count of 100 steps.
    TShareProgress(TFMovieProgress& progress, const std::string& status) : progress_(progress) {
        progress_.SetStepCount(100);
        progress_.Show();
        progress_.ShowStatus(status);
    }
    // Steps forward only by the difference: after 0.25 has shown 25 steps, 0.5 adds 25 more, and a
    // smaller share adds none. Shares above 1 stop at 100 steps. The result doubles as the "go on"
    // answer for the writers that call it.
    bool At(double share) {
        const int percent = static_cast<int>(share * 100);
        while (shown_ < percent && shown_ < 100) {
            progress_.StepProgress();
            ++shown_;
        }
        return !progress_.cancelled;
    }

  private:
    TFMovieProgress& progress_;
    int shown_ = 0;
};

std::string CannotSave(const TFileError& failure) {
    return BuildText("BuildCannotSave", failure.Path());
}

// The movie has to be built before MakeProjector, which reads it from `moviePath`. The working
// movie has a fixed name, while the projector takes the project's, as the receiver sees that one.
std::optional<TMailAttachment> MakeProjectorAttachment(TExportContext& context,
                                                       TFMovieProgress& progress,
                                                       const std::string& baseName) {
    const std::string moviePath = HomeFolder() + kWorkingMovie;
    if (!context.BuildMovie(moviePath, BuildTarget::ProjectorExport, &progress))
        return std::nullopt;
    const std::string exePath = HomeFolder() + baseName + ".exe";
    // No file options dialog is open: the projector runs full screen.
    if (!MakeProjector(context, moviePath, exePath, false))
        return std::nullopt;
    return TMailAttachment{.path = exePath,
                           .type = "application/octet-stream",
                           .hint = BuildText("MailProjectorHint", FileNameOf(exePath))};
}

// The player's files are the page's "ruffle/" folder, one level deep.
void AddFolderEntries(const std::string& folder, const std::string& prefix,
                      std::vector<TZipEntry>& entries) {
    // With an error code the iterator does not throw on a folder it cannot open; the loop then
    // runs zero times and the check below it throws TFileError instead.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // A separate code keeps a problem with one entry from being taken for a failure of the
        // folder. Such an entry is skipped, like anything else that is not a regular file.
        std::error_code typeError;
        if (entry.is_regular_file(typeError))
            entries.push_back({.name = prefix + entry.path().filename().string(),
                               .sourcePath = entry.path().string(),
                               .bytes = {},
                               .compress = true});
    }
    if (error)
        throw TFileError(folder, "Cannot read folder (" + error.message() + ")");
}

// Builds the movie, writes the page into the packing folder, then zips both with the player's
// files. The order matters: AddFolderEntries throws if the "ruffle" folder is not there by then.
std::optional<TMailAttachment> MakePackageAttachment(TExportContext& context,
                                                     TFMovieProgress& progress,
                                                     const std::string& baseName) {
    const std::string moviePath = HomeFolder() + kWorkingMovie;
    if (!context.BuildMovie(moviePath, BuildTarget::WebExport, &progress))
        return std::nullopt;
    const std::string packing = HomeFolder() + kPackingFolder;
    if (!EnsureFolder(packing)) {
        context.ShowMessage(BuildText("BuildCannotSave", packing));
        return std::nullopt;
    }
    const std::string movieName = baseName + ".swf";
    const std::string pageName = baseName + ".htm";
    if (!context.WritePage(PageTemplate::Standard, movieName, packing + pageName))
        return std::nullopt;
    // One folder in the archive, so unpacking it makes no mess.
    const std::string top = baseName + "/";
    // For the base name "demo" the entries are "demo/demo.htm", "demo/demo.swf" and then
    // "demo/ruffle/" with the player's files. The movie is packed from the working file under its
    // new name, so no copy is made.
    std::vector<TZipEntry> entries = {
        {.name = top + pageName, .sourcePath = packing + pageName, .bytes = {}, .compress = true},
        {.name = top + movieName, .sourcePath = moviePath, .bytes = {}, .compress = true}};
    AddFolderEntries(packing + "ruffle", top + "ruffle/", entries);
    const std::string zipPath = HomeFolder() + baseName + ".zip";
    TShareProgress share(progress, Str("MailPacking"));
    // The callback's false asks the writer to stop; a false from the writer ends the export
    // without a message.
    if (!WriteZipPackage(zipPath, entries, [&](double done) { return share.At(done); }))
        return std::nullopt;
    // Both values go into one arg call, which fills the places in a single pass. With two calls, a
    // "%2" inside a file name would be replaced as well.
    const QString hint = QString::fromStdString(Str("MailPackageHint"))
                             .arg(QString::fromStdString(FileNameOf(zipPath)),
                                  QString::fromStdString(top + pageName));
    return TMailAttachment{.path = zipPath, .type = "application/zip", .hint = hint.toStdString()};
}

}  // namespace

std::string LeftToRightPath(const std::string& path) {
    // U+2066 LEFT-TO-RIGHT ISOLATE ... U+2069 POP DIRECTIONAL ISOLATE
    return "\xE2\x81\xA6" + path + "\xE2\x81\xA9";
}

// Works byte by byte: "a/b" becomes "a_b". The test for c >= 0 spares the bytes of UTF-8 letters,
// which are negative where char is signed. The names "." and ".." need their own test because they
// hold no replaced character, yet mean folders.
std::string MailFileNameOf(const std::string& name) {
    std::string plain;
    for (const char c : name)
        plain += (c == '/' || c == '\\' || (c >= 0 && c < 0x20) || c == 0x7F) ? '_' : c;
    if (plain.empty() || plain == "." || plain == "..")
        return "movie";
    return plain;
}

std::optional<TMailAttachment> MakeMailAttachment(TExportContext& context,
                                                  TFMovieProgress& progress) {
    const std::string baseName = MailFileNameOf(context.ProjectBaseName());
    if (!EnsureFolder(HomeFolder())) {
        context.ShowMessage(BuildText("BuildCannotSave", HomeFolder()));
        return std::nullopt;
    }
    try {
        std::error_code error;
        // A missing stub or a failed check gives false without throwing, and the ZIP archive is
        // made instead.
        if (fs::is_regular_file(HomeFolder() + kProjectorStub, error))
            return MakeProjectorAttachment(context, progress, baseName);
        return MakePackageAttachment(context, progress, baseName);
    } catch (const TFileError& failure) {
        context.ShowMessage(CannotSave(failure));
        return std::nullopt;
    }
}

TExportResult TMailExporter::Run(TExportContext& context) {
    std::unique_ptr<TFMovieProgress> progress = context.MakeProgress();
    progress->SetCaption(Str("MailCaption"));
    const std::optional<TMailAttachment> attachment = MakeMailAttachment(context, *progress);
    if (!attachment) {
        progress->Hide();
        return {};
    }
    const std::string projectName = context.ProjectBaseName();
    if (sender_ == TMailSender::MailProgram) {
        // Hidden before the call, which can wait for many seconds while the event loop runs.
        progress->Hide();
        const bool taken = ComposeWithMailProgram(
            {.subject = QString::fromStdString(BuildText("MailSubjectProgram", projectName)),
             .body = "\n\n" + QString::fromStdString(attachment->hint),
             .attachment = QString::fromStdString(attachment->path)});
        if (!taken)
            context.ShowMessage(Str("MailProblem"));
        return {.made = taken, .pagePath = {}};
    }
    // Only the last extension is swapped, and the attachment's name always has one: "v1.2.zip"
    // becomes "v1.2.eml", so a dot in the project's name does no harm.
    const std::string messagePath = fs::path(attachment->path).replace_extension(".eml").string();
    try {
        TShareProgress share(*progress, Str("MailWriting"));
        const bool written = WriteMailMessageFile(
            {.subject = BuildText("MailSubjectDraft", projectName),
             .text = attachment->hint,
             .attachmentPath = attachment->path,
             .attachmentName = FileNameOf(attachment->path),
             .attachmentType = attachment->type,
             .date = 0},
            messagePath, [&](uint64_t done, uint64_t total) {
                // A total of 0 counts as finished, which avoids a division by zero.
                return share.At(total ? static_cast<double>(done) / total : 1.0);
            });
        progress->Hide();
        if (!written)
            return {};
    } catch (const TFileError& failure) {
        progress->Hide();
        context.ShowMessage(CannotSave(failure));
        return {};
    }
    // The message file exists by now, so the export counts as made even if it cannot be opened;
    // the user is told its path instead.
    if (!context.OpenFile(messagePath))
        context.ShowMessage(BuildText("MailDraftNotOpened", LeftToRightPath(messagePath)));
    return {.made = true, .pagePath = {}};
}

}  // namespace vidlomar
