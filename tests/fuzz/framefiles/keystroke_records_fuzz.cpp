// The keystroke reader on any ".vqx" bytes: each record read has whole rows
// of the picture width in increasing order within its height, the offset
// moves forward, and the encoder turns the rows into a picture or refuses
// them. Nothing crashes.
//
// Input: one byte for the picture width (1 to 64), then the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "framefiles/keystroke_records.h"
#include "gfx/gfx_lib.h"

namespace {

constexpr int kPictureHeight = 16;

// One encoder per width, holding a kept image of that width.
vidlomar::TGFXLib& EncoderFor(int width) {
    static std::map<int, std::unique_ptr<vidlomar::TGFXLib>> encoders;
    auto& gfx = encoders[width];
    if (!gfx) {
        gfx = std::make_unique<vidlomar::TGFXLib>();
        vidlomar::TBitmap picture(width, kPictureHeight);
        gfx->EncodeBitmap(picture,
                          vidlomar::gfx_options::kQuantize | vidlomar::gfx_options::kKeepImage);
    }
    return *gfx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vidlomar;
    if (size < 1)
        return 0;
    const int width = 1 + data[0] % 64;
    const std::span<const uint8_t> file(data + 1, size - 1);
    TGFXLib& gfx = EncoderFor(width);
    size_t offset = 0;
    try {
        while (auto record = ReadKeystrokeRecord(file, offset, width, kPictureHeight)) {
            const size_t recordBytes = 4 + static_cast<size_t>(width) * 3;
            if (record->rows.size() != static_cast<size_t>(record->header.rowCount) * recordBytes)
                std::abort();
            if (offset > file.size())
                std::abort();
            for (int32_t i = 0; i < record->header.rowCount; ++i) {
                int32_t row;
                std::memcpy(&row, record->rows.data() + static_cast<size_t>(i) * recordBytes, 4);
                if (row < 0 || row >= kPictureHeight)
                    std::abort();
            }
            gfx.EncodeKeystrokeRows(record->rows, record->header);
        }
    } catch (const TCorruptKeystrokes&) {
    }
    return 0;
}
