#pragma once
// Exact pictures: a screen, or what changed on it since the previous one, as
// a few rectangles, each with a bitmap of its own that shows its pixels as
// they are: a colour table of the rectangle's own colours (at most 256, one
// of them transparent where unchanged pixels let the earlier screen show
// through), or 32-bit pixels where a rectangle has more colours than one
// table holds and they are smaller than several tables.
//
// The encoder keeps the last screen it encoded, packed, so that the next one
// costs only what changed. Not thread-safe; one thread per object.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gfx/exact_screen.h"
#include "gfx/gfx_types.h"
#include "image/bitmap.h"

namespace vidlomar {

// One rectangle of an exact picture and its bitmap, ready for a
// DefineBitsLossless (opaque) or DefineBitsLossless2 (transparent) tag.
struct TExactPiece {
    TGfxRect rect;              // screen pixels, inclusive
    bool fullColor = false;     // format 5, else format 3 with a colour table
    bool transparent = false;   // some pixels show what lies below
    int colorCount = 0;         // table entries, format 3 only
    int rowWidth = 0;           // the declared bitmap width: the rectangle's
    std::vector<uint8_t> data;  // zlib: the table and index rows, or pixels
    bool operator==(const TExactPiece&) const = default;
};

// Changed areas closer than this many pixels stay one region: a region of
// its own costs its tags and table, a strip of unchanged pixels next to
// nothing once compressed.
inline constexpr int kExactRegionGap = 24;

class TExactEncoder {
  public:
    // The whole picture (24 bits per pixel), which becomes the kept screen.
    // Throws TBitmapFormatError for other bitmaps.
    std::vector<TExactPiece> EncodeFull(const TBitmap& bitmap);
    // The pixels that differ from the kept screen, the others transparent;
    // the picture becomes the kept screen. Requires HoldsScreenOf(bitmap).
    // With nothing changed, one transparent pixel.
    std::vector<TExactPiece> EncodeChanges(const TBitmap& bitmap);

    // Whether a screen of this size is kept to encode changes against.
    bool HoldsScreenOf(const TBitmap& bitmap) const;
    void Forget() { kept_.Clear(); }
    // The kept screen, unpacked (for the tests).
    TBitmap KeptScreen() const { return kept_.Unpack(); }
    int KeptWidth() const { return kept_.Width(); }
    int KeptHeight() const { return kept_.Height(); }

  private:
    TPackedScreen kept_;
    TChangeMask mask_;
};

// The rectangles whose pixels differ between two pictures of one size (24
// bits), changed areas at least `gap` pixels apart cut into rectangles of
// their own. Empty when nothing differs.
std::vector<TGfxRect> ChangedRegions(const TBitmap& before, const TBitmap& after, int gap);

// The pieces, composed in order over `below` (24 bits, same size as the
// screen the pieces were made for): what a player shows. For the tests and
// the benchmark. Throws TZlibError for damaged data.
void ComposeExactPieces(std::span<const TExactPiece> pieces, TBitmap& below);

// One keystroke record's rows (the capture's format, `fullWidth` pixels a
// row) as palette data with a transparent entry 255 whose table holds the
// rows' own colours, so that the typed text shows exactly; rows are padded to
// PaddedWidthOf the area's width. The rectangle covered goes to `rect`.
// Nothing when the rows are damaged.
std::optional<std::vector<uint8_t>> ExactKeystrokeRows(std::span<const uint8_t> rows,
                                                       const TKeystrokeHeader& header,
                                                       int fullWidth, TGfxRect& rect);

}  // namespace vidlomar
