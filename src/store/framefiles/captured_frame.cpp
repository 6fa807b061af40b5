#include "framefiles/captured_frame.h"

#include <future>

#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"

namespace vidlomar {

TCapturedFrameFiles EncodeCapturedFrame(const TBitmap& picture) {
    auto thumbnail = std::async(std::launch::async, [&picture] {
        return MakeThumbnail(picture, TResampleFilter::Triangle);
    });
    TCapturedFrameFiles files;
    files.picture = EncodeFramePicture(picture);
    files.thumbnail = thumbnail.get();
    return files;
}

}  // namespace vidlomar
