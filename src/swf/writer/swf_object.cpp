/*
 * Turns display-list requests into complete tags, opening and closing each one itself, so no other
 * tag may be open when Write is called. Optional parts of a placement are announced in a leading
 * flag byte.
 */
#include "writer/swf_object.h"

#include "writer/swf_tag_codes.h"

namespace vidlomar {
namespace {

constexpr uint8_t kMove = 0x01;
constexpr uint8_t kHasCharacter = 0x02;
constexpr uint8_t kHasMatrix = 0x04;
constexpr uint8_t kHasColorTransform = 0x08;
constexpr uint8_t kHasName = 0x20;

}  // namespace

void TPlaceObject2::Write(TSWFLowLib& lowLib) const {
    // Readers find the optional fields by these bits alone, so each condition here must match its
    // twin below, and the field order is fixed.
    uint8_t flags = 0;
    if (move)
        flags |= kMove;
    if (hasCharacter)
        flags |= kHasCharacter;
    if (matrix)
        flags |= kHasMatrix;
    if (colorTransform)
        flags |= kHasColorTransform;
    if (!name.empty())
        flags |= kHasName;

    lowLib.BeginTag(swf_tag::kPlaceObject2);
    lowLib.WriteU8(flags);
    lowLib.WriteU16(depth);
    if (hasCharacter)
        lowLib.WriteU16(characterId);
    if (matrix)
        matrix->Write(lowLib);
    if (colorTransform)
        colorTransform->Write(lowLib);
    if (!name.empty())
        lowLib.WriteString(name);
    lowLib.EndTag();
}

void TRemoveObject2::Write(TSWFLowLib& lowLib) const {
    lowLib.BeginTag(swf_tag::kRemoveObject2);
    lowLib.WriteU16(depth);
    lowLib.EndTag();
}

}  // namespace vidlomar
