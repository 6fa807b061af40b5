/*
 * The constructor settles the page size, Convert runs the converter and builds the append over the
 * project it made, and the destructor deletes that project. projectFile_ ties the last two
 * together: it is empty until a conversion has succeeded, and then there is nothing to delete.
 */
#include "append/presentation_append.h"

#include <utility>

#include "engine/capture_engine.h"
#include "errors.h"

namespace vidlomar {

TPresentationAppend::TPresentationAppend(TCaptureEngine& engine, std::string documentPath,
                                         int widthPx, int heightPx)
    : engine_(engine), document_(std::move(documentPath)), widthPx_(widthPx), heightPx_(heightPx) {
    if (engine_.Settings().Project().Frames > 0) {
        // When the size of frame 1 cannot be had, the caller's width and height stand.
        if (const std::optional<TBitmapSize> size = engine_.FramePictureSize(1)) {
            widthPx_ = size->Width;
            heightPx_ = size->Height;
        }
    }
}

TPresentationAppend::~TPresentationAppend() {
    append_.reset();
    if (projectFile_.empty())
        return;
    try {
        engine_.Folders().DeleteProject(projectFile_);
    } catch (const TFileError&) {
        // What is left is an ordinary project of the list; the user may delete it.
    }
}

bool TPresentationAppend::Convert(const TImportOptions& options) {
    TImportOptions converting = options;
    converting.projectName = kConvertedPresentationName;
    const std::optional<TImportedProject> converted =
        ImportPresentation(document_, widthPx_, heightPx_, converting);
    if (!converted)
        return false;
    // Kept before the append is made: should that constructor throw, the destructor still knows
    // which project to delete.
    projectFile_ = converted->projectFile;
    pages_ = converted->frames;
    append_ = std::make_unique<TMovieImport>(engine_, projectFile_, TMovieImportKind::AppendFrames);
    return true;
}

}  // namespace vidlomar
