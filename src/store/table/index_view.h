#pragma once
// The rows of a table ordered by a list of key fields, rows with equal keys in
// table order. An empty key list gives the table order itself.
//
// The view is built on first use and then kept up to date row by row (a binary
// search and a vector insert or erase), so appending many rows costs no sort;
// a change of the table order as a whole (a sort) drops it until it is needed
// again.

#include <cstdint>
#include <vector>

#include "table/row_store.h"

namespace vidlomar {

// Compares two rows by the key fields alone.
int CompareRowKeys(const TRow& a, const TRow& b, const std::vector<int>& keys);

class TIndexView {
  public:
    TIndexView(const TRowStore& store, std::vector<int> keys)
        : store_(store), keys_(std::move(keys)) {}

    const std::vector<int>& Keys() const { return keys_; }
    bool Built() const { return built_; }
    void Build();
    // Forgets the rows; the next Build sorts again.
    void Drop();
    // The store was emptied: the view is built and empty.
    void Reset();
    // Grows with every change, so a cached position can tell it is stale.
    uint64_t Version() const { return version_; }

    const std::vector<TRow*>& Rows() const { return rows_; }
    // Where `row` is, or would be, in the view.
    size_t LowerBound(const TRow& row) const;
    // The first position whose leading key fields are not below `prefix`, and
    // the first one whose leading key fields lie above it.
    size_t PrefixLowerBound(const std::vector<TValue>& prefix) const;
    size_t PrefixUpperBound(const std::vector<TValue>& prefix) const;
    // Compares the first prefix.size() key fields of `row` with `prefix`.
    int ComparePrefix(const TRow& row, const std::vector<TValue>& prefix) const;
    bool KeysDiffer(const TPackedCells& a, const TPackedCells& b) const;

    // Row-by-row upkeep; each does nothing while the view is not built.
    void Insert(TRow* row);
    void EraseAt(size_t position);

  private:
    bool Less(const TRow& a, const TRow& b) const;

    const TRowStore& store_;
    std::vector<int> keys_;
    std::vector<TRow*> rows_;
    bool built_ = false;
    uint64_t version_ = 0;
};

}  // namespace vidlomar
