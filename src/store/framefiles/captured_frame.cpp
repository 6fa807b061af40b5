/*
 * Turns a captured picture into compressed picture bytes and a thumbnail, and writes both under
 * the frame's names. Encoding and writing are separate steps joined by TCapturedFrameFiles. A
 * single picture is encoded with the help of a second thread, while the encoder object stays on
 * the caller's thread and lets the rows the picture encoder found changed steer the thumbnail's
 * scaling.
 */
#include "framefiles/captured_frame.h"

#include <filesystem>
#include <future>
#include <string_view>
#include <system_error>

#include "errors.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"
#include "fs/file_bytes.h"
#include "image/bmp_file.h"

namespace vidlomar {
namespace {

void RemoveIfPresent(const std::string& path) {
    // The error code overload does not throw for a file that cannot be deleted, and the outcome is
    // ignored.
    std::error_code error;
    std::filesystem::remove(path, error);
}

}  // namespace

TCapturedFrameFiles EncodeCapturedFrame(const TBitmap& picture) {
    // The task borrows the caller's picture. The future of std::async waits in its destructor, so
    // the borrow ends before this function does, even when the picture's encoding throws.
    auto thumbnail = std::async(std::launch::async, [&picture] {
        return MakeThumbnail(picture, TResampleFilter::Triangle);
    });
    TCapturedFrameFiles files;
    files.picture = EncodeFramePicture(picture);
    files.thumbnail = thumbnail.get();
    return files;
}

TCapturedFrameEncoder::TCapturedFrameEncoder()
    : thumbnail_(kThumbnailWidth, kThumbnailHeight, TResampleFilter::Triangle) {}

TCapturedFrameFiles TCapturedFrameEncoder::Encode(const TBitmap& picture) {
    TCapturedFrameFiles files;
    // Must come before the thumbnail, which asks the picture encoder for the rows changed by this
    // very call.
    files.picture = picture_.Encode(picture);
    // The rows that changed in the picture are those of the thumbnail's source.
    files.thumbnail = thumbnail_.Resample(picture, picture_.ChangedRows());
    return files;
}

void TCapturedFrameEncoder::Clear() {
    picture_.Clear();
    thumbnail_.Clear();
}

void WriteCapturedFrameFiles(const TCapturedFramePaths& paths, const TCapturedFrameFiles& files) {
    // Files of an earlier frame with this id must not show up on the new one.
    RemoveIfPresent(paths.keystrokes);
    RemoveIfPresent(paths.keystrokeCount);
    RemoveIfPresent(paths.thumbnail);
    try {
        SaveBmpFile(paths.thumbnail, files.thumbnail);
        const std::string_view bytes(reinterpret_cast<const char*>(files.picture.data()),
                                     files.picture.size());
        WriteFileAtomically(paths.picture, std::span<const std::string_view>(&bytes, 1));
    } catch (const TFileError&) {
        RemoveIfPresent(paths.thumbnail);
        RemoveIfPresent(paths.picture);
        throw;
    }
}

}  // namespace vidlomar
