#include "engine/capture_engine.h"
#include "frame_rows.h"
#include "pointer_step.h"
#include "writer/swf_shape.h"

namespace vidlomar {
namespace {

int DefineCursor(TBuildContext& context, int kind) {
    TSWFShape shape(context.swf.LowLib());
    const int id = shape.SetCursorBounds(0, 0, kCursorWidthPx, kCursorHeightPx,
                                         context.env.preferences.DoubleSize);
    shape.WriteHeader();
    shape.DrawCursorShape(id, kind);
    shape.Finish();
    return id;
}

}  // namespace

void DefinePointerShapes(TBuildContext& context) {
    const TBuildPreferences& preferences = context.env.preferences;
    context.cursorShapes.fill(0);
    context.cursorShapes[0] = DefineCursor(context, 0);
    if (preferences.VisualClicks) {
        TSWFShape shape(context.swf.LowLib());
        const int id = shape.SetCursorBounds(0, 0, kClickMarkWidthPx, kClickMarkHeightPx,
                                             preferences.DoubleSize);
        shape.WriteHeader();
        shape.DrawClickMark(
            id, static_cast<uint32_t>(context.env.engine.Settings().Project().ClickColor));
        shape.Finish();
        context.clickMarkShape = id;
    }
    for (int kind = 1; kind < static_cast<int>(context.cursorShapes.size()); ++kind) {
        if (SomeRowUsesCursor(context.env.frames, kind))
            context.cursorShapes[static_cast<size_t>(kind)] = DefineCursor(context, kind);
    }
}

}  // namespace vidlomar
