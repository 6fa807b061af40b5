/*
 * Finds the nearest palette entry in two stages. A vector search first computes distances in
 * single bytes that stop at 255, which settles any colour with an entry closer than that; for the
 * rest it returns -1 and Nearest turns to the exact loop in Far. All searches leave out entry 255
 * and return the lowest index among equals, so the processor affects speed but not the answer.
 * Without SSE2 the vector searches are stubs and Far does all the work.
 */
#include "gfx/color_search.h"

#include <cstdlib>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace vidlomar::color_search {

#if defined(__SSE2__)

namespace {

inline __m128i AbsDiff(__m128i a, __m128i b) {
    // |a - b| of unsigned bytes: one of the two saturated differences is 0.
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// Lane 0 := the smallest of the 16 bytes.
inline int MinByte(__m128i v) {
    // Each step folds the upper half of the remaining bytes onto the lower: 16, 8, 4, 2, then 1.
    // The zeros shifted in at the top do no harm, as lane 0 never takes them in.
    v = _mm_min_epu8(v, _mm_srli_si128(v, 8));
    v = _mm_min_epu8(v, _mm_srli_si128(v, 4));
    v = _mm_min_epu8(v, _mm_srli_si128(v, 2));
    v = _mm_min_epu8(v, _mm_srli_si128(v, 1));
    return _mm_cvtsi128_si32(v) & 0xFF;
}

}  // namespace

// Distances in bytes, saturating at 255: 16 entries per step.
int NearBytes16(const TPlanes& planes, TPixelKey key) {
    // The casts keep the low byte: key 0x123456 gives red 0x12, green 0x34 and blue 0x56.
    const __m128i r = _mm_set1_epi8(static_cast<char>(key >> 16));
    const __m128i g = _mm_set1_epi8(static_cast<char>(key >> 8));
    const __m128i b = _mm_set1_epi8(static_cast<char>(key));
    // Kept from the first pass so that the second can look up where the minimum lies without
    // computing it again.
    alignas(16) uint8_t distances[256];
    __m128i best = _mm_set1_epi8(static_cast<char>(0xFF));
    for (int i = 0; i < 256; i += 16) {
        const __m128i dr =
            AbsDiff(_mm_load_si128(reinterpret_cast<const __m128i*>(planes.red + i)), r);
        const __m128i dg =
            AbsDiff(_mm_load_si128(reinterpret_cast<const __m128i*>(planes.green + i)), g);
        const __m128i db =
            AbsDiff(_mm_load_si128(reinterpret_cast<const __m128i*>(planes.blue + i)), b);
        // Saturating sums keep far colours far: 200 + 100 gives 255, where a plain byte sum would
        // wrap to 44 and look near.
        __m128i d = _mm_adds_epu8(_mm_adds_epu8(dr, dg), db);
        if (i == 240) {
            // Entry 255 is never an answer.
            d = _mm_or_si128(d, _mm_set_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(distances + i), d);
        best = _mm_min_epu8(best, d);
    }
    const int nearest = MinByte(best);
    // 255 may stand for exactly 255 or for anything above it, so the byte values can no longer
    // tell which entry is nearest.
    if (nearest == 255) {
        return -1;
    }
    // The target is below 255 here, so entry 255, forced to 255 above, cannot match it.
    const __m128i target = _mm_set1_epi8(static_cast<char>(nearest));
    for (int i = 0; i < 256; i += 16) {
        const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(distances + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(d, target));
        if (mask != 0) {
            // Bit n of the mask belongs to lane n, so the lowest set bit in the first block with a
            // match is the first entry at the minimum.
            return i + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
    return -1;
}

// The same, 32 entries per step.
__attribute__((target("avx2"))) int NearBytes32(const TPlanes& planes, TPixelKey key) {
    const __m256i r = _mm256_set1_epi8(static_cast<char>(key >> 16));
    const __m256i g = _mm256_set1_epi8(static_cast<char>(key >> 8));
    const __m256i b = _mm256_set1_epi8(static_cast<char>(key));
    // The aligned loads and stores below need 32-byte alignment, which TPlanes gives its planes
    // too.
    alignas(32) uint8_t distances[256];
    __m256i best = _mm256_set1_epi8(static_cast<char>(0xFF));
    for (int i = 0; i < 256; i += 32) {
        const __m256i pr = _mm256_load_si256(reinterpret_cast<const __m256i*>(planes.red + i));
        const __m256i pg = _mm256_load_si256(reinterpret_cast<const __m256i*>(planes.green + i));
        const __m256i pb = _mm256_load_si256(reinterpret_cast<const __m256i*>(planes.blue + i));
        const __m256i dr = _mm256_or_si256(_mm256_subs_epu8(pr, r), _mm256_subs_epu8(r, pr));
        const __m256i dg = _mm256_or_si256(_mm256_subs_epu8(pg, g), _mm256_subs_epu8(g, pg));
        const __m256i db = _mm256_or_si256(_mm256_subs_epu8(pb, b), _mm256_subs_epu8(b, pb));
        __m256i d = _mm256_adds_epu8(_mm256_adds_epu8(dr, dg), db);
        // The last block starts at 224 and set_epi8 takes the highest lane first, so the -1 lands
        // on lane 31, which is entry 255.
        if (i == 224) {
            d = _mm256_or_si256(d, _mm256_set_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(distances + i), d);
        best = _mm256_min_epu8(best, d);
    }
    // The two 128-bit halves are merged first, so that MinByte can finish the job.
    const int nearest =
        MinByte(_mm_min_epu8(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1)));
    if (nearest == 255) {
        return -1;
    }
    const __m256i target = _mm256_set1_epi8(static_cast<char>(nearest));
    for (int i = 0; i < 256; i += 32) {
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(distances + i));
        const unsigned mask =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(d, target)));
        if (mask != 0) {
            return i + __builtin_ctz(mask);
        }
    }
    return -1;
}

// The processor is asked once, at the first call, and the answer kept. NearBytes32 must not run
// when this is false, as its instructions would be illegal there.
bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

#else

// Reporting no near entry sends Nearest on to Far.
int NearBytes16(const TPlanes&, TPixelKey) {
    return -1;
}
int NearBytes32(const TPlanes&, TPixelKey) {
    return -1;
}
bool HasAvx2() {
    return false;
}

#endif

// Exact distances, one entry at a time; for colours at 255 or more from
// every entry, which the byte-wide searches cannot tell apart.
uint8_t Far(const TPlanes& planes, TPixelKey key) {
    const int r = static_cast<int>(key >> 16), g = static_cast<int>(key >> 8 & 0xFF),
              b = static_cast<int>(key & 0xFF);
    // The start value lies above the largest possible distance, 3 * 255 = 765, so entry 0 is
    // always taken first.
    int bestIndex = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 255; ++i) {
        const int d = std::abs(r - planes.red[i]) + std::abs(g - planes.green[i]) +
                      std::abs(b - planes.blue[i]);
        // Strictly less, so that the first of several equal entries wins, as in the vector
        // searches.
        if (d < bestDistance) {
            bestDistance = d;
            bestIndex = i;
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

uint8_t Nearest(const TPlanes& planes, TPixelKey key) {
    const int near = HasAvx2() ? NearBytes32(planes, key) : NearBytes16(planes, key);
    // Index 0 is a valid result, hence the test for >= 0.
    return near >= 0 ? static_cast<uint8_t>(near) : Far(planes, key);
}

}  // namespace vidlomar::color_search
