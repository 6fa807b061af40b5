#pragma once
// Bringing another saved movie into the open project: appending all its
// frames after the last one (rows, objects, picture, keystroke, thumbnail and
// audio files, image objects' pictures), or importing its objects onto the
// frames with the same numbers (with the frames' audio).
//
// Three steps, so that nothing is half-appended: the constructor reads and
// checks the other movie; Stage copies its files beside the open project's
// (the long part, with progress that can stop it); Commit puts the files and
// the rows in place at once. Until Commit, and after a failure or a stop,
// the open project's table and files are as they were; whatever was staged
// goes with the object.
//
// Appended frames get FrameIDs after the highest in use that no file of the
// data folder carries, so that the files of deleted frames, kept for undo,
// are not taken over. Every copied object gets a UniqueID of its own (links
// among the copies follow; a link to an object that did not come along is
// dropped) and the Name that ties it to its canvas box; a "go to frame"
// action of an appended object keeps pointing into the appended frames.
//
// Handed the engine with the open project's frames table and pictures; it
// must outlive this object. Single-threaded, like the table.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "append/staged_file_set.h"
#include "table/field_def.h"

namespace vidlomar {

class TCaptureEngine;
class TFrames;

enum class TMovieImportKind {
    AppendFrames,   // every frame after the last
    ImportObjects,  // the objects onto the frames with the same numbers
};

// Why the other movie cannot be brought in; what() is the message to show.
enum class TMovieImportProblem {
    NoOpenProject,  // no frames table is open
    OpenProject,    // the other movie is the open project itself
    Damaged,        // its files cannot be read
    OtherVersion,   // saved by a version of the program this one does not know
    NoFrames,       // it has no frames
    SizeDiffers,    // its pictures are not of the open project's size
};

class TMovieImportError : public std::runtime_error {
  public:
    TMovieImportError(TMovieImportProblem problem, const std::string& what)
        : std::runtime_error(what), problem_(problem) {}
    TMovieImportProblem Problem() const { return problem_; }

  private:
    TMovieImportProblem problem_;
};

// Called after each row of the other movie with how many are done of how
// many; returns false to stop.
using TMovieImportProgress = std::function<bool(int done, int total)>;

struct TMovieImportResult {
    int framesAppended = 0;
    int objectsImported = 0;
    int framesWithNewAudio = 0;  // import: frames whose audio was replaced
    int firstNewFrame = 0;       // append: the number of the first appended frame
};

class TMovieImport {
  public:
    // Reads the project file `otherProjectFile` and its frames table and
    // checks them against the open project. Throws TMovieImportError.
    TMovieImport(TCaptureEngine& engine, const std::string& otherProjectFile,
                 TMovieImportKind kind);
    ~TMovieImport();
    TMovieImport(const TMovieImport&) = delete;
    TMovieImport& operator=(const TMovieImport&) = delete;

    // The other movie's name, its frame count and the number of rows Stage walks.
    const std::string& MovieName() const { return movieName_; }
    int OtherFrameCount() const { return otherFrames_; }
    int StepCount() const;

    // Copies the other movie's files beside the open project's and prepares
    // the rows. False when `progress` asked to stop: nothing is left then.
    // Throws TMovieImportError (a picture of another size, a damaged frame)
    // and TFileError; nothing is left then either. Once only.
    bool Stage(const TMovieImportProgress& progress = {});
    // The open project's frames, by FrameID, whose files Commit replaces
    // (import: the frames that take the other movie's audio).
    std::vector<int32_t> ReplacedFrames() const;
    // Puts files and rows in place, sorts the table, tells the frame list and
    // sets the complete-rebuild flag. Throws TFileError with the project as
    // it was. Only after a Stage that returned true; once only.
    TMovieImportResult Commit();

  private:
    struct TOther;
    struct TPendingRow {
        std::vector<TValue> values;
    };
    struct TAudioChange {
        int32_t frameId = 0;  // the open project's frame
        std::optional<double> mp3Time;
    };

    TFrames& Table() const;
    void StageAppend(const TMovieImportProgress& progress, int& done);
    void StageImport(const TMovieImportProgress& progress, int& done);
    // Stages the picture of an image object under a name of the open
    // project's folder; returns that name.
    std::string StageObjectPicture(const std::string& imageName);
    // Stages the other frame's audio as frame (`frameId`, `frameNumber`)'s;
    // false when the other frame has none.
    bool StageAudio(int32_t otherFrameId, int32_t otherFrameNumber, int32_t frameId,
                    int32_t frameNumber);
    void RenumberObjects(std::vector<TPendingRow>& rows) const;

    TCaptureEngine& engine_;
    TMovieImportKind kind_;
    std::unique_ptr<TOther> other_;
    std::string movieName_;
    int otherFrames_ = 0;
    std::string dataFolder_;
    TStagedFileSet files_;
    std::vector<TPendingRow> rows_;
    std::vector<TAudioChange> audioChanges_;
    // Picture names of image objects as they go into the data folder.
    std::vector<std::pair<std::string, std::string>> pictureNames_;
    int32_t highestNewFrameId_ = 0;
    int appendedFrames_ = 0;
    bool staged_ = false;
    bool committed_ = false;
};

}  // namespace vidlomar
