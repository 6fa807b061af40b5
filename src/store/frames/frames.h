#pragma once
// The frames table: every frame of the open project and every object placed on
// a frame, one row each, in an in-memory table with the 44 frame fields.
//
// New rows (Append, Insert) start with MouseActive true and FullColor false;
// then, when the new-row handler left UniqueID at 0, it draws a random one
// from the table's source (no check against values already present). A
// UniqueID set before the row is posted is kept.
//
// Like any in-memory table it starts closed; the owner opens it.

#include <cstdint>
#include <functional>

#include "frames/frame_fields.h"
#include "table/mem_table.h"

namespace vidlomar {

inline constexpr int32_t kMinUniqueID = 1;
inline constexpr int32_t kMaxUniqueID = 99999998;

// Returns a UniqueID for a new row, kMinUniqueID..kMaxUniqueID.
using TUniqueIdSource = std::function<int32_t()>;
// Draws uniformly from a generator seeded by the system.
TUniqueIdSource RandomUniqueIdSource();

class TFrames : public TMemTable {
  public:
    explicit TFrames(TUniqueIdSource uniqueIds = RandomUniqueIdSource());

    using TMemTable::Field;
    TField Field(TFrameField field) { return TMemTable::Field(FrameFieldIndex(field)); }
    // Where new rows get their UniqueID; a table loaded for this one shares it.
    const TUniqueIdSource& UniqueIdSource() const { return uniqueIds_; }

  protected:
    void OnNewRow() override;

  private:
    TUniqueIdSource uniqueIds_;
};

}  // namespace vidlomar
