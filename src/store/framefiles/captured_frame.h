#pragma once
// The files of a newly captured frame, made together: the picture file's
// bytes and the triangle thumbnail, and their writing under the frame's names.
// Plain functions of their arguments, and an encoder of successive frames:
// a capture may call them on a thread of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "framefiles/frame_picture_file.h"
#include "image/bitmap.h"
#include "image/resample.h"

namespace vidlomar {

struct TCapturedFrameFiles {
    std::vector<uint8_t> picture;  // the ".vqz" content
    TBitmap thumbnail;             // 68 x 60
};

// The thumbnail is scaled on a second thread while the picture is
// compressed: the two take the same input and the capture waits for both.
TCapturedFrameFiles EncodeCapturedFrame(const TBitmap& picture);

// The files of a recording's frames, one after the other: what
// EncodeCapturedFrame gives, made again only where rows changed since the
// frame before (see TFramePictureEncoder), on the caller's thread.
class TCapturedFrameEncoder {
  public:
    TCapturedFrameEncoder();
    TCapturedFrameFiles Encode(const TBitmap& picture);
    const TFramePictureEncoder& Picture() const { return picture_; }
    const TRowKeepingResampler& Thumbnail() const { return thumbnail_; }
    // Frees what is kept between frames.
    void Clear();

  private:
    TFramePictureEncoder picture_;
    TRowKeepingResampler thumbnail_;
};

// The names of one frame's files.
struct TCapturedFramePaths {
    std::string picture;         // ".vqz"
    std::string thumbnail;       // ".vqy"
    std::string keystrokes;      // ".vqx"
    std::string keystrokeCount;  // ".vxq"
};

// Deletes the frame's old keystroke and thumbnail files (an earlier frame of
// this id), then writes the thumbnail and the picture. Throws TFileError; the
// files it wrote before the failure are removed again, so that no picture
// stands without the rest.
void WriteCapturedFrameFiles(const TCapturedFramePaths& paths, const TCapturedFrameFiles& files);

}  // namespace vidlomar
