#pragma once
// The colours of one rectangle of an exact picture, up to a limit, each with
// its table index in the order it was first met. A small open-addressed table:
// pictures have thousands of colours, a rectangle's table at most 256.

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/gfx_types.h"

namespace vidlomar {

class TColorSet {
  public:
    explicit TColorSet(int limit) : limit_(limit) {}

    void Reset() {
        ++generation_;
        colors_.clear();
        slots_.clear();
    }
    int Count() const { return static_cast<int>(colors_.size()); }
    const std::vector<TPixelKey>& Colors() const { return colors_; }

    // The colour's index, added when new; -1 when it is new and the set is full.
    int Add(TPixelKey key) {
        uint32_t slot = Slot(key);
        while (stamps_[slot] == generation_) {
            if (keys_[slot] == key)
                return index_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        if (Count() >= limit_)
            return -1;
        stamps_[slot] = generation_;
        keys_[slot] = key;
        index_[slot] = static_cast<uint16_t>(colors_.size());
        colors_.push_back(key);
        slots_.push_back(slot);
        return index_[slot];
    }
    // The index of a colour in the set.
    int Find(TPixelKey key) const {
        uint32_t slot = Slot(key);
        while (keys_[slot] != key || stamps_[slot] != generation_)
            slot = (slot + 1) & (kSlots - 1);
        return index_[slot];
    }
    // Forgets the colours added after the first `count`; the latest go first,
    // which leaves the probe chains as they were.
    void Truncate(int count) {
        while (Count() > count) {
            stamps_[slots_.back()] = 0;
            slots_.pop_back();
            colors_.pop_back();
        }
    }

  private:
    static constexpr uint32_t kSlots = 1024;  // four times the largest table
    static uint32_t Slot(TPixelKey key) { return (key * 0x9E3779B1u) >> 22; }

    int limit_;
    uint32_t generation_ = 1;
    std::array<uint32_t, kSlots> stamps_{};
    std::array<TPixelKey, kSlots> keys_{};
    std::array<uint16_t, kSlots> index_{};
    std::vector<TPixelKey> colors_;
    std::vector<uint32_t> slots_;
};

}  // namespace vidlomar
