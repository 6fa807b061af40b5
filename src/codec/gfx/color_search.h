#pragma once
// The nearest-entry search behind the colour lookup: the first entry among
// 0 to 254 with the smallest |Δred| + |Δgreen| + |Δblue|. Written with
// vector instructions by hand: it runs once per distinct colour of every
// frame, and no library offers this exact rule (first minimum, entry 255 left
// out).

#include <cstdint>

#include "gfx/gfx_types.h"

namespace vidlomar::color_search {

// The palette split into channel planes.
struct TPlanes {
    alignas(32) uint8_t red[256];
    alignas(32) uint8_t green[256];
    alignas(32) uint8_t blue[256];
};

// The search, with the fastest instructions the processor has.
uint8_t Nearest(const TPlanes& planes, TPixelKey key);

// The parts, for the tests. The byte-wide searches return -1 when every
// entry is at distance 255 or more; Far computes exact distances.
int NearBytes16(const TPlanes& planes, TPixelKey key);
int NearBytes32(const TPlanes& planes, TPixelKey key);  // needs HasAvx2()
uint8_t Far(const TPlanes& planes, TPixelKey key);
bool HasAvx2();

}  // namespace vidlomar::color_search
