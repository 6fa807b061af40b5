/*
 * Plays the keystroke images of a frame into the movie, each as a bitmap shape held for a number
 * of SWF frames.
 */
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "pointer_step.h"
#include "writer/swf_shape.h"

namespace vidlomar {

void PlayKeystrokes(TBuildContext& context, int frame) {
    if (context.pointer.keystrokeCount <= 0)
        return;
    TProjectSettings& project = context.env.engine.Settings().Project();
    // Written to the project settings themselves, so the value stays after the build; at 0 the
    // loop below would show no frame.
    if (project.KeySpeed == 0)
        project.KeySpeed = 10;
    TFrameFiles& files = context.env.frameFiles;
    TSWFLib& swf = context.output.swf;
    // Each play reads the frame's images from the first.
    files.RestartKeystrokeImages();
    for (int i = 1; i <= context.pointer.keystrokeCount; ++i) {
        const std::optional<TEncodedPicture> image = files.NextKeystrokeImage(frame);
        if (!image)
            break;
        const TGfxRect& r = image->region;
        const int bitmapId = swf.AddPalettedBitmapAlpha(image->stream, image->rowWidth, r.Height());
        TSWFShape shape(swf.LowLib());
        const int shapeId = shape.SetBounds(r.left + 1, r.top + 1, r.Width(), r.Height());
        shape.WriteHeader();
        shape.DrawBitmapRect(bitmapId);
        shape.Finish();
        // No image is removed here: each lies one depth above the last and covers it.
        swf.PlaceCharacter(shapeId, kKeystrokeBaseDepth + i);
        if (context.output.keySound)
            context.output.keySound->WriteStartSound();
        // Three images at KeySpeed 10 add 30 SWF frames.
        for (int f = 0; f < project.KeySpeed; ++f)
            swf.ShowFrame();
    }
}

}  // namespace vidlomar
