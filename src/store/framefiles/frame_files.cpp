// Frame file names, pictures, the cache and keystroke images.
#include "framefiles/frame_files.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_picture_file.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

std::span<const uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The smallest rectangle around the pieces. The list must not be empty, since the first piece is
// the starting value. Pieces (0, 0, 9, 9) and (20, 5, 29, 14), given as left, top, right, bottom,
// yield (0, 0, 29, 14).
TGfxRect ExactBounds(const std::vector<TExactPiece>& pieces) {
    TGfxRect bounds = pieces.front().rect;
    for (const TExactPiece& piece : pieces) {
        bounds.left = std::min(bounds.left, piece.rect.left);
        bounds.top = std::min(bounds.top, piece.rect.top);
        bounds.right = std::max(bounds.right, piece.rect.right);
        bounds.bottom = std::max(bounds.bottom, piece.rect.bottom);
    }
    return bounds;
}

}  // namespace

TFrameFiles::TFrameFiles(TCaptureEngine& engine) : engine_(engine) {
    engine_.SetFramePictures(this);
    engine_.FrameListEvents().AddListener(this);
    engine_.Operations().SetFrameFileCopier(this);
}

// Undoes the three registrations of the constructor, so the engine is left with no pointer to a
// destroyed object.
TFrameFiles::~TFrameFiles() {
    engine_.FrameListEvents().RemoveListener(this);
    engine_.SetFramePictures(nullptr);
    engine_.Operations().SetFrameFileCopier(nullptr);
}

void TFrameFiles::ShowMessage(const std::string& text) {
    if (messages_)
        messages_->ShowMessage(text);
}

std::string TFrameFiles::FileName(int fileNumber, std::string_view ext) {
    return FrameFileName(engine_.Folders().ProjectFolder(), fileNumber, ext);
}

// Like the other four path methods, this maps the frame number to a file number, which can move
// the frames table to that frame's row. A caller in the middle of work on another row must locate
// it again.
std::string TFrameFiles::FramePicturePath(int frameNumber) {
    return FileName(FrameFileNumber(engine_.Operations(), frameNumber), kFramePictureExt);
}
std::string TFrameFiles::KeystrokePath(int frameNumber) {
    return FileName(FrameFileNumber(engine_.Operations(), frameNumber), kKeystrokeExt);
}
std::string TFrameFiles::KeystrokeCountPath(int frameNumber) {
    return FileName(FrameFileNumber(engine_.Operations(), frameNumber), kKeystrokeCountExt);
}
std::string TFrameFiles::ThumbnailPath(int frameNumber) {
    return FileName(FrameFileNumber(engine_.Operations(), frameNumber), kThumbnailExt);
}
std::string TFrameFiles::CachePath(int frameNumber) {
    return FileName(FrameFileNumber(engine_.Operations(), frameNumber), kCacheExt);
}

TPointerPath TFrameFiles::LoadFramePicture(int frameNumber, TBitmap& image) {
    image = ReadFramePictureFile(FramePicturePath(frameNumber));
    return PointerPathOf(frameNumber);
}

TPointerPath TFrameFiles::PointerPathOf(int frameNumber) {
    // The pointer comes from where it was on the previous frame; frame 1 has none.
    const int from = frameNumber > 1 ? frameNumber - 1 : frameNumber;
    TPointerPath path;
    // Without a frames table the path stays at zeros. Otherwise frame 5 starts at the position
    // stored for frame 4 and ends at its own, and frame 1 starts and ends at the same point.
    if (engine_.Operations().FramesTable()) {
        path.startX = engine_.Operations().FrameValueAsInteger(from, TFrameSelector::MouseX);
        path.startY = engine_.Operations().FrameValueAsInteger(from, TFrameSelector::MouseY);
        path.endX = engine_.Operations().FrameValueAsInteger(frameNumber, TFrameSelector::MouseX);
        path.endY = engine_.Operations().FrameValueAsInteger(frameNumber, TFrameSelector::MouseY);
    }
    return path;
}

// Reads and decodes the whole picture to learn its size, so it costs as much as loading it. A
// TFileError becomes an empty result; other exceptions pass through.
std::optional<TBitmapSize> TFrameFiles::FramePictureSize(int frameNumber) {
    try {
        const TBitmap picture = ReadFramePictureFile(FramePicturePath(frameNumber));
        return TBitmapSize{picture.Width, picture.Height};
    } catch (const TFileError&) {
        return std::nullopt;
    }
}

TEncodedPicture TFrameFiles::EncodeFramePicture(int frameNumber, TPictureEncoding encoding) {
    using namespace gfx_options;
    const auto started = std::chrono::steady_clock::now();
    ReadFramePictureFile(FramePicturePath(frameNumber), picture_);
    picture_ = To24Bit(std::move(picture_));
    // This names the member, not a copy. The releasing encoders may drop its pixels, so after the
    // switch only the JPEG branch, whose encoder took the picture without releasing it, still
    // reads its size.
    const TBitmap& picture = picture_;
    TEncodedPicture out;
    switch (encoding) {
        case TPictureEncoding::Jpeg:
            out.stream = gfx_.EncodeJPEG(picture, engine_.Settings().Project().JpegQuality);
            break;
        // The frame's pixels may go before a long deflate: with them, that
        // is where a build's memory would peak.
        case TPictureEncoding::NewPalette:
            out.stream = gfx_.EncodeBitmapReleasing(picture_, kQuantize | kKeepImage);
            break;
        case TPictureEncoding::PreviousPalette:
            out.stream = gfx_.EncodeBitmapReleasing(picture_, kKeepImage);
            break;
        case TPictureEncoding::HighQuality:
            out.stream = gfx_.EncodeBitmap(picture, kKeepImage, true);
            break;
        case TPictureEncoding::ChangedRegion:
            out.stream = gfx_.EncodeBitmapReleasing(picture_, kDelta | kAlphaTable);
            out.fallBack = gfx_.PoorMatch();
            break;
        case TPictureEncoding::ExactChanges:
            if (exact_.HoldsScreenOf(picture_)) {
                out.pieces = exact_.EncodeChanges(picture_);
                break;
            }
            out.fallBack = true;
            [[fallthrough]];
        case TPictureEncoding::ExactFull:
            out.pieces = exact_.EncodeFull(picture_);
            break;
    }
    // Exact pictures come back as pieces and the others as a stream, so the pieces tell which
    // encoder holds the screen now. The flag also outlives this call: NextKeystrokeImage uses it
    // to pick the encoder for the images drawn over this frame.
    lastScreenExact_ = !out.pieces.empty();
    if (lastScreenExact_) {
        out.region = ExactBounds(out.pieces);
        out.rowWidth = out.region.Width();
    } else if (encoding == TPictureEncoding::Jpeg) {
        // Edges are inclusive: an 800 x 600 picture gives right 799 and bottom 599.
        out.region = TGfxRect{0, 0, picture.Width - 1, picture.Height - 1};
        out.rowWidth = picture.Width;
    } else {
        // Both values describe the encoder's latest picture, so they must be read before anything
        // else is encoded with it.
        out.region = gfx_.ChangedRect();
        out.rowWidth = gfx_.PaddedWidth();
    }
    out.width = out.region.Width();
    out.height = out.region.Height();
    // Reached only on success: the time of an encoding that threw is not counted. The span
    // includes reading the file and the conversion to 24 bits.
    engine_.Capture().AddEncodeMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - started)
                                                .count());
    return out;
}

void TFrameFiles::SaveCache(const TEncodedPicture& picture, int frameNumber) {
    const std::vector<uint8_t> bytes = EncodeCache(picture);
    const std::string_view piece(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    WriteFileAtomically(CachePath(frameNumber), std::span<const std::string_view>(&piece, 1));
}

TEncodedPicture TFrameFiles::LoadCache(int frameNumber) {
    const std::string path = CachePath(frameNumber);
    // The span points into the temporary string, which lives until the end of this statement.
    // DecodeCache copies the stream out of it, so the result does not depend on it.
    return DecodeCache(AsBytes(ReadFileBytes(path)), path);
}

int TFrameFiles::KeystrokeImageCount(int frameNumber) {
    return ReadKeystrokeCount(KeystrokeCountPath(frameNumber));
}

std::optional<TEncodedPicture> TFrameFiles::NextKeystrokeImage(int frameNumber) {
    // One file is read at a time and its position is kept between calls. Asking for another frame
    // drops that position, so switching between two frames starts each of them from its first
    // image again.
    if (!reading_ || reading_->frameNumber != frameNumber) {
        reading_.emplace();
        reading_->frameNumber = frameNumber;
        reading_->path = KeystrokePath(frameNumber);
        try {
            const std::string bytes = ReadFileBytes(reading_->path);
            reading_->data.assign(bytes.begin(), bytes.end());
        } catch (const TFileError&) {
            reading_->failed = true;  // a missing file holds no images
            return std::nullopt;
        }
    }
    // Once a file has failed it stays failed until another frame is asked for or
    // RestartKeystrokeImages is called, so a corrupt file is reported once and not on each call.
    if (reading_->failed)
        return std::nullopt;
    // The size comes from whichever encoder made the last screen, so the frame's own picture has
    // to be encoded before its keystroke images are asked for. With no kept image in the bitmap
    // encoder the bounds are 0 x 0.
    const TIndexImage* kept = gfx_.KeptImage();
    const int width = lastScreenExact_ ? exact_.KeptWidth() : kept ? kept->width : 0;
    const int height = lastScreenExact_ ? exact_.KeptHeight() : kept ? kept->height : 0;
    std::optional<std::vector<uint8_t>> stream;
    TGfxRect exactRect;
    try {
        // The rows change the frame's picture: they are bounded by its size.
        const auto record = ReadKeystrokeRecord(reading_->data, reading_->offset, width, height);
        if (!record)
            return std::nullopt;
        stream = lastScreenExact_
                     ? ExactKeystrokeRows(record->rows, record->header, width, exactRect)
                     : gfx_.EncodeKeystrokeRows(record->rows, record->header);
    } catch (const TCorruptKeystrokes&) {
    }
    // Two cases meet here: a record that threw as corrupt, and rows the encoder gave no stream
    // for. A plain end of the file has already returned above, without a message.
    if (!stream) {
        reading_->failed = true;
        ShowMessage("Error: Corrupt file " + reading_->path + " may be deleted");
        return std::nullopt;
    }
    TEncodedPicture out;
    out.stream = std::move(*stream);
    // Region and row width must come from the same encoder as the stream, or the movie would place
    // the image wrongly.
    out.region = lastScreenExact_ ? exactRect : gfx_.KeystrokeRect();
    out.rowWidth =
        lastScreenExact_ ? PaddedWidthOf(exactRect.Width()) : gfx_.KeystrokePaddedWidth();
    out.width = out.region.Width();
    out.height = out.region.Height();
    return out;
}

// Takes a file number, not a frame number, and does no lookup in the table. An empty stream
// creates no files, and NextKeystrokeImage treats a missing file as one without images.
void TFrameFiles::WriteKeystrokes(int fileNumber, const TKeystrokeStream& stream) {
    if (stream.Empty())
        return;
    WriteKeystrokeFiles(FileName(fileNumber, kKeystrokeExt),
                        FileName(fileNumber, kKeystrokeCountExt), stream);
}

}  // namespace vidlomar
