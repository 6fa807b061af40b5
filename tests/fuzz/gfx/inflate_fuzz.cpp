// Inflate on any bytes: it either decompresses or throws TZlibError, leaving
// both streams as they were; and whatever it is given, Deflate and
// DeflateFast give back data that inflates to it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx/gfx_errors.h"
#include "gfx/gfx_lib.h"

using vidlomar::TGFXLib;

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void RoundTrip(const std::vector<uint8_t>& plain,
               void (*deflate)(std::vector<uint8_t>&, std::vector<uint8_t>&)) {
    std::vector<uint8_t> source = plain, packed, back;
    deflate(source, packed);
    Check(source.empty());
    TGFXLib::Inflate(packed, back);
    Check(packed.empty() && back == plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    std::vector<uint8_t> source = input;
    std::vector<uint8_t> target = {0x5A};
    try {
        TGFXLib::Inflate(source, target);
        Check(source.empty() && !target.empty() && target[0] == 0x5A);
    } catch (const vidlomar::TZlibError&) {
        Check(source == input && target.size() == 1 && target[0] == 0x5A);
    }
    RoundTrip(input, &TGFXLib::Deflate);
    RoundTrip(input, &TGFXLib::DeflateFast);
    return 0;
}
