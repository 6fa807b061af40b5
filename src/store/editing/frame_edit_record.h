#pragma once
// What one edit changed in the frames table, kept so that it can be undone and
// redone: the rows of the frames it changed (by FrameID), before and after,
// every field as it was, nulls included, and the FrameID -> FrameNumber
// numbering of every frame before and after.
//
// The recorder copies every row when the edit begins and compares when it
// ends, so a frame the edit changes is recorded even when nobody named it;
// what is kept is only the changed frames' rows and the two numberings (a few
// kilobytes for a thousand frames). Frames whose rows only moved to another
// number are kept as numbering, not as rows.
//
// Undo and Redo put the rows back and number every frame as recorded; the
// table is then in the order of "FrameNumber;SubFrameID", as loading and the
// frame edits leave it, its index is the one it had, the cursor on its first
// row. The engine's frame count and last frame id are the caller's to scan
// again (TFrameOperations::ScanHighest), the frame files the caller's to put
// back. Single-threaded, like the table.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "table/packed_cells.h"

namespace vidlomar {

class TFrames;

// FrameID -> FrameNumber of every frame, by FrameID.
using TFrameNumbering = std::vector<std::pair<int32_t, int32_t>>;

class TFrameEdit {
  public:
    TFrameEdit() = default;

    // Each expects the table as the edit left it (Undo) or as it found it
    // (Redo); a pending edit of the table is posted first.
    void Undo(TFrames& frames) const;
    void Redo(TFrames& frames) const;

    // Memory the record holds.
    size_t ByteSize() const;
    // Nothing changed.
    bool Empty() const;
    // This edit followed at once by `next` becomes one edit, when both
    // changed the same frames' rows and no numbering (a run of nudges of one
    // object); otherwise false and this stays as it was. When the two cancel
    // out, the result is Empty.
    bool Absorb(const TFrameEdit& next);

    // The frames whose rows are recorded, by FrameID, ascending.
    const std::vector<int32_t>& ChangedFrames() const { return changedFrames_; }
    // Frames the edit removed (deleted) and added (inserted, pasted), by FrameID.
    std::vector<int32_t> RemovedFrames() const;
    std::vector<int32_t> AddedFrames() const;
    const TFrameNumbering& NumberingBefore() const { return *numberingBefore_; }
    const TFrameNumbering& NumberingAfter() const { return *numberingAfter_; }

  private:
    friend class TFrameEditRecorder;
    void Apply(TFrames& frames, const std::vector<TPackedCells>& rows, const TFrameNumbering& from,
               const TFrameNumbering& to) const;

    std::vector<int32_t> changedFrames_;
    std::vector<TPackedCells> rowsBefore_;  // in table order
    std::vector<TPackedCells> rowsAfter_;
    // The same object when the numbering did not change.
    std::shared_ptr<const TFrameNumbering> numberingBefore_ =
        std::make_shared<const TFrameNumbering>();
    std::shared_ptr<const TFrameNumbering> numberingAfter_ = numberingBefore_;
};

// Records an edit: made before the edit changes the table, finished after.
class TFrameEditRecorder {
  public:
    // `touchedFrameIds` are the frames the edit means to change; every other
    // frame it changes is found as well.
    TFrameEditRecorder(TFrames& frames, std::vector<int32_t> touchedFrameIds = {});
    // Before changing a frame not named at the start; costs nothing, since the
    // rows were copied at the start.
    void Touch(int32_t frameId);
    // Posts a pending edit of the table and compares. Frames that appeared are
    // found by themselves. Once only.
    TFrameEdit Finish();

  private:
    struct TRowCopy {
        uint64_t rowId;
        TPackedCells cells;
    };
    TFrames& frames_;
    std::vector<TRowCopy> before_;  // in table order
    bool finished_ = false;
};

}  // namespace vidlomar
