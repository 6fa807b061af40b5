/*
 * Resolves a canvas name to a table row in two steps, by the Name index and then by the two
 * numbers inside the name. A match by numbers stores the name in the row, so a lookup can post a
 * change and the next one succeeds at the first step.
 */
#include "editing/object_lookup.h"

#include <string>

#include "editing/frame_object_rows.h"
#include "frames/frames.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

constexpr std::string_view kNamePrefix = "Frame";

}  // namespace

bool LocateObject(TFrames& frames, std::string_view name) {
    if (name.empty())
        return false;
    TIndexKeeper keep(frames);
    frames.SetIndexFieldNames("Name");
    if (frames.FindKey({std::string(name)}))
        return true;
    if (name.size() <= kNamePrefix.size())
        return false;
    // "Frame12.3" leaves "12.3", which gives FrameID 12 and SubFrameID 3.
    const std::string_view ids = name.substr(kNamePrefix.size());
    const size_t dot = ids.find('.');
    if (dot == std::string_view::npos)
        return false;
    const auto frameId = ParseIntegerText(ids.substr(0, dot));
    const auto subFrameId = ParseIntegerText(ids.substr(dot + 1));
    if (!frameId || !subFrameId)
        return false;
    frames.SetIndexFieldNames("FrameID;SubFrameID");
    if (!frames.FindKey({*frameId, *subFrameId}))
        return false;
    frames.Edit();
    frames.Field(TFrameField::Name).SetString(name);
    frames.Post();
    return true;
}

}  // namespace vidlomar
