#pragma once
// The image files of the open project's frames: paths, the picture, keystroke,
// thumbnail and cache files, and the engine operations on them. It serves the
// engine as its frame pictures and its frame file copier.
//
// Handed, and not owning, the engine, the thumbnail images, the message sink
// and the confirmation; each must outlive its use. Owns the bitmap encoder
// whose palette and kept image carry over from frame to frame. Single-threaded.
//
// Picture work is in frame_files.cpp; the thumbnail list, storing, copying and
// removing in frame_files_list.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_file_copier.h"
#include "engine/frame_list_events.h"
#include "engine/frame_pictures.h"
#include "engine/message_sink.h"
#include "framefiles/captured_frame.h"
#include "framefiles/confirmation.h"
#include "framefiles/frame_cache_file.h"
#include "framefiles/keystroke_records.h"
#include "framefiles/thumbnail_images.h"
#include "gfx/gfx_lib.h"
#include "image/bitmap.h"

namespace vidlomar {

class TCaptureEngine;

// How EncodeFramePicture encodes.
enum class TPictureEncoding {
    Jpeg,             // at the project's JpegQuality
    NewPalette,       // palette lossless, a new palette from this picture
    PreviousPalette,  // palette lossless, the palette of the previous picture
    HighQuality,      // 32-bit lossless
    ChangedRegion,    // against the previously encoded picture
    ExactFull,        // exact pieces of the whole picture
    ExactChanges,     // exact pieces of what changed since the previous exact picture
};

// The editor's pointer path over a frame, in picture pixels.
struct TPointerPath {
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    bool operator==(const TPointerPath&) const = default;
};

struct TPoint {
    int x = 0;
    int y = 0;
};

// The ".vqx" being read by TFrameFiles::NextKeystrokeImage.
struct TKeystrokeFileReading {
    int frameNumber = 0;
    std::string path;
    std::vector<uint8_t> data;
    size_t offset = 0;
    bool failed = false;
};

class TFrameFiles final : public TFramePictures, public TFrameFileCopier, public TFrameListEvents {
  public:
    // Becomes the engine's frame pictures and frame file copier, and hears the
    // frame list's events, until destroyed.
    explicit TFrameFiles(TCaptureEngine& engine);
    ~TFrameFiles() override;
    TFrameFiles(const TFrameFiles&) = delete;
    TFrameFiles& operator=(const TFrameFiles&) = delete;

    // --- Collaborators (handed in, not owned; each may stay unset) ----------
    void SetThumbnailImages(TThumbnailImages* images) { thumbnails_ = images; }
    void SetMessageSink(TMessageSink* sink) { messages_ = sink; }
    void SetConfirmation(TConfirmation* confirmation) { confirmation_ = confirmation; }
    TGFXLib& Encoder() { return gfx_; }

    // --- Names (n is a frame number) --------------------------------------------
    std::string FramePicturePath(int frameNumber);
    std::string KeystrokePath(int frameNumber);
    std::string KeystrokeCountPath(int frameNumber);
    std::string ThumbnailPath(int frameNumber);
    std::string CachePath(int frameNumber);
    // By file number, without mapping.
    std::string FileName(int fileNumber, std::string_view ext);

    // --- Pictures -----------------------------------------------------------
    // Throws TFileError for a missing or unreadable ".vqz".
    TPointerPath LoadFramePicture(int frameNumber, TBitmap& image);
    // The pointer path LoadFramePicture gives, without the picture.
    TPointerPath PointerPathOf(int frameNumber);
    std::optional<TBitmapSize> FramePictureSize(int frameNumber) override;
    // Throws TFileError for a missing or unreadable ".vqz", TGfxError when the
    // encoder fails. Adds the time taken to the capture state's encode time.
    // ExactChanges against a screen of another size (or none) encodes the
    // whole picture and sets the fall-back flag.
    TEncodedPicture EncodeFramePicture(int frameNumber, TPictureEncoding encoding);
    void SaveCache(const TEncodedPicture& picture, int frameNumber);
    // Throws TFileError.
    TEncodedPicture LoadCache(int frameNumber);

    // --- Keystroke images ------------------------------------------------------
    int KeystrokeImageCount(int frameNumber);
    // The next keystroke image of frame `frameNumber` as palette data with transparency
    // (region, row width and size set); the first call for a frame opens its
    // ".vqx". Nothing at the end, and nothing with a message for a corrupt file.
    std::optional<TEncodedPicture> NextKeystrokeImage(int frameNumber);
    // The next NextKeystrokeImage opens the file again (a new movie build).
    void RestartKeystrokeImages() { reading_.reset(); }
    // Writes the records of the frame being recorded (capture).
    void WriteKeystrokes(int fileNumber, const TKeystrokeStream& stream);
    // Asks, then deletes frame `frameNumber`'s keystroke files (menu command).
    void RemoveKeystrokes(int frameNumber);

    // --- Thumbnails and the frame list -----------------------------------------
    // Adds frame `frameNumber`'s thumbnail: ".vqy", made from ".vqz" when missing or
    // unreadable, an empty picture when that fails too.
    void AddThumbnail(int frameNumber);
    void ClearThumbnails();
    // Tells the frame list that frame `frameNumber` was added after the last.
    void AddThumbnailItem(int frameNumber);
    // Tells the frame list that it holds the project's frames anew.
    void RebuildThumbnailList();
    // The thumbnail images follow the frame list: one per frame, in order.
    void FrameListReset(int frameCount) override;
    void FrameAppended(int frameNumber) override;
    // Scales to 68 x 60 (triangle), writes ".vqy", replaces image n - 1.
    void WriteThumbnail(int frameNumber, const TBitmap& picture);
    // A captured frame's list item while its thumbnail is still being made:
    // the frame list hears that frame `frameNumber` was added, and the
    // thumbnail images get an empty stand-in, whose place is returned.
    TThumbnailSlot AddFrameItemAwaitingThumbnail(int frameNumber);
    // Puts the thumbnail made later in place of its stand-in; nothing when
    // the thumbnail images were cleared since.
    void PlaceThumbnail(TThumbnailSlot slot, const TBitmap& thumbnail);

    // --- Capture ------------------------------------------------------------------
    // A new full frame under `fileNumber`: deletes its old keystroke and
    // thumbnail files, writes the triangle thumbnail and the picture, and adds
    // the thumbnail to the thumbnail images. Returns the thumbnail.
    TBitmap WriteCapturedFrame(int fileNumber, const TBitmap& picture);
    // The names of the files of a new full frame under `fileNumber`.
    TCapturedFramePaths CapturedFramePaths(int fileNumber);

    // --- Storing and copying --------------------------------------------------------
    // The insertion id and pointer position of StoreFramePicture(..., -1, ...);
    // the caller sets them after locating the frame to insert before.
    int insertionId = 0;
    TPoint lastMousePosition;  // relative to the capture origin
    // n = -1 inserts a new frame before the current row; otherwise replaces
    // frame `frameNumber`'s picture and thumbnail (Lanczos-3) and rebuilds the list.
    void StoreFramePicture(const TBitmap& picture, int frameNumber, bool fullColor, int format);
    // Copies frame `sourceFrameId`'s files to a new id (the capture state's last
    // frame id and next frame number go one up); returns the new id.
    int CopyFrameFiles(int sourceFrameId);
    void CopyImageFile(const std::string& sourceFolder, const std::string& imageName) override;
    void CopyFrameFiles(const std::string& sourceFolder, int sourceFrameId,
                        int newFrameId) override;

  private:
    void ShowMessage(const std::string& text);
    void AddThumbnailImage(const TBitmap& thumbnail);
    void InsertFramePicture(const TBitmap& picture, bool fullColor, int format);

    TCaptureEngine& engine_;
    TThumbnailImages* thumbnails_ = nullptr;
    // How many images the thumbnail images hold, and how often they were
    // cleared: a stand-in's place is good until the next clear.
    int thumbnailCount_ = 0;
    int thumbnailClears_ = 0;
    bool awaitingThumbnail_ = false;
    TMessageSink* messages_ = nullptr;
    TConfirmation* confirmation_ = nullptr;
    TGFXLib gfx_;
    TExactEncoder exact_;
    // The last screen was encoded exactly: keystroke images then take their
    // own colours too.
    bool lastScreenExact_ = false;
    // The picture being encoded. Its buffer serves one frame after the other:
    // a fresh frame's worth of memory each time would leave the heap with
    // holes that the next frame does not fit.
    TBitmap picture_;

    std::optional<TKeystrokeFileReading> reading_;
};

}  // namespace vidlomar
