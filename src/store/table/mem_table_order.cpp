// The cursor, bookmarks, indexes, ranges and sorting of the in-memory table.
#include <algorithm>

#include "table/mem_table.h"
#include "table/table_error.h"
#include "table/value_convert.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Views kept built at once; each costs a pointer per row and an update per
// posted row.
constexpr size_t kMaxViews = 4;

}  // namespace

// --- Views ------------------------------------------------------------------

TIndexView& TMemTable::ViewFor(const std::vector<int>& keys) {
    // Keys are compared as whole lists, so the same fields in another sequence make a separate
    // view.
    const auto found = std::find_if(views_.begin(), views_.end(),
                                    [&](const auto& view) { return view->Keys() == keys; });
    if (found != views_.end()) {
        // views_ runs from least to most recently used. With A, B, C, D held, a request for B
        // leaves A, C, D, B.
        std::rotate(found, found + 1, views_.end());
        return *views_.back();
    }
    views_.push_back(std::make_unique<TIndexView>(store_, keys));
    TIndexView* added = views_.back().get();
    // Evicts the longest unused view but spares the active one and the one just added. The loop
    // runs only with five or more views, so two exclusions still leave a victim and erase gets a
    // valid iterator.
    while (views_.size() > kMaxViews) {
        const auto victim = std::find_if(views_.begin(), views_.end(), [&](const auto& view) {
            return view.get() != view_ && view.get() != added;
        });
        views_.erase(victim);
    }
    return *added;
}

// Views are built on first use: SortOn merely drops them, and the next caller here pays for the
// rebuild. Code that reads view_->Rows() directly relies on having come through here or Visible()
// first.
TIndexView& TMemTable::ActiveView() {
    if (!view_->Built())
        view_->Build();
    return *view_;
}

// Returns a half-open pair of positions in the active view: the whole view without a range,
// otherwise the rows between the two key prefixes.
std::pair<size_t, size_t> TMemTable::Visible() {
    TIndexView& view = ActiveView();
    if (!range_)
        return {0, view.Rows().size()};
    // The cached pair counts only for the view and version it was computed from; a change of
    // either forces new searches.
    if (!boundsValid_ || boundsView_ != &view || boundsVersion_ != view.Version()) {
        const size_t first = view.PrefixLowerBound(range_->low);
        const size_t end = view.PrefixUpperBound(range_->high);
        // Bounds given the wrong way round can put first behind end. First 7 and end 3 become {7,
        // 7}, an empty range, so RecordCount never subtracts below zero.
        bounds_ = {first, std::max(first, end)};
        boundsView_ = &view;
        boundsVersion_ = view.Version();
        boundsValid_ = true;
    }
    return bounds_;
}

// Needs a current row. position_ is only a hint and may be stale, so each guess is checked against
// the row's address before it is believed.
size_t TMemTable::CurrentPosition() {
    const auto& rows = ActiveView().Rows();
    // A walk asks for the neighbour of the row it just reached.
    for (const size_t guess : {position_, position_ + 1, position_ - 1}) {
        // With position_ at 0 the last guess wraps to the largest size_t, which the size test
        // rejects.
        if (guess < rows.size() && rows[guess] == current_)
            return position_ = guess;
    }
    return position_ = view_->LowerBound(*current_);
}

std::vector<int> TMemTable::ParseFieldList(std::string_view names) const {
    std::vector<int> keys;
    while (!names.empty()) {
        // Without a further semicolon, find returns npos and the clamp takes the rest of the text.
        // The clamp on remove_prefix then empties names and ends the loop, so "ID; Name;" yields
        // two fields.
        const size_t end = std::min(names.find(';'), names.size());
        const std::string_view name = Trim(names.substr(0, end));
        names.remove_prefix(std::min(end + 1, names.size()));
        if (name.empty())
            continue;
        const int index = FieldIndex(name);
        if (index < 0)
            throw TTableError("no field named '" + std::string(name) + "'");
        keys.push_back(index);
    }
    return keys;
}

// Fewer values than index fields are fine and form a key prefix.
std::vector<TValue> TMemTable::KeyValues(const std::vector<TValue>& values) const {
    const auto& keys = view_->Keys();
    if (keys.empty())
        throw TTableError("a key search needs index fields");
    if (values.size() > keys.size())
        throw TTableError("more key values than index fields");
    std::vector<TValue> converted;
    converted.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Values of different types order by type alone, so the text "12" has to become the number
        // 12 before it can match in an Integer field.
        converted.push_back(ToFieldValue(fields_[static_cast<size_t>(keys[i])], values[i]));
    }
    return converted;
}

// --- Cursor -----------------------------------------------------------------

void TMemTable::MoveTo(TRow* row) {
    // Both flags are cleared here, so First and Last raise theirs only after this call.
    current_ = row;
    bof_ = false;
    eof_ = false;
    Notify(TTableChange::Scrolled);
}

void TMemTable::First() {
    CheckBrowseMode();
    const auto [first, end] = Visible();
    if (first < end) {
        // Visible() has already built the view, so its rows can be read directly.
        MoveTo(view_->Rows()[first]);
        bof_ = true;
    } else {
        ResetCursor();
    }
}

void TMemTable::Last() {
    CheckBrowseMode();
    const auto [first, end] = Visible();
    if (first < end) {
        MoveTo(view_->Rows()[end - 1]);
        eof_ = true;
    } else {
        ResetCursor();
    }
}

void TMemTable::Next() {
    CheckBrowseMode();
    const auto [first, end] = Visible();
    // A current row outside the range (posted there) steps into it.
    const size_t next = current_ ? std::max(CurrentPosition() + 1, first) : first;
    if (next < end) {
        MoveTo(view_->Rows()[next]);
    } else {
        // At the end the current row stays current and only the flag changes. An empty range sets
        // both flags.
        eof_ = true;
        if (first == end)
            bof_ = true;
    }
}

void TMemTable::Prior() {
    CheckBrowseMode();
    const auto [first, end] = Visible();
    const size_t position = current_ ? CurrentPosition() : end;
    if (position > first && first < end) {
        // A current row behind the range steps back to its last row: position 9 with end 5 gives
        // min(8, 4), row 4.
        MoveTo(view_->Rows()[std::min(position - 1, end - 1)]);
    } else {
        bof_ = true;
        if (first == end)
            eof_ = true;
    }
}

int TMemTable::RecordCount() {
    CheckActive();
    // Without a range the store knows the count, and no view has to be built.
    if (!range_)
        return static_cast<int>(store_.Size());
    const auto [first, end] = Visible();
    return static_cast<int>(end - first);
}

// --- Bookmarks --------------------------------------------------------------

TBookmark TMemTable::GetBookmark() const {
    // Row ids start at 1, so 0 can stand for no current row.
    return TBookmark{current_ ? current_->id : 0};
}

bool TMemTable::BookmarkValid(TBookmark bookmark) const {
    return bookmark.row != 0 && store_.Find(bookmark.row) != nullptr;
}

void TMemTable::GotoBookmark(TBookmark bookmark) {
    CheckBrowseMode();
    // The range is not consulted, so the cursor may land outside it; Next and Prior cope with
    // that.
    TRow* row = bookmark.row != 0 ? store_.Find(bookmark.row) : nullptr;
    if (!row)
        throw TTableError("the bookmarked row no longer exists");
    MoveTo(row);
}

// --- Order, search and ranges -----------------------------------------------

void TMemTable::SetIndexFieldNames(std::string_view names) {
    CheckBrowseMode();
    const std::vector<int> keys = ParseFieldList(names);
    indexFieldNames_ = std::string(names);
    TIndexView* view = &ViewFor(keys);
    // "ID;Name" and "ID; Name" give the same keys and so the same view, in which case the range
    // survives.
    if (view == view_)
        return;
    view_ = view;
    // A range is written in terms of the index it was set on.
    range_.reset();
    boundsValid_ = false;
    Notify(TTableChange::Rows);
}

bool TMemTable::FindKey(const std::vector<TValue>& values) {
    CheckBrowseMode();
    if (values.empty())
        throw TTableError("FindKey needs at least one value");
    const std::vector<TValue> key = KeyValues(values);
    const auto [first, end] = Visible();
    // The first match in the whole index may lie before the range, so the search starts no earlier
    // than the range does. If the row there differs from the key, no later one can match, and the
    // cursor stays put.
    const size_t position = std::max(view_->PrefixLowerBound(key), first);
    if (position >= end || view_->ComparePrefix(*view_->Rows()[position], key) != 0)
        return false;
    position_ = position;
    MoveTo(view_->Rows()[position]);
    return true;
}

void TMemTable::SetRange(const std::vector<TValue>& low, const std::vector<TValue>& high) {
    CheckBrowseMode();
    // Both lists are converted before the assignment, so a value that fails to convert leaves the
    // old range standing.
    range_ = TRange{KeyValues(low), KeyValues(high)};
    boundsValid_ = false;
    Notify(TTableChange::Rows);
    First();
}

void TMemTable::CancelRange() {
    CheckBrowseMode();
    range_.reset();
    boundsValid_ = false;
    Notify(TTableChange::Rows);
    First();
}

void TMemTable::SortOn(std::string_view names) {
    CheckBrowseMode();
    std::vector<int> keys = ParseFieldList(names);
    if (keys.empty())
        throw TTableError("SortOn needs field names");
    store_.Sort([&keys](const TRow& a, const TRow& b) { return CompareRowKeys(a, b, keys) < 0; });
    // The keys are moved only after the sort, whose comparison holds them by reference.
    sortKeys_ = std::move(keys);
    // Ties in every view follow the table order, which has just changed.
    for (auto& view : views_)
        view->Drop();
    Notify(TTableChange::Rows);
}

}  // namespace vidlomar
