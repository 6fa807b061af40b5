#pragma once
// An in-memory table: typed fields, rows kept in a table order, a cursor that
// walks them in the order of the index fields, edit and insert states, ranges,
// bookmarks, and a physical sort that can be kept up as rows are posted.
//
// What a caller must know:
// - Fields are defined while the table is closed; they stay through Close,
//   Open and Empty. Names match without regard to ASCII letter case. Closing
//   drops the rows.
// - Reads come from the current row, or from the edit buffer while a row is
//   being edited or inserted; with no current row every field reads as null.
//   Writes need Edit, Append or Insert first (TTableError otherwise).
// - Moving the cursor, editing another row, appending, inserting, setting an
//   index, a range or a sort, and going to a bookmark all post a pending edit
//   first. Delete while inserting drops the unposted row; while editing it
//   drops the changes and deletes the row.
// - Table order: Append adds at the end, Insert before the current row. With
//   automatic sort on, a posted row moves to its place in the order of the last
//   SortOn (after rows with equal keys) unless it already lies there.
// - Index order: rows ordered by the index fields, equal keys in table order;
//   no index fields means table order. Nulls come first; text compares by
//   bytes, so letter case counts.
// - After a post the cursor stays on the posted row, wherever its keys placed
//   it: a walk that changes the index fields of the rows it walks can skip or
//   revisit rows. Collect bookmarks first for such work.
// - A range restricts the walk, Find and the counts to the rows whose leading
//   index fields lie between low and high, inclusive; fewer values than index
//   fields compare only the leading fields. Changing the index lifts it.
// - A bookmark names a row, not a position: it survives inserts, deletes and
//   sorts, and reaches its row even outside the range. It fails (TTableError)
//   once the row is deleted or the table emptied.
// - Not thread-safe; listeners are called on the caller's thread.
// - Memory: a row's cells are packed in one block (table/packed_cells.h);
//   a read gives a copy of the value.
// - Speed: index views are built on first use and then updated row by row;
//   Find and SetRange are binary searches. A few views are kept, so switching
//   between two indexes does not sort each time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "table/field.h"
#include "table/field_def.h"
#include "table/index_view.h"
#include "table/row_store.h"

namespace vidlomar {

enum class TTableState { Inactive, Browse, Edit, Insert };

// What a change listener hears about.
enum class TTableChange {
    Rows,      // rows were added, changed, removed or reordered
    Scrolled,  // the current row changed
};

struct TBookmark {
    TRowId row = 0;  // 0: no row
    friend bool operator==(TBookmark, TBookmark) = default;
};

class TMemTable {
  public:
    TMemTable();
    virtual ~TMemTable();
    TMemTable(const TMemTable&) = delete;
    TMemTable& operator=(const TMemTable&) = delete;

    // --- Fields -------------------------------------------------------------
    // Returns the new field's index. TTableError when open or the name is taken.
    int AddField(TFieldDef def);
    int AddField(std::string name, TFieldType type, int size = 0);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const TFieldDef& FieldDef(int index) const { return fields_.at(static_cast<size_t>(index)); }
    // -1 when there is no such field.
    int FieldIndex(std::string_view name) const;
    TField Field(int index);
    // TTableError when there is no such field.
    TField FieldByName(std::string_view name);
    std::optional<TField> FindField(std::string_view name);

    // --- Life cycle ---------------------------------------------------------
    void Open();
    void Close();
    bool Active() const { return state_ != TTableState::Inactive; }
    TTableState State() const { return state_; }
    // Removes every row; fields, index, sort and range settings stay.
    void Empty();
    // Replaces the rows with those of `source`, in its table order, without
    // copying them; `source` is left empty. Both must be open, with fields of
    // the same types in the same order (TTableError otherwise). A pending edit
    // of either is dropped; the cursor is on no row until it is moved.
    void TakeRows(TMemTable& source);

    // --- Cursor -------------------------------------------------------------
    void First();
    void Last();
    // At the last row Next sets Eof and stays; at the first Prior sets Bof.
    void Next();
    void Prior();
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool HasCurrentRow() const { return current_ != nullptr; }
    // Rows in the walk (within the range).
    int RecordCount();
    // Every stored row in table order, whatever the index and range, without
    // moving the cursor; a pending edit is not seen. `visit` must not change
    // the table.
    void ForEachStoredRow(
        const std::function<void(TBookmark row, const TPackedCells& cells)>& visit) const;
    bool IsEmpty() { return RecordCount() == 0; }

    // --- Editing ------------------------------------------------------------
    void Edit();
    // Stores the edited or new row; does nothing in browse state.
    void Post();
    void Cancel();
    // Starts a new row at the end of the table order; the new-row event runs.
    void Append();
    // Starts a new row before the current one (at the end when there is none).
    void Insert();
    // Removes the current row; the next row in the walk becomes current, or
    // the new last one (then Eof is set) when it was the last.
    void Delete();

    // --- Bookmarks ----------------------------------------------------------
    // The current stored row; while a new row is being inserted, the row it
    // goes before (the new row has no bookmark until posted).
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;

    // --- Order, search and ranges ------------------------------------------
    // Field names joined by ";" ("FrameNumber;SubFrameID"); empty for table
    // order. The cursor stays on its row.
    void SetIndexFieldNames(std::string_view names);
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    // Moves to the first row in the walk whose leading index fields equal
    // `values` and returns true; otherwise returns false and stays. Values are
    // converted to the fields' types.
    bool FindKey(const std::vector<TValue>& values);
    // Moves to the first row of the range.
    void SetRange(const std::vector<TValue>& low, const std::vector<TValue>& high);
    // Moves to the first row.
    void CancelRange();
    bool RangeActive() const { return range_.has_value(); }
    // The low and high values of the range while one is set, so that work
    // that must see every row can lift it and set it again.
    std::optional<std::pair<std::vector<TValue>, std::vector<TValue>>> Range() const {
        if (!range_)
            return std::nullopt;
        return std::make_pair(range_->low, range_->high);
    }
    // Reorders the table order by the fields and remembers them for
    // automatic sort.
    void SortOn(std::string_view names);
    void SetAutoSort(bool on) { autoSort_ = on; }
    bool AutoSort() const { return autoSort_; }

    // --- Events -------------------------------------------------------------
    // Runs on Append and Insert, before the row is posted, so it can fill
    // defaults.
    using TNewRowHandler = std::function<void(TMemTable&)>;
    void SetNewRowHandler(TNewRowHandler handler) { newRowHandler_ = std::move(handler); }
    using TChangeListener = std::function<void(TTableChange)>;
    int AddChangeListener(TChangeListener listener);
    void RemoveChangeListener(int id);
    // Nested: listeners stay quiet until the matching EnableControls, which
    // then reports one Rows change when anything happened meanwhile.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

  protected:
    // The new-row event. Tables with their own row defaults override it and
    // call the base, which runs the handler.
    virtual void OnNewRow();

  private:
    friend class TField;

    struct TRange {
        std::vector<TValue> low;
        std::vector<TValue> high;
    };

    TValue ReadCell(int field) const;
    void WriteCell(int field, const TValue& value);

    void CheckActive() const;
    void CheckBrowseMode();
    bool Editing() const { return state_ == TTableState::Edit || state_ == TTableState::Insert; }
    void StartNewRow(const TRow* before);
    void PostNewRow();
    void PostEditedRow();
    bool PlaceByLastSort(TRow* row);
    void ResetCursor();
    void MoveTo(TRow* row);

    std::vector<int> ParseFieldList(std::string_view names) const;
    std::vector<TValue> KeyValues(const std::vector<TValue>& values) const;
    TIndexView& ViewFor(const std::vector<int>& keys);
    TIndexView& ActiveView();
    // The walk: positions [first, second) of the active view.
    std::pair<size_t, size_t> Visible();
    // Where the current row is in the active view (every built view holds
    // every row; the range only bounds the walk).
    size_t CurrentPosition();
    template <typename F>
    void ForEachBuiltView(F f) {
        for (auto& view : views_) {
            if (view->Built())
                f(*view);
        }
    }

    void Notify(TTableChange change);

    std::vector<TFieldDef> fields_;
    std::unordered_map<std::string, int> fieldByUpperName_;

    TTableState state_ = TTableState::Inactive;
    TRowStore store_;
    std::vector<std::unique_ptr<TIndexView>> views_;  // least recently used first
    TIndexView* view_ = nullptr;                      // the active index
    std::string indexFieldNames_;
    std::optional<TRange> range_;
    const TIndexView* boundsView_ = nullptr;  // the bounds cache is of this view
    uint64_t boundsVersion_ = 0;              // at this version
    std::pair<size_t, size_t> bounds_;
    bool boundsValid_ = false;

    TRow* current_ = nullptr;
    size_t position_ = 0;  // a guess at the current row's place in the view
    bool bof_ = true;
    bool eof_ = true;

    std::vector<TValue> buffer_;          // the row being edited or inserted
    const TRow* insertBefore_ = nullptr;  // insert state: the row it goes before

    std::vector<int> sortKeys_;
    bool autoSort_ = false;

    TNewRowHandler newRowHandler_;
    std::vector<std::pair<int, TChangeListener>> listeners_;
    int nextListenerId_ = 1;
    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
};

// Keeps a table's listeners quiet for a scope, as bulk changes want.
class TControlsDisabled {
  public:
    explicit TControlsDisabled(TMemTable& table) : table_(table) { table_.DisableControls(); }
    ~TControlsDisabled() { table_.EnableControls(); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

  private:
    TMemTable& table_;
};

}  // namespace vidlomar
