#include "screen_image.h"

#include <filesystem>
#include <system_error>

#include "build_texts.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "fs/file_status.h"
#include "writer/swf_shape.h"

namespace vidlomar {
namespace {

constexpr int kJpegFormat = 1;
constexpr int kHighQualityFormat = 2;

TEncodedPicture EncodeFull(TBuildContext& context, int frame, const TFrameRowValues& row) {
    TPictureEncoding encoding = TPictureEncoding::NewPalette;
    if (row.format == kHighQualityFormat)
        encoding = TPictureEncoding::HighQuality;
    else if (context.env.menu.reuseFirstPalette && frame != context.firstFrame &&
             context.encoderHasPalette)
        encoding = TPictureEncoding::PreviousPalette;
    TEncodedPicture picture = context.env.frameFiles.EncodeFramePicture(frame, encoding);
    context.lastFullSize = static_cast<int64_t>(picture.stream.size());
    context.encoderHoldsPrevious = true;
    // A 32-bit picture leaves the palette as it was.
    if (encoding != TPictureEncoding::HighQuality)
        context.encoderHasPalette = true;
    return picture;
}

}  // namespace

TScreenImage MakeScreenImage(TBuildContext& context, int frame, const TFrameRowValues& row,
                             bool forceFull, bool hasKeystrokes) {
    TFrameFiles& files = context.env.frameFiles;
    TScreenImage image;
    const std::string cachePath = files.CachePath(frame);
    if (context.quickPreview && !forceFull && !hasKeystrokes && IsRegularFile(cachePath)) {
        image.picture = files.LoadCache(frame);
        context.lastFullSize = static_cast<int64_t>(image.picture.stream.size());
        // The encoder did not see this screen; the next frame is encoded
        // against nothing it can trust.
        context.encoderHoldsPrevious = false;
        if (row.format == kJpegFormat) {
            image.kind = TScreenKind::Jpeg;
            context.previousWasJpeg = true;
        } else {
            image.kind = context.deltaAllowed ? TScreenKind::ChangedRegion : TScreenKind::Full;
        }
        return image;
    }

    bool saveToCache = true;
    if (hasKeystrokes)
        context.deltaAllowed = false;
    if (row.format == kJpegFormat) {
        image.picture = files.EncodeFramePicture(frame, TPictureEncoding::Jpeg);
        image.kind = TScreenKind::Jpeg;
        context.previousWasJpeg = true;
        context.encoderHoldsPrevious = false;
    } else if (forceFull || !context.deltaAllowed || !context.encoderHoldsPrevious) {
        image.picture = EncodeFull(context, frame, row);
        image.kind = TScreenKind::Full;
    } else {
        image.picture = files.EncodeFramePicture(frame, TPictureEncoding::ChangedRegion);
        image.kind = TScreenKind::ChangedRegion;
        const double regionSize = static_cast<double>(image.picture.stream.size());
        if (image.picture.fallBack ||
            static_cast<double>(context.lastFullSize) < 1.25 * regionSize) {
            context.env.progress.ShowStatus(BuildText("BuildFrameStatus", frame) + "...");
            image.picture = EncodeFull(context, frame, row);
            image.kind = TScreenKind::Full;
            context.deltaAllowed = false;
            context.quickPreview = false;
            saveToCache = false;
            std::error_code ignored;
            std::filesystem::remove(cachePath, ignored);
        }
    }
    if (saveToCache)
        files.SaveCache(image.picture, frame);
    return image;
}

int DefineScreenBitmap(TBuildContext& context, const TScreenImage& image, bool fullColor) {
    const TEncodedPicture& p = image.picture;
    switch (image.kind) {
        case TScreenKind::Jpeg:
            return context.swf.AddJPEGBitmap(p.stream);
        case TScreenKind::ChangedRegion:
            return context.swf.AddPalettedBitmapAlpha(p.stream, p.rowWidth, p.height);
        case TScreenKind::Full:
            break;
    }
    return context.swf.AddLosslessBitmap(p.stream, p.rowWidth, p.height, 255, fullColor);
}

int DefineScreenShape(TBuildContext& context, const TScreenImage& image, int bitmapId) {
    const TEncodedPicture& p = image.picture;
    TSWFShape shape(context.swf.LowLib());
    const int id = shape.SetBounds(p.region.left + 1, p.region.top + 1, p.width, p.height);
    shape.WriteHeader();
    shape.DrawBitmapRect(bitmapId);
    shape.Finish();
    return id;
}

}  // namespace vidlomar
