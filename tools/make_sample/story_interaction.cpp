/*
 * Appends two exercises for the viewer, a text entry and a click, to frames that must already
 * exist. Each exercise pushes its input object first, takes that object's index, then pushes a
 * success and a failure caption that carry the index as their link. The index is a position in
 * that one frame's object list, so inserting an object ahead of an input later would break its
 * links. Objects already on the frames are kept, and a project too short for both exercises is
 * left untouched.
 */
#include "story_interaction.h"

#include "caption/caption.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "rtf/rich_text.h"

namespace vidlomar::sample {
namespace {

// Zero-based positions in project.frames: the name is typed on the fourth frame and the amount
// belongs to the fifth.
constexpr int kCustomer = 3, kAmount = 4;
constexpr int kFailure = 1, kSuccess = 2;
constexpr int kAttempts = 3;

std::string CaptionText(const std::string& text) {
    TTextStyle style;
    style.FontName = "Tahoma";
    style.SizeHalfPoints = 20;
    TCaption caption;
    caption.RichText = RichTextFromPlain(text, style, TParagraphAlign::Left);
    return caption.SaveToBlob();
}

// A feedback caption at `at`, linked to the object at `owner`.
TSampleObject Feedback(QPoint at, int kind, const std::string& text, size_t owner) {
    // fillColour carries the kind here, 1 for failure or 2 for success, and the picture is chosen
    // to match it.
    return {.type = static_cast<int>(TObjectKind::Caption),
            .left = at.x(),
            .top = at.y(),
            .width = 260,
            .height = 56,
            .timing = 24,
            .transition = std::string(kFadeInOutName),
            .fillColour = kind,
            .image = kind == kSuccess ? "success1.bmp" : "failure1.bmp",
            .description = CaptionText(text),
            .linkTo = owner};
}

}  // namespace

void AddStoryInteraction(TSampleProject& project, const TInteractionPlaces& places) {
    // kAmount is the larger index, so having more than four frames makes both accesses below
    // valid.
    if (project.frames.size() <= kAmount)
        return;
    // The customer's name, typed by the viewer before the recording types it;
    // letter case does not matter.
    const QRect field = places.customerField;
    TSampleFrame& customer = project.frames[kCustomer];
    customer.objects.push_back(
        {.type = static_cast<int>(TObjectKind::Caption),
         .left = field.right() - 250,
         .top = field.top() - 78,
         .width = 260,
         .height = 64,
         .endTime = 3,
         .timing = 20,
         .transition = std::string(kFadeInOutName),
         .image = "callout1.bmp",
         .description = CaptionText("Your turn: type the customer's name, then press Enter.")});
    customer.objects.push_back({.type = static_cast<int>(TObjectKind::TextEntryBox),
                                .left = field.left() - 4,
                                .top = field.top() - 2,
                                .width = field.width(),
                                .height = field.height() - 4,
                                .startTime = 20,
                                .endTime = 4,
                                .transition = "",
                                .frameColour = kAttempts,
                                .image = "entrybox.bmp",
                                .description = "Harbor Lane Bakery",
                                .audioPause = true,
                                .fullColor = true,
                                .sounds = 14});
    // Taken straight after the push, while the entry box is still last. On a frame that started
    // empty the hint is 0 and the box 1, and both captions below link to 1.
    const size_t entry = customer.objects.size() - 1;
    const QPoint below(field.left(), field.bottom() + 12);
    customer.objects.push_back(
        Feedback(below, kSuccess, "Right: the invoice is for Harbor Lane Bakery.", entry));
    customer.objects.push_back(Feedback(
        below, kFailure, "Not quite. Type the customer's name: Harbor Lane Bakery", entry));

    // Save, clicked by the viewer once the amount is typed; the movie waits
    // for the click and goes on after three wrong ones.
    const QRect save = places.saveButton;
    TSampleFrame& amount = project.frames[kAmount];
    amount.timing = 150;
    // The number of attempts goes into mouseX for a click box, but into frameColour for the entry
    // box above.
    amount.objects.push_back({.type = static_cast<int>(TObjectKind::ClickBox),
                              .left = save.left() - 3,
                              .top = save.top() - 3,
                              .width = save.width(),
                              .height = save.height(),
                              .startTime = 45,
                              .endTime = 7,
                              .transition = "",
                              .transparency = 100,
                              .audioPause = true,
                              .mouseX = kAttempts,
                              .fullColor = true});
    const size_t click = amount.objects.size() - 1;
    // The captions are 260 wide, so starting 280 to the left leaves a gap of 20 pixels before the
    // button.
    const QPoint left(save.left() - 280, save.top() - 14);
    amount.objects.push_back(Feedback(left, kSuccess, "Saved. The invoice is stored.", click));
    amount.objects.push_back(
        Feedback(left, kFailure, "Click the Save button to store the invoice.", click));
}

}  // namespace vidlomar::sample
