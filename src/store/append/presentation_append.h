#pragma once
// Appending the pages of a presentation or a PDF to the open project: the
// converter makes a project of the projects folder of its own from the
// document, at the open project's picture size, and that project is appended
// as any other movie (movie_append.h), then deleted, whatever happened.
//
// Handed the engine with the open project; it must outlive this object.
// Blocks the calling thread; progress is reported on it.

#include <memory>
#include <optional>
#include <string>

#include "append/movie_append.h"
#include "projectlist/presentation_import.h"

namespace vidlomar {

class TCaptureEngine;

// The name the converted project is made under in the projects folder.
inline constexpr const char* kConvertedPresentationName = "vidlomarprgRAD8";

class TPresentationAppend {
  public:
    // Pages become frames of the open project's picture size, or of
    // `widthPx` x `heightPx` when it has no frames yet.
    TPresentationAppend(TCaptureEngine& engine, std::string documentPath, int widthPx,
                        int heightPx);
    // The converted project goes, with its data folder.
    ~TPresentationAppend();
    TPresentationAppend(const TPresentationAppend&) = delete;
    TPresentationAppend& operator=(const TPresentationAppend&) = delete;

    // Converts the document and reads the result for appending. False when
    // `options.progress` asked to stop. Throws TImportError (the converter
    // and its tools) and TMovieImportError. The open project is untouched.
    bool Convert(const TImportOptions& options);
    // The append of the converted pages; only after Convert returned true.
    TMovieImport& Append() { return *append_; }
    int PageCount() const { return pages_; }

  private:
    TCaptureEngine& engine_;
    std::string document_;
    int widthPx_;
    int heightPx_;
    std::string projectFile_;
    int pages_ = 0;
    std::unique_ptr<TMovieImport> append_;
};

}  // namespace vidlomar
