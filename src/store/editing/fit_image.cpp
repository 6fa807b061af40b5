// Fitting pictures into frames.
#include "editing/fit_image.h"

#include <algorithm>
#include <cstring>

#include "framefiles/frame_picture_file.h"
#include "image/resample.h"

namespace vidlomar {
void CheckFramePictureSize(int widthPx, int heightPx, const std::string& source) {
    // Sizes without pixels are refused first, so the message about the limit is given just for
    // real sizes. A side of exactly 16384 passes.
    if (widthPx <= 0 || heightPx <= 0)
        throw TPictureError(source, "The picture has no pixels: " + source);
    if (widthPx > kMaxFramePictureSidePx || heightPx > kMaxFramePictureSidePx)
        throw TPictureError(source, "The picture is " + std::to_string(widthPx) + " x " +
                                        std::to_string(heightPx) +
                                        " pixels, larger than a frame can be (" +
                                        std::to_string(kMaxFramePictureSidePx) + "): " + source);
}

bool ExceedsFrame(const TBitmap& image, int widthPx, int heightPx) {
    return image.Width > widthPx || image.Height > heightPx;
}

TBitmap FitImageToFrame(const TBitmap& image, int widthPx, int heightPx, TFitMode mode) {
    if (mode == TFitMode::Ask) {
        if (ExceedsFrame(image, widthPx, heightPx))
            throw std::invalid_argument("FitImageToFrame: ask before fitting a larger picture");
        // The picture fits in both directions, so there is nothing to ask and nothing will be cut
        // off.
        mode = TFitMode::Copy;
    }
    const TBitmap source = To24Bit(image);
    if (mode == TFitMode::Resize)
        return Resample(source, widthPx, heightPx, TResampleFilter::Lanczos3);
    TBitmap out(widthPx, heightPx, 24);
    // A source 1000 wide in a frame of 800 gives left 100 and width 800, the middle. A source 600
    // wide would give -100, which becomes 0, so 600 pixels are copied and the 200 to their right
    // stay black. Height works the same way.
    const int left = std::max(0, (source.Width - widthPx) / 2);
    const int top = std::max(0, (source.Height - heightPx) / 2);
    const int width = std::min(widthPx, source.Width - left);
    const int height = std::min(heightPx, source.Height - top);
    // Copied row by row because the two pictures can differ in width; both are 24-bit, hence 3
    // bytes a pixel.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.Row(y), source.Row(top + y) + static_cast<size_t>(left) * 3,
                    static_cast<size_t>(width) * 3);
    return out;
}

TBitmap FilledPicture(int widthPx, int heightPx, uint32_t colour) {
    TBitmap out(widthPx, heightPx, 24);
    // The colour has red in its lowest byte, while the pixels are stored blue first: 0x000000FF
    // becomes the bytes 0, 0, 255.
    const uint8_t red = colour & 0xff;
    const uint8_t green = (colour >> 8) & 0xff;
    const uint8_t blue = (colour >> 16) & 0xff;
    for (size_t i = 0; i + 2 < out.Pixels.size(); i += 3) {
        out.Pixels[i] = blue;
        out.Pixels[i + 1] = green;
        out.Pixels[i + 2] = red;
    }
    return out;
}

}  // namespace vidlomar
