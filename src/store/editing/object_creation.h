#pragma once
// Creating the objects of a frame with the default field values of their
// kind: highlight boxes, captions and rollover captions, images and rollover
// images, click boxes, rollover areas and text entry boxes. Each new row gets
// the frame's FrameNumber and FrameID, the next SubFrameID, its Name and a
// UniqueID; the table is then sorted on "FrameNumber;SubFrameID" and kept so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editing/object_properties.h"
#include "frames/frame_codes.h"

namespace vidlomar {

class TFrameOperations;
class TFrames;

struct TObjectPosition {
    int left = 0;
    int top = 0;
};

// What a new object takes beyond its kind's defaults.
struct TNewObject {
    TObjectKind kind = TObjectKind::HighlightBox;
    // Where it goes; the free position when not given.
    std::optional<TObjectPosition> at;
    // Captions: the style image ("windows3.bmp"); images: the picture file in
    // the project folder. Text entry boxes always take "entrybox.bmp".
    std::string image;
    // Captions: the rich text (RTF bytes) and `TextAlign` (0 left, 1 centre, 2 right).
    std::string description;
    int textAlign = 0;
    // Captions: 0 normal, kFailureCaptionFill or kSuccessCaptionFill.
    int32_t captionFill = 0;
    // The parent's UniqueID (captions, rollover areas); none when not given.
    std::optional<int32_t> link;
};

// The free position on frame `frameId`: 100, then 15 further on while an
// object of the frame has exactly that Left. Both Left and Top take it.
int FreePosition(TFrames& frames, int32_t frameId);

// Where a new caption from the menu goes and which style variant it takes
// (1 no pointer, 2 upper right, 3 upper left, 4 lower right, 5 lower left).
struct TCaptionPlacement {
    TObjectPosition at;
    int styleNumber = 1;
};
// The end-of-path pointer, when it is shown and lies inside the canvas, puts
// the caption beside it, pointing at it; otherwise the caption takes
// `freePosition` and variant 1.
TCaptionPlacement PlaceCaption(int freePosition, std::optional<TObjectPosition> endPointer,
                               int canvasWidthPx, int canvasHeightPx);
// `styleName` + `styleNumber` + ".bmp".
std::string CaptionStyleImage(std::string_view styleName, int styleNumber);

// Appends `object` to frame `frameNumber` of the operations' table and returns
// its Name; empty when there is no such frame.
std::string AddObject(TFrameOperations& operations, int frameNumber, const TNewObject& object,
                      const THighlightDefaults& preferences);

// The rollover area of the rollover caption or image `rolloverName`, at the
// free position of its frame, linked to it. Empty when that row is gone.
std::string AddRolloverArea(TFrameOperations& operations, std::string_view rolloverName,
                            const THighlightDefaults& preferences);

}  // namespace vidlomar
