/*
 * Sets a recorded frame's fields on a row the caller has already put into append or insert state;
 * the values are stored only by the caller's Post.
 */
#include "capture/captured_frame_row.h"

#include <string>

#include "frames/frame_codes.h"
#include "frames/transitions.h"

namespace vidlomar {

void FillCapturedFrameRow(TFrames& table, int frameId, int mouseX, int mouseY, int clickKind) {
    table.Field(TFrameField::Name).SetString("Frame " + std::to_string(frameId));
    table.Field(TFrameField::MouseX).SetInteger(mouseX);
    table.Field(TFrameField::MouseY).SetInteger(mouseY);
    table.Field(TFrameField::FrameID).SetInteger(frameId);
    // Provisional for inserted frames: FinishRecording has the table renumbered in table order.
    table.Field(TFrameField::FrameNumber).SetInteger(frameId);
    table.Field(TFrameField::Active).SetBoolean(false);
    table.Field(TFrameField::AudioPause).SetBoolean(true);
    table.Field(TFrameField::SubFrameID).SetInteger(kFrameRowSubFrameID);
    table.Field(TFrameField::Transition).SetString(kFadeInOutName);
    table.Field(TFrameField::Sounds).SetInteger(clickKind);
}

}  // namespace vidlomar
