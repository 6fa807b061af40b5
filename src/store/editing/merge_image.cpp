/*
 * Burns an image object into the picture of its frame and removes the object's row.
 * MergeImageIntoFrame finds the object, reads its look from the row, draws it on a copy of the
 * frame picture with DrawObjectPicture, stores the result and only then deletes the row. The
 * untouched picture goes back to the caller.
 */
#include "editing/merge_image.h"

#include <algorithm>
#include <string>

#include "editing/frame_object_rows.h"
#include "editing/object_kinds.h"
#include "editing/object_lookup.h"
#include "editing/object_pictures.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {

void DrawObjectPicture(TBitmap& target, const TBitmap& picture, int left, int top,
                       int opacityPercent, bool keyed) {
    if (picture.Empty() || target.Empty())
        return;
    const int alpha = std::clamp(opacityPercent, 0, 100);
    const int from = picture.BytesPerPixel();
    const int to = target.BytesPerPixel();
    // The key colour is the picture's first pixel, compared by its first three bytes; a fourth
    // byte plays no part.
    const uint8_t* key = picture.Row(0);
    // With left -5 and a picture 20 wide, x runs from 0 to 14 and the source is read from column 5
    // on.
    const int x0 = std::max(0, left);
    const int x1 = std::min(target.Width, left + picture.Width);
    for (int y = std::max(0, top); y < std::min(target.Height, top + picture.Height); ++y) {
        const uint8_t* source = picture.Row(y - top);
        uint8_t* row = target.Row(y);
        for (int x = x0; x < x1; ++x) {
            const uint8_t* s = source + static_cast<size_t>(x - left) * from;
            if (keyed && s[0] == key[0] && s[1] == key[1] && s[2] == key[2])
                continue;
            uint8_t* d = row + static_cast<size_t>(x) * to;
            // Adding 50 rounds to the nearest value: 201 over 100 at 50 percent gives (10050 +
            // 5000 + 50) / 100 = 151. The result cannot pass 255.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * alpha + d[c] * (100 - alpha) + 50) / 100);
        }
    }
}

TBitmap MergeImageIntoFrame(TFrameFiles& files, TFrames& frames, std::string_view name,
                            const std::string& projectFolder) {
    const std::optional<TPlacedObject> image = FindObject(frames, name);
    if (!image || !OffersMerge(image->type))
        return {};
    frames.GotoBookmark(image->row);
    const std::string imageName = frames.Field(TFrameField::Image).AsString();
    const int opacity = frames.Field(TFrameField::Transparency).AsInteger();
    const bool keyed = frames.Field(TFrameField::AudioPause).AsBoolean();
    const TBitmap picture = LoadObjectPicture(projectFolder, imageName);

    TBitmap before;
    files.LoadFramePicture(image->frameNumber, before);
    TBitmap merged = before;
    DrawObjectPicture(merged, picture, image->left, image->top, opacity, keyed);

    // The frame row says how its picture is kept.
    TIndexKeeper keep(frames);
    // FindKey takes its two values in the order of these fields.
    frames.SetIndexFieldNames("FrameID;SubFrameID");
    bool fullColor = false;
    int format = 0;
    if (frames.FindKey({image->frameId, kFrameRowSubFrameID})) {
        fullColor = frames.Field(TFrameField::FullColor).AsBoolean();
        format = frames.Field(TFrameField::Format).AsInteger();
    }
    // Storing comes before the delete, so a throw here leaves the object's row in place.
    files.StoreFramePicture(merged, image->frameNumber, fullColor, format);
    // The key search can leave the table on the frame's own row, and Delete would then remove that
    // one.
    frames.GotoBookmark(image->row);
    frames.Delete();
    return before;
}

}  // namespace vidlomar
