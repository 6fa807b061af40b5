// Walks deflate blocks as an inflater does, decoding each symbol only far
// enough to know its length and extra bits.
#include "gfx/deflate_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vidlomar {
namespace {

// The longest code that deflate allows.
constexpr int kMaxBits = 15;
// Codes up to this length are found with one look-up; longer ones bit by bit.
constexpr int kTableBits = 10;
// The symbol that closes a block; smaller ones are plain bytes, larger ones match lengths.
constexpr uint16_t kEndOfBlock = 256;

// Match lengths for symbols 257 to 285, as a base plus the value of some extra bits. Symbol 266
// has index 9, base 13 and one extra bit, so it means 13 or 14 bytes.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which a dynamic block sends the lengths of its code-length code; those not sent
// stay 0.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// Reads bits from the lowest of each byte upwards. Reading past the end does not fail but yields
// zeros while the position moves on, so callers have to ask Inside() before they rely on what they
// read.
class TBitReader {
  public:
    explicit TBitReader(std::span<const uint8_t> data) : data_(data) {}

    // The next `n` bits (at most 32), first bit lowest, without taking them.
    uint32_t Peek(int n) const {
        // The shift by bit_ % 8 drops at most 7 of the 64 bits, which leaves 57, more than the 32
        // that may be asked for.
        const size_t byte = bit_ / 8;
        uint64_t word = 0;
        if (byte + 8 <= data_.size()) {
            std::memcpy(&word, data_.data() + byte, 8);
        } else {
            // Near the end a load of 8 bytes would run over the data, so the bytes there are
            // gathered singly; past the end the word stays 0.
            for (size_t i = 0; byte + i < data_.size(); ++i)
                word |= static_cast<uint64_t>(data_[byte + i]) << (8 * i);
        }
        return static_cast<uint32_t>((word >> (bit_ % 8)) & ((uint64_t{1} << n) - 1));
    }
    void Skip(size_t n) { bit_ += n; }
    uint32_t Take(int n) {
        const uint32_t bits = Peek(n);
        bit_ += static_cast<size_t>(n);
        return bits;
    }
    // Rounds up to a byte boundary: bit 11 becomes 16, and 16 stays.
    void ToByte() { bit_ = (bit_ + 7) / 8 * 8; }
    size_t Bit() const { return bit_; }
    // Whether the bits read so far were all in the data.
    bool Inside() const { return bit_ <= data_.size() * 8; }

  private:
    std::span<const uint8_t> data_;
    size_t bit_ = 0;
};

// A canonical Huffman code: a table for the short codes, counts and symbols
// in code order for the long ones.
class THuffman {
  public:
    // False for lengths that over-subscribe the code.
    bool Build(const uint8_t* lengths, int symbols) {
        counts_.fill(0);
        for (int s = 0; s < symbols; ++s)
            ++counts_[lengths[s]];
        // Length 0 marks a symbol that is not used, so it must not take up code space.
        counts_[0] = 0;
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            // The codes still free at each length: twice those left over from the length before,
            // less those used. Three codes of length 1 give 2 - 3 = -1 and fail. Codes left free
            // at the end are accepted, and Decode returns -1 for them.
            left = left * 2 - counts_[len];
            if (left < 0)
                return false;
        }
        // Where the symbols of each length begin in symbols_. The loop after it sorts them by
        // length and, within one length, by value, which is the order canonical codes are handed
        // out in.
        std::array<uint16_t, kMaxBits + 2> offsets{};
        for (int len = 1; len <= kMaxBits; ++len)
            offsets[len + 1] = static_cast<uint16_t>(offsets[len] + counts_[len]);
        for (int s = 0; s < symbols; ++s) {
            if (lengths[s] != 0)
                symbols_[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
        }
        // 0 marks an entry without a short code; a real entry cannot be 0, since its low four bits
        // hold a length of at least 1.
        table_.fill(0);
        uint32_t code = 0;
        int at = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            for (int i = 0; i < counts_[len]; ++i, ++code, ++at) {
                // Long codes get no table entry, but code and at still advance past them.
                if (len > kTableBits)
                    continue;
                // Huffman codes are sent highest bit first while Peek puts the first bit lowest,
                // so the code is turned round to serve as an index.
                uint32_t reversed = 0;
                for (int b = 0; b < len; ++b)
                    reversed |= ((code >> b) & 1u) << (len - 1 - b);
                // Whatever bits follow a short code, the look-up has to find it, so it fills all
                // entries that share its low bits. A code of 3 bits reversed to 3 fills 3, 11, 19
                // and so on, 128 of the 1024.
                for (uint32_t j = reversed; j < (1u << kTableBits); j += 1u << len)
                    table_[j] = static_cast<uint16_t>((symbols_[at] << 4) | len);
            }
            code <<= 1;
        }
        return true;
    }

    // The next symbol; -1 for bits that are no code.
    int Decode(TBitReader& in) const {
        // Peeks at more bits than the code may have and then skips just its length, so the bits of
        // the next symbol stay unread.
        const uint16_t entry = table_[in.Peek(kTableBits)];
        if (entry != 0) {
            in.Skip(entry & 15u);
            return entry >> 4;
        }
        // No short code fits, so the bits are read again from the first. At each length, first is
        // the lowest code of that length and index the position of its symbol.
        int code = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= static_cast<int>(in.Take(1));
            const int count = counts_[len];
            // The code has this length if it lies among the count codes that start at first;
            // otherwise those are stepped over and one more bit is added.
            if (code - count < first)
                return symbols_[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

  private:
    std::array<uint16_t, 1u << kTableBits> table_{};
    std::array<uint16_t, kMaxBits + 1> counts_{};
    std::array<uint16_t, 288> symbols_{};
};

// The codes of a dynamic block's header. False when they are damaged.
bool ReadDynamicCodes(TBitReader& in, THuffman& literals, THuffman& distances) {
    const int literalCount = static_cast<int>(in.Take(5)) + 257;
    const int distanceCount = static_cast<int>(in.Take(5)) + 1;
    const int lengthCodes = static_cast<int>(in.Take(4)) + 4;
    // These limits also keep the counts within the 286 + 30 entries of lengths.
    if (literalCount > 286 || distanceCount > 30)
        return false;
    std::array<uint8_t, 19> codeLengths{};
    for (int i = 0; i < lengthCodes; ++i)
        codeLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(in.Take(3));
    THuffman lengthCode;
    if (!lengthCode.Build(codeLengths.data(), 19))
        return false;
    std::array<uint8_t, 286 + 30> lengths{};
    // Literal and distance lengths are sent as one run, and a repeat may cross from one into the
    // other, so they are split only afterwards.
    const int total = literalCount + distanceCount;
    for (int i = 0; i < total;) {
        const int symbol = lengthCode.Decode(in);
        if (symbol < 0 || !in.Inside())
            return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        int repeat = 0;
        if (symbol == 16) {
            // Symbol 16 repeats the length before it, and at the start there is none.
            if (i == 0)
                return false;
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(in.Take(2));
        } else if (symbol == 17) {
            // Symbols 17 and 18 repeat zeros, 3 to 10 and 11 to 138 of them, so value stays 0.
            repeat = 3 + static_cast<int>(in.Take(3));
        } else {
            repeat = 11 + static_cast<int>(in.Take(7));
        }
        // A repeat that runs over the announced total is damage, and would otherwise write behind
        // the lengths.
        if (i + repeat > total)
            return false;
        while (repeat-- > 0)
            lengths[i++] = value;
    }
    // Without a code for the end symbol the block could never finish.
    if (lengths[kEndOfBlock] == 0)
        return false;
    return literals.Build(lengths.data(), literalCount) &&
           distances.Build(lengths.data() + literalCount, distanceCount);
}

// The codes deflate prescribes for blocks of type 1. All 288 literal symbols take part because
// they shape the codes, though the last two are no valid lengths and SkipCodes turns them down.
void FixedCodes(THuffman& literals, THuffman& distances) {
    std::array<uint8_t, 288> lengths{};
    std::memset(lengths.data(), 8, 144);
    std::memset(lengths.data() + 144, 9, 112);
    std::memset(lengths.data() + 256, 7, 24);
    std::memset(lengths.data() + 280, 8, 8);
    literals.Build(lengths.data(), 288);
    // The array is used again for the distances, which is possible because Build has taken what it
    // needs from it.
    std::memset(lengths.data(), 5, 30);
    distances.Build(lengths.data(), 30);
}

// The bytes a block of codes stands for, up to `room`; nothing when damaged.
std::optional<size_t> SkipCodes(TBitReader& in, const THuffman& literals, const THuffman& distances,
                                size_t room) {
    size_t plain = 0;
    for (;;) {
        const int symbol = literals.Decode(in);
        // The zeros past the end can decode as valid symbols, so the position is checked for each
        // one.
        if (symbol < 0 || !in.Inside())
            return std::nullopt;
        if (symbol < 256) {
            ++plain;
        } else if (symbol == kEndOfBlock) {
            return plain;
        } else {
            const int index = symbol - 257;
            if (index >= 29)
                return std::nullopt;
            plain += kLengthBase[index] + in.Take(kLengthExtra[index]);
            const int distance = distances.Decode(in);
            if (distance < 0 || distance >= 30)
                return std::nullopt;
            // The distance itself is not needed, only its extra bits are passed over: none for
            // codes 0 to 3, then one more for each pair, so 4 and 5 have 1 and 29 has 13.
            in.Skip(distance < 4 ? 0 : static_cast<size_t>(distance / 2 - 1));
        }
        // Checked at each symbol, so that damaged data is given up as soon as it grows beyond the
        // expected size.
        if (plain > room)
            return std::nullopt;
    }
}

}  // namespace

// Goes through the blocks up to the one marked last and returns the bit where its header starts
// and the bit just after its end. Gives nothing if the data is damaged, is cut short or does not
// unpack to exactly plainSize bytes.
std::optional<TLastBlock> ScanDeflateBlocks(std::span<const uint8_t> packed, size_t plainSize) {
    TBitReader in(packed);
    THuffman literals;
    THuffman distances;
    size_t plain = 0;
    for (;;) {
        const size_t header = in.Bit();
        const bool last = in.Take(1) != 0;
        const uint32_t type = in.Take(2);
        if (type == 0) {
            in.ToByte();
            // A stored block gives its length twice, the second time with all bits inverted; a
            // mismatch shows damage.
            const uint32_t length = in.Take(16);
            if ((in.Take(16) ^ 0xFFFFu) != length)
                return std::nullopt;
            in.Skip(length * size_t{8});
            plain += length;
        } else if (type == 3) {
            return std::nullopt;
        } else {
            if (type == 1)
                FixedCodes(literals, distances);
            else if (!ReadDynamicCodes(in, literals, distances))
                return std::nullopt;
            // The room left for this block; the min keeps the unsigned subtraction from wrapping
            // round.
            const std::optional<size_t> block =
                SkipCodes(in, literals, distances, plainSize - std::min(plain, plainSize));
            if (!block)
                return std::nullopt;
            plain += *block;
        }
        // Catches a stored block whose skipped bytes run past the end of the data. It also ends
        // the loop on data without a last block, as each round moves the position on.
        if (!in.Inside() || plain > plainSize)
            return std::nullopt;
        if (last) {
            if (plain != plainSize)
                return std::nullopt;
            return TLastBlock{header, in.Bit()};
        }
    }
}

}  // namespace vidlomar
