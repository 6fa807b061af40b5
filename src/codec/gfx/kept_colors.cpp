// The kept colours of the previous frame, run-length coded per row; written
// here because a code this simple, compared in place, is faster than decoding
// any general-purpose format.
#include "gfx/kept_colors.h"

#include <algorithm>
#include <cstring>

#include "gfx/pixel_runs.h"

namespace vidlomar {

namespace {

constexpr size_t kMaxLiteral = 128;
// Shorter runs stay among the literal pixels: comparing many small tokens
// costs more time than their bytes cost memory.
constexpr size_t kMinRun = 16;
constexpr size_t kMaxRun = 129;

// Whether the n pixels from p all have the colour at `colour`: 16 pixels at a
// time against the colour repeated over 48 bytes.
bool AllPixelsAre(const uint8_t* p, size_t n, const uint8_t* colour) {
    uint8_t pattern[48];
    const size_t shown = std::min<size_t>(n, 16);
    for (size_t i = 0; i < shown; ++i) {
        std::memcpy(pattern + i * 3, colour, 3);
    }
    const size_t bytes = n * 3;
    size_t k = 0;
#if defined(__SSE2__)
    if (bytes >= 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 32));
        for (; k + 48 <= bytes; k += 48) {
            const __m128i x =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), a);
            const __m128i y =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 16)), b);
            const __m128i z =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 32)), c);
            if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(x, y), z)) != 0xFFFF) {
                return false;
            }
        }
    }
#endif
    for (; k + 48 <= bytes; k += 48) {
        if (std::memcmp(p + k, pattern, 48) != 0) {
            return false;
        }
    }
    return std::memcmp(p + k, pattern, bytes - k) == 0;
}

}  // namespace

void TKeptColors::Encode(const uint8_t* pixels, std::vector<uint8_t>& row) const {
    row.clear();
    const uint8_t* const end = pixels + static_cast<size_t>(width_) * 3;
    const uint8_t* literal = pixels;  // start of the pixels not written yet
    auto flushLiteral = [&](const uint8_t* upTo) {
        while (literal < upTo) {
            const size_t n = std::min<size_t>(static_cast<size_t>(upTo - literal) / 3, kMaxLiteral);
            row.push_back(static_cast<uint8_t>(n - 1));
            row.insert(row.end(), literal, literal + n * 3);
            literal += n * 3;
        }
    };
    const uint8_t* p = pixels;
    while (p < end) {
        size_t run = RunLength(p, end);
        if (run < kMinRun) {
            p += 3;
            continue;
        }
        flushLiteral(p);
        for (; run >= kMinRun; run -= std::min(run, kMaxRun)) {
            const size_t n = std::min(run, kMaxRun);
            row.push_back(static_cast<uint8_t>(n + 126));
            row.insert(row.end(), p, p + 3);
            p += n * 3;
        }
        // One pixel of the run left over starts the next literal.
        literal = p;
        p += run * 3;
    }
    flushLiteral(end);
}

void TKeptColors::Store(const uint8_t* pixels, std::vector<uint8_t>& row) {
    Encode(pixels, encoded_);
    const size_t size = encoded_.size();
    if (row.capacity() < size || row.capacity() > size + size / 4 + 64) {
        row = std::vector<uint8_t>(encoded_.begin(), encoded_.end());
    } else {
        row.assign(encoded_.begin(), encoded_.end());
    }
}

void TKeptColors::Assign(const TBitmap& bitmap) {
    width_ = bitmap.Width;
    rows_.resize(static_cast<size_t>(bitmap.Height));
    for (int y = 0; y < bitmap.Height; ++y) {
        Store(bitmap.Row(y), rows_[static_cast<size_t>(y)]);
    }
}

void TKeptColors::Patch(const TBitmap& bitmap, int y, int left, int right) {
    std::vector<uint8_t>& row = rows_[static_cast<size_t>(y)];
    const uint8_t* pixels = bitmap.Row(y);
    // A bitmap as wide as the rows gives its whole row: outside the columns
    // its colours look up to the kept indices too, so they serve as well.
    if (bitmap.Width != width_) {
        Row(y, patch_);
        std::memcpy(patch_.data() + static_cast<size_t>(left) * 3,
                    pixels + static_cast<size_t>(left) * 3,
                    static_cast<size_t>(right - left + 1) * 3);
        pixels = patch_.data();
    }
    Store(pixels, row);
}

bool TKeptColors::RowEquals(int y, const uint8_t* pixels, int count) const {
    const std::vector<uint8_t>& row = rows_[static_cast<size_t>(y)];
    auto left = static_cast<size_t>(count);
    const uint8_t* p = pixels;
    for (size_t at = 0; left > 0 && at < row.size();) {
        const uint8_t t = row[at++];
        if (t < 128) {
            const size_t stored = static_cast<size_t>(t) + 1;
            const size_t n = std::min(stored, left);
            if (std::memcmp(p, row.data() + at, n * 3) != 0) {
                return false;
            }
            at += stored * 3;
            p += n * 3;
            left -= n;
        } else {
            const size_t n = std::min(static_cast<size_t>(t) - 126, left);
            if (!AllPixelsAre(p, n, row.data() + at)) {
                return false;
            }
            at += 3;
            p += n * 3;
            left -= n;
        }
    }
    return true;
}

const uint8_t* TKeptColors::Row(int y, std::vector<uint8_t>& scratch) const {
    scratch.resize(static_cast<size_t>(width_) * 3);
    const std::vector<uint8_t>& row = rows_[static_cast<size_t>(y)];
    uint8_t* out = scratch.data();
    for (size_t at = 0; at < row.size();) {
        const uint8_t t = row[at++];
        if (t < 128) {
            const size_t bytes = (static_cast<size_t>(t) + 1) * 3;
            std::memcpy(out, row.data() + at, bytes);
            out += bytes;
            at += bytes;
        } else {
            // The pixel, then what is written so far copied after itself.
            const size_t bytes = (static_cast<size_t>(t) - 126) * 3;
            std::memcpy(out, row.data() + at, 3);
            for (size_t filled = 3; filled < bytes;) {
                const size_t n = std::min(filled, bytes - filled);
                std::memcpy(out + filled, out, n);
                filled += n;
            }
            out += bytes;
            at += 3;
        }
    }
    return scratch.data();
}

}  // namespace vidlomar
