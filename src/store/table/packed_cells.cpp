/*
 * Packs a row's values into a single heap block and reads them back, one cell or all at once. The
 * constructor measures first, allocates once, then fills type bytes, slots and texts in one pass.
 * Slots differ in width and their offsets are not stored, so readers walk the type bytes and add
 * up widths; loops over a whole row carry the slot pointer along instead. Ordering goes through
 * TCell, which borrows its text and must not outlive the source.
 */
#include "table/packed_cells.h"

#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "table/table_error.h"

namespace vidlomar {
namespace {

// The type byte is the index of the value's alternative in TValue.
enum TCellType : uint8_t { kNull, kInteger, kBoolean, kFloat, kText };
// Blocks and the width table depend on these numbers, so reordering the alternatives in TValue
// stops the build here.
static_assert(std::is_same_v<std::variant_alternative_t<kInteger, TValue>, int32_t> &&
              std::is_same_v<std::variant_alternative_t<kBoolean, TValue>, bool> &&
              std::is_same_v<std::variant_alternative_t<kFloat, TValue>, double> &&
              std::is_same_v<std::variant_alternative_t<kText, TValue>, std::string>);
// Slot width by type byte. A text slot holds two 32-bit numbers, the offset from the start of the
// block and the length.
constexpr size_t kWidth[] = {0, 4, 1, 8, 8};
// The cell count.
constexpr size_t kHeaderBytes = 4;

// Slots are packed without padding, so a number may lie at an odd address. Copying its bytes works
// at any alignment, where reading through a cast pointer would not.
template <typename T>
T Load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void Store(uint8_t* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

template <typename T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// One cell as read from the block; a text stays in the block.
struct TCell {
    // Tells which one of the fields below holds the value; the others keep their defaults.
    uint8_t type = kNull;
    int32_t integer = 0;
    bool boolean = false;
    double number = 0;
    std::string_view text;

    // A text is borrowed from `value`, not copied, so the cell is good only while that value lives
    // unchanged.
    static TCell Of(const TValue& value) {
        TCell cell;
        cell.type = static_cast<uint8_t>(value.index());
        if (const auto* i = std::get_if<int32_t>(&value))
            cell.integer = *i;
        else if (const auto* b = std::get_if<bool>(&value))
            cell.boolean = *b;
        else if (const auto* d = std::get_if<double>(&value))
            cell.number = *d;
        else if (const auto* s = std::get_if<std::string>(&value))
            cell.text = *s;
        return cell;
    }

    TValue ToValue() const {
        switch (type) {
            case kInteger:
                return integer;
            case kBoolean:
                return boolean;
            case kFloat:
                return number;
            case kText:
                return std::string(text);
            default:
                return {};
        }
    }

    // As CompareValues: by type first, null lowest, then by value.
    static int Compare(const TCell& a, const TCell& b) {
        // Values do not matter across types: Integer 5 sorts before Float 1.0 because its type
        // byte is lower.
        if (a.type != b.type)
            return a.type < b.type ? -1 : 1;
        switch (a.type) {
            case kInteger:
                return Order(a.integer, b.integer);
            case kBoolean:
                return Order(a.boolean, b.boolean);
            case kFloat:
                return Order(a.number, b.number);
            case kText:
                return Order(a.text, b.text);
            default:
                return 0;
        }
    }
};

// The cell of type `type` whose value is at `slot` of `block`.
TCell ReadCell(const uint8_t* block, uint8_t type, const uint8_t* slot) {
    TCell out;
    out.type = type;
    switch (type) {
        case kInteger:
            out.integer = Load<int32_t>(slot);
            break;
        case kBoolean:
            out.boolean = *slot != 0;
            break;
        case kFloat:
            out.number = Load<double>(slot);
            break;
        case kText:
            // The offset counts from the start of the block, not from the slot, so a bytewise copy
            // of the block stays valid at its new address.
            out.text = std::string_view(reinterpret_cast<const char*>(block) + Load<uint32_t>(slot),
                                        Load<uint32_t>(slot + 4));
            break;
        default:
            break;
    }
    return out;
}

// Cell `cell` of a block: its slot lies behind the slots of the cells before it.
TCell CellAt(const uint8_t* block, size_t cell) {
    // For an Integer, a null and a text, the text's slot is at 4 + 3 + 4 + 0 = 11: header, type
    // bytes, then the widths before it. The caller must pass an existing block and a cell below
    // its count.
    const uint8_t* types = block + kHeaderBytes;
    const uint8_t* slot = types + Load<uint32_t>(block);
    for (size_t i = 0; i < cell; ++i)
        slot += kWidth[types[i]];
    return ReadCell(block, types[cell], slot);
}

}  // namespace

TPackedCells::TPackedCells(const std::vector<TValue>& values) {
    const size_t count = values.size();
    size_t slots = 0;
    size_t texts = 0;
    for (const TValue& value : values) {
        slots += kWidth[value.index()];
        if (const auto* text = std::get_if<std::string>(&value))
            texts += text->size();
    }
    // For 7, null and "ab" the slots take 4 + 0 + 8 = 12 bytes, the texts start at 4 + 3 + 12 = 19
    // and the block has 21.
    const size_t textStart = kHeaderBytes + count + slots;
    // Offsets and lengths are stored in 32 bits; bounding the whole block here keeps the narrowing
    // casts below from losing anything.
    if (textStart + texts > std::numeric_limits<uint32_t>::max())
        throw TTableError("a row's values are too long to keep");
    // The memory starts uninitialized, and the code below writes every byte of it.
    block_ = std::make_unique_for_overwrite<uint8_t[]>(textStart + texts);
    uint8_t* out = block_.get();
    Store(out, static_cast<uint32_t>(count));
    uint8_t* types = out + kHeaderBytes;
    uint8_t* slot = types + count;
    uint32_t textAt = static_cast<uint32_t>(textStart);
    for (size_t i = 0; i < count; ++i) {
        const TValue& value = values[i];
        types[i] = static_cast<uint8_t>(value.index());
        switch (types[i]) {
            case kInteger:
                Store(slot, std::get<int32_t>(value));
                break;
            case kBoolean:
                *slot = std::get<bool>(value) ? 1 : 0;
                break;
            case kFloat:
                Store(slot, std::get<double>(value));
                break;
            case kText: {
                const std::string& text = std::get<std::string>(value);
                // An empty text still gets a slot, with length 0, and so stays distinct from a
                // null.
                Store(slot, textAt);
                Store(slot + 4, static_cast<uint32_t>(text.size()));
                if (!text.empty())
                    std::memcpy(out + textAt, text.data(), text.size());
                textAt += static_cast<uint32_t>(text.size());
                break;
            }
            default:
                break;
        }
        slot += kWidth[types[i]];
    }
}

TPackedCells::TPackedCells(const TPackedCells& other) {
    *this = other;
}

TPackedCells& TPackedCells::operator=(const TPackedCells& other) {
    if (this == &other)
        return *this;
    if (!other.block_) {
        block_.reset();
        return *this;
    }
    const size_t bytes = other.ByteSize();
    // The old block is released only once the new one is allocated, so running out of memory
    // leaves this row as it was.
    block_ = std::make_unique_for_overwrite<uint8_t[]>(bytes);
    std::memcpy(block_.get(), other.block_.get(), bytes);
    return *this;
}

// The length is not stored anywhere, so it is added up from the types and the text lengths.
size_t TPackedCells::ByteSize() const {
    if (!block_)
        return 0;
    const uint8_t* block = block_.get();
    const size_t count = size();
    const uint8_t* types = block + kHeaderBytes;
    const uint8_t* slot = types + count;
    size_t texts = 0;
    for (size_t i = 0; i < count; ++i) {
        if (types[i] == kText)
            texts += Load<uint32_t>(slot + 4);
        slot += kWidth[types[i]];
    }
    // After the loop the slot pointer stands just behind the last slot, where the texts begin.
    return static_cast<size_t>(slot - block) + texts;
}

bool TPackedCells::SameCells(const TPackedCells& other, size_t firstCell) const {
    const size_t count = size();
    if (count != other.size())
        return false;
    const uint8_t* a = block_.get();
    const uint8_t* b = other.block_.get();
    if (!a || !b)
        return a == b;
    const uint8_t* typesA = a + kHeaderBytes;
    const uint8_t* typesB = b + kHeaderBytes;
    const uint8_t* slotA = typesA + count;
    const uint8_t* slotB = typesB + count;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t type = typesA[i];
        if (i >= firstCell) {
            if (type != typesB[i])
                return false;
            // Text slots cannot be compared as bytes: the same text may lie at another offset when
            // other cells differ, so the contents are compared.
            if (type == kText) {
                if (ReadCell(a, type, slotA).text != ReadCell(b, type, slotB).text)
                    return false;
            } else if (std::memcmp(slotA, slotB, kWidth[type]) != 0) {
                return false;
            }
        }
        // Cells before firstCell may differ in type, so each side advances by its own widths.
        slotA += kWidth[type];
        slotB += kWidth[typesB[i]];
    }
    return true;
}

size_t TPackedCells::size() const {
    return block_ ? Load<uint32_t>(block_.get()) : 0;
}

// Needs a cell below size(); an object without a block has none to read.
TValue TPackedCells::Value(size_t cell) const {
    return CellAt(block_.get(), cell).ToValue();
}

// Walks the slots once, where calling Value for each cell would start again from the first slot
// every time.
std::vector<TValue> TPackedCells::Values() const {
    std::vector<TValue> values;
    const size_t count = size();
    values.reserve(count);
    const uint8_t* block = block_.get();
    const uint8_t* types = block ? block + kHeaderBytes : nullptr;
    const uint8_t* slot = types ? types + count : nullptr;
    for (size_t i = 0; i < count; ++i) {
        values.push_back(ReadCell(block, types[i], slot).ToValue());
        slot += kWidth[types[i]];
    }
    return values;
}

// Both cells are read in place, so comparing texts allocates nothing.
int TPackedCells::Compare(size_t cell, const TPackedCells& other) const {
    return TCell::Compare(CellAt(block_.get(), cell), CellAt(other.block_.get(), cell));
}

int TPackedCells::Compare(size_t cell, const TValue& value) const {
    return TCell::Compare(CellAt(block_.get(), cell), TCell::Of(value));
}

}  // namespace vidlomar
