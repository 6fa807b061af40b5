#include "pointer_step.h"

#include "engine/capture_engine.h"
#include "frame_rows.h"
#include "pointer_path.h"
#include "writer/swf_object.h"
#include "writer/swf_records.h"

namespace vidlomar {
namespace {

// Click kinds of the `Sounds` field (the click that ends the path into a frame).
constexpr int kSingleClick = 0;
constexpr int kDoubleClick = 2;

// Always with a matrix: a move to (0, 0) without one would leave the
// pointer where it was.
void MovePointer(TBuildContext& context) {
    TPlaceObject2 place;
    place.move = true;
    place.depth = static_cast<uint16_t>(context.PointerDepth());
    place.matrix = TMatrix::Translate(Twips(context.pointerXTwips), Twips(context.pointerYTwips));
    place.Write(context.swf.LowLib());
}

void Click(TBuildContext& context, int frame) {
    const bool visual = context.env.preferences.VisualClicks && context.clickMarkShape != 0;
    if (!(context.clickSound || context.env.preferences.VisualClicks) || frame >= context.lastFrame)
        return;
    const int kind = ReadFrameRow(context, frame + 1).sounds;
    const int clicks = kind == kSingleClick ? 1 : kind == kDoubleClick ? 2 : 0;
    for (int c = 0; c < clicks; ++c) {
        if (context.clickSound)
            context.clickSound->WriteStartSound();
        if (visual) {
            context.swf.PlaceAt(context.clickMarkShape, context.ClickMarkDepth(),
                                Twips(context.pointerXTwips - 80),
                                Twips(context.pointerYTwips - 60), false);
        }
        for (int i = 0; i < kClickFrames; ++i)
            context.swf.ShowFrame();
        if (visual)
            context.swf.RemoveObject(context.ClickMarkDepth());
    }
}

}  // namespace

void StartPointer(TBuildContext& context, int frame) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    const TFrameRowValues row = ReadFrameRow(context, frame);
    const bool endOfProject = frame >= context.projectFrames;
    TFrameRowValues next;
    if (!endOfProject)
        next = ReadFrameRow(context, frame + 1);

    // The pointer shows on its way to the next frame when that frame shows it.
    if (frame == 1 || frame == context.lastFrame || !next.found)
        context.pointerVisible = row.mouseActive;
    else
        context.pointerVisible = next.mouseActive;
    if (!project.ShowMouse)
        context.pointerVisible = false;
    context.pointerArrived = !context.pointerVisible;
    context.straightPath = row.straightPath;
    context.pointerStep = 0;

    TPointerEnds& ends = context.pointerEnds;
    ends = {row.mouseX, row.mouseY, row.mouseX, row.mouseY};
    if (!endOfProject && next.found) {
        ends.x2 = next.mouseX;
        ends.y2 = next.mouseY;
    }
    context.pointerStepCount =
        PointerStepCount(ends.x0, ends.y0, ends.x2, ends.y2, project.MouseSpeed);
    context.pointerXTwips = PixelsToTwips(ends.x0);
    context.pointerYTwips = PixelsToTwips(ends.y0);

    const int kind = row.cursor >= 0 && row.cursor < static_cast<int>(context.cursorShapes.size())
                         ? row.cursor
                         : 0;
    context.pointerShape = context.cursorShapes[static_cast<size_t>(kind)];
    if (context.pointerShape == 0)
        context.pointerShape = context.cursorShapes[0];
    if (context.pointerVisible) {
        context.swf.PlaceAt(context.pointerShape, context.PointerDepth(),
                            Twips(context.pointerXTwips), Twips(context.pointerYTwips), false);
    }
}

void PointerStep(TBuildContext& context, int frame) {
    if (!context.pointerVisible || (context.activeObjects != 0 && context.pointerStep <= 0))
        return;
    // The moving pointer keeps the frame open.
    if (context.pointerStep == 0)
        ++context.activeObjects;
    if (context.pointerStep >= context.pointerStepCount)
        return;
    // Wait, so that the pointer arrives at the end of the frame.
    if (context.ElapsedInFrame() < context.frameDuration - context.pointerStepCount - 1) {
        context.pointerStep = 1;
        return;
    }
    const int previous = context.pointerStep++;
    if (previous != 0 && context.pointerStep <= context.pointerStepCount) {
        const TPointerEnds& ends = context.pointerEnds;
        const TPointerPosition at =
            PointerStepPosition(ends.x0, ends.y0, ends.x2, ends.y2, context.pointerStepCount,
                                context.pointerStep, context.straightPath);
        context.pointerXTwips = PixelsToTwips(at.x);
        context.pointerYTwips = PixelsToTwips(at.y);
        MovePointer(context);
    }
    if (context.pointerStep == context.pointerStepCount) {
        --context.activeObjects;
        context.pointerArrived = true;
        Click(context, frame);
    }
}

void EndPointer(TBuildContext& context, int /*frame*/) {
    for (int i = 1; i <= context.keystrokeCount; ++i)
        context.swf.RemoveObject(kKeystrokeBaseDepth + i);
    if (context.pointerVisible)
        context.swf.RemoveObject(context.PointerDepth());
}

}  // namespace vidlomar
