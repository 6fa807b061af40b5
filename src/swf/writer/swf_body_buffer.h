#pragma once
// The growing byte buffer of a movie's body. It grows with realloc, which
// glibc does for a large block by remapping its pages, so the body is never
// held twice while it grows (a std::vector copies into a new block), and room
// not written yet costs no memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <utility>

namespace vidlomar {

class TSwfBodyBuffer {
  public:
    TSwfBodyBuffer() = default;
    ~TSwfBodyBuffer() { std::free(data_); }
    TSwfBodyBuffer(const TSwfBodyBuffer&) = delete;
    TSwfBodyBuffer& operator=(const TSwfBodyBuffer&) = delete;

    void Append(std::span<const uint8_t> bytes) {
        if (bytes.empty())
            return;
        Reserve(size_ + bytes.size());
        std::memcpy(data_ + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }

    // Doubling: unwritten room is only address space.
    void Reserve(size_t needed) {
        if (needed <= capacity_)
            return;
        size_t capacity = capacity_ < kFirstCapacity ? kFirstCapacity : capacity_;
        while (capacity < needed)
            capacity *= 2;
        void* grown = std::realloc(data_, capacity);
        if (grown == nullptr)
            throw std::bad_alloc();
        data_ = static_cast<uint8_t*>(grown);
        capacity_ = capacity;
    }

    // Empties the buffer and gives its memory back.
    void Release() {
        std::free(std::exchange(data_, nullptr));
        size_ = capacity_ = 0;
    }

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    operator std::span<const uint8_t>() const { return {data_, size_}; }

  private:
    static constexpr size_t kFirstCapacity = 4096;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace vidlomar
