#pragma once
// The frame list's operations on whole frames of the open project: locating
// the selected frame, deleting, copying and pasting, moving by drop,
// inserting picture, blank and coloured frames, replacing a frame's picture
// and choosing its picture format. Each changes the frames table and the
// frame files, tells the frame list through the engine's frame list events,
// and sets the complete-rebuild flag; the GUI only asks and shows.
//
// Frame numbers are 1-based (0 = no frame). Handed, not owning, the engine
// (with its frames table) and the frame files; both must outlive this
// object. Single-threaded, like the table. Errors: TFileError when a file
// cannot be written, with the table unchanged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "table/field_def.h"

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TFrames;

// The picture encoding of a frame as the Frame menu offers it.
enum class TFrameFormatChoice { Standard, OptimisedColours, Jpeg, HighQuality };

// Where a new frame's picture came from; it decides Format and FullColor.
enum class TInsertedPicture { Picture, JpegPicture, Blank, Coloured };

// The rows of one frame (frame row first, then its objects by SubFrameID),
// each its 44 values in field order, and the files that travel with it.
struct TFrameRows {
    std::vector<std::vector<TValue>> rows;
    int32_t FrameId() const;
};

class TFrameListEdits {
  public:
    TFrameListEdits(TCaptureEngine& engine, TFrameFiles& files);
    TFrameListEdits(const TFrameListEdits&) = delete;
    TFrameListEdits& operator=(const TFrameListEdits&) = delete;

    // Frames in the project (Project().Frames).
    int FrameCount() const;

    // Moves to the frame row of `selectedFrameNumber`; when there is none,
    // numbers the frames anew by FrameID runs in table order once and looks
    // again. False for 0 or a frame still missing.
    bool LocateSelectedFrame(int selectedFrameNumber);

    // Deletes the frames with these numbers (as they are numbered before the
    // call), with their objects; the frames after them move up. Their files
    // stay on disk. Returns how many were deleted.
    int DeleteFrames(std::vector<int> frameNumbers);

    // The rows of frame `frameNumber`; empty when there is none.
    TFrameRows FrameRowsOf(int frameNumber);

    // A copy of frame `copiedFrameNumber` (rows and files, not its audio)
    // before frame `selectedFrameNumber`, which moves up with those after
    // it; after the last frame when `atEnd`, when the selected frame is the
    // last or when none is selected. Returns the copy's number; nothing when
    // there is no frame `copiedFrameNumber`. The whole frame is copied,
    // however many objects it has.
    std::optional<int> PasteFrame(int copiedFrameNumber, int selectedFrameNumber, bool atEnd);

    // The same for rows from elsewhere (another project through the
    // clipboard): `writeFiles` writes the new frame's files under the id it
    // is given, before any row changes; image objects' files it names
    // are its business.
    int PasteRows(const TFrameRows& rows, int selectedFrameNumber, bool atEnd,
                  const std::function<void(int32_t newFrameId)>& writeFiles);

    // Moves frame `source` to place `target` (both 1-based); the frames
    // between shift by one. False when they are equal or out of range.
    bool MoveFrame(int source, int target);

    // Inserts a frame of `picture` (already the project's size) before frame
    // `beforeFrameNumber`, or after the last for 0; its pointer stands where
    // that frame's does. Returns the new frame's number.
    int InsertPictureFrame(const TBitmap& picture, int beforeFrameNumber, TInsertedPicture kind);

    // Rewrites frame `frameNumber`'s picture and thumbnail; when a write
    // fails both stay as they were. False when there is no such frame.
    bool ReplaceFramePicture(int frameNumber, const TBitmap& picture);

    // Format and FullColor of the frame row. False when there is no frame.
    bool SetFrameFormat(int frameNumber, TFrameFormatChoice choice);
    // What the Frame menu ticks for the frame; nothing when there is none.
    std::optional<TFrameFormatChoice> FrameFormat(int frameNumber);

    // Tells the next build not to reuse its cached pictures.
    void SetCompleteRebuild();

    // A FrameID no frame uses and no file of the data folder carries: files
    // of deleted frames stay on disk and must not be taken over.
    int32_t FreshFrameId();

  private:
    TFrames& Table();
    int PlaceRows(const TFrameRows& rows, int32_t newId, int selectedFrameNumber, bool atEnd);
    // Sorts on FrameNumber;SubFrameID and tells the list it holds the frames anew.
    void Resorted();

    TCaptureEngine& engine_;
    TFrameFiles& files_;
};

}  // namespace vidlomar
