/*
 * Moves the mouse pointer through one built frame of the movie. StartPointer reads this frame's
 * row and the next one's, fills the shared pointer state and places the pointer; PointerStep then
 * runs at each timeline step, moves it and clicks on arrival; EndPointer takes it off. While the
 * glide is waiting or under way, it holds one count in context.objects.active, which keeps the
 * frame open.
 */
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
void MovePointer(TSWFLib& swf, const TPointerState& pointer, int depth) {
    TPlaceObject2 place;
    place.move = true;
    place.depth = static_cast<uint16_t>(depth);
    place.matrix = TMatrix::Translate(Twips(pointer.xTwips), Twips(pointer.yTwips));
    place.Write(swf.LowLib());
}

// The click is read from the next frame's row, so the last frame has none. A double click plays
// the sound and the mark twice, 2 times 5 SWF frames; kinds other than 0 and 2 give no click.
void Click(TBuildContext& context, int frame) {
    const TBuildPreferences& preferences = context.env.preferences;
    const TPointerState& pointer = context.pointer;
    TBuildOutput& output = context.output;
    const bool visual = preferences.VisualClicks && pointer.clickMarkShape != 0;
    if (!(output.clickSound || preferences.VisualClicks) || frame >= context.plan.lastFrame)
        return;
    const int kind = ReadFrameRow(context, frame + 1).sounds;
    const int clicks = kind == kSingleClick ? 1 : kind == kDoubleClick ? 2 : 0;
    const int depth = context.plan.ClickMarkDepth();
    for (int c = 0; c < clicks; ++c) {
        if (output.clickSound)
            output.clickSound->WriteStartSound();
        if (visual) {
            // Shifts the mark 4 pixels left and 3 up, at 20 twips to a pixel.
            output.swf.PlaceAt(pointer.clickMarkShape, depth, Twips(pointer.xTwips - 80),
                               Twips(pointer.yTwips - 60), false);
        }
        for (int i = 0; i < kClickFrames; ++i)
            output.swf.ShowFrame();
        if (visual)
            output.swf.RemoveObject(depth);
    }
}

}  // namespace

void StartPointer(TBuildContext& context, int frame) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    TPointerState& pointer = context.pointer;
    const TFrameRowValues row = ReadFrameRow(context, frame);
    const bool endOfProject = frame >= context.plan.projectFrames;
    TFrameRowValues next;
    if (!endOfProject)
        next = ReadFrameRow(context, frame + 1);

    // The pointer shows on its way to the next frame when that frame shows it.
    if (frame == 1 || frame == context.plan.lastFrame || !next.found)
        pointer.visible = row.mouseActive;
    else
        pointer.visible = next.mouseActive;
    if (!project.ShowMouse)
        pointer.visible = false;
    // A hidden pointer counts as arrived, as it has no glide to wait for.
    pointer.arrived = !pointer.visible;
    pointer.straightPath = row.straightPath;
    pointer.step = 0;

    TPointerEnds& ends = pointer.ends;
    // Start and end are the same unless a next row is found; the distance is then 0 and
    // PointerStepCount's minimum of 5 applies.
    ends = {row.mouseX, row.mouseY, row.mouseX, row.mouseY};
    if (!endOfProject && next.found) {
        ends.x2 = next.mouseX;
        ends.y2 = next.mouseY;
    }
    pointer.stepCount = PointerStepCount(ends.x0, ends.y0, ends.x2, ends.y2, project.MouseSpeed);
    pointer.xTwips = PixelsToTwips(ends.x0);
    pointer.yTwips = PixelsToTwips(ends.y0);

    const int kind = row.cursor >= 0 && row.cursor < static_cast<int>(pointer.cursorShapes.size())
                         ? row.cursor
                         : 0;
    pointer.shape = pointer.cursorShapes[static_cast<size_t>(kind)];
    if (pointer.shape == 0)
        pointer.shape = pointer.cursorShapes[0];
    if (pointer.visible) {
        context.output.swf.PlaceAt(pointer.shape, context.plan.PointerDepth(),
                                   Twips(pointer.xTwips), Twips(pointer.yTwips), false);
    }
}

void PointerStep(TBuildContext& context, int frame) {
    TPointerState& pointer = context.pointer;
    int& activeObjects = context.objects.active;
    // The glide does not start while other objects are active; once step is above 0 it goes on
    // regardless of them.
    if (!pointer.visible || (activeObjects != 0 && pointer.step <= 0))
        return;
    // The moving pointer keeps the frame open.
    if (pointer.step == 0)
        ++activeObjects;
    if (pointer.step >= pointer.stepCount)
        return;
    // Wait, so that the pointer arrives at the end of the frame.
    if (context.ElapsedInFrame() < context.timing.duration - pointer.stepCount - 1) {
        // With a duration of 100 and 20 steps it waits until 79 has elapsed. Step 1 marks the
        // wait, so the count above is not taken a second time.
        pointer.step = 1;
        return;
    }
    // A glide that starts without a wait spends this call on reaching step 1 and makes no move;
    // after a wait the first move is to step 2.
    const int previous = pointer.step++;
    if (previous != 0 && pointer.step <= pointer.stepCount) {
        const TPointerEnds& ends = pointer.ends;
        const TPointerPosition at =
            PointerStepPosition(ends.x0, ends.y0, ends.x2, ends.y2, pointer.stepCount, pointer.step,
                                pointer.straightPath);
        pointer.xTwips = PixelsToTwips(at.x);
        pointer.yTwips = PixelsToTwips(at.y);
        MovePointer(context.output.swf, pointer, context.plan.PointerDepth());
    }
    if (pointer.step == pointer.stepCount) {
        // Gives back the one count taken at step 0; later calls return at the stepCount test, so
        // it is not given back twice.
        --activeObjects;
        pointer.arrived = true;
        Click(context, frame);
    }
}

// Keystroke images sit at the base depth plus 1 up to their count. The pointer is removed only if
// visible, since only then was it placed.
void EndPointer(TSWFLib& swf, const TPointerState& pointer, int pointerDepth) {
    for (int i = 1; i <= pointer.keystrokeCount; ++i)
        swf.RemoveObject(kKeystrokeBaseDepth + i);
    if (pointer.visible)
        swf.RemoveObject(pointerDepth);
}

}  // namespace vidlomar
