#pragma once
// TGFXLib: turns 24-bit bitmaps into the data of the SWF bitmap tags — a
// 256-entry colour table with one index byte per pixel (DefineBitsLossless and
// DefineBitsLossless2, format 3), 32-bit pixels (format 5) or a JPEG stream
// (DefineBitsJPEG2) — encodes changed regions against the previous screen,
// turns keystroke rows into palette data, and wraps zlib.
//
// One object lives as long as the capture engine: its palette and kept image
// carry over from frame to frame. Not thread-safe; one thread per object.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gfx/color_lookup.h"
#include "gfx/gfx_types.h"
#include "gfx/kept_colors.h"
#include "image/bitmap.h"

namespace vidlomar {

class TOctreeQuantizer;

class TGFXLib {
  public:
    TGFXLib();
    ~TGFXLib();
    TGFXLib(const TGFXLib&) = delete;
    TGFXLib& operator=(const TGFXLib&) = delete;

    // `bitmap` must have 24 bits per pixel. `options` is a set of
    // gfx_options bits. With `fullColor` the result is 32-bit pixels (0, red,
    // green, blue) and the kept image is refreshed; without it, a colour table
    // (unless kNoColorTable) and index rows. Rows are padded to paddedWidth()
    // pixels. With `compress` the result is zlib data ready for the tag.
    // Throws TBitmapFormatError for other bitmaps.
    std::vector<uint8_t> EncodeBitmap(const TBitmap& bitmap, uint32_t options,
                                      bool fullColor = false, bool compress = true);
    // The same, compressed, for a bitmap the caller is done with: a full
    // picture's pixels, or those of a changed region large enough to be
    // deflated on several threads, are freed (leaving `bitmap` empty) once
    // the encoding no longer reads them, so that the deflating does not hold
    // them. Otherwise `bitmap` stays as it is.
    std::vector<uint8_t> EncodeBitmapReleasing(TBitmap& bitmap, uint32_t options);

    // The next EncodeBitmap takes its key pixel at the bottom-right corner
    // instead of the top-left.
    void UseBottomRightKey() { bottomRightKey_ = true; }

    // A complete baseline JPEG file at `quality` (0–100). Throws TJpegError.
    std::vector<uint8_t> EncodeJPEG(const TBitmap& bitmap, int quality);

    // Turns the decompressed rows of one keystroke record into compressed
    // palette data with a transparent entry 255, rows as wide as
    // keystrokePaddedWidth(). The full row length is the kept image's width.
    // Returns nothing when the rows are damaged: a row number above 100000, or
    // (never so in a file the engine wrote) a negative or non-increasing row
    // number, rows shorter than the header says, a region that does not fit
    // the kept image, or no kept image at all.
    std::optional<std::vector<uint8_t>> EncodeKeystrokeRows(std::span<const uint8_t> rows,
                                                            const TKeystrokeHeader& header);

    // zlib format. Each reads all of `source`, appends to `target`, then
    // empties `source`. Deflate compresses best, DeflateFast fastest. Inflate
    // throws TZlibError for truncated or malformed data and then leaves both
    // streams as they were.
    static void Deflate(std::vector<uint8_t>& source, std::vector<uint8_t>& target);
    static void DeflateFast(std::vector<uint8_t>& source, std::vector<uint8_t>& target);
    static void Inflate(std::vector<uint8_t>& source, std::vector<uint8_t>& target);

    // Builds a new palette from the bitmap (at most 254 colours, entries 0 up;
    // the rest keep their values).
    void Quantize(const TBitmap& bitmap);
    // The palette entry among 0–254 nearest to the colour (first exact match,
    // else first smallest distance).
    uint8_t IndexOf(TRgb colour) { return lookup_.IndexOf(KeyOf(colour)); }

    const TPalette& Palette() const { return lookup_.Palette(); }
    // Null until an encoding with kKeepImage or full colour.
    const TIndexImage* KeptImage() const { return hasKeptImage_ ? &keptImage_ : nullptr; }
    int PaddedWidth() const { return paddedWidth_; }
    TGfxRect ChangedRect() const { return changedRect_; }
    bool TransparentKeyUsed() const { return transparentKeyUsed_; }
    bool PoorMatch() const { return poorMatch_; }
    int KeystrokePaddedWidth() const { return keystrokePaddedWidth_; }
    TGfxRect KeystrokeRect() const { return keystrokeRect_; }

  private:
    void EncodeFullColor(const TBitmap& bitmap, std::vector<uint8_t>& out);
    std::vector<uint8_t> Encode(const TBitmap& bitmap, uint32_t options, bool fullColor,
                                bool compress, TBitmap* releasable);
    void EncodeWithKey(const TBitmap& bitmap, TPixelKey key, std::vector<uint8_t>& out);
    // With `inPlace`, the delta rows may be written over the kept indices of
    // the changed rows instead of into `out`; true when they were. Narrower
    // rows then lie there packed, after a copy of `out`'s colour table.
    bool EncodeDelta(const TBitmap& bitmap, std::vector<uint8_t>& out, bool inPlace);
    std::vector<uint8_t> DeflateDeltaInPlace(const TBitmap& bitmap,
                                             const std::vector<uint8_t>& table,
                                             TBitmap* releasable);
    TGfxRect FindChangedBox(const TBitmap& bitmap, int width, int height);
    void KeepImage(const TBitmap& bitmap);

    TColorLookup lookup_;
    std::unique_ptr<TOctreeQuantizer> quantizer_;

    TIndexImage keptImage_;
    bool hasKeptImage_ = false;
    // The colours the kept indices were looked up from, so that a delta needs
    // lookups only where the screen changed. Valid while the palette is the
    // one they were looked up with; every kept index equals the lookup of the
    // colour at the same place.
    TKeptColors keptColors_;
    bool keptColorsValid_ = false;
    std::vector<uint8_t> keptRow_;  // a row of them, decoded

    int paddedWidth_ = 0;
    // Delta rows packed into the kept image, from this offset on, after a
    // copy of the colour table.
    bool packedDelta_ = false;
    size_t packedAt_ = 0;
    TGfxRect changedRect_;
    bool transparentKeyUsed_ = false;
    bool poorMatch_ = false;
    bool bottomRightKey_ = false;
    int keystrokePaddedWidth_ = 0;
    TGfxRect keystrokeRect_;
};

}  // namespace vidlomar
