/*
 * Writes what goes with an exported movie: its page with the player's files, the projector, and
 * the text of an index page. WritePageFiles is the longest path: it fills the template, has
 * CopyPlayerFiles bring over what PlayerFilesOf lists, and writes the page last. The index
 * functions only build strings and touch no file. A TFileError caught here is rethrown as
 * TPageExportError with a text for the user.
 */
#include "page_export.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "build_texts.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "strings/string_table.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

// Keeps the last slash, so that a name can be appended directly; a path without a slash gives an
// empty string, which stands for the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Copies the player's files; one of the same size already there is the
// same release (its file names carry a hash of their content).
void CopyPlayerFiles(const std::string& playerFolder, const std::string& targetFolder) {
    // Listed before the target folder is made, so a missing player throws without leaving an empty
    // folder behind.
    const std::vector<std::string> files = PlayerFilesOf(playerFolder);
    if (!EnsureFolder(targetFolder))
        throw TPageExportError(BuildText("BuildCannotSave", targetFolder));
    for (const std::string& file : files) {
        const fs::path target = fs::path(targetFolder) / fs::path(file).filename();
        std::error_code sizeError;
        std::error_code sourceError;
        // file_size returns the same maximum value for any failure, so two failed calls would
        // compare equal; the error codes tested after the comparison prevent that skip.
        if (fs::is_regular_file(target, sizeError) &&
            fs::file_size(target, sizeError) == fs::file_size(file, sourceError) && !sizeError &&
            !sourceError)
            continue;
        try {
            WriteFileAtomically(target.string(), ReadFileBytes(file));
        } catch (const TFileError& failure) {
            throw TPageExportError(BuildText("BuildCannotSave", failure.Path()));
        }
    }
}

}  // namespace

std::vector<std::string> PlayerFilesOf(const std::string& playerFolder) {
    std::error_code error;
    if (!fs::is_regular_file(fs::path(playerFolder) / "ruffle.js", error))
        throw TPageExportError(BuildText("PagePlayerMissing", playerFolder));
    std::vector<std::string> files;
    // If the folder cannot be opened, the iterator is at its end at once, the loop body never
    // runs, and the error is reported below.
    for (const fs::directory_entry& entry : fs::directory_iterator(playerFolder, error)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && entry.path().extension() != ".map")
            files.push_back(entry.path().string());
    }
    if (error)
        throw TPageExportError(BuildText("PagePlayerMissing", playerFolder));
    // Directory order is unspecified; sorting makes the list independent of it.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ExportFolderOf(const std::string& folderText) {
    std::string folder = folderText;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // In "/a/Movies.old" the last name starts at 3 and its dot is at 9, so the folder is cut to
    // "/a/Movies"; dots in parent folders don't count.
    const size_t lastName = folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1;
    const size_t dot = folder.find('.', lastName);
    // A name that begins with "." is a hidden folder, not a name with an extension.
    if (dot != std::string::npos && dot > lastName)
        folder.resize(dot);
    return WithTrailingSlash(folder);
}

std::string PagePathOf(const std::string& moviePath) {
    const std::string name = FileNameOf(moviePath);
    return FolderOf(moviePath) + name.substr(0, name.find('.')) + ".htm";
}

void WritePageFiles(const TPageFiles& files) {
    // Filled before anything is written, so a bad template leaves the export folder untouched.
    const std::string page = FillPageTemplate(ReadPageTemplate(files.templatePath), files.values);
    const std::string folder = FolderOf(files.pagePath);
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(folder, error))
        throw TPageExportError(BuildText("BuildCannotSave", files.pagePath));
    CopyPlayerFiles(files.playerFolder, folder + "ruffle/");
    try {
        WriteFileAtomically(files.pagePath, page);
    } catch (const TFileError&) {
        throw TPageExportError(BuildText("BuildCannotSave", files.pagePath));
    }
}

void MakeProjectorFile(const std::string& stubPath, const std::string& swfPath,
                       const std::string& exePath, bool windowed) {
    std::string stub;
    std::string movie;
    try {
        stub = ReadFileBytes(stubPath);
    } catch (const TFileError&) {
        throw TPageExportError(BuildText("ProjectorStubMissing", stubPath));
    }
    try {
        movie = ReadFileBytes(swfPath);
    } catch (const TFileError&) {
        throw TPageExportError(BuildText("BuildFileNotFound", swfPath));
    }
    const char flags[2] = {static_cast<char>(windowed ? 1 : 0), 0};
    // The length is given explicitly because the flag bytes can be zero, which would end a C
    // string early. The pieces only view stub, flags and movie, which must live until the write is
    // done.
    const std::string_view pieces[] = {stub, std::string_view(flags, 2), movie};
    try {
        WriteFileAtomically(exePath, pieces);
    } catch (const TFileError&) {
        throw TPageExportError(BuildText("BuildCannotSave", exePath));
    }
    std::error_code ignored;
    // Reached only after the projector was written, so a failed export keeps the movie; failing to
    // remove it is not reported.
    fs::remove(swfPath, ignored);
}

std::string MovieIndexLine(const std::string& pageFileName, const std::string& title,
                           const std::string& information) {
    std::string shown = title;
    if (shown.empty())
        shown = pageFileName.size() > 4 ? pageFileName.substr(0, pageFileName.size() - 4)
                                        : pageFileName;
    // The file name is escaped twice: first for the URL, then for the HTML attribute that holds
    // it.
    std::string line = "<a href=\"" + HtmlEscape(UrlSegmentEscape(pageFileName)) + "\">" +
                       HtmlEscape(shown) + "</a> ";
    if (!information.empty())
        line += HtmlEscape(information) + "<br><br>";
    return line;
}

std::string MovieIndexInformation(const std::string& info, const std::string& playTimeText) {
    // Projects of the old program carry the English label.
    for (const std::string& label :
         {std::string("Lowest Stream:"), Str("InfoLowestStream") + ":"}) {
        if (info.find(label) != std::string::npos)
            return "[" + playTimeText + "]";
    }
    return info;
}

// `lines` goes in unescaped, because it holds markup such as MovieIndexLine makes; only the title
// is escaped here.
std::string MovieIndexPage(const std::string& title, const std::string& lines) {
    return "<!DOCTYPE html>\n<html dir=\"auto\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           HtmlEscape(title) +
           "</title>\n<style>body{font-family:sans-serif;max-width:48rem;margin:2rem auto;"
           "padding:0 "
           "1rem;line-height:1.5}body>a{display:block;font-weight:bold;margin-top:.5rem}</"
           "style>\n</head>\n<body>\n<h1>" +
           HtmlEscape(title) + "</h1>\n" + lines + "</body>\n</html>\n";
}

}  // namespace vidlomar
