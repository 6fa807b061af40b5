#include "gfx/quantize.h"

#include <array>
#include <limits>

#include "gfx/gfx_errors.h"
#include "gfx/pixel_runs.h"
#include "gfx/row_encoding.h"

namespace vidlomar {

namespace {

constexpr int kLeafDepth = 6;

// Per cell seen, 1 + its rank in order of first appearance. Hashed: a table
// over all 2^18 cells would be a megabyte, of which a screen touches many
// pages but few cells.
class TCellRanks {
  public:
    TCellRanks() : slots_(size_t{1} << kFirstBits) {}

    // The cell's rank; `next` is given to a cell not seen before.
    uint32_t RankOf(uint32_t cell, uint32_t next) {
        if (2 * (used_ + 1) > slots_.size()) {
            Grow();
        }
        TSlot& slot = Find(cell);
        if (slot.key == 0) {
            slot = TSlot{cell + 1, next};
            ++used_;
        }
        return slot.rank;
    }

  private:
    struct TSlot {
        uint32_t key = 0;  // cell + 1, or 0 when free
        uint32_t rank = 0;
    };
    static constexpr int kFirstBits = 12;

    TSlot& Find(uint32_t cell) {
        const size_t mask = slots_.size() - 1;
        size_t i = (cell * 0x9E3779B1u) >> 7 & mask;
        while (slots_[i].key != 0 && slots_[i].key != cell + 1) {
            i = (i + 1) & mask;
        }
        return slots_[i];
    }

    void Grow() {
        std::vector<TSlot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const TSlot& slot : old) {
            if (slot.key != 0) {
                Find(slot.key - 1) = slot;
            }
        }
    }

    std::vector<TSlot> slots_;
    size_t used_ = 0;
};

// The octree itself. Nodes live in a pool and refer to each other by index;
// reduced children go back to a free list.
class TOctree {
  public:
    struct Totals {
        uint64_t count = 0, red = 0, green = 0, blue = 0;
        void Add(const Totals& o) {
            count += o.count;
            red += o.red;
            green += o.green;
            blue += o.blue;
        }
    };

    // Grows the tree along the path of `cell` (r6 << 12 | g6 << 6 | b6), adds
    // the totals to the leaf met, then reduces while there are too many leaves.
    void Insert(uint32_t cell, const Totals& totals) {
        if (root_ < 0) {
            root_ = NewNode(0);
        }
        int node = root_;
        int depth = 0;
        const int r6 = static_cast<int>(cell >> 12);
        const int g6 = static_cast<int>(cell >> 6) & 63;
        const int b6 = static_cast<int>(cell) & 63;
        while (!nodes_[node].leaf) {
            const int shift = 5 - depth;
            const int child =
                ((r6 >> shift) & 1) << 2 | ((g6 >> shift) & 1) << 1 | ((b6 >> shift) & 1);
            int next = nodes_[node].children[child];
            if (next < 0) {
                next = NewNode(depth + 1);
                nodes_[node].children[child] = next;
            }
            node = next;
            ++depth;
        }
        nodes_[node].totals.Add(totals);
        while (leafCount_ > TOctreeQuantizer::kMaxColors && ReduceOne()) {
        }
    }

    // Leaves in depth-first order, children 0 to 7.
    int WritePalette(TPalette& palette) const {
        int next = 0;
        if (root_ >= 0) {
            Write(root_, palette, next);
        }
        return next;
    }

  private:
    struct Node {
        Totals totals;
        std::array<int32_t, 8> children;
        bool leaf = false;
    };

    int NewNode(int depth) {
        int index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
        }
        Node& n = nodes_[index];
        n.totals = Totals{};
        n.children.fill(-1);
        n.leaf = depth == kLeafDepth;
        if (n.leaf) {
            ++leafCount_;
        } else {
            reducible_[depth].push_back(index);
        }
        return index;
    }

    // Merges the most recently created node of the deepest non-empty level
    // (levels 5 to 1, then the root) into a leaf. Its children are all leaves:
    // every deeper level has been reduced already.
    bool ReduceOne() {
        int depth = kLeafDepth - 1;
        while (depth > 0 && reducible_[depth].empty()) {
            --depth;
        }
        if (reducible_[depth].empty()) {
            return false;
        }
        const int index = reducible_[depth].back();
        reducible_[depth].pop_back();
        int merged = 0;
        for (int32_t& child : nodes_[index].children) {
            if (child >= 0) {
                nodes_[index].totals.Add(nodes_[child].totals);
                free_.push_back(child);
                child = -1;
                ++merged;
            }
        }
        nodes_[index].leaf = true;
        leafCount_ -= merged - 1;
        return true;
    }

    void Write(int index, TPalette& palette, int& next) const {
        const Node& n = nodes_[index];
        if (n.leaf) {
            const Totals& t = n.totals;
            palette.SetEntry(next++, TRgb{static_cast<uint8_t>(t.red / t.count),
                                          static_cast<uint8_t>(t.green / t.count),
                                          static_cast<uint8_t>(t.blue / t.count)});
            return;
        }
        for (int32_t child : n.children) {
            if (child >= 0) {
                Write(child, palette, next);
            }
        }
    }

    std::vector<Node> nodes_;
    std::vector<int32_t> free_;
    std::array<std::vector<int32_t>, kLeafDepth> reducible_;
    int root_ = -1;
    int leafCount_ = 0;
};

inline uint32_t CellOf(uint32_t key) {
    // key = blue | green << 8 | red << 16
    return (key >> 18 & 63) << 12 | (key >> 10 & 63) << 6 | (key >> 2 & 63);
}

}  // namespace

int TOctreeQuantizer::Quantize(const TBitmap& bitmap, TPalette& palette) {
    if (bitmap.BitsPerPixel != 24) {
        throw TBitmapFormatError("the colour reduction takes 24-bit bitmaps only");
    }
    if (bitmap.Empty()) {
        return 0;
    }
    // 32-bit sums hold 2^32 / 255 pixels of one cell at most.
    const uint64_t pixels =
        static_cast<uint64_t>(bitmap.Width) * static_cast<uint64_t>(bitmap.Height);
    if (pixels <= std::numeric_limits<uint32_t>::max() / 255u) {
        return QuantizeWith(bitmap, totals32_, palette);
    }
    return QuantizeWith(bitmap, totals64_, palette);
}

template <class Sum>
int TOctreeQuantizer::QuantizeWith(const TBitmap& bitmap, std::vector<Totals<Sum>>& totals,
                                   TPalette& palette) {
    totals.clear();
    // Made per call: calls are few (one per full frame), and kept between
    // them the table would add to the memory of every frame of a build.
    TCellRanks ranks;
    const size_t rowBytes = static_cast<size_t>(bitmap.Width) * 3;
    const uint8_t* const bufferEnd = bitmap.Pixels.data() + bitmap.Pixels.size();
    // Memory order of the stored bitmap: bottom row first, left to right.
    for (int y = bitmap.Height - 1; y >= 0; --y) {
        const uint8_t* p = bitmap.Row(y);
        const uint8_t* const end = p + rowBytes;
        while (p < end) {
            const uint32_t key = LoadKey(p, bufferEnd);
            const size_t run = RunLength(p, end);
            p += run * 3;
            const uint32_t cell = CellOf(key);
            const uint32_t next = static_cast<uint32_t>(totals.size()) + 1;
            const uint32_t rank = ranks.RankOf(cell, next);
            if (rank == next) {
                totals.push_back(Totals<Sum>{cell, 0, 0, 0, 0});
            }
            Totals<Sum>& t = totals[rank - 1];
            const Sum n = static_cast<Sum>(run);
            t.count += n;
            t.red += n * (key >> 16);
            t.green += n * (key >> 8 & 0xFF);
            t.blue += n * (key & 0xFF);
        }
    }

    TOctree tree;
    for (const Totals<Sum>& t : totals) {
        tree.Insert(t.cell, TOctree::Totals{t.count, t.red, t.green, t.blue});
    }
    return tree.WritePalette(palette);
}

}  // namespace vidlomar
