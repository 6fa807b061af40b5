/*
 * Converts cell values between types, writes floats as text and orders two values. ToFieldValue
 * prepares an input for a field: it picks the conversion by the field's type, and that conversion
 * visits the variant and passes texts on to the parsers. Read through the ValueAs functions a null
 * becomes zero, false or empty text, while ToFieldValue keeps it null. Input that does not fit
 * ends in NotA, which throws TConvertError.
 */
#include "table/value_convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "errors.h"
#include "helpers.h"
#include "text/codepage1256.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

[[noreturn]] void NotA(std::string_view what, std::string_view text) {
    throw TConvertError("'" + std::string(text) + "' is not a valid " + std::string(what) +
                        " value");
}

// Accepts what lies strictly within half a unit of the int32_t limits: 2147483647.4 passes,
// 2147483647.5 does not. The test is written as a negation so that NaN, for which every comparison
// is false, is refused too.
int32_t RoundToInteger(double value) {
    // The classic conversion rounds half to even.
    if (!(value > std::numeric_limits<int32_t>::min() - 0.5 &&
          value < std::numeric_limits<int32_t>::max() + 0.5)) {
        NotA("integer", FloatText(value));
    }
    return RoundHalfEven(value);
}

int32_t TextToInteger(std::string_view text) {
    // Empty text reads as zero here, but ToFieldValue catches it earlier and stores a null.
    if (text.empty())
        return 0;
    const auto value = ParseIntegerText(text);
    if (!value)
        NotA("integer", text);
    return *value;
}

double TextToFloat(std::string_view text) {
    if (text.empty())
        return 0;
    const double value = ParseDotFloat(text, '.');
    // A result that is not finite counts as a failed parse.
    if (!std::isfinite(value))
        NotA("floating point", text);
    return value;
}

// A leading part of either word matches, without regard to case. The field's
// own words come first; "True" and "False" are understood by every field.
bool TextToBoolean(const TFieldDef& def, std::string_view text) {
    if (text.empty())
        return false;
    // The typed text must be a beginning of the word, so "t" and "TR" both match "True". Empty
    // text would match any word, hence the check before. When a text fits both of the field's
    // words, the true one wins because it is tried first.
    const auto matches = [&](std::string_view word) { return StartsWithIgnoreCase(word, text); };
    if (matches(def.trueText))
        return true;
    if (matches(def.falseText))
        return false;
    if (matches("True"))
        return true;
    if (matches("False"))
        return false;
    NotA("boolean", text);
}

}  // namespace

std::string FloatText(double value) {
    char buffer[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3". The
    // buffer is far larger than such a text can get.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    // "1e+20" -> "1E20", "1e-05" -> "1E-5", as the classic float text has it.
    const size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        if (exponent[0] == '-')
            sign = "-";
        exponent.erase(0, 1);
    }
    // Drops leading zeros but keeps at least one digit: "05" becomes "5", and "20" stays as it is.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return mantissa + "E" + sign + exponent;
}

int32_t ValueAsInteger(const TFieldDef&, const TValue& cell) {
    struct Visitor {
        int32_t operator()(std::monostate) const { return 0; }
        int32_t operator()(int32_t v) const { return v; }
        int32_t operator()(bool v) const { return v ? 1 : 0; }
        int32_t operator()(double v) const { return RoundToInteger(v); }
        int32_t operator()(const std::string& v) const { return TextToInteger(v); }
    };
    return std::visit(Visitor{}, cell);
}

std::string ValueAsString(const TFieldDef& def, const TValue& cell) {
    struct Visitor {
        const TFieldDef& def;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        // A Boolean takes the field's own words, so the same cell can read differently under two
        // definitions.
        std::string operator()(bool v) const { return v ? def.trueText : def.falseText; }
        std::string operator()(double v) const { return FloatText(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{def}, cell);
}

bool ValueAsBoolean(const TFieldDef& def, const TValue& cell) {
    struct Visitor {
        const TFieldDef& def;
        bool operator()(std::monostate) const { return false; }
        bool operator()(int32_t v) const { return v != 0; }
        bool operator()(bool v) const { return v; }
        // Tests the unrounded number: 0.25 is true here although ValueAsInteger makes it 0.
        bool operator()(double v) const { return v != 0; }
        bool operator()(const std::string& v) const { return TextToBoolean(def, v); }
    };
    return std::visit(Visitor{def}, cell);
}

double ValueAsFloat(const TFieldDef&, const TValue& cell) {
    struct Visitor {
        double operator()(std::monostate) const { return 0; }
        double operator()(int32_t v) const { return v; }
        double operator()(bool v) const { return v ? 1 : 0; }
        double operator()(double v) const { return v; }
        double operator()(const std::string& v) const { return TextToFloat(v); }
    };
    return std::visit(Visitor{}, cell);
}

// Gives a value of the field's own type or null, which searches and ordering need because values
// of different types never compare equal.
TValue ToFieldValue(const TFieldDef& def, const TValue& input) {
    if (IsNull(input))
        return input;
    const auto* text = std::get_if<std::string>(&input);
    // Setting a number or a Boolean from empty text clears it.
    const bool emptyText = text && text->empty();
    switch (def.type) {
        case TFieldType::Integer:
            if (emptyText)
                return {};
            return ValueAsInteger(def, input);
        case TFieldType::Boolean:
            if (emptyText)
                return {};
            return ValueAsBoolean(def, input);
        case TFieldType::Float: {
            if (emptyText)
                return {};
            // NaN has no place in an index order.
            const double value = ValueAsFloat(def, input);
            // Text has been checked by TextToFloat already; this catches a NaN or infinity passed
            // in as a double.
            if (!std::isfinite(value))
                NotA("floating point", FloatText(value));
            return value;
        }
        case TFieldType::String: {
            std::string value = ValueAsString(def, input);
            // A size of zero or less means no limit. Unlike the number types, empty text stays an
            // empty text and does not become null.
            if (def.size > 0)
                value = Utf8Prefix(value, static_cast<size_t>(def.size));
            return value;
        }
        case TFieldType::Blob:
            return ValueAsString(def, input);
    }
    return {};
}

// Must keep the same order as TCell::Compare, which does this for packed cells, or packed and
// unpacked values would sort differently.
int CompareValues(const TValue& a, const TValue& b) {
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // Two nulls are equal, so rows with a null key sort together, ahead of all others.
                return 0;
            } else {
                const auto& y = std::get<T>(b);
                return x < y ? -1 : (y < x ? 1 : 0);
            }
        },
        a);
}

}  // namespace vidlomar
