/*
 * Builds the labels shown for a frame's objects and keeps the links between them. FindObject turns
 * a name into its row, FrameObjects lists that row's frame, and Labels numbers the list, so a
 * label depends on table order and shifts when the order changes. Links go by UniqueID rather than
 * by Name, which ChangeStacking rewrites. AttachChoices is therefore more than a query: it posts
 * an identity to rows that lack one, and AttachObject later stores the chosen identity.
 */
#include "editing/object_links.h"

#include <map>
#include <random>

#include "editing/frame_object_rows.h"
#include "editing/object_kinds.h"
#include "editing/object_lookup.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

constexpr int32_t kLargestAttachId = 999998;

// The labels of the frame's objects, in table order.
std::vector<std::string> Labels(const std::vector<TPlacedObject>& objects) {
    // One counter per Type: rows of types 0, 5, 0 are numbered 1, 1, 2.
    std::map<int32_t, int> counts;
    std::vector<std::string> labels;
    for (const TPlacedObject& o : objects)
        labels.push_back(ObjectKindName(o.type) + " " + std::to_string(++counts[o.type]));
    return labels;
}

}  // namespace

std::string ObjectLabel(TFrames& frames, std::string_view name) {
    const std::optional<TPlacedObject> object = FindObject(frames, name);
    if (!object)
        return {};
    const std::vector<TPlacedObject> objects = FrameObjects(frames, object->frameId);
    const std::vector<std::string> labels = Labels(objects);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].row == object->row)
            return labels[i];
    }
    return {};
}

std::string ObjectHint(TFrames& frames, std::string_view name) {
    const std::optional<TPlacedObject> object = FindObject(frames, name);
    if (!object)
        return {};
    return ObjectLabel(frames, name) + " (" + std::to_string(object->width) + "x" +
           std::to_string(object->height) + ")";
}

TAttachIdSource RandomAttachIdSource() {
    // Seeded once; `mutable` lets every draw advance the engine held in the closure. A copy of the
    // function repeats the draws of its source.
    return [engine = std::mt19937(std::random_device{}())]() mutable {
        return std::uniform_int_distribution<int32_t>(1, kLargestAttachId)(engine);
    };
}

std::vector<TAttachChoice> AttachChoices(TFrames& frames, std::string_view name,
                                         const TAttachIdSource& ids) {
    const std::optional<TPlacedObject> object = FindObject(frames, name);
    if (!object)
        return {};
    const std::vector<TPlacedObject> objects = FrameObjects(frames, object->frameId);
    const std::vector<std::string> labels = Labels(objects);
    std::vector<TAttachChoice> choices;
    for (size_t i = 0; i < objects.size(); ++i) {
        const TPlacedObject& o = objects[i];
        if (o.row == object->row || IsFeedbackCaption(o.type, o.fillColour))
            continue;
        int32_t id = o.uniqueId;
        // 0 means no identity yet, and AttachObject takes 0 as detach, so it must not be offered
        // as a choice.
        if (id == 0) {
            id = ids();
            frames.GotoBookmark(o.row);
            frames.Edit();
            frames.Field(TFrameField::UniqueID).SetInteger(id);
            frames.Post();
        }
        choices.push_back({labels[i], id, object->link == id});
    }
    return choices;
}

bool AttachObject(TFrames& frames, std::string_view name, int32_t parentId) {
    if (!LocateObject(frames, name))
        return false;
    frames.Edit();
    // Null, not 0, marks a detached row: ReadObjectRowInfo reports a row as attached whenever Link
    // is not null.
    if (parentId == 0)
        frames.Field(TFrameField::Link).Clear();
    else
        frames.Field(TFrameField::Link).SetInteger(parentId);
    frames.Post();
    return true;
}

}  // namespace vidlomar
