/*
 * Encodes a bitmap as palette indices, or as four-byte full-colour pixels, in rows padded to a
 * multiple of 32 pixels. EncodeBitmap lets OctreeQuantizer refill the palette on request, maps
 * pixels through Lookup and appends palette and rows to one byte vector. The palette and the kept
 * index image outlive a call, so the order of calls matters: a delta is taken against the indices
 * that earlier calls left, and EncodeKeystrokeRows needs the kept width to step through its input.
 */
#pragma once
// The bitmap encoder written the direct way, step by step as its algorithm
// reads: one octree insert per pixel, the colour lookup with its one-entry
// cache, an exact search and a nearest search, the changed area found by
// looking up every pixel. Slow on purpose. Tests compare the library with it
// byte for byte, and the benchmark measures it as the baseline.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gfx/gfx_types.h"
#include "image/bitmap.h"

namespace vidlomar::reference {

// Pixels are stored as blue, green, red, hence the reversed indices.
inline TRgb PixelAt(const TBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.Row(y) + static_cast<size_t>(x) * 3;
    return TRgb{p[2], p[1], p[0]};
}

// Octree with leaves at depth 6 and at most 254 colours; every pixel inserted
// on its own, reductions after each pixel.
class OctreeQuantizer {
  public:
    // Returns the number of colours written into palette entries 0, 1, ...
    int Quantize(const TBitmap& bitmap, TPalette& palette) {
        // The order shapes the result: reductions run between pixels, so another order could merge
        // other nodes and give a different palette.
        for (int y = bitmap.Height - 1; y >= 0; --y) {  // memory order: bottom row first
            for (int x = 0; x < bitmap.Width; ++x) {
                Insert(PixelAt(bitmap, x, y));
                // A pixel adds at most one leaf, but reducing a node with a single child removes
                // none, so one reduction may not be enough.
                while (leafCount_ > 254) {
                    Reduce();
                }
            }
        }
        int next = 0;
        if (root_) {
            Write(root_.get(), palette, next);
        }
        return next;
    }

  private:
    // An inner node's sums stay zero until Reduce folds its children into it; pixels are added to
    // leaves only.
    struct Node {
        bool leaf = false;
        uint64_t count = 0, red = 0, green = 0, blue = 0;
        std::unique_ptr<Node> children[8];
    };

    // Leaves are counted and the other nodes queued for Reduce by depth, the newest first. The
    // queue holds plain pointers; the tree owns the nodes.
    std::unique_ptr<Node> Create(int depth) {
        auto node = std::make_unique<Node>();
        if (depth == 6) {
            node->leaf = true;
            ++leafCount_;
        } else {
            reducible_[depth].insert(reducible_[depth].begin(), node.get());  // at the head
        }
        return node;
    }

    // Walks down by one bit of each channel per level, from bit 7 at the root to bit 2 at depth 5,
    // so the two lowest bits never separate colours. For (200, 100, 50) the first two child
    // indices are 4 (bits 1, 0, 0) and 6 (bits 1, 1, 0). A node that Reduce made a leaf ends the
    // walk early and takes the pixel.
    void Insert(TRgb c) {
        if (!root_) {
            root_ = Create(0);
        }
        Node* node = root_.get();
        for (int depth = 0; !node->leaf; ++depth) {
            const int bit = 7 - depth;
            const int index =
                ((c.red >> bit) & 1) * 4 + ((c.green >> bit) & 1) * 2 + ((c.blue >> bit) & 1);
            if (!node->children[index]) {
                node->children[index] = Create(depth + 1);
            }
            node = node->children[index].get();
        }
        node->count += 1;
        node->red += c.red;
        node->green += c.green;
        node->blue += c.blue;
    }

    // Folds the newest node of the deepest level that has one. Starting at the deepest level
    // guarantees that its children are all leaves, so freeing them leaves no dangling pointer in
    // reducible_.
    void Reduce() {
        int depth = 5;
        while (depth >= 1 && reducible_[depth].empty()) {
            --depth;
        }
        if (depth < 1) {
            depth = 0;
        }
        Node* node = reducible_[depth].front();
        reducible_[depth].erase(reducible_[depth].begin());
        int children = 0;
        for (auto& child : node->children) {
            if (child) {
                node->count += child->count;
                node->red += child->red;
                node->green += child->green;
                node->blue += child->blue;
                child.reset();
                ++children;
            }
        }
        node->leaf = true;
        // The node becomes a leaf itself: four children folded into it lower the count by three.
        leafCount_ -= children - 1;
    }

    // Each leaf becomes the average of its pixels, rounded down: reds 8 and 11 give 19 / 2 = 9. A
    // leaf holds at least one pixel, so the count is never zero. Entries beyond the last leaf keep
    // what the palette held before.
    static void Write(const Node* node, TPalette& palette, int& next) {
        if (node->leaf) {
            palette.SetEntry(next++, TRgb{static_cast<uint8_t>(node->red / node->count),
                                          static_cast<uint8_t>(node->green / node->count),
                                          static_cast<uint8_t>(node->blue / node->count)});
            return;
        }
        for (const auto& child : node->children) {
            if (child) {
                Write(child.get(), palette, next);
            }
        }
    }

    std::unique_ptr<Node> root_;
    std::vector<Node*> reducible_[6];
    int leafCount_ = 0;
};

// IndexOf with its one-entry cache, the exact search and the nearest search.
class Lookup {
  public:
    TPalette palette;

    // Replaces a colour remembered from an earlier palette, whose index may no longer be right,
    // with entry 0 of the present one.
    void Prime() {
        cacheColour_ = palette.Entry(0);
        cacheIndex_ = 0;
        cachePoor_ = false;
    }

    int IndexOf(TRgb c, bool* poor = nullptr) {
        if (c == cacheColour_) {
            if (poor != nullptr) {
                *poor = cachePoor_;
            }
            return cacheIndex_;
        }
        cachePoor_ = false;
        int index = -1;
        // Entry 255 is left out of both searches because that index is reserved: Delta writes it
        // for an unchanged pixel and the keystroke rows for a transparent one. Among equal entries
        // the lowest index wins.
        for (int i = 0; i <= 254; ++i) {
            if (palette.Entry(i) == c) {
                index = i;
                break;
            }
        }
        // Distance is the sum of the three channel differences, at most 765, so the first entry
        // always replaces the starting value and an index is always found. The strict comparison
        // keeps the lowest index on a tie.
        if (index < 0) {
            int best = 1 << 30;
            for (int i = 0; i <= 254; ++i) {
                const TRgb e = palette.Entry(i);
                const int d = std::abs(e.red - c.red) + std::abs(e.green - c.green) +
                              std::abs(e.blue - c.blue);
                if (d < best) {
                    best = d;
                    index = i;
                    if (d == 0) {
                        break;
                    }
                }
            }
            // Differences of 20, 20 and 10 add up to 50 and still pass; 51 is poor.
            cachePoor_ = best > 50;
        }
        if (poor != nullptr) {
            *poor = cachePoor_;
        }
        cacheColour_ = c;
        cacheIndex_ = index;
        return index;
    }

  private:
    TRgb cacheColour_;
    int cacheIndex_ = 0;
    bool cachePoor_ = false;  // every pixel of a poorly matched colour counts
};

// The whole encoder, without compression.
class Encoder {
  public:
    Lookup lookup;
    TIndexImage kept;
    bool hasKept = false;
    int paddedWidth = 0;
    TGfxRect changedRect;
    bool transparentKeyUsed = false;
    bool poorMatch = false;
    bool bottomRightKey = false;
    int keystrokePaddedWidth = 0;
    TGfxRect keystrokeRect;

    std::vector<uint8_t> EncodeBitmap(const TBitmap& bitmap, uint32_t options, bool fullColor) {
        // Taken and cleared before anything else, so the request holds for one call, full-colour
        // or not.
        const bool bottomRight = bottomRightKey;
        bottomRightKey = false;
        std::vector<uint8_t> out;
        if (fullColor) {
            changedRect = TGfxRect{0, 0, bitmap.Width - 1, bitmap.Height - 1};
            transparentKeyUsed = false;
            // The indices are kept although the output does not use them, so that a later delta
            // has something to compare with.
            NewKept(bitmap);
            const int pad = Padding(bitmap.Width);
            for (int y = 0; y < bitmap.Height; ++y) {
                for (int x = 0; x < bitmap.Width; ++x) {
                    const TRgb c = PixelAt(bitmap, x, y);
                    out.insert(out.end(), {0, c.red, c.green, c.blue});
                    kept.Row(y)[x] = static_cast<uint8_t>(lookup.IndexOf(c));
                }
                out.insert(out.end(), static_cast<size_t>(pad) * 4, 0);
            }
            paddedWidth = bitmap.Width + pad;
            return out;
        }
        TRgb key;
        if (!bitmap.Empty()) {
            key = bottomRight ? PixelAt(bitmap, bitmap.Width - 1, bitmap.Height - 1)
                              : PixelAt(bitmap, 0, 0);
        }
        if ((options & 0x04) != 0) {
            TPalette next = lookup.palette;
            OctreeQuantizer().Quantize(bitmap, next);
            lookup.palette = next;
        }
        changedRect = TGfxRect{0, 0, bitmap.Width - 1, bitmap.Height - 1};
        transparentKeyUsed = false;
        // A key equal to the default TRgb turns transparency off, and clearing the bit sends the
        // bitmap down the ordinary path below.
        if ((options & 0x100) != 0 && (bitmap.Empty() || key == TRgb{})) {
            options &= ~0x100u;
        } else if ((options & 0x100) != 0) {
            transparentKeyUsed = true;
        }
        if ((options & 0x100) != 0) {
            lookup.Prime();
            const int keyIndex = lookup.IndexOf(key);
            // The entry the key maps to is written as four zeros and the others get alpha 255. Any
            // other colour that maps to the same index turns transparent with it. This palette is
            // written even when bit 0x01 is set.
            for (int i = 0; i < 256; ++i) {
                const TRgb e = lookup.palette.Entry(i);
                if (i == keyIndex) {
                    out.insert(out.end(), {0, 0, 0, 0});
                } else {
                    out.insert(out.end(), {e.red, e.green, e.blue, 255});
                }
            }
            WriteRows(bitmap, out, nullptr);
        } else {
            // Bit 0x01 leaves the palette out; otherwise it takes 768 bytes, or 1024 with the
            // alpha byte that bit 0x08 adds.
            if ((options & 0x01) == 0) {
                for (int i = 0; i < 256; ++i) {
                    const TRgb e = lookup.palette.Entry(i);
                    out.insert(out.end(), {e.red, e.green, e.blue});
                    if ((options & 0x08) != 0) {
                        out.push_back(i == 255 ? 0 : 255);
                    }
                }
            }
            lookup.Prime();
            // Delta comes first, so it wins when bits 0x02 and 0x80 are both set.
            if ((options & 0x02) != 0) {
                Delta(bitmap, out);
            } else if ((options & 0x80) != 0) {
                NewKept(bitmap);
                WriteRows(bitmap, out, &kept);
            } else {
                WriteRows(bitmap, out, nullptr);
            }
        }
        // Computed last because Delta may have narrowed changedRect.
        paddedWidth = changedRect.Width() + Padding(changedRect.Width());
        return out;
    }

    // Without compression; only row numbers above 100000 are damage here.
    std::optional<std::vector<uint8_t>> EncodeKeystrokeRows(std::span<const uint8_t> rows,
                                                            const TKeystrokeHeader& header) {
        // Each input row is a four-byte row number followed by this many three-byte pixels, so the
        // kept image must be as wide as the recorded rows.
        const int width = kept.width;
        std::vector<uint8_t> out;
        for (int i = 0; i < 256; ++i) {
            const TRgb e = lookup.palette.Entry(i);
            out.insert(out.end(),
                       {e.red, e.green, e.blue, static_cast<uint8_t>(i == 255 ? 0 : 255)});
        }
        const int pad = Padding(header.regionWidth);
        size_t at = 0;
        int top = 0, previous = 0;
        for (int r = 0; r < header.rowCount; ++r) {
            int32_t row;
            std::memcpy(&row, rows.data() + at, 4);
            at += 4;
            if (row > 100000) {
                return std::nullopt;
            }
            if (r == 0) {
                top = row;
            } else {
                // Rows missing from the input are filled with the transparent index: after row 4,
                // row 7 first adds two filler rows for 5 and 6.
                for (int gap = previous + 1; gap < row; ++gap) {
                    out.insert(out.end(), static_cast<size_t>(header.regionWidth + pad), 255);
                }
            }
            previous = row;
            for (int x = 0; x < width; ++x, at += 3) {
                const TRgb c{rows[at + 2], rows[at + 1], rows[at]};
                // Pixels outside the region are still stepped over to reach the next row number.
                // The colour (1, 2, 3) marks a transparent pixel and bypasses the lookup.
                if (x >= header.minX && x <= header.maxX) {
                    out.push_back(c == TRgb{1, 2, 3} ? 255
                                                     : static_cast<uint8_t>(lookup.IndexOf(c)));
                }
            }
            out.insert(out.end(), static_cast<size_t>(pad), 255);
        }
        keystrokePaddedWidth = header.regionWidth + pad;
        keystrokeRect = TGfxRect{header.minX, top, header.maxX, header.lastRow};
        return out;
    }

    // A width of 40 needs 24 more to reach 64; widths of 0 and 64 need none.
    static int Padding(int width) { return width % 32 == 0 ? 0 : 32 - width % 32; }

  private:
    void NewKept(const TBitmap& bitmap) {
        kept.width = bitmap.Width;
        kept.height = bitmap.Height;
        kept.indices.assign(static_cast<size_t>(bitmap.Width) * bitmap.Height, 0);
        hasKept = true;
    }

    void WriteRows(const TBitmap& bitmap, std::vector<uint8_t>& out, TIndexImage* keep) {
        const int pad = Padding(bitmap.Width);
        for (int y = 0; y < bitmap.Height; ++y) {
            for (int x = 0; x < bitmap.Width; ++x) {
                const auto i = static_cast<uint8_t>(lookup.IndexOf(PixelAt(bitmap, x, y)));
                out.push_back(i);
                if (keep != nullptr) {
                    keep->Row(y)[x] = i;
                }
            }
            out.insert(out.end(), static_cast<size_t>(pad), 0);
        }
    }

    void Delta(const TBitmap& bitmap, std::vector<uint8_t>& out) {
        poorMatch = false;
        const int width = hasKept ? std::min(bitmap.Width, kept.width) : 0;
        const int height = hasKept ? std::min(bitmap.Height, kept.height) : 0;
        // The bounds start inside out so that the first differing pixel sets all four; right stays
        // -1 when nothing differs.
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (lookup.IndexOf(PixelAt(bitmap, x, y)) != kept.Row(y)[x]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // Without a change the whole shared area is sent, all of it as 255. With no kept image
        // that area is empty and no rows are written.
        if (right < 0) {
            left = 0;
            top = 0;
            right = width - 1;
            bottom = height - 1;
        }
        changedRect = TGfxRect{left, top, right, bottom};
        const int pad = Padding(right - left + 1);
        int poorCount = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                bool poor = false;
                const auto i = static_cast<uint8_t>(lookup.IndexOf(PixelAt(bitmap, x, y), &poor));
                poorCount += poor ? 1 : 0;
                if (kept.Row(y)[x] == i) {
                    out.push_back(255);
                } else {
                    // Updating the kept index makes the next delta relative to this bitmap.
                    kept.Row(y)[x] = i;
                    out.push_back(i);
                }
            }
            out.insert(out.end(), static_cast<size_t>(pad), 0);
        }
        // The threshold uses coordinate differences: an area of 101 by 101 pixels gives 0.05 * 100
        // * 100 = 500, so 501 poor pixels set the flag.
        if (poorCount > 0.05 * (right - left) * (bottom - top)) {
            poorMatch = true;
        }
    }
};

}  // namespace vidlomar::reference
