#include "gfx/gfx_lib.h"

#include <string>

#include "gfx/gfx_errors.h"
#include "gfx/jpeg_encoder.h"
#include "gfx/quantize.h"
#include "gfx/row_encoding.h"
#include "gfx/zlib_codec.h"

namespace vidlomar {

namespace {

void CheckBitmap(const TBitmap& bitmap) {
    if (bitmap.BitsPerPixel != 24) {
        throw TBitmapFormatError("the bitmap encoder takes 24-bit bitmaps only, not " +
                                 std::to_string(bitmap.BitsPerPixel) + "-bit");
    }
    if (bitmap.Width < 0 || bitmap.Height < 0 ||
        bitmap.Pixels.size() < bitmap.Stride() * static_cast<size_t>(bitmap.Height)) {
        throw TBitmapFormatError("the bitmap's pixels do not fill its size");
    }
}

TGfxRect WholeOf(const TBitmap& bitmap) {
    return TGfxRect{0, 0, bitmap.Width - 1, bitmap.Height - 1};
}

void AppendMoved(std::vector<uint8_t>& from, std::vector<uint8_t>& target) {
    if (target.empty()) {
        target.swap(from);
    } else {
        target.insert(target.end(), from.begin(), from.end());
    }
}

// Frees the caller's bitmap, where it may go.
void Release(TBitmap* releasable) {
    if (releasable != nullptr) {
        *releasable = TBitmap{};
    }
}

}  // namespace

TGFXLib::TGFXLib() : quantizer_(std::make_unique<TOctreeQuantizer>()) {}
TGFXLib::~TGFXLib() = default;

std::vector<uint8_t> TGFXLib::EncodeBitmap(const TBitmap& bitmap, uint32_t options, bool fullColor,
                                           bool compress) {
    return Encode(bitmap, options, fullColor, compress, nullptr);
}

std::vector<uint8_t> TGFXLib::EncodeBitmapReleasing(TBitmap& bitmap, uint32_t options) {
    return Encode(bitmap, options, false, true, &bitmap);
}

std::vector<uint8_t> TGFXLib::Encode(const TBitmap& bitmap, uint32_t options, bool fullColor,
                                     bool compress, TBitmap* releasable) {
    using namespace gfx_options;
    CheckBitmap(bitmap);
    const bool bottomRight = bottomRightKey_;
    bottomRightKey_ = false;

    std::vector<uint8_t> out;
    if (fullColor) {
        // The palette stays as it is even with kQuantize.
        EncodeFullColor(bitmap, out);
    } else {
        if ((options & kQuantize) != 0) {
            Quantize(bitmap);
        }
        changedRect_ = WholeOf(bitmap);
        transparentKeyUsed_ = false;
        bool useKey = (options & kTransparentKey) != 0 && !bitmap.Empty();
        TPixelKey key = 0;
        if (useKey) {
            key = bottomRight
                      ? PixelKey(bitmap.Row(bitmap.Height - 1), bitmap.Width - 1, bitmap.Width)
                      : PixelKey(bitmap.Row(0), 0, bitmap.Width);
            // A black key would make black transparent: the key is dropped.
            useKey = key != 0;
            transparentKeyUsed_ = useKey;
        }
        if (useKey) {
            EncodeWithKey(bitmap, key, out);
        } else {
            if ((options & kNoColorTable) == 0) {
                if ((options & kAlphaTable) != 0) {
                    AppendRgbaTable(Palette(), 255, false, out);
                } else {
                    AppendRgbTable(Palette(), out);
                }
            }
            if ((options & kDelta) != 0) {
                if (EncodeDelta(bitmap, out, compress)) {
                    return DeflateDeltaInPlace(bitmap, out, releasable);
                }
                // Apart from the kept indices, the region needs the bitmap no more.
                if (compress && DeflatesInStrips(out.size())) {
                    Release(releasable);
                }
            } else if ((options & kKeepImage) != 0) {
                KeepImage(bitmap);
                if (compress && PaddedWidthOf(bitmap.Width) == bitmap.Width) {
                    // The kept indices are then the rows as they are: deflated
                    // from there, the frame's rows need no second copy.
                    KeepIndexRows(bitmap, changedRect_, lookup_, keptImage_);
                    paddedWidth_ = bitmap.Width;
                    Release(releasable);
                    std::vector<uint8_t> packed;
                    AppendDeflated(out, keptImage_.indices, packed);
                    return packed;
                }
                AppendIndexRows(bitmap, changedRect_, lookup_, out, &keptImage_);
                Release(releasable);
            } else {
                AppendIndexRows(bitmap, changedRect_, lookup_, out, nullptr);
            }
        }
    }
    paddedWidth_ = PaddedWidthOf(changedRect_.Width());
    if (!compress) {
        return out;
    }
    std::vector<uint8_t> packed;
    AppendDeflated(out, packed);
    return packed;
}

// The delta rows lie in the kept image, 255 where an index stayed; once they
// are deflated, the kept indices they lie over are looked up again: from the
// bitmap, or, when it may go and the deflating takes several threads (and
// their compressors' memory), from the kept colours, which are its colours.
std::vector<uint8_t> TGFXLib::DeflateDeltaInPlace(const TBitmap& bitmap,
                                                  const std::vector<uint8_t>& table,
                                                  TBitmap* releasable) {
    const size_t width = static_cast<size_t>(keptImage_.width);
    const size_t padded = static_cast<size_t>(PaddedWidthOf(changedRect_.Width()));
    const size_t from = packedDelta_ ? packedAt_ : static_cast<size_t>(changedRect_.top) * width;
    const size_t to = from + (packedDelta_ ? table.size() : 0) +
                      padded * static_cast<size_t>(changedRect_.Height());
    const std::span<const uint8_t> rows(keptImage_.indices.data() + from, to - from);
    // Whole kept rows under the written bytes, then the box below them.
    const int firstRow = static_cast<int>(from / width);
    const int lastRow = static_cast<int>((to - 1) / width);
    const TGfxRect over{0, firstRow, keptImage_.width - 1, lastRow};
    const TGfxRect below{changedRect_.left, lastRow + 1, changedRect_.right, changedRect_.bottom};
    const bool fromColors = releasable != nullptr && keptColorsValid_ &&
                            DeflatesInStrips(rows.size() + (packedDelta_ ? 0 : table.size()));
    auto restoreFrom = [&](const auto& pixels) {
        KeepIndexRows(pixels, over, lookup_, keptImage_);
        KeepIndexRows(pixels, below, lookup_, keptImage_);
    };
    auto restore = [&] {
        if (fromColors) {
            restoreFrom(keptColors_);
        } else {
            restoreFrom(bitmap);
        }
    };
    if (fromColors) {
        Release(releasable);
    }
    std::vector<uint8_t> packed;
    try {
        if (packedDelta_) {
            AppendDeflated(rows, packed);
        } else {
            AppendDeflated(table, rows, packed);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    paddedWidth_ = PaddedWidthOf(changedRect_.Width());
    return packed;
}

void TGFXLib::EncodeWithKey(const TBitmap& bitmap, TPixelKey key, std::vector<uint8_t>& out) {
    const uint8_t keyIndex = lookup_.IndexOf(key);
    AppendRgbaTable(Palette(), keyIndex, true, out);
    AppendIndexRows(bitmap, changedRect_, lookup_, out, nullptr);
}

void TGFXLib::EncodeFullColor(const TBitmap& bitmap, std::vector<uint8_t>& out) {
    changedRect_ = WholeOf(bitmap);
    transparentKeyUsed_ = false;
    KeepImage(bitmap);
    AppendFullColorRows(bitmap, lookup_, out, keptImage_);
}

// A new kept image of the bitmap's size; the caller fills its indices, which
// are then the lookups of exactly these colours.
void TGFXLib::KeepImage(const TBitmap& bitmap) {
    keptImage_.width = bitmap.Width;
    keptImage_.height = bitmap.Height;
    keptImage_.indices.assign(
        static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height), 0);
    hasKeptImage_ = true;
    keptColors_.Assign(bitmap);
    keptColorsValid_ = true;
}

void TGFXLib::Quantize(const TBitmap& bitmap) {
    CheckBitmap(bitmap);
    TPalette next = Palette();
    quantizer_->Quantize(bitmap, next);
    if (next != Palette()) {
        lookup_.SetPalette(next);
        // The kept indices stay, but no longer follow from the kept colours.
        keptColorsValid_ = false;
    }
}

std::vector<uint8_t> TGFXLib::EncodeJPEG(const TBitmap& bitmap, int quality) {
    CheckBitmap(bitmap);
    std::vector<uint8_t> out = EncodeJpeg(bitmap, quality);
    changedRect_ = WholeOf(bitmap);
    return out;
}

void TGFXLib::Deflate(std::vector<uint8_t>& source, std::vector<uint8_t>& target) {
    std::vector<uint8_t> packed;
    AppendDeflated(source, packed);
    source.clear();
    AppendMoved(packed, target);
}

void TGFXLib::DeflateFast(std::vector<uint8_t>& source, std::vector<uint8_t>& target) {
    std::vector<uint8_t> packed;
    AppendDeflatedFast(source, packed);
    source.clear();
    AppendMoved(packed, target);
}

void TGFXLib::Inflate(std::vector<uint8_t>& source, std::vector<uint8_t>& target) {
    std::vector<uint8_t> plain;
    AppendInflated(source, plain);
    source.clear();
    AppendMoved(plain, target);
}

}  // namespace vidlomar
