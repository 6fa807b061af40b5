// The exact encoder's kept screen, packed in bands with libdeflate's fastest
// level; the bands and their hashes are the system's own layout.
#include "gfx/exact_screen.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

#include "gfx/gfx_errors.h"

namespace vidlomar {
namespace {

// Rows a band: a typed character changes one or two bands.
constexpr int kBandRows = 16;

// 64-bit hash of the bytes, eight at a time: equal hashes stand for equal
// bands, so it must spread every bit (a multiply-xorshift mix per word).
uint64_t Hash(const uint8_t* p, size_t n) {
    // Seeding with the length keeps inputs of different sizes apart even where their bytes would
    // mix alike.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    // The up to seven bytes left over are mixed one by one, so that no read goes past the end: 20
    // bytes make two words and four single bytes.
    for (; i < n; ++i) {
        h = (h ^ p[i]) * 0x94D049BB133111EBull;
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

}  // namespace

// Tests single bits until x reaches a multiple of 64, then a word at a time while a whole word
// fits before `right`, then bits again. For columns 60 to 200 that is bits 60–63, the words at 64
// and 128, then bits 192–200. An empty range (left > right) gives false.
bool TChangeMask::AnyInRow(int y, int left, int right) const {
    for (int x = left; x <= right;) {
        if ((x & 63) == 0 && x + 63 <= right) {
            if (bits_[Word(x, y)] != 0)
                return true;
            x += 64;
            continue;
        }
        if (Get(x, y))
            return true;
        ++x;
    }
    return false;
}

// Either allocation can give null; the methods that use the pointers check them and throw, and the
// free functions accept null.
struct TPackedScreen::TCodec {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ~TCodec() {
        libdeflate_free_compressor(compressor);
        libdeflate_free_decompressor(decompressor);
    }
};

TPackedScreen::TPackedScreen() : codec_(std::make_unique<TCodec>()) {}
// Defined here because destroying the unique_ptr needs the complete TCodec, which the header only
// declares.
TPackedScreen::~TPackedScreen() = default;

// Without bands Holds() is false for every size, while the codec stays allocated for the next
// Pack.
void TPackedScreen::Clear() {
    bands_.clear();
    width_ = height_ = 0;
}

// The last band may be shorter: with 40 rows of 100 pixels, band 2 starts at row 32 and has 8
// rows, 2400 bytes.
size_t TPackedScreen::BandBytes(size_t band) const {
    const int top = static_cast<int>(band) * kBandRows;
    return static_cast<size_t>(std::min(kBandRows, height_ - top)) * width_ * 3;
}

// Needs width_, height_ and the band's entry set beforehand. The band is read as one run of bytes
// from its first row on, so rows must follow each other without padding.
void TPackedScreen::PackBand(const TBitmap& bitmap, size_t band) {
    if (!codec_->compressor)
        throw TZlibError("The compressor could not be made");
    const uint8_t* rows = bitmap.Row(static_cast<int>(band) * kBandRows);
    const size_t bytes = BandBytes(band);
    TBand& b = bands_[band];
    b.hash = Hash(rows, bytes);
    // Sized for the worst case, so that a result of 0 below means failure; the surplus is given
    // back afterwards.
    b.packed.resize(libdeflate_deflate_compress_bound(codec_->compressor, bytes));
    const size_t packed = libdeflate_deflate_compress(codec_->compressor, rows, bytes,
                                                      b.packed.data(), b.packed.size());
    if (packed == 0)
        throw TZlibError("A band of the kept screen could not be compressed");
    b.packed.resize(packed);
    b.packed.shrink_to_fit();
}

void TPackedScreen::UnpackBand(size_t band, std::vector<uint8_t>& rows) const {
    rows.resize(BandBytes(band));
    const TBand& b = bands_[band];
    // With no pointer for the actual size, libdeflate also reports an error when the data unpacks
    // to fewer bytes than the band has.
    if (!codec_->decompressor ||
        libdeflate_deflate_decompress(codec_->decompressor, b.packed.data(), b.packed.size(),
                                      rows.data(), rows.size(), nullptr) != LIBDEFLATE_SUCCESS)
        throw TZlibError("A band of the kept screen is damaged");
}

void TPackedScreen::Pack(const TBitmap& bitmap) {
    width_ = bitmap.Width;
    height_ = bitmap.Height;
    // Rounded up, so that a partial last band gets an entry: 40 rows make (40 + 15) / 16 = 3
    // bands.
    bands_.assign((static_cast<size_t>(height_) + kBandRows - 1) / kBandRows, TBand{});
    for (size_t band = 0; band < bands_.size(); ++band)
        PackBand(bitmap, band);
}

bool TPackedScreen::Update(const TBitmap& bitmap, TChangeMask& mask) {
    mask.Reset(bitmap.Width, bitmap.Height);
    bool any = false;
    const size_t rowBytes = static_cast<size_t>(width_) * 3;
    for (size_t band = 0; band < bands_.size(); ++band) {
        const int top = static_cast<int>(band) * kBandRows;
        const uint8_t* rows = bitmap.Row(top);
        const size_t bytes = BandBytes(band);
        // An equal hash settles the band without unpacking, leaving its mask bits clear.
        if (Hash(rows, bytes) == bands_[band].hash)
            continue;
        UnpackBand(band, scratch_);
        bool changed = false;
        for (size_t r = 0; r < bytes / rowBytes; ++r) {
            const uint8_t* a = scratch_.data() + r * rowBytes;
            const uint8_t* b = rows + r * rowBytes;
            // Whole rows are compared first, so that the pixel loop runs only on rows that differ.
            if (std::memcmp(a, b, rowBytes) == 0)
                continue;
            for (int x = 0; x < width_; ++x) {
                if (std::memcmp(a + x * 3, b + x * 3, 3) != 0) {
                    mask.Set(x, top + static_cast<int>(r));
                    changed = true;
                }
            }
        }
        if (changed) {
            // Repacked only after the comparison, since this replaces the old rows and their hash.
            PackBand(bitmap, band);
            any = true;
        }
    }
    return any;
}

// After Clear there are no bands, and the result is a bitmap of size 0 by 0.
TBitmap TPackedScreen::Unpack() const {
    TBitmap bitmap(width_, height_);
    std::vector<uint8_t> rows;
    for (size_t band = 0; band < bands_.size(); ++band) {
        UnpackBand(band, rows);
        std::memcpy(bitmap.Row(static_cast<int>(band) * kBandRows), rows.data(), rows.size());
    }
    return bitmap;
}

}  // namespace vidlomar
