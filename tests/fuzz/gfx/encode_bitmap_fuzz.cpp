// The encoder against the direct implementation of its algorithm: a short
// sequence of small bitmaps and options, byte for byte.
//
// Input: per step, a byte of options, a byte of size, then pixels drawn from
// a small set of colours chosen by the following bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx/gfx_lib.h"
#include "support/gfx_reference.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vidlomar;
    TGFXLib fast;
    reference::Encoder direct;
    size_t at = 0;
    for (int step = 0; step < 6 && at + 2 <= size; ++step) {
        const uint8_t choice = data[at++];
        const uint8_t shape = data[at++];
        const int width = 1 + shape % 16;
        const int height = 1 + shape / 16;
        uint32_t options = choice & 0x0F;
        options |= (choice & 0x10) != 0 ? gfx_options::kKeepImage : 0;
        options |= (choice & 0x20) != 0 ? gfx_options::kTransparentKey : 0;
        const bool fullColor = (choice & 0xC0) == 0xC0;
        if ((choice & 0x40) != 0 && !fullColor) {
            fast.UseBottomRightKey();
            direct.bottomRightKey = true;
        }
        TBitmap b(width, height, 24);
        for (size_t i = 0; i < b.Pixels.size(); i += 3) {
            // Colours close together and far apart, some black.
            const uint8_t v = at < size ? data[at++] : 0;
            b.Pixels[i] = static_cast<uint8_t>((v & 3) * 85);
            b.Pixels[i + 1] = static_cast<uint8_t>((v >> 2 & 3) * 80 + (v >> 6));
            b.Pixels[i + 2] = static_cast<uint8_t>((v >> 4 & 3) * 84);
        }
        const std::vector<uint8_t> expected = direct.EncodeBitmap(b, options, fullColor);
        const std::vector<uint8_t> out = fast.EncodeBitmap(b, options, fullColor, false);
        Check(out == expected);
        Check(fast.Palette() == direct.lookup.palette);
        Check(fast.ChangedRect() == direct.changedRect && fast.PaddedWidth() == direct.paddedWidth);
        Check(fast.TransparentKeyUsed() == direct.transparentKeyUsed);
        Check(fast.PoorMatch() == direct.poorMatch);
        Check((fast.KeptImage() != nullptr) == direct.hasKept);
        if (direct.hasKept) {
            Check(fast.KeptImage()->indices == direct.kept.indices);
        }
    }
    return 0;
}
