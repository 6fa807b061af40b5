// Fields, life cycle, editing and events of the in-memory table; the cursor,
// indexes, ranges and sorting are in mem_table_order.cpp.
#include "table/mem_table.h"

#include <algorithm>

#include "table/table_error.h"
#include "table/value_convert.h"
#include "text/text_utils.h"

namespace vidlomar {

TMemTable::TMemTable() {
    // The empty key list means table order, so there is an active view before any index is set.
    view_ = &ViewFor({});
}

TMemTable::~TMemTable() = default;

// --- Fields -----------------------------------------------------------------

int TMemTable::AddField(TFieldDef def) {
    if (Active())
        throw TTableError("field '" + def.name + "' added while the table is open");
    if (def.name.empty())
        throw TTableError("a field needs a name");
    if (FieldIndex(def.name) >= 0)
        throw TTableError("field '" + def.name + "' defined twice");
    // Taken before the push, so the first field gets 0. The lookup map is keyed by the upper-cased
    // name, which makes "FrameID" and "frameid" the same field.
    const int index = FieldCount();
    fieldByUpperName_.emplace(ToUpperAscii(def.name), index);
    fields_.push_back(std::move(def));
    return index;
}

int TMemTable::AddField(std::string name, TFieldType type, int size) {
    TFieldDef def;
    def.name = std::move(name);
    def.type = type;
    def.size = size;
    return AddField(std::move(def));
}

int TMemTable::FieldIndex(std::string_view name) const {
    const auto it = fieldByUpperName_.find(ToUpperAscii(name));
    return it == fieldByUpperName_.end() ? -1 : it->second;
}

TField TMemTable::Field(int index) {
    if (index < 0 || index >= FieldCount()) {
        throw TTableError("no field number " + std::to_string(index));
    }
    return TField(*this, index);
}

TField TMemTable::FieldByName(std::string_view name) {
    const int index = FieldIndex(name);
    if (index < 0)
        throw TTableError("no field named '" + std::string(name) + "'");
    return TField(*this, index);
}

std::optional<TField> TMemTable::FindField(std::string_view name) {
    const int index = FieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return TField(*this, index);
}

TValue TMemTable::ReadCell(int field) const {
    CheckActive();
    // The buffer hides the stored row while editing, so a caller reads back its own writes before
    // Post.
    if (Editing())
        return buffer_[static_cast<size_t>(field)];
    return current_ ? current_->cells.Value(static_cast<size_t>(field)) : TValue{};
}

void TMemTable::WriteCell(int field, const TValue& value) {
    CheckActive();
    const TFieldDef& def = fields_[static_cast<size_t>(field)];
    if (!Editing())
        throw TTableError("field '" + def.name + "' written while no row is being edited");
    // Converting here keeps the buffer in the fields' own types, ready to be packed by Post. If
    // the conversion throws, the cell keeps its previous value.
    buffer_[static_cast<size_t>(field)] = ToFieldValue(def, value);
}

// --- Life cycle -------------------------------------------------------------

void TMemTable::CheckActive() const {
    if (!Active())
        throw TTableError("the table is closed");
}

void TMemTable::CheckBrowseMode() {
    CheckActive();
    if (Editing())
        Post();
}

void TMemTable::Open() {
    if (Active())
        return;
    state_ = TTableState::Browse;
    // Opening selects no row: Bof and Eof are both set until the cursor is moved or a row is
    // posted.
    ResetCursor();
    Notify(TTableChange::Rows);
}

void TMemTable::Close() {
    if (!Active())
        return;
    // Empty requires an open table, so the state turns Inactive only afterwards.
    Empty();
    range_.reset();
    boundsValid_ = false;
    state_ = TTableState::Inactive;
}

void TMemTable::Empty() {
    CheckActive();
    buffer_.clear();
    insertBefore_ = nullptr;
    state_ = TTableState::Browse;
    store_.Clear();
    // The views hold pointers to the rows just cleared, so they must be emptied along with the
    // store.
    for (auto& view : views_)
        view->Reset();
    ResetCursor();
    Notify(TTableChange::Rows);
}

void TMemTable::TakeRows(TMemTable& source) {
    CheckActive();
    source.CheckActive();
    // Compares the field count and the types in order; names, sizes and Boolean texts may differ.
    const bool sameFields =
        std::equal(fields_.begin(), fields_.end(), source.fields_.begin(), source.fields_.end(),
                   [](const TFieldDef& a, const TFieldDef& b) { return a.type == b.type; });
    if (!sameFields)
        throw TTableError("rows taken from a table with other fields");
    // Comes after the checks, so a mismatch leaves the rows of both tables as they were.
    Empty();
    store_.TakeRows(source.store_);
    // The views are built again on first use; the source is as if emptied.
    for (auto& view : views_)
        view->Drop();
    // The source's views and cursor still refer to rows that now belong to this table; this clears
    // them.
    source.Empty();
    Notify(TTableChange::Rows);
}

void TMemTable::ResetCursor() {
    current_ = nullptr;
    bof_ = true;
    eof_ = true;
}

// --- Editing ----------------------------------------------------------------

void TMemTable::Edit() {
    CheckActive();
    if (Editing())
        return;
    if (!current_)
        throw TTableError("no current row to edit");
    // The edit works on a copy. The stored row and the views stay unchanged until Post, so Cancel
    // only has to drop the buffer.
    buffer_ = current_->cells.Values();
    state_ = TTableState::Edit;
}

void TMemTable::Append() {
    CheckBrowseMode();
    StartNewRow(nullptr);
}

void TMemTable::Insert() {
    CheckBrowseMode();
    // Read after CheckBrowseMode, because posting a pending new row makes that row current: a
    // second Insert in a row goes before the first one's row.
    StartNewRow(current_);
}

void TMemTable::StartNewRow(const TRow* before) {
    buffer_.assign(fields_.size(), TValue{});
    insertBefore_ = before;
    // Set before OnNewRow, as the handler fills defaults through field writes, which throw outside
    // the edit and insert states.
    state_ = TTableState::Insert;
    OnNewRow();
}

void TMemTable::OnNewRow() {
    if (newRowHandler_)
        newRowHandler_(*this);
}

void TMemTable::ForEachStoredRow(
    const std::function<void(TBookmark row, const TPackedCells& cells)>& visit) const {
    for (const TRow* row : store_.Order())
        visit(TBookmark{row->id}, row->cells);
}

void TMemTable::Post() {
    CheckActive();
    if (state_ == TTableState::Insert) {
        PostNewRow();
    } else if (state_ == TTableState::Edit) {
        PostEditedRow();
    } else {
        return;
    }
    // The cursor now stands on a stored row, even if the table was empty before.
    bof_ = false;
    eof_ = false;
    Notify(TTableChange::Rows);
}

void TMemTable::PostNewRow() {
    TRow* row = store_.Add(std::move(buffer_), insertBefore_);
    buffer_.clear();
    insertBefore_ = nullptr;
    state_ = TTableState::Browse;
    // The table order is settled before the views take the row, because they break ties by it; the
    // other way round, the row could land wrongly among equal keys.
    PlaceByLastSort(row);
    ForEachBuiltView([row](TIndexView& view) { view.Insert(row); });
    current_ = row;
}

void TMemTable::PostEditedRow() {
    TRow* row = current_;
    // Positions are found before the keys change, while the views still hold
    // the row in its old place.
    std::vector<std::pair<TIndexView*, size_t>> places;
    ForEachBuiltView([&](TIndexView& view) { places.emplace_back(&view, view.LowerBound(*row)); });
    TPackedCells oldCells(buffer_);
    // The swap leaves the former values in oldCells, which KeysDiffer needs below.
    std::swap(row->cells, oldCells);
    state_ = TTableState::Browse;
    const bool moved = PlaceByLastSort(row);
    for (const auto& [view, position] : places) {
        // A move in table order counts even when the keys are equal, since ties follow that order.
        // The view without keys changes its order only through such a move.
        if (moved || view->KeysDiffer(oldCells, row->cells)) {
            view->EraseAt(position);
            view->Insert(row);
        }
    }
    buffer_.clear();
}

// Compares by the sort keys alone. The result tells PostEditedRow whether views with unchanged
// keys must place the row again.
bool TMemTable::PlaceByLastSort(TRow* row) {
    if (!autoSort_ || sortKeys_.empty())
        return false;
    return store_.Reposition(
        row, [this](const TRow& a, const TRow& b) { return CompareRowKeys(a, b, sortKeys_) < 0; });
}

void TMemTable::Cancel() {
    if (!Editing())
        return;
    buffer_.clear();
    insertBefore_ = nullptr;
    state_ = TTableState::Browse;
    // The current row was never replaced, so after Append and Cancel the cursor is on the row it
    // had before, and fields read from it again.
    Notify(TTableChange::Scrolled);
}

void TMemTable::Delete() {
    CheckActive();
    if (state_ == TTableState::Insert) {
        Cancel();
        return;
    }
    // An edit in progress is dropped without posting; the row goes anyway.
    buffer_.clear();
    state_ = TTableState::Browse;
    if (!current_)
        throw TTableError("no current row to delete");
    // Found while the row is still in the view. Once it is erased, the same position names its
    // successor: deleting position 2 of 5 brings the former position 3 to 2.
    const size_t position = CurrentPosition();
    ForEachBuiltView([&](TIndexView& view) {
        // The position counts only for the active view; the others search by the row's cells, so
        // the row must stay in the store until all are done.
        view.EraseAt(&view == view_ ? position : view.LowerBound(*current_));
    });
    store_.Remove(current_);
    current_ = nullptr;
    const auto [first, end] = Visible();
    // A bookmark can put the cursor outside the range. With a range at [3, 6), deleting position 1
    // shifts it to [2, 5), and the cursor goes to 2, the first row of the range.
    const size_t next = std::max(position, first);
    if (next < end) {
        MoveTo(view_->Rows()[next]);
    } else if (first < end) {
        // Nothing follows in the walk, so the cursor falls back to the last visible row.
        MoveTo(view_->Rows()[end - 1]);
        eof_ = true;
    } else {
        ResetCursor();
    }
    Notify(TTableChange::Rows);
}

// --- Events -----------------------------------------------------------------

int TMemTable::AddChangeListener(TChangeListener listener) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a later
    // listener.
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void TMemTable::RemoveChangeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void TMemTable::DisableControls() {
    ++disableCount_;
}

void TMemTable::EnableControls() {
    // A surplus call is ignored, so the count cannot go below zero.
    if (disableCount_ == 0)
        return;
    // After two DisableControls calls the first EnableControls takes the count from 2 to 1 and
    // stays silent; the second reports.
    if (--disableCount_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        Notify(TTableChange::Rows);
    }
}

void TMemTable::Notify(TTableChange change) {
    if (disableCount_ > 0) {
        // Only the fact of a change is kept, not its kind: a lone Scrolled is later reported as
        // Rows.
        changedWhileDisabled_ = true;
        return;
    }
    // A copy, so that a listener may remove itself.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(change);
}

}  // namespace vidlomar
