/*
 * Defines the pointer shapes a movie needs and records their ids in the shared pointer state, from
 * which StartPointer and the click later take them.
 */
#include "engine/capture_engine.h"
#include "frame_rows.h"
#include "pointer_step.h"
#include "writer/swf_shape.h"

namespace vidlomar {
namespace {

int DefineCursor(TSWFLib& swf, bool doubleSize, int kind) {
    TSWFShape shape(swf.LowLib());
    const int id = shape.SetCursorBounds(0, 0, kCursorWidthPx, kCursorHeightPx, doubleSize);
    shape.WriteHeader();
    shape.DrawCursorShape(id, kind);
    shape.Finish();
    return id;
}

}  // namespace

void DefinePointerShapes(TBuildContext& context) {
    const TBuildPreferences& preferences = context.env.preferences;
    TSWFLib& swf = context.output.swf;
    TPointerState& pointer = context.pointer;
    // Zero marks a kind without a shape; kind 0 is defined whatever the rows use, because
    // StartPointer falls back on it for those kinds.
    pointer.cursorShapes.fill(0);
    pointer.cursorShapes[0] = DefineCursor(swf, preferences.DoubleSize, 0);
    if (preferences.VisualClicks) {
        TSWFShape shape(swf.LowLib());
        const int id = shape.SetCursorBounds(0, 0, kClickMarkWidthPx, kClickMarkHeightPx,
                                             preferences.DoubleSize);
        shape.WriteHeader();
        shape.DrawClickMark(
            id, static_cast<uint32_t>(context.env.engine.Settings().Project().ClickColor));
        shape.Finish();
        pointer.clickMarkShape = id;
    }
    // Starts at 1, as kind 0 is already done; kinds that no row uses are left out, which spares
    // the movie unused shapes.
    for (int kind = 1; kind < static_cast<int>(pointer.cursorShapes.size()); ++kind) {
        if (SomeRowUsesCursor(context.env.frames, kind))
            pointer.cursorShapes[static_cast<size_t>(kind)] =
                DefineCursor(swf, preferences.DoubleSize, kind);
    }
}

}  // namespace vidlomar
