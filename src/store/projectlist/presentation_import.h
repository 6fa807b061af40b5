#pragma once
// Importing a presentation or a PDF as a new project of the projects folder:
// LibreOffice turns a presentation into a PDF, pdftoppm turns the PDF's pages
// into pictures, and each page becomes a frame of the requested size.
//
// Works on an engine and frames table of its own, so the open project is
// never touched. Blocks the calling thread; the progress callback is called
// on it.

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "records.h"

namespace vidlomar {

// The import could not be done; the message says why (a missing tool names
// it and its package). Nothing was left in the projects folder.
class TImportError : public std::runtime_error {
  public:
    TImportError(std::string sourcePath, const std::string& what)
        : std::runtime_error(what), sourcePath_(std::move(sourcePath)) {}
    const std::string& SourcePath() const { return sourcePath_; }

  private:
    std::string sourcePath_;
};

enum class TImportStage {
    Converting,  // the presentation becomes a PDF (no page count yet)
    Rendering,   // the PDF's pages become pictures (no page count yet)
    Frames,      // page `done` of `total` became a frame
};

struct TImportProgress {
    TImportStage stage = TImportStage::Converting;
    int done = 0;
    int total = 0;
};

// Returns false to cancel; asked often while an outside program runs.
using TImportProgressFn = std::function<bool(const TImportProgress&)>;

struct TImportOptions {
    TImportProgressFn progress;
    // Where the tools are looked up (":"-separated); empty: $PATH.
    std::string searchPath;
    // Each outside program is stopped after this long.
    std::chrono::seconds converterTimeout{300};
    // The preferences' defaults the new project starts with.
    TMovieDefaults movieDefaults;
    // The new project's name (" (2)", ... when taken); empty: the document's.
    std::string projectName;
};

struct TImportedProject {
    std::string name;         // the project's caption in the list
    std::string projectFile;  // full path of its ".vqp"
    int frames = 0;
};

// Makes the project "<document name>" (" (2)", " (3)", ... when taken) in
// the projects folder, one frame per page, each page fitted into
// frameWidthPx x frameHeightPx on white. A ".pdf" (by its extension, letter
// case ignored) goes to pdftoppm directly, any other document through
// LibreOffice first. nullopt when cancelled. Throws TImportError; after a
// cancel or an error no project, data folder or temporary file remains.
std::optional<TImportedProject> ImportPresentation(const std::string& sourcePath, int frameWidthPx,
                                                   int frameHeightPx,
                                                   const TImportOptions& options = {});

// The document's file name made a project name: without its extension and
// the characters a project name may not hold; "Presentation" when nothing
// is left.
std::string ImportedProjectName(const std::string& sourcePath);

}  // namespace vidlomar
