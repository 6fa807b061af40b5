#include "frame_rows.h"

#include "engine/capture_engine.h"
#include "frames/frames.h"

namespace vidlomar {

TFrameRowValues ReadFrameRow(TBuildContext& context, int frame) {
    TFrameRowValues row;
    if (!context.env.engine.Operations().LocateFrame(frame))
        return row;
    TFrames& table = context.env.frames;
    row.found = true;
    row.frameId = table.Field(TFrameField::FrameID).AsInteger();
    row.mouseX = table.Field(TFrameField::MouseX).AsInteger();
    row.mouseY = table.Field(TFrameField::MouseY).AsInteger();
    row.mouseActive = table.Field(TFrameField::MouseActive).AsBoolean();
    row.straightPath = table.Field(TFrameField::StraightPath).AsBoolean();
    row.cursor = table.Field(TFrameField::Cursor).AsInteger();
    row.sounds = table.Field(TFrameField::Sounds).AsInteger();
    row.timing = table.Field(TFrameField::Timing).AsInteger();
    row.format = table.Field(TFrameField::Format).AsInteger();
    row.fullColor = table.Field(TFrameField::FullColor).AsBoolean();
    row.mp3Time = table.Field(TFrameField::MP3Time).AsFloat();
    row.audioPause = table.Field(TFrameField::AudioPause).AsBoolean();
    return row;
}

bool SomeRowUsesCursor(TFrames& frames, int kind) {
    for (frames.First(); !frames.Eof(); frames.Next()) {
        const TField cursor = frames.Field(TFrameField::Cursor);
        if (!cursor.IsNull() && cursor.AsInteger() == kind)
            return true;
    }
    return false;
}

}  // namespace vidlomar
