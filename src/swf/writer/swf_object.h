#pragma once
// The display-list tags PlaceObject2 and RemoveObject2. The writer keeps no
// display list: depths are the caller's, and nothing checks whether a depth
// is free.

#include <cstdint>
#include <optional>
#include <string>

#include "writer/swf_low_lib.h"
#include "writer/swf_records.h"

namespace vidlomar {

struct TPlaceObject2 {
    bool move = false;
    bool hasCharacter = false;
    uint16_t depth = 0;
    uint16_t characterId = 0;
    std::optional<TMatrix> matrix;
    std::optional<TColorTransform> colorTransform;
    // Empty: no name. Bytes in the movie's code page.
    std::string name;

    // Writes the whole tag.
    void Write(TSWFLowLib& lowLib) const;
};

struct TRemoveObject2 {
    uint16_t depth = 0;

    // Writes the whole tag.
    void Write(TSWFLowLib& lowLib) const;
};

}  // namespace vidlomar
