#pragma once
// Runs of equal 24-bit pixels. Screens are mostly flat areas, so the row loops
// look a run up once and fill it in one go.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vidlomar {

// Number of pixels from `p` on (at least 1) equal to the pixel at `p`, up to
// `end` (one past the row's last byte). Pixel i equals pixel i + 1 for every
// i in the run exactly when each byte equals the byte three further on, so
// the bytes are compared with themselves shifted by one pixel, 16 at a time.
inline size_t RunLength(const uint8_t* p, const uint8_t* end) {
    const size_t bytes = static_cast<size_t>(end - p);
    if (bytes < 6 || std::memcmp(p, p + 3, 3) != 0) {
        return 1;
    }
    const size_t limit = bytes - 3;  // compared bytes p[k] with p[k + 3]
    size_t k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= limit; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 3));
        const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        if (equal != 0xFFFF) {
            k += static_cast<size_t>(__builtin_ctz(~equal));
            return k / 3 + 1;
        }
    }
#endif
    while (k < limit && p[k] == p[k + 3]) {
        ++k;
    }
    return k / 3 + 1;
}

}  // namespace vidlomar
