/*
 * Rebuilds the screens of a SWF movie by walking its tags once, in file order. MovieScreens
 * inflates the body if needed, then keeps what the tags define in maps by id: bitmaps from
 * DecodeLossless and bitmap-filled shapes from ReadShape. Place and remove tags update a display
 * list keyed by depth. When a known shape is placed at a screen depth, TComposer paints the list
 * as it stands at that moment into that frame's canvas. A definition therefore counts only for
 * placements that follow it in the file.
 */
#include "movie_screens.h"

#include <algorithm>
#include <map>
#include <string>

#include "gfx/zlib_codec.h"
#include "swf_reader.h"

namespace vidlomar::bench {
namespace {

using swfdump::TBitReader;

struct TRgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct TDecodedBitmap {
    int width = 0;
    int height = 0;
    // Row by row from the top, width * height entries with no padding, so pixel (x, y) is at y *
    // width + x.
    std::vector<TRgba> pixels;
};

// A bitmap fill of a shape and the bounds (twips) of the edges drawn with it.
struct TBitmapFill {
    int bitmapId = 0;
    int32_t tx = 0, ty = 0;  // the fill matrix's translation
    // Starts inside out, so the first point touched sets all four bounds. A fill that no edge used
    // keeps xMax < xMin, which Compose takes as nothing to draw.
    int32_t xMin = INT32_MAX, yMin = INT32_MAX, xMax = INT32_MIN, yMax = INT32_MIN;
};

// One display list entry: the character id and the translation of its placement, in twips.
struct TPlaced {
    int id = 0;
    int32_t tx = 0, ty = 0;
};

struct TMatrixTranslate {
    int32_t tx = 0, ty = 0;
};

// Reads the optional scale pair, the optional rotation pair and the translation. The first two are
// read only to move the bit position on; their values are dropped, so drawing works with
// translations alone. The final Align puts the reader on the byte where the next field starts.
TMatrixTranslate ReadMatrix(TBitReader& in) {
    if (in.Bit()) {
        const int n = static_cast<int>(in.UBits(5));
        in.SBits(n);
        in.SBits(n);
    }
    if (in.Bit()) {
        const int n = static_cast<int>(in.UBits(5));
        in.SBits(n);
        in.SBits(n);
    }
    const int n = static_cast<int>(in.UBits(5));
    TMatrixTranslate m;
    m.tx = in.SBits(n);
    m.ty = in.SBits(n);
    in.Align();
    return m;
}

// Returns the pixels and hands the character id back through `id`. Format 3 is colour-mapped with
// one index byte a pixel, format 5 has four bytes a pixel; both come out as TRgba.
TDecodedBitmap DecodeLossless(swfdump::TBytes content, bool alpha, int& id) {
    TBitReader in(content);
    id = static_cast<int>(in.U16());
    const uint32_t format = in.U8();
    TDecodedBitmap bitmap;
    bitmap.width = static_cast<int>(in.U16());
    bitmap.height = static_cast<int>(in.U16());
    // The byte holds the number of colours less one, so 255 means 256 entries. It is present only
    // in format 3, and reading it otherwise would eat the first byte of the compressed data.
    const int entries = format == 3 ? static_cast<int>(in.U8()) + 1 : 0;
    if (format != 3 && format != 5)
        throw TMovieScreensError("bitmap format " + std::to_string(format) + " is not read here");
    std::vector<uint8_t> raw;
    AppendInflated(content.subspan(in.Position()), raw);
    const size_t w = static_cast<size_t>(bitmap.width);
    bitmap.pixels.resize(w * static_cast<size_t>(bitmap.height));
    if (format == 3) {
        const size_t entryBytes = alpha ? 4 : 3;
        // Index rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8,
        // a width of 8 stays 8.
        const size_t stride = (w + 3) & ~size_t{3};
        // The colour table comes first in the inflated data, then the rows; 256 entries without
        // alpha take 768 bytes.
        const size_t table = entryBytes * static_cast<size_t>(entries);
        // Checked once for the table and all rows, so the loops below can index `raw` without a
        // test of their own.
        if (raw.size() < table + stride * static_cast<size_t>(bitmap.height))
            throw TMovieScreensError("a colour-mapped bitmap is short");
        for (int y = 0; y < bitmap.height; ++y) {
            for (size_t x = 0; x < w; ++x) {
                const uint8_t index = raw[table + stride * static_cast<size_t>(y) + x];
                TRgba& p = bitmap.pixels[static_cast<size_t>(y) * w + x];
                // An index past the table has no colour; the pixel becomes transparent and Draw
                // leaves the canvas as it was there.
                if (index >= entries) {
                    p.a = 0;
                    continue;
                }
                const uint8_t* e = raw.data() + entryBytes * index;
                p = {e[0], e[1], e[2], alpha ? e[3] : uint8_t{255}};
            }
        }
    } else {
        if (raw.size() < w * 4 * static_cast<size_t>(bitmap.height))
            throw TMovieScreensError("a 32-bit bitmap is short");
        for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
            // The alpha byte leads, then red, green and blue. In a bitmap without alpha that first
            // byte is ignored and the pixel is opaque.
            const uint8_t* p = raw.data() + i * 4;
            bitmap.pixels[i] = {p[1], p[2], p[3], alpha ? p[0] : uint8_t{255}};
        }
    }
    return bitmap;
}

// The bitmap fills of a shape with their bounds; empty for a shape with none
// (or one with styles this reader skips: it is no screen).
std::vector<TBitmapFill> ReadShape(swfdump::TBytes content, int code, int& id) {
    TBitReader in(content);
    id = static_cast<int>(in.U16());
    const int boundsBits = static_cast<int>(in.UBits(5));
    for (int i = 0; i < 4; ++i)
        in.SBits(boundsBits);
    in.Align();
    // Shape code 32 stores colours with an alpha byte, four bytes instead of three; a wrong size
    // here would shift every later field.
    const bool rgba = code == 32;
    std::vector<TBitmapFill> fills;
    std::vector<int> fillOf;  // style index - 1 -> fills index or -1
    uint32_t count = in.U8();
    // 0xFF announces a 16-bit count, except in shape code 2, where it is simply 255 styles.
    if (count == 0xFF && code != 2)
        count = in.U16();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = in.U8();
        if (type == 0x00) {
            in.Take(rgba ? 4 : 3);
            // Solid fills still take a place in fillOf, because the edge records number the styles
            // over all kinds of fill.
            fillOf.push_back(-1);
        } else if (type >= 0x40 && type <= 0x43) {
            TBitmapFill fill;
            fill.bitmapId = static_cast<int>(in.U16());
            const TMatrixTranslate m = ReadMatrix(in);
            fill.tx = m.tx;
            fill.ty = m.ty;
            fillOf.push_back(static_cast<int>(fills.size()));
            fills.push_back(fill);
        } else {
            return {};  // gradients: not a screen
        }
    }
    uint32_t lines = in.U8();
    if (lines == 0xFF && code != 2)
        lines = in.U16();
    // Line styles are not kept; they are stepped over to reach the edge records.
    for (uint32_t i = 0; i < lines; ++i) {
        in.U16();
        in.Take(rgba ? 4 : 3);
    }
    if (fills.empty())
        return {};
    const int fillBits = static_cast<int>(in.UBits(4));
    const int lineBits = static_cast<int>(in.UBits(4));
    int32_t x = 0, y = 0;
    int current = -1;
    // Widens the current bitmap fill's bounds to the pen position; does nothing while the current
    // fill is no bitmap.
    auto touch = [&] {
        if (current < 0)
            return;
        TBitmapFill& f = fills[static_cast<size_t>(current)];
        f.xMin = std::min(f.xMin, x), f.yMin = std::min(f.yMin, y);
        f.xMax = std::max(f.xMax, x), f.yMax = std::max(f.yMax, y);
    };
    // Style numbers start at 1 and 0 means no fill. With a solid fill first and a bitmap second,
    // fillOf is {-1, 0}: style 1 gives -1, style 2 gives fill 0.
    auto fillIndex = [&](uint32_t style) {
        return style == 0 || style > fillOf.size() ? -1 : fillOf[style - 1];
    };
    for (;;) {
        // A leading 0 bit marks a style change, and five zero flags end the shape. The fields
        // behind the flags must be read in this order: move, fill 0, fill 1, line.
        if (!in.Bit()) {
            const uint32_t flags = in.UBits(5);
            if (flags == 0)
                break;
            if (flags & 0x10)
                return {};  // new styles: not a screen of ours
            // A move sets the pen to an absolute position, while the edges below add to it.
            if (flags & 0x01) {
                const int n = static_cast<int>(in.UBits(5));
                x = in.SBits(n);
                y = in.SBits(n);
            }
            int fill0 = -1, fill1 = -1;
            if (flags & 0x02)
                fill0 = fillIndex(in.UBits(fillBits));
            if (flags & 0x04)
                fill1 = fillIndex(in.UBits(fillBits));
            if (flags & 0x08)
                in.UBits(lineBits);
            // Without a fill flag the current fill stays. When both sides name a bitmap, fill 1
            // wins.
            if (flags & 0x06)
                current = fill1 >= 0 ? fill1 : fill0;
            touch();
        } else if (in.Bit()) {
            // Edge sizes are stored less two, so a stored 0 means 2 bits a value.
            const int n = static_cast<int>(in.UBits(4)) + 2;
            if (in.Bit()) {
                x += in.SBits(n);
                y += in.SBits(n);
            } else if (in.Bit()) {
                y += in.SBits(n);
            } else {
                x += in.SBits(n);
            }
            touch();
        } else {
            // A curve: first the control point, then the end point relative to it. Both are
            // touched, so the bounds enclose the curve but may be wider than it.
            const int n = static_cast<int>(in.UBits(4)) + 2;
            x += in.SBits(n);
            y += in.SBits(n);
            touch();
            x += in.SBits(n);
            y += in.SBits(n);
            touch();
        }
    }
    return fills;
}

class TComposer {
  public:
    TComposer(int width, int height, int32_t xMin, int32_t yMin)
        : width_(width), height_(height), xMin_(xMin), yMin_(yMin) {}

    // Replaces the whole canvas, then draws the screen depths. The map iterates by rising depth,
    // so a later screen covers an earlier one where both have pixels.
    void Compose(TBitmap& canvas, const TRgba& background, const std::map<int, TPlaced>& list,
                 int lastScreenDepth, const std::map<int, TDecodedBitmap>& bitmaps,
                 const std::map<int, std::vector<TBitmapFill>>& shapes) const {
        canvas = TBitmap(width_, height_);
        for (size_t i = 0; i < canvas.Pixels.size(); i += 3) {
            canvas.Pixels[i] = background.b;
            canvas.Pixels[i + 1] = background.g;
            canvas.Pixels[i + 2] = background.r;
        }
        for (const auto& [depth, placed] : list) {
            if (depth < 2 || depth > lastScreenDepth)
                continue;
            const auto shape = shapes.find(placed.id);
            if (shape == shapes.end())
                continue;
            for (const TBitmapFill& fill : shape->second) {
                const auto bitmap = bitmaps.find(fill.bitmapId);
                if (bitmap == bitmaps.end() || fill.xMax < fill.xMin)
                    continue;
                Draw(canvas, bitmap->second, fill, placed);
            }
        }
    }

  private:
    // Copies the part of the bitmap inside the fill's bounds, one bitmap pixel to one stage pixel.
    // The bounds say where to paint; (bx, by) is where the bitmap's top left pixel lands. With
    // origin 40, a placement at 40 and edges from 0 to 6400 twips, x0 is 0 and x1 is 320, so
    // columns 0 to 319 are painted.
    void Draw(TBitmap& canvas, const TDecodedBitmap& bitmap, const TBitmapFill& fill,
              const TPlaced& placed) const {
        auto px = [&](int32_t twips, int32_t origin) { return (twips - origin) / 20; };
        const int x0 = px(fill.xMin + placed.tx, xMin_), x1 = px(fill.xMax + placed.tx, xMin_);
        const int y0 = px(fill.yMin + placed.ty, yMin_), y1 = px(fill.yMax + placed.ty, yMin_);
        const int bx = px(fill.tx + placed.tx, xMin_), by = px(fill.ty + placed.ty, yMin_);
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
            // Outside the bitmap nothing is painted; the fill does not repeat.
            const int sy = y - by;
            if (sy < 0 || sy >= bitmap.height)
                continue;
            uint8_t* row = canvas.Row(y);
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
                const int sx = x - bx;
                if (sx < 0 || sx >= bitmap.width)
                    continue;
                const TRgba& p = bitmap.pixels[static_cast<size_t>(sy) * bitmap.width + sx];
                // Alpha only decides whether to paint: 0 keeps what lies beneath, any other value
                // overwrites it without blending.
                if (p.a == 0)
                    continue;
                uint8_t* d = row + static_cast<size_t>(x) * 3;
                d[0] = p.b, d[1] = p.g, d[2] = p.r;
            }
        }
    }

    int width_, height_;
    int32_t xMin_, yMin_;
};

}  // namespace

std::vector<TBitmap> MovieScreens(std::span<const uint8_t> swf, int frames) {
    std::vector<uint8_t> plain;
    try {
        swfdump::TBytes file = swf;
        if (file.size() > 8 && file[0] == 'C') {
            // The first eight bytes are never compressed. They are copied as they are, the rest is
            // inflated behind them and the signature is changed to the uncompressed one. `file`
            // then views `plain`, which must not change from there on.
            plain.assign(file.begin(), file.begin() + 8);
            AppendInflated(file.subspan(8), plain);
            plain[0] = 'F';
            file = plain;
        }
        const swfdump::TSwfHeader header = swfdump::ReadHeader(file);
        const int width = (header.xMax - header.xMin) / 20;
        const int height = (header.yMax - header.yMin) / 20;
        // The stage starts where the screen's first pixel lies: two pixels in.
        const TComposer composer(width, height, 40, 40);
        // Frame i lies at depth i + 2: three frames use depths 2 to 4.
        const int lastScreenDepth = frames + 1;
        std::map<int, TDecodedBitmap> bitmaps;
        std::map<int, std::vector<TBitmapFill>> shapes;
        std::map<int, TPlaced> list;
        TRgba background{255, 255, 255, 255};
        std::vector<TBitmap> screens(static_cast<size_t>(frames));
        for (const swfdump::TSwfTag& tag :
             swfdump::ReadTags(file.subspan(header.size), header.size)) {
            TBitReader in(tag.content);
            switch (tag.code) {
                case 9:
                    // Braces evaluate from left to right, so the three reads surely come out as
                    // red, green, blue.
                    background = {static_cast<uint8_t>(in.U8()), static_cast<uint8_t>(in.U8()),
                                  static_cast<uint8_t>(in.U8()), 255};
                    break;
                case 20:
                case 36: {
                    int id = 0;
                    TDecodedBitmap bitmap = DecodeLossless(tag.content, tag.code == 36, id);
                    bitmaps[id] = std::move(bitmap);
                    break;
                }
                case 2:
                case 22:
                case 32: {
                    int id = 0;
                    std::vector<TBitmapFill> fills = ReadShape(tag.content, tag.code, id);
                    // Only shapes with a bitmap fill are recorded, so finding an id in `shapes` is
                    // what marks a placed character as a screen.
                    if (!fills.empty())
                        shapes[id] = std::move(fills);
                    break;
                }
                case 26: {
                    const uint32_t flags = in.U8();
                    const int depth = static_cast<int>(in.U16());
                    // A reference into the list, created if the depth was empty, so Compose below
                    // already sees this placement.
                    TPlaced& placed = list[depth];
                    const bool placesCharacter = (flags & 0x02) != 0;
                    if (placesCharacter) {
                        // A new character starts with a zero translation; a tag that only moves
                        // keeps the id already at this depth.
                        placed = TPlaced{static_cast<int>(in.U16())};
                    }
                    if (flags & 0x04) {
                        const TMatrixTranslate m = ReadMatrix(in);
                        placed.tx = m.tx;
                        placed.ty = m.ty;
                    }
                    // Only placing a character composes a screen, a move alone does not. Depth 4
                    // fills screens[2]; a second placement at the same depth composes that screen
                    // again.
                    if (placesCharacter && depth >= 2 && depth <= lastScreenDepth &&
                        shapes.count(placed.id)) {
                        composer.Compose(screens[static_cast<size_t>(depth - 2)], background, list,
                                         lastScreenDepth, bitmaps, shapes);
                    }
                    break;
                }
                case 28:
                    list.erase(static_cast<int>(in.U16()));
                    break;
                case 5:
                    // Tag 5 names the character before the depth, tag 28 only the depth.
                    in.U16();
                    list.erase(static_cast<int>(in.U16()));
                    break;
                default:
                    break;
            }
        }
        return screens;
    } catch (const swfdump::TSwfFormatError& e) {
        throw TMovieScreensError(e.what());
    } catch (const std::exception& e) {
        // Errors thrown by DecodeLossless pass through here too and get this prefix.
        throw TMovieScreensError(std::string("the movie cannot be read: ") + e.what());
    }
}

}  // namespace vidlomar::bench
