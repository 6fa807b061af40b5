/*
 * Holds the rows in a map by id and their table order as a vector of pointers into that map.
 * Sequence numbers rise strictly along the vector, which is what lets PositionOf find a row by
 * binary search. Whatever changes the order must keep that rule, either with a number between two
 * neighbours or by renumbering all rows.
 */
#include "table/row_store.h"

#include <algorithm>

namespace vidlomar {
namespace {

// Room between neighbours, so that many inserts at one place fit before the
// sequence numbers need renumbering.
constexpr int64_t kSeqGap = int64_t{1} << 20;

bool BySeq(const TRow* a, const TRow* b) {
    return a->seq < b->seq;
}

}  // namespace

TRow* TRowStore::Find(TRowId id) {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

const TRow* TRowStore::Find(TRowId id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

// The row must belong to this store; its number is unique here, so the search lands exactly on it.
size_t TRowStore::PositionOf(const TRow& row) const {
    return static_cast<size_t>(std::lower_bound(order_.begin(), order_.end(), &row, BySeq) -
                               order_.begin());
}

void TRowStore::Renumber() {
    int64_t seq = 0;
    for (TRow* row : order_) {
        row->seq = seq;
        seq += kSeqGap;
    }
}

// A sequence number for a row about to be placed at `position` of the order.
int64_t TRowStore::SeqAt(size_t position) {
    if (order_.empty())
        return 0;
    if (position == order_.size())
        return order_.back()->seq + kSeqGap;
    if (position == 0)
        return order_.front()->seq - kSeqGap;
    int64_t low = order_[position - 1]->seq;
    int64_t high = order_[position]->seq;
    // A gap of 1 has no whole number inside it. Renumbering changes the numbers but not the
    // positions, so both neighbours are simply read again.
    if (high - low < 2) {
        Renumber();
        low = order_[position - 1]->seq;
        high = order_[position]->seq;
    }
    // Between 0 and 1048576 this gives 524288; a gap of 2 still leaves one free number.
    return low + (high - low) / 2;
}

TRow* TRowStore::Add(const std::vector<TValue>& cells, const TRow* before) {
    const size_t position = before ? PositionOf(*before) : order_.size();
    const TRowId id = nextId_++;
    // Growth of an unordered_map does not move its elements, so the pointer put into the order
    // stays good.
    TRow& row = rows_[id];
    row.id = id;
    row.cells = TPackedCells(cells);
    row.seq = SeqAt(position);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(position), &row);
    return &row;
}

void TRowStore::Remove(TRow* row) {
    // The order goes first, because finding the position reads the row that the next line
    // destroys.
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(PositionOf(*row)));
    rows_.erase(row->id);
}

void TRowStore::Clear() {
    // nextId_ is left alone, so ids handed out before are not used again.
    order_.clear();
    rows_.clear();
}

void TRowStore::TakeRows(TRowStore& other) {
    Clear();
    order_.reserve(other.order_.size());
    for (TRow* row : other.order_) {
        // The node moves whole, so the row keeps its address.
        auto node = other.rows_.extract(row->id);
        // Only the id changes. The sequence numbers already rise along the other store's order and
        // can be kept.
        node.key() = nextId_++;
        node.mapped().id = node.key();
        order_.push_back(&rows_.insert(std::move(node)).position->second);
    }
    other.Clear();
}

void TRowStore::Sort(const TRowLess& less) {
    std::stable_sort(order_.begin(), order_.end(),
                     [&less](const TRow* a, const TRow* b) { return less(*a, *b); });
    // The numbers still describe the old order until this runs, and PositionOf would fail.
    Renumber();
}

bool TRowStore::Reposition(TRow* row, const TRowLess& less) {
    const size_t position = PositionOf(*row);
    const bool afterPrevious = position == 0 || !less(*row, *order_[position - 1]);
    const bool beforeNext = position + 1 == order_.size() || !less(*order_[position + 1], *row);
    if (afterPrevious && beforeNext)
        return false;
    // The row is taken out before the search, since a binary search needs the remaining rows in
    // order; the target position counts without it.
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position));
    const auto target =
        std::upper_bound(order_.begin(), order_.end(), row,
                         [&less](const TRow* a, const TRow* b) { return less(*a, *b); });
    const size_t targetPosition = static_cast<size_t>(target - order_.begin());
    row->seq = SeqAt(targetPosition);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(targetPosition), row);
    return true;
}

}  // namespace vidlomar
