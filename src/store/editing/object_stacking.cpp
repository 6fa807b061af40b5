/*
 * Reorders a frame's objects by rewriting SubFrameID and the Name derived from it. Each command
 * first collects the new numbers from a snapshot of the rows, then one loop applies them, and the
 * table is sorted at the end. Names held from before the call may be stale or belong to another
 * row, so callers continue with the returned one.
 */
#include "editing/object_stacking.h"

#include <algorithm>
#include <vector>

#include "editing/frame_object_rows.h"
#include "editing/object_kinds.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

// The lowest number an object can be sent to, just in front of the frame's own row.
constexpr int32_t kBackSubFrameID = kFrameRowSubFrameID + 1;

struct TRestack {
    TBookmark row;
    int32_t subFrameId;
};

}  // namespace

std::string ChangeStacking(TFrames& frames, std::string_view name, TStacking command) {
    const std::optional<TPlacedObject> object = FindObject(frames, name);
    if (!object)
        return {};
    const std::vector<TPlacedObject> objects = FrameObjects(frames, object->frameId);
    const auto self = std::find_if(objects.begin(), objects.end(),
                                   [&](const TPlacedObject& o) { return o.row == object->row; });
    const int32_t s = object->subFrameId;
    // Relies on FrameObjects listing rows by rising SubFrameID, so that the last one is the front.
    const int32_t m = objects.back().subFrameId;
    std::vector<TRestack> changes;
    switch (command) {
        case TStacking::SendToBack:
            // Rows behind the object move up one to free the back slot; those in front keep their
            // numbers.
            for (const TPlacedObject& o : objects) {
                if (o.subFrameId < s && o.row != object->row)
                    changes.push_back({o.row, o.subFrameId + 1});
            }
            changes.push_back({object->row, kBackSubFrameID});
            break;
        case TStacking::BringToFront:
            // With 3, 4, 5 and the object at 3, the others become 3 and 4 and the object takes 5.
            for (const TPlacedObject& o : objects) {
                if (o.subFrameId > s)
                    changes.push_back({o.row, o.subFrameId - 1});
            }
            changes.push_back({object->row, m});
            break;
        case TStacking::BringForward:
            // The next row in front; none for the front object.
            if (s < m && self + 1 != objects.end()) {
                changes.push_back({object->row, s + 1});
                changes.push_back({(self + 1)->row, s});
            }
            break;
        case TStacking::SendBackward:
            // The row behind; the frame row is never one.
            if (s > kBackSubFrameID && self != objects.begin()) {
                changes.push_back({object->row, s - 1});
                changes.push_back({(self - 1)->row, s});
            }
            break;
    }
    std::string newName = object->name;
    for (const TRestack& change : changes) {
        // Rows are reached by bookmark because two of them can share a number and Name until the
        // loop ends.
        frames.GotoBookmark(change.row);
        // Skips needless posts, as when the front object is brought to front.
        if (frames.Field(TFrameField::SubFrameID).AsInteger() == change.subFrameId)
            continue;
        const std::string renamed = ObjectName(object->frameId, change.subFrameId);
        frames.Edit();
        frames.Field(TFrameField::SubFrameID).SetInteger(change.subFrameId);
        frames.Field(TFrameField::Name).SetString(renamed);
        frames.Post();
        if (change.row == object->row)
            newName = renamed;
    }
    frames.SortOn(kByFrameNumberAndSubFrame);
    return newName;
}

}  // namespace vidlomar
