#pragma once
// What the editor asks of an object kind (the row's `Type`): its name in menus
// and hints, and which commands its pop-up menu offers.

#include <cstdint>
#include <string>

namespace vidlomar {

// "Frame" + FrameID + "." + SubFrameID: the Name that ties a canvas box to its row.
std::string ObjectName(int32_t frameId, int32_t subFrameId);

// The kind's name in menus and lists ("HighlightBox", "صورة", ...); an unknown
// kind is a generic object.
const std::string& ObjectKindName(int32_t type);

// `FillColour` of a caption row: 0 normal, 1 failure caption, 2 success caption.
inline constexpr int32_t kNormalCaptionFill = 0;
inline constexpr int32_t kFailureCaptionFill = 1;
inline constexpr int32_t kSuccessCaptionFill = 2;

bool IsFeedbackCaption(int32_t type, int32_t fillColour);
// Rollover captions and images: shown while the pointer is over their area.
bool IsRolloverObject(int32_t type);
// Images and rollover images: a picture file of the project folder.
bool HasPictureFile(int32_t type);

// The four stacking commands are hidden for text entry boxes, success and
// failure captions and rollover captions.
bool OffersStacking(int32_t type, int32_t fillColour);
// The attach submenu is hidden for rollover areas, captions and rollover captions.
bool OffersAttach(int32_t type);
// Merge image into frame is shown for images and rollover images.
bool OffersMerge(int32_t type);
// Captions, click boxes and text entry boxes open their page as soon as they
// are made; cancelling that first page deletes them.
bool OpensPageWhenAdded(int32_t type);

}  // namespace vidlomar
