#pragma once
// The object rows of one frame as the editing operations walk them, and the
// index guard they share: each operation leaves the table's index as its
// caller set it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/mem_table.h"

namespace vidlomar {

class TFrames;

// Restores the index the caller walked by.
class TIndexKeeper {
  public:
    explicit TIndexKeeper(TMemTable& table) : table_(table), names_(table.IndexFieldNames()) {}
    ~TIndexKeeper() { table_.SetIndexFieldNames(names_); }
    TIndexKeeper(const TIndexKeeper&) = delete;
    TIndexKeeper& operator=(const TIndexKeeper&) = delete;

  private:
    TMemTable& table_;
    std::string names_;
};

// The fields of an object row the editing operations decide by.
struct TPlacedObject {
    TBookmark row;
    std::string name;
    int32_t frameNumber = 0;
    int32_t frameId = 0;
    int32_t subFrameId = 0;
    int32_t type = 0;
    int32_t fillColour = 0;
    int32_t uniqueId = 0;
    std::optional<int32_t> link;  // null: not linked
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The row under the cursor.
TPlacedObject ReadPlacedObject(TFrames& frames);

// The object rows (SubFrameID above 1) of frame `frameId`, lowest SubFrameID
// first, rows of equal SubFrameID in table order. The cursor ends anywhere.
std::vector<TPlacedObject> FrameObjects(TFrames& frames, int32_t frameId);

// The object named `name`; nothing when no row has it (see LocateObject).
std::optional<TPlacedObject> FindObject(TFrames& frames, std::string_view name);

}  // namespace vidlomar
