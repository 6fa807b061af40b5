#pragma once
// The files of an export beside the movie: the page with the player's files
// in a "ruffle/" folder beside it, the projector, and the index page of a
// multi-project export. Plain C++; throws typed errors whose message is the
// one the user sees.

#include <stdexcept>
#include <string>
#include <vector>

#include "movie_page.h"

namespace vidlomar {

// The export could not write its files; the message says which and why.
class TPageExportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The folder the user typed, as the export writes into it: its last name cut
// before its first "." ("Movies.old" is "Movies"), ending in "/".
std::string ExportFolderOf(const std::string& folderText);
// The page beside `moviePath`: its file name up to the first "." + ".htm".
std::string PagePathOf(const std::string& moviePath);

// The player's files that go beside a page: the regular files of
// `playerFolder` but source maps, sorted. Throws TPageExportError when the
// folder has no "ruffle.js".
std::vector<std::string> PlayerFilesOf(const std::string& playerFolder);

struct TPageFiles {
    std::string templatePath;  // the template file to fill
    std::string playerFolder;  // the player's files ("ruffle.js" and what it loads)
    std::string pagePath;      // where the page goes
    TPageValues values;
};

// Reads and checks the template, copies the player's files into "ruffle/"
// beside the page (a file already there with the same size is kept), then
// writes the page beside its target and renames it over it. Throws
// TPageTemplateError for the template and TPageExportError for the player's
// files and the page; a page that was there stays whole on any failure.
void WritePageFiles(const TPageFiles& files);

// The projector: the stub's bytes, the flags word (bit 0: windowed), then
// the movie; the movie is removed afterwards. Throws TPageExportError when
// the stub is missing (naming it and where it goes) or the file cannot be
// written, leaving neither a projector nor a changed movie.
void MakeProjectorFile(const std::string& stubPath, const std::string& swfPath,
                       const std::string& exePath, bool windowed);

// One line of the multi-export's index page: a link to `pageFileName` with
// `title` (the file name without its last four characters when empty),
// then `information`. The texts are escaped; the information is plain text.
std::string MovieIndexLine(const std::string& pageFileName, const std::string& title,
                           const std::string& information);
// The information of a movie's line in the index from the project's `info`:
// the statistics of a build (they name the lowest stream) become the play
// time in brackets; anything else stays as it is.
std::string MovieIndexInformation(const std::string& info, const std::string& playTimeText);
// The whole index page around its lines, titled `title`.
std::string MovieIndexPage(const std::string& title, const std::string& lines);

}  // namespace vidlomar
