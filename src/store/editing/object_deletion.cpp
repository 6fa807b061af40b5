/*
 * Removes object rows, either alone or with the rows tied to them. DeleteObject follows the tie in
 * both directions: from a parent to its dependants through DeleteFeedbackObjects, and from a
 * rollover area through its link to the object it reveals. DeleteObjectRow follows no ties.
 */
#include "editing/object_deletion.h"

#include "editing/feedback_captions.h"
#include "editing/frame_object_rows.h"
#include "editing/object_kinds.h"
#include "editing/object_lookup.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

bool Is(int32_t type, TObjectKind kind) {
    return type == static_cast<int32_t>(kind);
}

}  // namespace

int DeleteObject(TFrames& frames, std::string_view name) {
    const std::optional<TPlacedObject> object = FindObject(frames, name);
    if (!object)
        return 0;
    int deleted = 0;
    if (Is(object->type, TObjectKind::ClickBox) || Is(object->type, TObjectKind::TextEntryBox) ||
        IsRolloverObject(object->type)) {
        // A row without an identity of its own has no dependants.
        if (object->uniqueId != 0)
            deleted += DeleteFeedbackObjects(frames, name);
    } else if (Is(object->type, TObjectKind::RolloverArea) && object->link) {
        // Only the area's own frame is searched, and the scan stops at the first match, so at most
        // one rollover object goes with the area.
        for (const TPlacedObject& other : FrameObjects(frames, object->frameId)) {
            if (IsRolloverObject(other.type) && other.uniqueId == *object->link) {
                frames.GotoBookmark(other.row);
                frames.Delete();
                ++deleted;
                break;
            }
        }
    }
    // Deleting other rows has moved the current row, so the object is found again by the bookmark
    // taken at the start and goes last.
    frames.GotoBookmark(object->row);
    frames.Delete();
    return deleted + 1;
}

bool DeleteObjectRow(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return false;
    frames.Delete();
    return true;
}

}  // namespace vidlomar
