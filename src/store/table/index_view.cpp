/*
 * Keeps a sorted vector of pointers to the store's rows. Build copies the table order and sorts it
 * by the keys; Insert and EraseAt then keep it current, and the searches rely on it being sorted.
 * The rows' seq breaks ties, so a row's keys and seq must not change between finding its position
 * and erasing it.
 */
#include "table/index_view.h"

#include <algorithm>

namespace vidlomar {

int CompareRowKeys(const TRow& a, const TRow& b, const std::vector<int>& keys) {
    for (const int key : keys) {
        const int order = a.cells.Compare(static_cast<size_t>(key), b.cells);
        if (order != 0)
            return order;
    }
    return 0;
}

bool TIndexView::Less(const TRow& a, const TRow& b) const {
    const int order = CompareRowKeys(a, b, keys_);
    return order != 0 ? order < 0 : a.seq < b.seq;
}

void TIndexView::Build() {
    rows_ = store_.Order();
    // The store order is the table order, so ties keep it.
    if (!keys_.empty()) {
        // An unstable sort is enough, as Less never leaves two rows with different seq tied.
        std::sort(rows_.begin(), rows_.end(),
                  [this](const TRow* a, const TRow* b) { return Less(*a, *b); });
    }
    built_ = true;
    ++version_;
}

// Gives up the rows and turns off row-by-row upkeep until Build runs.
void TIndexView::Drop() {
    rows_.clear();
    rows_.shrink_to_fit();
    built_ = false;
    ++version_;
}

// Stays built, so later inserts go straight in without a Build.
void TIndexView::Reset() {
    rows_.clear();
    built_ = true;
    ++version_;
}

// Finds a stored row only by the keys and seq it was placed with; after a key change the search
// would end elsewhere.
size_t TIndexView::LowerBound(const TRow& row) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), &row,
                                     [this](const TRow* a, const TRow* b) { return Less(*a, *b); });
    return static_cast<size_t>(it - rows_.begin());
}

// Negative when the row lies below the prefix. An empty prefix equals every row.
int TIndexView::ComparePrefix(const TRow& row, const std::vector<TValue>& prefix) const {
    for (size_t i = 0; i < prefix.size() && i < keys_.size(); ++i) {
        const int order = row.cells.Compare(static_cast<size_t>(keys_[i]), prefix[i]);
        if (order != 0)
            return order;
    }
    return 0;
}

// For leading keys 1, 2, 2, 5 and prefix 2 this gives 1 and PrefixUpperBound gives 3, so the
// matches are positions 1 and 2.
size_t TIndexView::PrefixLowerBound(const std::vector<TValue>& prefix) const {
    const auto it = std::partition_point(rows_.begin(), rows_.end(), [&](const TRow* row) {
        return ComparePrefix(*row, prefix) < 0;
    });
    return static_cast<size_t>(it - rows_.begin());
}

size_t TIndexView::PrefixUpperBound(const std::vector<TValue>& prefix) const {
    const auto it = std::partition_point(rows_.begin(), rows_.end(), [&](const TRow* row) {
        return ComparePrefix(*row, prefix) <= 0;
    });
    return static_cast<size_t>(it - rows_.begin());
}

// Tells whether a change of cells can affect the row's place by key; with no keys it is false.
bool TIndexView::KeysDiffer(const TPackedCells& a, const TPackedCells& b) const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [&](int key) { return a.Compare(static_cast<size_t>(key), b) != 0; });
}

void TIndexView::Insert(TRow* row) {
    if (!built_)
        return;
    // Appended rows mostly belong at the end.
    if (rows_.empty() || !Less(*row, *rows_.back())) {
        rows_.push_back(row);
    } else {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(LowerBound(*row)), row);
    }
    ++version_;
}

void TIndexView::EraseAt(size_t position) {
    if (!built_)
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position));
    ++version_;
}

}  // namespace vidlomar
