/*
 * Decides how a frame's screen is stored in the movie and writes it as SWF characters.
 * MakeScreenImage picks the encoding from the row's format and from the screen state in the build
 * context, which carries over from frame to frame, so frames have to come in build order: a
 * changed region means something only against the picture the encoder saw last. Its result goes to
 * DefineScreenBitmaps, and the ids from there go, in the same order, to DefineScreenShape together
 * with the same image.
 */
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

// Values of a row's format that get special treatment; any other value takes the palette
// encodings.
constexpr int kJpegFormat = 1;
constexpr int kHighQualityFormat = 2;

// `reusePalette`: the build reuses the first palette and the frame is not the
// build's first.
int64_t StreamBytes(const TEncodedPicture& picture) {
    // An exact picture carries its data in pieces, so stream and pieces are added up to give sizes
    // that can be compared whichever way a picture was encoded.
    int64_t bytes = static_cast<int64_t>(picture.stream.size());
    for (const TExactPiece& piece : picture.pieces)
        bytes += static_cast<int64_t>(piece.data.size());
    return bytes;
}

// Encodes the whole screen and records what later frames depend on: lastFullSize, against which
// changed regions are measured, and encoderHoldsPrevious, which allows the next frame to be a
// changed region at all.
TEncodedPicture EncodeFull(TScreenState& screens, TFrameFiles& files, int frame,
                           const TFrameRowValues& row, bool reusePalette, bool exact) {
    if (exact) {
        // Exact already: a 32-bit picture would only be larger.
        TEncodedPicture picture = files.EncodeFramePicture(frame, TPictureEncoding::ExactFull);
        screens.lastFullSize = StreamBytes(picture);
        screens.encoderHoldsPrevious = true;
        return picture;
    }
    // High quality goes before palette reuse. The previous palette is asked for only after some
    // full picture has set one up; until then a new one is made even when the build wants reuse.
    TPictureEncoding encoding = TPictureEncoding::NewPalette;
    if (row.format == kHighQualityFormat)
        encoding = TPictureEncoding::HighQuality;
    else if (reusePalette && screens.encoderHasPalette)
        encoding = TPictureEncoding::PreviousPalette;
    TEncodedPicture picture = files.EncodeFramePicture(frame, encoding);
    screens.lastFullSize = static_cast<int64_t>(picture.stream.size());
    screens.encoderHoldsPrevious = true;
    // A 32-bit picture leaves the palette as it was.
    if (encoding != TPictureEncoding::HighQuality)
        screens.encoderHasPalette = true;
    return picture;
}

}  // namespace

// Tries the preview cache first, then encodes by the first case that fits: JPEG, forced or
// unavoidable full picture, exact changes, changed region. A JPEG row stays JPEG even when
// forceFull is set.
TScreenImage MakeScreenImage(TBuildContext& context, int frame, const TFrameRowValues& row,
                             bool forceFull, bool hasKeystrokes) {
    TFrameFiles& files = context.env.frameFiles;
    TScreenState& screens = context.screens;
    // The build's first frame has no earlier palette to take over, so it is left out.
    const bool reusePalette =
        context.env.menu.reuseFirstPalette && frame != context.plan.firstFrame;
    // Exact pictures are made of several bitmaps, which the cache does not hold.
    const bool exact = context.env.engine.Settings().Project().ExactPictures;
    TScreenImage image;
    // A cached picture is used in quick preview only, and not where the caller needs a full
    // picture or the frame has keystrokes, since either can call for another encoding than the
    // cached one.
    const std::string cachePath = files.CachePath(frame);
    if (!exact && screens.quickPreview && !forceFull && !hasKeystrokes &&
        IsRegularFile(cachePath)) {
        image.picture = files.LoadCache(frame);
        screens.lastFullSize = static_cast<int64_t>(image.picture.stream.size());
        // The encoder did not see this screen; the next frame is encoded
        // against nothing it can trust.
        screens.encoderHoldsPrevious = false;
        if (row.format == kJpegFormat) {
            image.kind = TScreenKind::Jpeg;
            screens.previousWasJpeg = true;
        } else {
            // The kind is not read from the cached picture but taken from deltaAllowed, so that
            // flag has to be right before the call.
            image.kind = screens.deltaAllowed ? TScreenKind::ChangedRegion : TScreenKind::Full;
        }
        return image;
    }

    bool saveToCache = !exact;
    // This outlasts the frame: nothing in this function switches deltaAllowed on again, so the
    // following frames are full pictures too until other code does.
    if (hasKeystrokes)
        screens.deltaAllowed = false;
    if (row.format == kJpegFormat) {
        image.picture = files.EncodeFramePicture(frame, TPictureEncoding::Jpeg);
        image.kind = TScreenKind::Jpeg;
        screens.previousWasJpeg = true;
        // The next frame that is not JPEG therefore becomes a full picture, as there is no earlier
        // screen to compare it with.
        screens.encoderHoldsPrevious = false;
    } else if (forceFull || !screens.deltaAllowed || !screens.encoderHoldsPrevious) {
        image.picture = EncodeFull(screens, files, frame, row, reusePalette, exact);
        image.kind = TScreenKind::Full;
    } else if (exact &&
               (image.picture = files.EncodeFramePicture(frame, TPictureEncoding::ExactChanges))
                   .fallBack) {
        // No earlier screen of this size: the whole picture came instead.
        screens.lastFullSize = StreamBytes(image.picture);
        image.kind = TScreenKind::Full;
    } else {
        // In exact mode the condition above has already encoded the changes into image.picture;
        // encoding again here would replace them.
        if (!exact)
            image.picture = files.EncodeFramePicture(frame, TPictureEncoding::ChangedRegion);
        image.kind = TScreenKind::ChangedRegion;
        // A region is kept only if the last full picture is at least a quarter larger. With
        // lastFullSize 100000, a region of 80000 bytes gives 1.25 * 80000 = 100000 and stays,
        // while one of 80001 bytes is replaced.
        const double regionSize = static_cast<double>(StreamBytes(image.picture));
        if (image.picture.fallBack ||
            static_cast<double>(screens.lastFullSize) < 1.25 * regionSize) {
            context.env.progress.ShowStatus(BuildText("BuildFrameStatus", frame) + "...");
            image.picture = EncodeFull(screens, files, frame, row, reusePalette, exact);
            image.kind = TScreenKind::Full;
            // The switch to full pictures holds for the frames after this one as well, and with
            // quickPreview off they are encoded anew instead of read from the cache.
            screens.deltaAllowed = false;
            screens.quickPreview = false;
            saveToCache = false;
            // The frame's old cache file goes and no new one is written. The error code keeps a
            // failed removal from throwing and stopping the build.
            std::error_code ignored;
            std::filesystem::remove(cachePath, ignored);
        }
    }
    if (saveToCache)
        files.SaveCache(image.picture, frame);
    return image;
}

std::vector<int> DefineScreenBitmaps(TSWFLib& swf, const TScreenImage& image, bool fullColor) {
    const TEncodedPicture& p = image.picture;
    std::vector<int> ids;
    // Ids are collected in the order of the pieces, which DefineScreenShape relies on to pair them
    // by index.
    for (const TExactPiece& piece : p.pieces) {
        // The SWF tag stores the colour table size less one, so 16 colours are passed as 15; a
        // full-colour piece has no table and passes 0.
        const int tableSize = piece.fullColor ? 0 : piece.colorCount - 1;
        ids.push_back(piece.transparent
                          ? swf.AddLosslessBitmapAlpha(piece.data, piece.rowWidth,
                                                       piece.rect.Height(), tableSize,
                                                       piece.fullColor)
                          : swf.AddLosslessBitmap(piece.data, piece.rowWidth, piece.rect.Height(),
                                                  tableSize, piece.fullColor));
    }
    if (!p.pieces.empty())
        return ids;
    // Reached only by pictures without pieces, whose data is all in the stream.
    switch (image.kind) {
        case TScreenKind::Jpeg:
            return {swf.AddJPEGBitmap(p.stream)};
        case TScreenKind::ChangedRegion:
            return {swf.AddPalettedBitmapAlpha(p.stream, p.rowWidth, p.height)};
        case TScreenKind::Full:
            break;
    }
    // 255 is again the table size less one, for a palette of 256 colours.
    return {swf.AddLosslessBitmap(p.stream, p.rowWidth, p.height, 255, fullColor)};
}

// Needs the ids that DefineScreenBitmaps returned for this same image: at least one, and one for
// each piece if there are pieces.
int DefineScreenShape(TSWFLib& swf, const TScreenImage& image, const std::vector<int>& bitmapIds) {
    const TEncodedPicture& p = image.picture;
    TSWFShape shape(swf.LowLib());
    // Positions are moved by one pixel both ways, so a region at 0, 0 lies at 1, 1. The pieces
    // below get the same shift, or they would not line up with these bounds.
    const int id = shape.SetBounds(p.region.left + 1, p.region.top + 1, p.width, p.height);
    shape.WriteHeader();
    if (p.pieces.empty()) {
        shape.DrawBitmapRect(bitmapIds.front());
    } else {
        std::vector<TSWFShape::TBitmapRect> rects;
        for (size_t i = 0; i < p.pieces.size(); ++i) {
            const TGfxRect& r = p.pieces[i].rect;
            rects.push_back({bitmapIds[i], r.left + 1, r.top + 1, r.Width(), r.Height()});
        }
        shape.DrawBitmapRects(rects);
    }
    // The shape is closed after its last rectangle; the id was fixed when the bounds were set.
    shape.Finish();
    return id;
}

}  // namespace vidlomar
