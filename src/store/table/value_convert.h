#pragma once
// How a field's value reads and writes as another type, after the classic
// dataset's field classes: an Integer field set from text parses it, a Boolean
// reads as its true or false word, a Float writes with "." whatever the locale.
// Conversions that fail throw TConvertError naming the text.

#include <cstdint>
#include <string>
#include <string_view>

#include "table/field_def.h"

namespace vidlomar {

// `input` converted to what a cell of `def` holds. Null stays null, and so does
// empty text for the Integer, Boolean and Float types; String text is cut to
// the field's size in code points.
TValue ToFieldValue(const TFieldDef& def, const TValue& input);

// A cell of `def` read as another type. Null reads as 0, empty or false.
int32_t ValueAsInteger(const TFieldDef& def, const TValue& cell);
std::string ValueAsString(const TFieldDef& def, const TValue& cell);
bool ValueAsBoolean(const TFieldDef& def, const TValue& cell);
double ValueAsFloat(const TFieldDef& def, const TValue& cell);

// Up to 15 significant digits in the shortest general form: "2.5", "-1",
// "0.333333333333333", "1E20".
std::string FloatText(double value);

// Orders cells of one field: null first, then by value; text by its bytes.
int CompareValues(const TValue& a, const TValue& b);

}  // namespace vidlomar
