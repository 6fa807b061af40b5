// Exact pictures: rectangles with tables of their own colours, or 32-bit
// pixels. The splitting into rectangles is the system's own; no library
// makes it.
#include "gfx/exact_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/exact_colors.h"
#include "gfx/exact_screen.h"
#include "gfx/gfx_errors.h"
#include "gfx/zlib_codec.h"

namespace vidlomar {
namespace {

// Rows that each alone have more colours than a table holds are encoded this
// many at a time: in column strips that fit a table, or as 32-bit pixels.
constexpr int kRichRows = 32;

// What is encoded: the picture and, for changes, which pixels changed (the
// others are transparent).
struct TSource {
    const TBitmap& bitmap;
    const TChangeMask* mask = nullptr;

    bool Opaque(int x, int y) const { return mask == nullptr || mask->Get(x, y); }
    TPixelKey Key(int x, int y) const { return KeyAt(bitmap.Row(y) + static_cast<size_t>(x) * 3); }
    // Table entries a rectangle may use for its colours.
    int Limit() const { return mask ? 255 : 256; }
};

void RequireScreen(const TBitmap& bitmap) {
    if (bitmap.BitsPerPixel != 24 || bitmap.Empty() ||
        bitmap.Pixels.size() != static_cast<size_t>(bitmap.Width) * bitmap.Height * 3)
        throw TBitmapFormatError("An exact picture needs a 24-bit bitmap");
}

// Adds the colours of the pixels of row y from column `left` to `right` to
// the set; false, with the set as it was, when they do not all fit.
bool AddRow(const TSource& source, int y, int left, int right, TColorSet& set) {
    const int before = set.Count();
    TPixelKey last = 0xFFFFFFFF;
    for (int x = left; x <= right; ++x) {
        if (!source.Opaque(x, y))
            continue;
        const TPixelKey key = source.Key(x, y);
        if (key == last)
            continue;
        last = key;
        if (set.Add(key) < 0) {
            set.Truncate(before);
            return false;
        }
    }
    return true;
}

bool AddColumn(const TSource& source, int x, int top, int bottom, TColorSet& set) {
    const int before = set.Count();
    for (int y = top; y <= bottom; ++y) {
        if (source.Opaque(x, y) && set.Add(source.Key(x, y)) < 0) {
            set.Truncate(before);
            return false;
        }
    }
    return true;
}

TExactPiece PalettePiece(const TSource& source, const TGfxRect& rect, const TColorSet& set) {
    TExactPiece piece;
    piece.rect = rect;
    piece.transparent = source.mask != nullptr;
    const int first = piece.transparent ? 1 : 0;  // entry 0 is the transparent one
    piece.colorCount = set.Count() + first;
    piece.rowWidth = rect.Width();
    const size_t entryBytes = piece.transparent ? 4 : 3;
    const size_t stride = (static_cast<size_t>(rect.Width()) + 3) & ~size_t{3};
    std::vector<uint8_t> raw(entryBytes * static_cast<size_t>(piece.colorCount) +
                             stride * static_cast<size_t>(rect.Height()));
    uint8_t* table = raw.data();
    if (piece.transparent)
        table += 4;  // (0, 0, 0, 0)
    // The table in colour order: neighbouring entries alike compress better.
    std::vector<uint8_t> order(set.Colors().size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint8_t>(i);
    std::sort(order.begin(), order.end(),
              [&](uint8_t a, uint8_t b) { return set.Colors()[a] < set.Colors()[b]; });
    std::array<uint8_t, 256> entryOf{};
    for (size_t i = 0; i < order.size(); ++i)
        entryOf[order[i]] = static_cast<uint8_t>(i + first);
    for (const uint8_t i : order) {
        const TRgb c = RgbOf(set.Colors()[i]);
        *table++ = c.red;
        *table++ = c.green;
        *table++ = c.blue;
        if (piece.transparent)
            *table++ = 255;
    }
    uint8_t* rows = raw.data() + entryBytes * static_cast<size_t>(piece.colorCount);
    for (int y = rect.top; y <= rect.bottom; ++y, rows += stride) {
        TPixelKey last = 0xFFFFFFFF;
        uint8_t lastIndex = 0;
        for (int x = rect.left; x <= rect.right; ++x) {
            uint8_t index = 0;
            if (source.Opaque(x, y)) {
                const TPixelKey key = source.Key(x, y);
                if (key != last) {
                    last = key;
                    lastIndex = entryOf[static_cast<size_t>(set.Find(key))];
                }
                index = lastIndex;
            }
            rows[x - rect.left] = index;
        }
    }
    AppendDeflated(raw, piece.data);
    return piece;
}

// Format 5: (reserved or alpha, red, green, blue) a pixel.
TExactPiece FullColorPiece(const TSource& source, const TGfxRect& rect) {
    TExactPiece piece;
    piece.rect = rect;
    piece.fullColor = true;
    piece.transparent = source.mask != nullptr;
    piece.rowWidth = rect.Width();
    std::vector<uint8_t> raw(static_cast<size_t>(rect.Width()) * rect.Height() * 4);
    uint8_t* out = raw.data();
    for (int y = rect.top; y <= rect.bottom; ++y) {
        const uint8_t* bgr = source.bitmap.Row(y) + static_cast<size_t>(rect.left) * 3;
        for (int x = rect.left; x <= rect.right; ++x, bgr += 3, out += 4) {
            if (!source.Opaque(x, y))
                continue;  // all zero: transparent
            out[0] = 255;
            out[1] = bgr[2];
            out[2] = bgr[1];
            out[3] = bgr[0];
        }
    }
    AppendDeflated(raw, piece.data);
    return piece;
}

// About what a rectangle costs besides its data: its tag headers and its
// part of the shape.
constexpr size_t kPieceOverhead = 40;

size_t BytesOf(const std::vector<TExactPiece>& pieces) {
    size_t bytes = 0;
    for (const TExactPiece& piece : pieces)
        bytes += piece.data.size();
    return bytes;
}

// Rows with too many colours each: column strips with a table each, or one
// rectangle of 32-bit pixels, whichever is smaller (a strip costs its table
// and tags, about 40 bytes of tags and shape besides the data).
void EncodeRich(const TSource& source, const TGfxRect& rect, std::vector<TExactPiece>& pieces) {
    std::vector<TExactPiece> strips;
    TColorSet set(source.Limit());
    set.Reset();
    int x0 = rect.left;
    for (int x = rect.left; x <= rect.right; ++x) {
        if (AddColumn(source, x, rect.top, rect.bottom, set))
            continue;
        strips.push_back(PalettePiece(source, {x0, rect.top, x - 1, rect.bottom}, set));
        set.Reset();
        x0 = x;
        AddColumn(source, x, rect.top, rect.bottom, set);  // a column always fits
    }
    strips.push_back(PalettePiece(source, {x0, rect.top, rect.right, rect.bottom}, set));
    TExactPiece full = FullColorPiece(source, rect);
    if (full.data.size() + kPieceOverhead < BytesOf(strips) + kPieceOverhead * strips.size()) {
        pieces.push_back(std::move(full));
        return;
    }
    for (TExactPiece& strip : strips)
        pieces.push_back(std::move(strip));
}

// Bands this thin come from rows whose colours differ from row to row (a
// dithered gradient): a run of them may be smaller as 32-bit pixels.
constexpr int kThinBand = 4;

// Thin bands held back until the run ends, then kept or replaced by one
// 32-bit rectangle, whichever is smaller.
class TThinRun {
  public:
    TThinRun(const TSource& source, std::vector<TExactPiece>& pieces)
        : source_(source), pieces_(pieces) {}
    void Add(TExactPiece piece) { run_.push_back(std::move(piece)); }
    void Flush() {
        if (run_.size() > 1) {
            const TGfxRect rect{run_.front().rect.left, run_.front().rect.top,
                                run_.back().rect.right, run_.back().rect.bottom};
            TExactPiece full = FullColorPiece(source_, rect);
            if (full.data.size() + kPieceOverhead < BytesOf(run_) + kPieceOverhead * run_.size()) {
                run_.clear();
                run_.push_back(std::move(full));
            }
        }
        for (TExactPiece& piece : run_)
            pieces_.push_back(std::move(piece));
        run_.clear();
    }

  private:
    const TSource& source_;
    std::vector<TExactPiece>& pieces_;
    std::vector<TExactPiece> run_;
};

// Bands of whole rows, each as tall as its colours fit one table.
void EncodeArea(const TSource& source, const TGfxRect& rect, std::vector<TExactPiece>& pieces) {
    TColorSet set(source.Limit());
    set.Reset();
    TThinRun thin(source, pieces);
    auto emit = [&](int top, int bottom) {
        if (bottom >= top && set.Count() > 0) {
            TExactPiece piece = PalettePiece(source, {rect.left, top, rect.right, bottom}, set);
            if (bottom - top + 1 < kThinBand) {
                thin.Add(std::move(piece));
            } else {
                thin.Flush();
                pieces.push_back(std::move(piece));
            }
        }
        set.Reset();
    };
    int top = rect.top;
    int y = rect.top;
    while (y <= rect.bottom) {
        if (AddRow(source, y, rect.left, rect.right, set)) {
            ++y;
            continue;
        }
        if (y > top) {
            emit(top, y - 1);
            top = y;
            continue;  // the row again, in a table of its own
        }
        // This row alone has too many colours: so may the next ones.
        int end = y;
        while (end + 1 <= rect.bottom && end + 1 < y + kRichRows) {
            set.Reset();
            if (AddRow(source, end + 1, rect.left, rect.right, set))
                break;
            ++end;
        }
        set.Reset();
        thin.Flush();
        EncodeRich(source, {rect.left, y, rect.right, end}, pieces);
        y = end + 1;
        top = y;
    }
    emit(top, rect.bottom);
    thin.Flush();
}

// Which pixels differ; false when none does.
bool ChangeMask(const TBitmap& before, const TBitmap& after, TChangeMask& mask) {
    const size_t width = static_cast<size_t>(after.Width);
    mask.Reset(after.Width, after.Height);
    bool any = false;
    for (int y = 0; y < after.Height; ++y) {
        const uint8_t* a = before.Row(y);
        const uint8_t* b = after.Row(y);
        if (std::memcmp(a, b, width * 3) == 0)
            continue;
        for (size_t x = 0; x < width; ++x) {
            if (std::memcmp(a + x * 3, b + x * 3, 3) != 0) {
                mask.Set(static_cast<int>(x), y);
                any = true;
            }
        }
    }
    return any;
}

// The first run of at least `gap` entries without change strictly inside
// [0, n): its start and end, or nothing.
bool FindGap(const std::vector<uint8_t>& any, int gap, int& from, int& to) {
    int run = 0;
    for (int i = 0; i < static_cast<int>(any.size()); ++i) {
        if (any[static_cast<size_t>(i)]) {
            if (run >= gap && i - run > 0) {
                from = i - run;
                to = i - 1;
                return true;
            }
            run = 0;
        } else {
            ++run;
        }
    }
    return false;
}

// Cuts the changed pixels of `rect` along empty rows and columns at least
// `gap` wide into tight rectangles.
void Cut(const TChangeMask& mask, TGfxRect rect, int gap, std::vector<TGfxRect>& out) {
    std::vector<uint8_t> rows(static_cast<size_t>(rect.Height()), 0);
    std::vector<uint8_t> columns(static_cast<size_t>(rect.Width()), 0);
    bool any = false;
    for (int y = rect.top; y <= rect.bottom; ++y) {
        if (!mask.AnyInRow(y, rect.left, rect.right))
            continue;
        for (int x = rect.left; x <= rect.right; ++x) {
            if (mask.Get(x, y)) {
                rows[static_cast<size_t>(y - rect.top)] = 1;
                columns[static_cast<size_t>(x - rect.left)] = 1;
                any = true;
            }
        }
    }
    if (!any)
        return;
    auto first = [](const std::vector<uint8_t>& v) {
        return static_cast<int>(std::find(v.begin(), v.end(), 1) - v.begin());
    };
    auto last = [](const std::vector<uint8_t>& v) {
        return static_cast<int>(v.rend() - std::find(v.rbegin(), v.rend(), 1)) - 1;
    };
    const TGfxRect tight{rect.left + first(columns), rect.top + first(rows),
                         rect.left + last(columns), rect.top + last(rows)};
    rows.assign(rows.begin() + (tight.top - rect.top),
                rows.begin() + (tight.bottom - rect.top + 1));
    columns.assign(columns.begin() + (tight.left - rect.left),
                   columns.begin() + (tight.right - rect.left + 1));
    int from = 0, to = 0;
    if (FindGap(rows, gap, from, to)) {
        Cut(mask, {tight.left, tight.top, tight.right, tight.top + from - 1}, gap, out);
        Cut(mask, {tight.left, tight.top + to + 1, tight.right, tight.bottom}, gap, out);
        return;
    }
    if (FindGap(columns, gap, from, to)) {
        Cut(mask, {tight.left, tight.top, tight.left + from - 1, tight.bottom}, gap, out);
        Cut(mask, {tight.left + to + 1, tight.top, tight.right, tight.bottom}, gap, out);
        return;
    }
    out.push_back(tight);
}

}  // namespace

std::vector<TGfxRect> ChangedRegions(const TBitmap& before, const TBitmap& after, int gap) {
    TChangeMask mask;
    std::vector<TGfxRect> regions;
    if (ChangeMask(before, after, mask))
        Cut(mask, {0, 0, after.Width - 1, after.Height - 1}, std::max(gap, 1), regions);
    return regions;
}

bool TExactEncoder::HoldsScreenOf(const TBitmap& bitmap) const {
    return kept_.Holds(bitmap.Width, bitmap.Height);
}

std::vector<TExactPiece> TExactEncoder::EncodeFull(const TBitmap& bitmap) {
    RequireScreen(bitmap);
    std::vector<TExactPiece> pieces;
    EncodeArea(TSource{bitmap}, {0, 0, bitmap.Width - 1, bitmap.Height - 1}, pieces);
    kept_.Pack(bitmap);
    return pieces;
}

std::vector<TExactPiece> TExactEncoder::EncodeChanges(const TBitmap& bitmap) {
    RequireScreen(bitmap);
    if (!HoldsScreenOf(bitmap))
        throw TBitmapFormatError("No screen of this size to encode the changes against");
    std::vector<TExactPiece> pieces;
    if (kept_.Update(bitmap, mask_)) {
        std::vector<TGfxRect> regions;
        Cut(mask_, {0, 0, bitmap.Width - 1, bitmap.Height - 1}, kExactRegionGap, regions);
        const TSource source{bitmap, &mask_};
        for (const TGfxRect& region : regions)
            EncodeArea(source, region, pieces);
    } else {
        // The screen stays as it is: one transparent pixel stands for it.
        TChangeMask none;
        none.Reset(1, 1);
        const TBitmap one(1, 1);
        TColorSet colors(255);
        colors.Reset();
        pieces.push_back(PalettePiece(TSource{one, &none}, {0, 0, 0, 0}, colors));
    }
    return pieces;
}

void ComposeExactPieces(std::span<const TExactPiece> pieces, TBitmap& below) {
    for (const TExactPiece& piece : pieces) {
        std::vector<uint8_t> raw;
        AppendInflated(piece.data, raw);
        const int w = piece.rect.Width();
        const size_t entryBytes = piece.transparent ? 4 : 3;
        const size_t tableBytes = piece.fullColor ? 0 : entryBytes * piece.colorCount;
        const size_t stride = piece.fullColor ? static_cast<size_t>(w) * 4
                                              : (static_cast<size_t>(w) + 3) & ~size_t{3};
        if (raw.size() < tableBytes + stride * static_cast<size_t>(piece.rect.Height()))
            throw TZlibError("An exact picture's piece is shorter than its size");
        for (int y = piece.rect.top; y <= piece.rect.bottom; ++y) {
            if (y < 0 || y >= below.Height)
                continue;
            const uint8_t* row =
                raw.data() + tableBytes + stride * static_cast<size_t>(y - piece.rect.top);
            for (int x = piece.rect.left; x <= piece.rect.right; ++x) {
                if (x < 0 || x >= below.Width)
                    continue;
                uint8_t r, g, b, a;
                if (piece.fullColor) {
                    const uint8_t* p = row + static_cast<size_t>(x - piece.rect.left) * 4;
                    a = piece.transparent ? p[0] : 255;
                    r = p[1], g = p[2], b = p[3];
                } else {
                    const uint8_t index = row[x - piece.rect.left];
                    if (index >= piece.colorCount)
                        throw TZlibError("An exact picture's index lies outside its table");
                    const uint8_t* e = raw.data() + entryBytes * index;
                    r = e[0], g = e[1], b = e[2];
                    a = piece.transparent ? e[3] : 255;
                }
                if (a == 0)
                    continue;
                uint8_t* dst = below.Row(y) + static_cast<size_t>(x) * 3;
                dst[0] = b, dst[1] = g, dst[2] = r;
            }
        }
    }
}

}  // namespace vidlomar
