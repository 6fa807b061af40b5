/*
 * Turns rows of the frames table into plain TPlacedObject values, so that callers can decide by
 * them without holding the cursor in place. Both lookups, by frame and by name, position the
 * cursor and then read through the same function. The bookmark in each value leads back to its
 * row.
 */
#include "editing/frame_object_rows.h"

#include "editing/object_lookup.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {

TPlacedObject ReadPlacedObject(TFrames& frames) {
    TPlacedObject object;
    object.row = frames.GetBookmark();
    object.name = frames.Field(TFrameField::Name).AsString();
    object.frameNumber = frames.Field(TFrameField::FrameNumber).AsInteger();
    object.frameId = frames.Field(TFrameField::FrameID).AsInteger();
    object.subFrameId = frames.Field(TFrameField::SubFrameID).AsInteger();
    object.type = frames.Field(TFrameField::Type).AsInteger();
    object.fillColour = frames.Field(TFrameField::FillColour).AsInteger();
    object.uniqueId = frames.Field(TFrameField::UniqueID).AsInteger();
    // Only the link keeps null apart from 0.
    if (const TField link = frames.Field(TFrameField::Link); !link.IsNull())
        object.link = link.AsInteger();
    object.left = frames.Field(TFrameField::Left).AsInteger();
    object.top = frames.Field(TFrameField::Top).AsInteger();
    object.width = frames.Field(TFrameField::Width).AsInteger();
    object.height = frames.Field(TFrameField::Height).AsInteger();
    return object;
}

std::vector<TPlacedObject> FrameObjects(TFrames& frames, int32_t frameId) {
    // Restores the caller's index on every way out, exceptions included. On the normal path the
    // range is cancelled first.
    TIndexKeeper keep(frames);
    frames.SetIndexFieldNames("FrameID;SubFrameID");
    frames.SetRange({frameId}, {frameId});
    std::vector<TPlacedObject> objects;
    for (; !frames.Eof(); frames.Next()) {
        // Leaves out the frame's own row.
        if (frames.Field(TFrameField::SubFrameID).AsInteger() > kFrameRowSubFrameID)
            objects.push_back(ReadPlacedObject(frames));
    }
    frames.CancelRange();
    return objects;
}

// On success the cursor stays on the object's row.
std::optional<TPlacedObject> FindObject(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return std::nullopt;
    return ReadPlacedObject(frames);
}

}  // namespace vidlomar
