#pragma once
// A small SWF reader for the inspector: the header, the tag list and a bit
// reader for records. Written from the format description, separate from the
// writer, so that it can check what the writer produced.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vidlomar::swfdump {

using TBytes = std::span<const uint8_t>;

// Data that does not follow the format; `offset` is where reading stopped.
class TSwfFormatError : public std::runtime_error {
  public:
    TSwfFormatError(const std::string& what, size_t offset)
        : std::runtime_error(what + " at byte " + std::to_string(offset)), offset_(offset) {}
    size_t Offset() const { return offset_; }

  private:
    size_t offset_;
};

// Reads little-endian numbers and MSB-first bit fields from `data`; offsets
// reported in errors are counted from `base`.
class TBitReader {
  public:
    explicit TBitReader(TBytes data, size_t base = 0) : data_(data), base_(base) {}

    uint32_t U8();
    uint32_t U16();
    uint32_t U32();
    int32_t S16() { return static_cast<int16_t>(U16()); }
    uint32_t UBits(int width);
    int32_t SBits(int width);
    bool Bit() { return UBits(1) != 0; }
    // Drops the rest of a partly read byte.
    void Align() { bitsLeft_ = 0; }
    // Bytes up to a zero byte; the zero is consumed.
    std::string String();
    TBytes Take(size_t count);

    size_t Position() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    size_t Offset() const { return base_ + pos_; }

  private:
    void Need(size_t count) const;

    TBytes data_;
    size_t base_;
    size_t pos_ = 0;
    uint32_t current_ = 0;
    int bitsLeft_ = 0;
};

struct TSwfHeader {
    std::string signature;
    int version = 0;
    uint32_t fileLength = 0;
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    uint32_t frameRate88 = 0;  // 8.8 fixed point
    uint32_t frameCount = 0;
    size_t size = 0;  // bytes up to the first tag
};

struct TSwfTag {
    int code = 0;
    size_t offset = 0;  // of the record header
    size_t headerSize = 0;
    TBytes content;
};

// Throws TSwfFormatError.
TSwfHeader ReadHeader(TBytes file);
// The tags from `data` to its end; offsets are counted from `base`. Throws
// TSwfFormatError for a tag running past the end.
std::vector<TSwfTag> ReadTags(TBytes data, size_t base);

}  // namespace vidlomar::swfdump
