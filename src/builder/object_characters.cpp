/*
 * Turns object rows into SWF characters and returns their ids. A highlight box is written directly
 * as a rectangle; an image or caption first becomes a bitmap character and then a shape that shows
 * it, through BitmapShape. DefineLossless encodes captions and BMP pictures with the encoder in
 * TObjectPictures, while JPEG pictures take a route of their own. The returned id tells of
 * failure: 0 for a caption, kMissingImageId for an image.
 */
#include "object_characters.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "build_texts.h"
#include "caption_renderer.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_picture_file.h"
#include "frames/caption_row.h"
#include "frames/frames.h"
#include "gfx/gfx_errors.h"
#include "gfx/gfx_lib.h"
#include "gfx/jpeg_reader.h"
#include "image/bmp_file.h"
#include "paths/plain_name.h"
#include "text/text_utils.h"
#include "writer/swf_shape.h"

namespace vidlomar {
namespace {

// Far enough off the stage for any object, near enough that twips and
// shape bounds keep their bits.
constexpr int kFarPx = 100000;
// A row's frame width is cut to this, so 20 is drawn as 12.
constexpr int kMaxLineWidthPx = 12;

int BitmapShape(TSWFLib& swf, int bitmapId, int x, int y, int width, int height, bool useAlpha) {
    TSWFShape shape(swf.LowLib());
    shape.useAlpha = useAlpha;
    // The bounds give the shape its id. The bitmap must be defined before the shape, which refers
    // to it by bitmapId.
    const int id =
        shape.SetBounds(ClampPosition(x), ClampPosition(y), ClampSize(width), ClampSize(height));
    shape.WriteHeader();
    shape.DrawBitmapRect(bitmapId);
    shape.Finish();
    return id;
}

// Lossless with the key colour (the top-left pixel) transparent when
// `keyed`: DefineBitsLossless2 when the key was used, else DefineBitsLossless.
int DefineLossless(TSWFLib& swf, TGFXLib& gfx, const TBitmap& picture, bool keyed) {
    uint32_t options = gfx_options::kQuantize;
    if (keyed)
        options |= gfx_options::kTransparentKey;
    const std::vector<uint8_t> data = gfx.EncodeBitmap(picture, options);
    // TransparentKeyUsed and PaddedWidth tell about the encoding just made, so they are read after
    // EncodeBitmap.
    if (gfx.TransparentKeyUsed())
        return swf.AddPalettedBitmapAlpha(data, gfx.PaddedWidth(), picture.Height);
    return swf.AddPalettedBitmap(data, gfx.PaddedWidth(), picture.Height);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TFileError(path, "Cannot read the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A progressive JPEG has a start-of-frame marker 0xC2 (or 0xC6, 0xCA, 0xCE).
bool IsProgressiveJpeg(const std::string& bytes) {
    // Starts behind the two-byte start-of-image marker and steps from segment to segment until a
    // marker decides.
    for (size_t i = 2; i + 3 < bytes.size();) {
        if (static_cast<uint8_t>(bytes[i]) != 0xFF)
            return false;
        const uint8_t marker = static_cast<uint8_t>(bytes[i + 1]);
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
            return true;
        // C4, C8 and CC lie in this range but are not frame headers, so the walk goes on past
        // them.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return false;
        if (marker == 0xDA || marker == 0xD9)
            return false;
        const size_t length =
            static_cast<uint8_t>(bytes[i + 2]) * 256u + static_cast<uint8_t>(bytes[i + 3]);
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20. Even a length of 0 moves on, so the loop ends.
        i += 2 + length;
    }
    return false;
}

constexpr int kReencodedJpegQuality = 90;

}  // namespace

int ClampPosition(int px) {
    return std::clamp(px, -kFarPx, kFarPx);
}

int ClampSize(int px) {
    return std::clamp(px, 1, kFarPx);
}

int DefineHighlightBox(TSWFLib& swf, const TObjectRow& row) {
    // Transparency 30 gives opacity 70; a value of 130 is cut to 100 first and gives 0.
    const int opacity = 100 - std::clamp(row.transparency, 0, 100);
    return swf.AddRectangle(ClampPosition(row.left + 3), ClampPosition(row.top + 3),
                            ClampSize(row.width), ClampSize(row.height),
                            static_cast<uint32_t>(row.fillColour),
                            static_cast<uint32_t>(row.frameColour),
                            std::clamp(row.frameWidth, 0, kMaxLineWidthPx), opacity, 100);
}

int DefineImage(TBuildContext& context, TObjectPictures& pictures, const TObjectRow& row) {
    TSWFLib& swf = context.output.swf;
    const std::string folder = context.env.engine.Folders().ProjectFolder();
    const std::string path = folder + row.image;
    try {
        // Tested before the read, so a refused name is never opened and ends in the same message
        // as a missing file.
        if (!IsPlainFileName(row.image))
            throw TFileError(path, "Not a file of the project folder");
        const std::string bytes = ReadWholeFile(path);
        if (ToUpperAscii(row.image).find("JPG") != std::string::npos) {
            const TBitmap picture = DecodeJpeg(bytes, path);
            int bitmapId = 0;
            // A progressive file is encoded again from the decoded picture; the bytes of any other
            // JPEG go into the movie unchanged. Decoding is needed either way, for the shape's
            // width and height.
            if (IsProgressiveJpeg(bytes)) {
                bitmapId =
                    swf.AddJPEGBitmap(pictures.gfx.EncodeJPEG(picture, kReencodedJpegQuality));
            } else {
                bitmapId = swf.AddJPEGBitmap(
                    TByteSpan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            }
            return BitmapShape(swf, bitmapId, row.left, row.top, picture.Width, picture.Height,
                               true);
        }
        const TBitmap picture = To24Bit(DecodeBmp(bytes, path));
        const int bitmapId = DefineLossless(swf, pictures.gfx, picture, row.audioPause);
        return BitmapShape(swf, bitmapId, row.left, row.top, picture.Width, picture.Height, true);
    } catch (const TFileError&) {
    } catch (const TGfxError&) {
    }
    // Both kinds of error end here, since their handlers are empty and the successful paths have
    // returned.
    context.env.host.ShowMessage(BuildText("BuildFileNotFound", path));
    return kMissingImageId;
}

int DefineCaption(TBuildContext& context, TObjectPictures& pictures, TObjectRow& row) {
    if (!pictures.captions)
        return 0;
    TFrames& frames = context.env.frames;
    if (!frames.BookmarkValid(row.bookmark))
        return 0;
    const TBookmark at = frames.GetBookmark();
    // CaptionFromRow gets the table and no row, so the table has to stand on the caption's row for
    // the call. The old position is put back right after it.
    frames.GotoBookmark(row.bookmark);
    TCaption caption =
        CaptionFromRow(frames, context.env.engine.Settings().Project().Indent, TCaptionUse::Movie);
    if (frames.BookmarkValid(at))
        frames.GotoBookmark(at);
    TRenderedCaption drawn = pictures.captions->RenderCaption(caption);
    // Comes before the test for an empty drawing, so a new size is kept even when 0 is returned.
    // WriteBack needs both flags: changed to visit the row, sizeChanged to write its size.
    if (caption.SizeChanged) {
        row.width = caption.WidthPx;
        row.height = caption.HeightPx;
        row.sizeChanged = true;
        row.changed = true;
    }
    if (!drawn.Drawn || drawn.Bitmap.Empty())
        return 0;
    const TBitmap picture = To24Bit(std::move(drawn.Bitmap));
    const int bitmapId = DefineLossless(context.output.swf, pictures.gfx, picture, true);
    return BitmapShape(context.output.swf, bitmapId, row.left + 2, row.top + 2, picture.Width - 1,
                       picture.Height, false);
}

}  // namespace vidlomar
