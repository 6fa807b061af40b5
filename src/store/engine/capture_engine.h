#pragma once
// The capture and project engine: the one object that holds the open project's
// settings and state and does the work on its frames table and files. The main
// window creates it at start-up and frees it at exit.
//
// It is handed, and does not own, the frames table, the frame list view and the
// file copier; each must outlive its use. Single-threaded, like the table.
//
// The work is split by subject over files of their own; the frames table
// operations are in capture_engine_frames.cpp.

#include <string>
#include <string_view>

#include "engine/frame_file_copier.h"
#include "engine/frame_list_view.h"
#include "engine/frame_selector.h"
#include "records.h"

namespace vidlomar {

class TFrames;

class TCaptureEngine {
  public:
    TCaptureEngine() = default;
    TCaptureEngine(const TCaptureEngine&) = delete;
    TCaptureEngine& operator=(const TCaptureEngine&) = delete;

    // --- Collaborators (handed in, not owned) -------------------------------
    void SetFramesTable(TFrames* frames) { frames_ = frames; }
    TFrames* FramesTable() const { return frames_; }
    // May stay unset: the operations then leave the list alone.
    void SetFrameListView(TFrameListView* view) { listView_ = view; }
    // nullptr restores the copier that copies nothing.
    void SetFrameFileCopier(TFrameFileCopier* copier) { copier_ = copier ? copier : &noCopier_; }

    // --- Project settings (keys of the project file) ------------------------
    int Frames = 0;  // "Frames": the number of frames

    // --- Project state --------------------------------------------------------
    int lastFrameId = 0;      // highest FrameID in use; the id of the frame being recorded
    int nextFrameNumber = 1;  // frame number of the next recorded frame
    // -1: new movie, recorded frames are appended; -2: frames recorded into the
    // open project are appended; 0 and up: they go after the current frame.
    int insertAt = -1;
    // The preferences' defaults for new projects and movies, refreshed
    // whenever the preferences are loaded or saved.
    TMovieDefaults movieDefaults;

    // --- Frames table operations ----------------------------------------------
    // These throw TTableError when no frames table was handed in. Lookups set
    // an index on the table ("FrameNumber", "FrameID", ...) and leave it set;
    // walks follow the table's current index. Where an operation writes the
    // fields it walks by, it takes the walk order first, then writes.

    // Sets the index to "FrameNumber" and moves to the frame row of frame n.
    bool LocateFrame(int frameNumber);
    // A field of frame n's row: "Error" when there is no frame n, "Frame n"
    // for the Caption selector, empty for an unknown selector.
    std::string FrameValue(int frameNumber, TFrameSelector selector);
    // The same as an integer: -1 when there is no frame n, 0 for Caption or an
    // unknown selector. TConvertError when the field holds text that is no number.
    int FrameValueAsInteger(int frameNumber, TFrameSelector selector);
    // Sets the selected field of frame n from text and posts; nothing when
    // there is no frame n or the selector names no field.
    void SetFrameValue(int frameNumber, TFrameSelector selector, std::string_view text);
    // The named field as a floating value. The frame is located only when the
    // current row is not already of frame n, so an object row of frame n is
    // read as it stands. 0 when there is no frame n.
    double FrameFloat(int frameNumber, std::string_view fieldName);
    // The SubFrameID for a new object on frame `frameId`: its highest plus one,
    // 2 when it has none above 0. Leaves the index on "FrameID", no range.
    int NextSubFrameID(int frameId);
    // 1 plus the number of changes of FrameNumber along the walk, counting from
    // frame 1: the frame count when the walk starts at frame 1 (1 when empty).
    int CountFrames();
    // lastFrameId := highest FrameID, Frames := highest FrameNumber.
    void ScanHighest();
    // Numbers the walk from 1, one up at every row whose FrameID differs from
    // the previous row's or whose SubFrameID is lower.
    void RenumberByFrame();
    // Numbers each run of equal FrameIDs along the walk, from 1.
    void RenumberByFrameID();
    // Deletes the current row's frame n with all its rows, renames the list
    // items, numbers the frames above n one lower, and lowers Frames and
    // lastFrameId by one.
    void DeleteFrame();
    // With the index "FrameNumber;FrameID": a row whose FrameNumber and
    // SubFrameID (as text) equal the previous row's gets that SubFrameID + 1.
    void RepairSubFrameIDs();
    // Copies the current row of `source` (an object) onto the frame of this
    // table with the same FrameNumber, as its newest object; an image object's
    // picture is copied from `sourceFolder`. False when there is no such frame.
    bool CopyObjectFrom(TFrames& source, const std::string& sourceFolder);
    // Appends a copy of the current row of `source`. A frame row becomes a new
    // last frame (new FrameID, FrameNumber = Frames + 1, image files copied
    // from `sourceFolder`); object rows join the newest frame.
    void CopyRowFrom(TFrames& source, const std::string& sourceFolder);
    // Captions the list items "Frame 1", "Frame 2", ...
    void RenameListItems();

  private:
    TFrames& Table() const;
    // Copies the picture of an image or rollover image row of `source`.
    void CopyObjectPicture(TFrames& source, const std::string& sourceFolder);

    TFrames* frames_ = nullptr;
    TFrameListView* listView_ = nullptr;
    TNoFrameFileCopier noCopier_;
    TFrameFileCopier* copier_ = &noCopier_;
};

}  // namespace vidlomar
