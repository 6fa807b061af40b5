/*
 * Compresses a bitmap to JPEG in memory, one row per call, and returns the bytes as a vector. A
 * libjpeg failure jumps back to the setjmp point, which releases the library's state and turns the
 * stored message into an exception.
 */
#include "gfx/jpeg_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gfx/gfx_errors.h"
#include "gfx/jpeg_errors.h"

namespace vidlomar {

std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
    if (bitmap.BitsPerPixel != 24 ||
        bitmap.Pixels.size() < bitmap.Stride() * static_cast<size_t>(bitmap.Height)) {
        throw TBitmapFormatError("JPEG encoding takes 24-bit bitmaps only");
    }
    // Nothing with a destructor may live between setjmp and the jump.
    jpeg_compress_struct cinfo{};
    TJpegErrorManager errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = UseJpegErrors(errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw TJpegError(std::string("JPEG encoding failed: ") + errors.message);
    }
    jpeg_create_compress(&cinfo);
    // With a null buffer and zero size the library allocates the output itself with malloc, hence
    // std::free after the copy.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width);
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;  // the bitmap's own byte order
    // Reads in_color_space, so it must follow that assignment; it also resets the quality tables,
    // so the quality is set after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.Row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace vidlomar
