#include "frame_rows.h"

#include <algorithm>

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
    // The build clamps the pointer to the stage: a position off it would
    // only stretch the path (and its frames) with the distance, and far off
    // not fit a record. The table keeps what it holds.
    const TBuildPlan& plan = context.plan;
    row.mouseX = std::clamp(table.Field(TFrameField::MouseX).AsInteger(), 0,
                            std::max(0, plan.movieWidthPx - 1));
    row.mouseY = std::clamp(table.Field(TFrameField::MouseY).AsInteger(), 0,
                            std::max(0, plan.movieHeightPx - 1));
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
