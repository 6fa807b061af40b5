#pragma once
// The definition of one column of an in-memory table.

#include <cstdint>
#include <string>
#include <variant>

namespace vidlomar {

enum class TFieldType {
    Integer,  // signed 32 bits
    Boolean,
    Float,   // double
    String,  // UTF-8 text of at most `size` code points
    Blob,    // bytes of any length, kept in a std::string
};

struct TFieldDef {
    std::string name;
    TFieldType type = TFieldType::Integer;
    // String fields: the most code points a value keeps; 0 means no limit.
    int size = 0;
    // The texts a Boolean field reads and writes as.
    std::string trueText = "True";
    std::string falseText = "False";
};

// A value as it goes in or out of a field. A cell holds null (monostate) or the
// alternative of its field's type: Integer int32_t, Boolean bool, Float double,
// String and Blob std::string.
using TValue = std::variant<std::monostate, int32_t, bool, double, std::string>;

inline bool IsNull(const TValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace vidlomar
