#pragma once
// A row's cells in one block of memory, as the in-memory table keeps them:
// the cell count, a type byte per cell, then each cell's value in as many
// bytes as its type takes (a null none, an Integer 4, a Boolean 1, a Float 8,
// a String or Blob 8 for where its bytes lie), then the bytes of the texts. A
// frame row, mostly nulls and small numbers, takes under two hundred bytes,
// where a vector of values takes 40 a cell.
//
// The cells are written once, from values; a changed row gets a new block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "table/field_def.h"

namespace vidlomar {

class TPackedCells {
  public:
    TPackedCells() = default;
    // TTableError when one row's block would pass 4 GiB.
    explicit TPackedCells(const std::vector<TValue>& values);
    // Copies are whole copies of the block.
    TPackedCells(const TPackedCells& other);
    TPackedCells& operator=(const TPackedCells& other);
    TPackedCells(TPackedCells&&) noexcept = default;
    TPackedCells& operator=(TPackedCells&&) noexcept = default;

    size_t size() const;
    // The bytes of the block.
    size_t ByteSize() const;
    TValue Value(size_t cell) const;
    std::vector<TValue> Values() const;

    // Orders cell `cell` against another row's cell or a value as
    // CompareValues orders values.
    int Compare(size_t cell, const TPackedCells& other) const;
    int Compare(size_t cell, const TValue& value) const;
    // Whether both hold the same number of cells and cells `firstCell`.. are
    // identical: the same type and the same bytes (a float by its bits).
    bool SameCells(const TPackedCells& other, size_t firstCell = 0) const;

  private:
    std::unique_ptr<uint8_t[]> block_;
};

}  // namespace vidlomar
