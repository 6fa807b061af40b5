#pragma once
// The names objects go by on the canvas and in menus, and the attach-to
// list that sets an object's Link.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

class TFrames;

// The kind's name, a space and the object's running number among the
// objects of that kind on its frame in table order ("HighlightBox 2").
// Empty when no row has `name`.
std::string ObjectLabel(TFrames& frames, std::string_view name);
// The box hint: the label and " (" + Width + "x" + Height + ")".
std::string ObjectHint(TFrames& frames, std::string_view name);

// One entry of the attach submenu.
struct TAttachChoice {
    std::string label;     // as ObjectLabel
    int32_t uniqueId = 0;  // the item's tag
    bool ticked = false;   // the object is linked to it
};

// Draws an identity for a row that has none: 1 .. 999998.
using TAttachIdSource = std::function<int32_t()>;
TAttachIdSource RandomAttachIdSource();

// Every other object of the frame of object `name` but success and failure
// captions, in table order; a listed row without a UniqueID gets one from
// `ids` first. Empty when no row has `name`.
std::vector<TAttachChoice> AttachChoices(TFrames& frames, std::string_view name,
                                         const TAttachIdSource& ids = RandomAttachIdSource());

// Links the object `name` to the object with UniqueID `parentId`; 0 detaches
// it (Link null). False when no row has `name`.
bool AttachObject(TFrames& frames, std::string_view name, int32_t parentId);

}  // namespace vidlomar
