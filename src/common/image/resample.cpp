/*
 * Scales a picture in two passes: SumDown adds weighted source rows into one float row per target
 * row, still at the source's width, and SumAcross then combines pixels along each of those rows
 * and rounds to bytes. Contributions prepares the weights for either direction.
 * TRowKeepingResampler holds the result of the first pass between calls, so that target rows whose
 * source rows did not change skip it.
 */
#include "image/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vidlomar {
namespace {

// The distance from the centre at which Kernel becomes 0, in source pixels when not shrinking.
double Radius(TResampleFilter filter) {
    return filter == TResampleFilter::Lanczos3 ? 3.0 : 1.0;
}

double Kernel(TResampleFilter filter, double x) {
    x = std::fabs(x);
    switch (filter) {
        case TResampleFilter::Triangle:
            return x < 1.0 ? 1.0 - x : 0.0;
        case TResampleFilter::Hermite:
            // This is 2x^3 - 3x^2 + 1: 1 at the centre, 0.5 at x = 0.5, and 0 at x = 1.
            return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
        case TResampleFilter::Lanczos3: {
            // The formula below would divide 0 by 0 at the centre, where its limit is 1.
            if (x < 1e-8)
                return 1.0;
            if (x >= 3.0)
                return 0.0;
            const double px = std::numbers::pi * x;
            return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
        }
    }
    return 0.0;
}

// For each target position: the first source index and the normalised weights.
struct TContributions {
    // Target position t uses source indexes first[t] to first[t] + count[t] - 1, with their
    // weights starting at weights[t * taps].
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;  // `taps` per target position
    int taps = 0;
};

TContributions Contributions(int sourceSize, int targetSize, TResampleFilter filter) {
    const double scale = static_cast<double>(targetSize) / sourceSize;
    // Shrinking 100 to 50 gives scale 0.5 and stretch 2, so the triangle filter reaches 2 source
    // pixels to either side and taps is 5.
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
    const double support = Radius(filter) * stretch;
    TContributions c;
    c.taps = static_cast<int>(std::ceil(support * 2.0)) + 1;
    c.first.resize(static_cast<size_t>(targetSize));
    c.count.resize(static_cast<size_t>(targetSize));
    c.weights.assign(static_cast<size_t>(targetSize) * static_cast<size_t>(c.taps), 0.0f);
    for (int t = 0; t < targetSize; ++t) {
        // Maps pixel centre to pixel centre. Shrinking 100 to 50, target 0 has its centre at
        // source 0.5; the triangle covers -1 to 2, cut to 0 to 2, with weights 0.75, 0.75 and
        // 0.25.
        const double center = (t + 0.5) / scale - 0.5;
        int lo = static_cast<int>(std::ceil(center - support));
        int hi = static_cast<int>(std::floor(center + support));
        lo = std::max(lo, 0);
        hi = std::min(hi, sourceSize - 1);
        // Keeps the weights within this position's own `taps` slots.
        hi = std::min(hi, lo + c.taps - 1);
        double total = 0.0;
        float* w = &c.weights[static_cast<size_t>(t) * static_cast<size_t>(c.taps)];
        for (int s = lo; s <= hi; ++s) {
            const double value = Kernel(filter, (s - center) / stretch);
            w[s - lo] = static_cast<float>(value);
            total += value;
        }
        if (total == 0.0) {
            // Nothing under the kernel: take the nearest pixel.
            lo = std::clamp(static_cast<int>(std::lround(center)), 0, sourceSize - 1);
            hi = lo;
            w[0] = 1.0f;
            total = 1.0;
        }
        // Dividing by the total makes the weights add up to 1, so a flat area keeps its value even
        // where the picture's edge cut the kernel. In the example above, 1.75 turns 0.75 into
        // about 0.43.
        for (int s = 0; s <= hi - lo; ++s)
            w[s] = static_cast<float>(w[s] / total);
        c.first[static_cast<size_t>(t)] = lo;
        c.count[static_cast<size_t>(t)] = hi - lo + 1;
    }
    return c;
}

// Lanczos has negative weights, so a sum can fall below 0 or rise above 255 beside a sharp edge.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Target row `y`'s sum of the source rows under it, into `sum` (a source
// stride wide). Summing whole rows runs over contiguous memory.
void SumDown(const TBitmap& source, const TContributions& down, int y, float* sum) {
    const size_t sourceStride = source.Stride();
    std::fill(sum, sum + sourceStride, 0.0f);
    const float* w = &down.weights[static_cast<size_t>(y) * static_cast<size_t>(down.taps)];
    const int first = down.first[static_cast<size_t>(y)];
    for (int i = 0; i < down.count[static_cast<size_t>(y)]; ++i) {
        const uint8_t* in = source.Row(first + i);
        const float weight = w[i];
        // Runs over bytes, not pixels, so 24-bit and 32-bit rows need no separate handling, and a
        // fourth byte is filtered like the colours.
        for (size_t k = 0; k < sourceStride; ++k)
            sum[k] += weight * static_cast<float>(in[k]);
    }
}

// Then across each of the few summed rows.
void SumAcross(const std::vector<float>& middle, size_t sourceStride, int channels,
               const TContributions& across, TBitmap& target) {
    for (int y = 0; y < target.Height; ++y) {
        const float* row = &middle[static_cast<size_t>(y) * sourceStride];
        uint8_t* out = target.Row(y);
        for (int x = 0; x < target.Width; ++x) {
            const float* w =
                &across.weights[static_cast<size_t>(x) * static_cast<size_t>(across.taps)];
            // `first` counts pixels while the row holds one float per channel, hence the factor.
            const float* in = row + static_cast<size_t>(across.first[static_cast<size_t>(x)]) *
                                        static_cast<size_t>(channels);
            const int n = across.count[static_cast<size_t>(x)];
            float sum[4] = {0, 0, 0, 0};
            for (int i = 0; i < n; ++i) {
                for (int ch = 0; ch < channels; ++ch)
                    sum[ch] += w[i] * in[i * channels + ch];
            }
            for (int ch = 0; ch < channels; ++ch)
                out[x * channels + ch] = ToByte(sum[ch]);
        }
    }
}

// Whether a source row from `first` on, `count` of them, changed.
bool AnyChanged(std::span<const uint8_t> changedRows, int first, int count) {
    // Needs an entry for every source row; the caller makes sure of that by testing `known` first.
    const auto from = changedRows.begin() + first;
    return std::any_of(from, from + count, [](uint8_t changed) { return changed != 0; });
}

}  // namespace

TBitmap Resample(const TBitmap& source, int width, int height, TResampleFilter filter) {
    // The empty list never matches the height of a non-empty source, so every row is summed.
    return TRowKeepingResampler(width, height, filter).Resample(source, {});
}

TRowKeepingResampler::TRowKeepingResampler(int width, int height, TResampleFilter filter)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), filter_(filter) {}

TBitmap TRowKeepingResampler::Resample(const TBitmap& source,
                                       std::span<const uint8_t> changedRows) {
    TBitmap target(width_, height_, source.BitsPerPixel);
    rowsSummed_ = 0;
    if (source.Empty() || target.Empty())
        return target;
    const size_t sourceStride = source.Stride();
    // Rows may be reused only if they came from a picture of the same size and format, there is a
    // flag for each source row, and the buffer has the size this picture needs.
    const bool known = source.Width == sourceWidth_ && source.Height == sourceHeight_ &&
                       source.BitsPerPixel == sourceBits_ &&
                       changedRows.size() == static_cast<size_t>(source.Height) &&
                       middle_.size() == sourceStride * static_cast<size_t>(height_);
    // Until every row is summed, the rows kept are of no picture.
    sourceWidth_ = -1;
    middle_.resize(sourceStride * static_cast<size_t>(height_));
    const TContributions across = Contributions(source.Width, target.Width, filter_);
    const TContributions down = Contributions(source.Height, target.Height, filter_);
    for (int y = 0; y < target.Height; ++y) {
        const size_t at = static_cast<size_t>(y);
        // When a 100-row picture shrinks to 50 with the triangle filter, a change in source row 10
        // alone touches target rows 4 (source 7 to 10) and 5 (source 9 to 12); the other 48 are
        // kept.
        if (known && !AnyChanged(changedRows, down.first[at], down.count[at]))
            continue;
        SumDown(source, down, y, &middle_[at * sourceStride]);
        ++rowsSummed_;
    }
    sourceWidth_ = source.Width;
    sourceHeight_ = source.Height;
    sourceBits_ = source.BitsPerPixel;
    // Runs over all target rows, kept ones included, because only the first pass is stored.
    SumAcross(middle_, sourceStride, source.BytesPerPixel(), across, target);
    return target;
}

void TRowKeepingResampler::Clear() {
    sourceWidth_ = -1;
    // Assigning a new vector releases the memory, which clear() would keep as capacity.
    middle_ = std::vector<float>();
}

}  // namespace vidlomar
