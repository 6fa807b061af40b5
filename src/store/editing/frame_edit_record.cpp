/*
 * Records an edit of the frames table as the rows of the changed frames before and after it,
 * together with two lists that give each frame id its number, and replays it in either direction.
 * The recorder copies the stored rows when it is built, and Finish compares them with the table by
 * row id. Rows that merely took their frame's new number are left to the number lists, so
 * inserting one frame does not store the rows of the frames behind it. Undo and Redo share Apply,
 * which expects the table as the edit, or its undoing, left it. Absorb joins an edit with the one
 * that follows it.
 */
#include "editing/frame_edit_record.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "table/table_error.h"

namespace vidlomar {
namespace {

// The field codes serve as cell positions, so the values of TFrameField must match the order of
// cells in a packed row.
constexpr size_t kFrameNumberCell = static_cast<size_t>(TFrameField::FrameNumber);
constexpr size_t kFrameIdCell = static_cast<size_t>(TFrameField::FrameID);
constexpr size_t kSubFrameIdCell = static_cast<size_t>(TFrameField::SubFrameID);

// An Integer cell; a null reads as 0, as the table reads it.
int32_t IntegerCell(const TPackedCells& cells, size_t cell) {
    const TValue value = cells.Value(cell);
    const auto* integer = std::get_if<int32_t>(&value);
    return integer ? *integer : 0;
}

int32_t FrameIdOf(const TPackedCells& cells) {
    return IntegerCell(cells, kFrameIdCell);
}

// The number of each frame: its frame row's, or its first row's when it has
// none.
template <typename Rows, typename CellsOf>
std::shared_ptr<const TFrameNumbering> NumberingOf(const Rows& rows, CellsOf cellsOf) {
    // The flag says whether the number came from a frame row. If frame 7 first shows an object row
    // numbered 3 and then its frame row numbered 4, the 4 replaces the 3; rows after that no
    // longer change it.
    std::unordered_map<int32_t, std::pair<int32_t, bool>> numbers;  // number, from a frame row
    for (const auto& row : rows) {
        const TPackedCells& cells = cellsOf(row);
        const bool frameRow = IntegerCell(cells, kSubFrameIdCell) == kFrameRowSubFrameID;
        const auto [it, added] =
            numbers.try_emplace(FrameIdOf(cells), IntegerCell(cells, kFrameNumberCell), frameRow);
        if (!added && frameRow && !it->second.second)
            it->second = {IntegerCell(cells, kFrameNumberCell), true};
    }
    auto numbering = std::make_shared<TFrameNumbering>();
    numbering->reserve(numbers.size());
    for (const auto& [id, number] : numbers)
        numbering->emplace_back(id, number.first);
    // The map has no fixed order. Sorting by id lets NumberOf search by halves and makes two
    // numberings with the same content compare equal.
    std::sort(numbering->begin(), numbering->end());
    return numbering;
}

// The number of frame `frameId`; nothing when it has none.
const int32_t* NumberOf(const TFrameNumbering& numbering, int32_t frameId) {
    // Paired with the smallest number, the id sorts ahead of any real entry for that frame, so the
    // search lands on the entry itself or, when there is none, on the next id.
    const auto it = std::lower_bound(numbering.begin(), numbering.end(),
                                     std::make_pair(frameId, std::numeric_limits<int32_t>::min()));
    return it != numbering.end() && it->first == frameId ? &it->second : nullptr;
}

// The row's FrameNumber cell holds exactly the numbering's number of its frame.
bool NumberedAs(const TPackedCells& cells, const TFrameNumbering& numbering) {
    const int32_t* number = NumberOf(numbering, FrameIdOf(cells));
    return number && cells.Compare(kFrameNumberCell, TValue{*number}) == 0;
}

// The result is in ascending order of id, because `from` is sorted.
std::vector<int32_t> FramesMissingFrom(const TFrameNumbering& from, const TFrameNumbering& in) {
    std::vector<int32_t> missing;
    for (const auto& [id, number] : from) {
        if (!NumberOf(in, id))
            missing.push_back(id);
    }
    return missing;
}

// The stored rows are in the order of "FrameNumber;SubFrameID".
bool SortedByFrame(TFrames& frames) {
    bool sorted = true;
    const TPackedCells* previous = nullptr;
    frames.ForEachStoredRow([&](TBookmark, const TPackedCells& cells) {
        // The walk goes on after the first row out of order, but the remaining rows are no longer
        // compared. Rows with equal keys count as sorted.
        if (!sorted)
            return;
        if (previous) {
            const int byNumber = previous->Compare(kFrameNumberCell, cells);
            sorted =
                byNumber < 0 || (byNumber == 0 && previous->Compare(kSubFrameIdCell, cells) <= 0);
        }
        previous = &cells;
    });
    return sorted;
}

}  // namespace

// --- TFrameEdit ---------------------------------------------------------------

void TFrameEdit::Undo(TFrames& frames) const {
    Apply(frames, rowsBefore_, *numberingAfter_, *numberingBefore_);
}

void TFrameEdit::Redo(TFrames& frames) const {
    Apply(frames, rowsAfter_, *numberingBefore_, *numberingAfter_);
}

// `from` is the numbering the table has now and `to` the one it shall get. Rows of changed frames
// are deleted and replaced as a whole by `rows`; rows of the other frames stay and at most get a
// new number.
void TFrameEdit::Apply(TFrames& frames, const std::vector<TPackedCells>& rows,
                       const TFrameNumbering& from, const TFrameNumbering& to) const {
    if (!frames.Active())
        throw TTableError("the frames table is closed");
    // A row still being edited is stored first, so that the walk below sees its final cells.
    frames.Post();
    const std::string index = frames.IndexFieldNames();
    TControlsDisabled quiet(frames);
    frames.CancelRange();

    const std::unordered_set<int32_t> changed(changedFrames_.begin(), changedFrames_.end());
    // The walk just collects bookmarks; the table is changed afterwards, so no row is altered or
    // deleted while the stored rows are being walked.
    std::vector<TBookmark> removed;
    std::vector<std::pair<TBookmark, int32_t>> renumbered;
    frames.ForEachStoredRow([&](TBookmark row, const TPackedCells& cells) {
        const int32_t id = FrameIdOf(cells);
        if (changed.count(id)) {
            removed.push_back(row);
            return;
        }
        const int32_t* now = NumberOf(from, id);
        const int32_t* then = NumberOf(to, id);
        // Undoing the insertion of a frame ahead of frame id 9 may find from 5 and to 4: rows of
        // frame 9 that hold 5 get 4. A frame missing from either numbering, or with the same
        // number in both, is left alone.
        if (now && then && *now != *then && cells.Compare(kFrameNumberCell, TValue{*now}) == 0)
            renumbered.emplace_back(row, *then);
    });
    for (const auto& [row, number] : renumbered) {
        frames.GotoBookmark(row);
        frames.Edit();
        frames.Field(TFrameField::FrameNumber).SetInteger(number);
        frames.Post();
    }
    for (const TBookmark row : removed) {
        frames.GotoBookmark(row);
        frames.Delete();
    }
    // The rows are appended and so land behind the others, which is why the order is checked
    // below. Values go to fields by position.
    for (const TPackedCells& cells : rows) {
        frames.Append();
        const std::vector<TValue> values = cells.Values();
        for (size_t i = 0; i < values.size(); ++i)
            frames.Field(static_cast<int>(i)).SetValue(values[i]);
        frames.Post();
    }
    // Sorting is skipped when the stored rows are already in order, as they can be when the
    // changed frame is the last one.
    if (!SortedByFrame(frames))
        frames.SortOn(kByFrameNumberAndSubFrame);
    frames.SetIndexFieldNames(index);
    frames.First();
}

// Counts capacity and not size, since that is the memory held. A numbering shared by both sides is
// counted once.
size_t TFrameEdit::ByteSize() const {
    size_t bytes = sizeof(*this) + changedFrames_.capacity() * sizeof(int32_t);
    for (const auto* rows : {&rowsBefore_, &rowsAfter_}) {
        bytes += rows->capacity() * sizeof(TPackedCells);
        for (const TPackedCells& cells : *rows)
            bytes += cells.ByteSize();
    }
    bytes += sizeof(TFrameNumbering) +
             numberingBefore_->capacity() * sizeof(TFrameNumbering::value_type);
    if (numberingAfter_ != numberingBefore_) {
        bytes += sizeof(TFrameNumbering) +
                 numberingAfter_->capacity() * sizeof(TFrameNumbering::value_type);
    }
    return bytes;
}

bool TFrameEdit::Empty() const {
    // The pointers are compared first: Finish lets both sides share one numbering when nothing was
    // renumbered, which spares comparing the contents.
    return changedFrames_.empty() &&
           (numberingAfter_ == numberingBefore_ || *numberingAfter_ == *numberingBefore_);
}

// Joins two edits of the same frames when neither renumbers: "a" to "ab" followed by "ab" to "abc"
// becomes "a" to "abc". On false this edit is unchanged, and the caller has to keep `next`
// separately.
bool TFrameEdit::Absorb(const TFrameEdit& next) {
    const auto renumbers = [](const TFrameEdit& edit) {
        return edit.numberingAfter_ != edit.numberingBefore_ &&
               *edit.numberingAfter_ != *edit.numberingBefore_;
    };
    if (renumbers(*this) || renumbers(next) || changedFrames_ != next.changedFrames_ ||
        rowsAfter_.size() != next.rowsBefore_.size())
        return false;
    // `next` must start where this one ended.
    for (size_t i = 0; i < rowsAfter_.size(); ++i) {
        if (!rowsAfter_[i].SameCells(next.rowsBefore_[i]))
            return false;
    }
    rowsAfter_ = next.rowsAfter_;
    // The second edit may have taken the first one back. The joined edit is then emptied, so that
    // Empty reports true and a replay changes no row.
    const bool undone =
        rowsAfter_.size() == rowsBefore_.size() &&
        std::equal(rowsAfter_.begin(), rowsAfter_.end(), rowsBefore_.begin(),
                   [](const TPackedCells& a, const TPackedCells& b) { return a.SameCells(b); });
    if (undone) {
        changedFrames_.clear();
        rowsBefore_.clear();
        rowsAfter_.clear();
    }
    return true;
}

std::vector<int32_t> TFrameEdit::RemovedFrames() const {
    return FramesMissingFrom(*numberingBefore_, *numberingAfter_);
}

std::vector<int32_t> TFrameEdit::AddedFrames() const {
    return FramesMissingFrom(*numberingAfter_, *numberingBefore_);
}

// --- TFrameEditRecorder -----------------------------------------------------

TFrameEditRecorder::TFrameEditRecorder(TFrames& frames, std::vector<int32_t> touchedFrameIds)
    : frames_(frames) {
    // Every frame is compared at the end, so the names are not needed.
    (void)touchedFrameIds;
    if (!frames_.Active())
        throw TTableError("the frames table is closed");
    // Copies the cells, not references to them, because the table is about to change. The row id
    // is what links a copy to its row in Finish.
    frames_.ForEachStoredRow([this](TBookmark row, const TPackedCells& cells) {
        before_.push_back({row.row, cells});
    });
}

void TFrameEditRecorder::Touch(int32_t frameId) {
    (void)frameId;
}

TFrameEdit TFrameEditRecorder::Finish() {
    // Finish moves the copies out of `before_` and clears it, so a second call would take the
    // whole table for newly added rows.
    if (finished_)
        throw TTableError("an edit was recorded twice");
    finished_ = true;
    frames_.Post();

    struct TRowAfter {
        uint64_t rowId;
        // Points into the table's stored rows, so nothing may write to the table between the walk
        // below and the end of Finish.
        const TPackedCells* cells;
    };
    std::vector<TRowAfter> after;
    after.reserve(before_.size() + 8);
    frames_.ForEachStoredRow([&](TBookmark row, const TPackedCells& cells) {
        after.push_back({row.row, &cells});
    });

    TFrameEdit edit;
    edit.numberingBefore_ =
        NumberingOf(before_, [](const TRowCopy& row) -> const TPackedCells& { return row.cells; });
    auto numberingAfter =
        NumberingOf(after, [](const TRowAfter& row) -> const TPackedCells& { return *row.cells; });
    // Equal numberings share one object, which saves memory and lets Empty, ByteSize and Absorb
    // settle the question by comparing pointers.
    edit.numberingAfter_ =
        *numberingAfter == *edit.numberingBefore_ ? edit.numberingBefore_ : numberingAfter;

    std::unordered_map<uint64_t, size_t> beforeByRow;
    beforeByRow.reserve(before_.size());
    for (size_t i = 0; i < before_.size(); ++i)
        beforeByRow.emplace(before_[i].rowId, i);
    std::vector<bool> seen(before_.size(), false);
    std::unordered_set<int32_t> changed;
    for (const TRowAfter& row : after) {
        const auto it = beforeByRow.find(row.rowId);
        // A row id unknown before the edit is a new row, so its frame has changed.
        if (it == beforeByRow.end()) {
            changed.insert(FrameIdOf(*row.cells));
            continue;
        }
        seen[it->second] = true;
        const TPackedCells& old = before_[it->second].cells;
        // A row that only took its frame's new number is kept by the numbering.
        if (!old.SameCells(*row.cells, kFrameNumberCell + 1) ||
            !NumberedAs(old, *edit.numberingBefore_) ||
            !NumberedAs(*row.cells, *edit.numberingAfter_)) {
            // An edit can move a row to another frame. Both the frame it left and the one it
            // joined must then be recorded, or Undo would restore just one of them.
            changed.insert(FrameIdOf(old));
            changed.insert(FrameIdOf(*row.cells));
        }
    }
    for (size_t i = 0; i < before_.size(); ++i) {
        // A copy whose row id did not turn up again belongs to a deleted row.
        if (!seen[i])
            changed.insert(FrameIdOf(before_[i].cells));
    }

    edit.changedFrames_.assign(changed.begin(), changed.end());
    // The set has no fixed order; Absorb compares these lists element by element and needs equal
    // sets to give equal lists.
    std::sort(edit.changedFrames_.begin(), edit.changedFrames_.end());
    // The rows of a changed frame are taken together, including those that did not change, because
    // Apply deletes the frame's rows before it appends the recorded ones. A row left out here
    // would be lost on Undo.
    for (TRowCopy& row : before_) {
        if (changed.count(FrameIdOf(row.cells)))
            edit.rowsBefore_.push_back(std::move(row.cells));
    }
    for (const TRowAfter& row : after) {
        if (changed.count(FrameIdOf(*row.cells)))
            edit.rowsAfter_.push_back(*row.cells);
    }
    // Growing the lists can leave spare capacity, which the edit would hold for as long as it is
    // kept and which ByteSize would count.
    edit.rowsBefore_.shrink_to_fit();
    edit.rowsAfter_.shrink_to_fit();
    before_.clear();
    before_.shrink_to_fit();
    return edit;
}

}  // namespace vidlomar
