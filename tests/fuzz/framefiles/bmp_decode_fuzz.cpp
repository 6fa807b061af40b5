// DecodeBmp on any bytes: a TFileError, or a picture that survives a write
// and a read unchanged, also as a ".vqz". The same bytes as a ".vqz" exercise
// the inflate path.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "errors.h"
#include "framefiles/frame_picture_file.h"
#include "image/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vidlomar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const TBitmap picture = DecodeBmp(bytes, "fuzz.bmp");
        if (picture.Pixels.size() != picture.Stride() * static_cast<size_t>(picture.Height))
            std::abort();
        if (!(DecodeBmp(EncodeBmp(picture), "again.bmp") == picture))
            std::abort();
        if (!(DecodeFramePicture(EncodeFramePicture(picture), "again.vqz") == picture))
            std::abort();
    } catch (const TFileError&) {
    }
    try {
        DecodeFramePicture({data, size}, "fuzz.vqz");
    } catch (const TFileError&) {
    }
    return 0;
}
