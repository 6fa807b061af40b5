#pragma once
// The rows of an in-memory table and their table order. Each row has an id that
// is never reused (bookmarks hold it) and a sequence number that grows along
// the table order, so two rows compare by position without a search.
// Row addresses stay valid until the row is removed.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "table/field_def.h"
#include "table/packed_cells.h"

namespace vidlomar {

using TRowId = uint64_t;

struct TRow {
    TRowId id = 0;
    int64_t seq = 0;
    TPackedCells cells;
};

class TRowStore {
  public:
    using TRowLess = std::function<bool(const TRow&, const TRow&)>;

    size_t Size() const { return order_.size(); }
    const std::vector<TRow*>& Order() const { return order_; }
    TRow* Find(TRowId id);
    const TRow* Find(TRowId id) const;
    size_t PositionOf(const TRow& row) const;

    // Adds a row before `before`, or at the end when it is null.
    TRow* Add(const std::vector<TValue>& cells, const TRow* before);
    void Remove(TRow* row);
    void Clear();
    // Takes every row of `other`, in its order, leaving it empty; the rows get
    // new ids of this store, so old bookmarks of either never reach them.
    void TakeRows(TRowStore& other);

    // Stable sort of the table order.
    void Sort(const TRowLess& less);
    // Moves the row behind the last other row that `less` does not put after
    // it, unless it already lies between its neighbours in that order. Returns
    // whether it moved.
    bool Reposition(TRow* row, const TRowLess& less);

  private:
    int64_t SeqAt(size_t position);
    void Renumber();

    std::unordered_map<TRowId, TRow> rows_;
    std::vector<TRow*> order_;
    TRowId nextId_ = 1;
};

}  // namespace vidlomar
