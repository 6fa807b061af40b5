#pragma once
// The operations on the open project's frames table: lookups of a frame's
// fields, counting, numbering, deleting and copying rows. The frame count and
// the last frame id they change are those of the settings and the capture
// state handed in. Single-threaded, like the table.

#include <string>
#include <string_view>

#include "engine/capture_state.h"
#include "engine/engine_settings.h"
#include "engine/frame_file_copier.h"
#include "engine/frame_list_events.h"
#include "engine/frame_selector.h"

namespace vidlomar {

class TFrames;

class TFrameOperations {
  public:
    TFrameOperations(TEngineSettings& settings, TCaptureState& capture)
        : settings_(settings), capture_(capture) {}
    TFrameOperations(const TFrameOperations&) = delete;
    TFrameOperations& operator=(const TFrameOperations&) = delete;

    // --- Collaborators (handed in, not owned) -------------------------------
    void SetFramesTable(TFrames* frames) { frames_ = frames; }
    TFrames* FramesTable() const { return frames_; }
    // Told when the frames are numbered anew; nullptr tells no one.
    void SetFrameListEvents(TFrameListEvents* events) {
        listEvents_ = events ? events : &noListEvents_;
    }
    // nullptr restores the copier that copies nothing.
    void SetFrameFileCopier(TFrameFileCopier* copier) { copier_ = copier ? copier : &noCopier_; }

    // These throw TTableError when no frames table was handed in. Lookups set
    // an index on the table ("FrameNumber", "FrameID", ...) and leave it set;
    // walks follow the table's current index. Where an operation writes the
    // fields it walks by, it takes the walk order first, then writes.

    // Sets the index to "FrameNumber" and moves to the frame row of frame `frameNumber`.
    bool LocateFrame(int frameNumber);
    // A field of frame `frameNumber`'s row: "Error" when there is no frame `frameNumber`, "Frame n"
    // for the Caption selector, empty for an unknown selector.
    std::string FrameValue(int frameNumber, TFrameSelector selector);
    // The same as an integer: -1 when there is no frame `frameNumber`, 0 for Caption or an
    // unknown selector. TConvertError when the field holds text that is no number.
    int FrameValueAsInteger(int frameNumber, TFrameSelector selector);
    // Sets the selected field of frame `frameNumber` from text and posts; nothing when
    // there is no frame `frameNumber` or the selector names no field.
    void SetFrameValue(int frameNumber, TFrameSelector selector, std::string_view text);
    // The named field as a floating value. The frame is located only when the
    // current row is not already of frame `frameNumber`, so an object row of frame `frameNumber` is
    // read as it stands. 0 when there is no frame `frameNumber`.
    double FrameFloat(int frameNumber, std::string_view fieldName);
    // The SubFrameID for a new object on frame `frameId`: its highest plus one,
    // 2 when it has none above 0. Leaves the index on "FrameID", no range.
    int NextSubFrameID(int frameId);
    // 1 plus the number of changes of FrameNumber along the walk, counting from
    // frame 1: the frame count when the walk starts at frame 1 (1 when empty).
    int CountFrames();
    // The last frame id := highest FrameID, Project().Frames := highest FrameNumber.
    void ScanHighest();
    // Numbers the walk from 1, one up at every row whose FrameID differs from
    // the previous row's or whose SubFrameID is lower.
    void RenumberByFrame();
    // Numbers each run of equal FrameIDs along the walk, from 1.
    void RenumberByFrameID();
    // Frame numbers run 1..N without gaps. When the numbers in use are not
    // 1..N (a gap, a number below 1, a null), each becomes its place among
    // them, so the frames keep their order and every row its frame; a frame's
    // files follow its FrameID, not its number. Returns N, the frame count.
    int CloseFrameNumberGaps();
    // Deletes the current row's frame with all its rows, tells the frame
    // list that the frames are numbered anew, numbers the frames above it one lower, and lowers
    // Project().Frames and the last frame id by one.
    void DeleteFrame();
    // With the index "FrameNumber;FrameID": a row whose FrameNumber and
    // SubFrameID (as text) equal the previous row's gets that SubFrameID + 1.
    void RepairSubFrameIDs();
    // Copies the current row of `source` (an object) onto the frame of this
    // table with the same FrameNumber, as its newest object; an image object's
    // picture is copied from `sourceFolder`. False when there is no such frame.
    bool CopyObjectFrom(TFrames& source, const std::string& sourceFolder);
    // Appends a copy of the current row of `source`. A frame row becomes a new
    // last frame (new FrameID, FrameNumber = Project().Frames + 1, image files copied
    // from `sourceFolder`); object rows join the newest frame.
    void CopyRowFrom(TFrames& source, const std::string& sourceFolder);

    // Clamps every row's MouseX to 0..width-1 and MouseY to 0..height-1
    // (nulls stay null).
    void ClampMousePositions(int widthPx, int heightPx);

  private:
    TFrames& Table() const;
    // Copies the picture of an image or rollover image row of `source`.
    void CopyObjectPicture(TFrames& source, const std::string& sourceFolder);

    TEngineSettings& settings_;
    TCaptureState& capture_;
    TFrames* frames_ = nullptr;
    TFrameListEvents noListEvents_;
    TFrameListEvents* listEvents_ = &noListEvents_;
    TNoFrameFileCopier noCopier_;
    TFrameFileCopier* copier_ = &noCopier_;
};

}  // namespace vidlomar
