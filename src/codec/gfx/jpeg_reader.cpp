/*
 * Decodes JPEG data from memory or a file into a 24-bit bitmap. DecodeInto makes the libjpeg calls
 * and reports a failure by its return value and a text; DecodeJpeg turns that into a TFileError
 * once the jump is over.
 */
#include "gfx/jpeg_reader.h"

#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/jpeg_errors.h"

namespace vidlomar {
namespace {

constexpr JDIMENSION kMaxSide = 65535;

// The longjmp of libjpeg's error exit lands here; no object with a destructor
// lives in this frame, and the picture belongs to the caller.
bool DecodeInto(std::string_view bytes, TBitmap& bitmap, std::string& problem) {
    jpeg_decompress_struct info{};
    TJpegErrorManager errors{};
    info.err = UseJpegErrors(errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        problem = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    // The library reads the bytes in place, so they must stay valid until decompression ends.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Must come after jpeg_read_header, which picks a default output colour space, and before
    // jpeg_start_decompress, which sets up the conversion.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    // The output fields are final once decompression has started, and the bitmap is not yet
    // allocated.
    if (info.output_width > kMaxSide || info.output_height > kMaxSide ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        problem = "unsupported size or colours";
        return false;
    }
    bitmap = TBitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 24);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bitmap.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

TBitmap DecodeJpeg(std::string_view bytes, const std::string& sourceName) {
    TBitmap bitmap;
    std::string problem;
    if (!DecodeInto(bytes, bitmap, problem)) {
        throw TFileError(sourceName, "Not a readable JPEG picture (" + problem + ")");
    }
    return bitmap;
}

TBitmap LoadJpegFile(const std::string& path) {
    // The path doubles as the source name in the error.
    return DecodeJpeg(ReadFileBytes(path), path);
}

}  // namespace vidlomar
