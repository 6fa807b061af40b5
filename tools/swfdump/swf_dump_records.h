#pragma once
// Readers for the records inside tags, each returning a one-line text (and
// more lines when verbose). They throw TSwfFormatError when a record does
// not fit its tag.

#include <string>
#include <vector>

#include "swf_reader.h"

namespace vidlomar::swfdump {

std::string ReadRect(TBitReader& in);
std::string ReadMatrix(TBitReader& in);
std::string ReadColorTransform(TBitReader& in, bool withAlpha);
std::string ColorText(uint32_t red, uint32_t green, uint32_t blue, int alpha = -1);

// A DefineShape, DefineShape2 or DefineShape3 after its id; `lines` gets the
// detail lines.
std::string ReadShape(TBitReader& in, int code, bool verbose, std::vector<std::string>& lines);
// Action records up to and including the end byte.
std::string ReadActions(TBitReader& in, bool verbose, std::vector<std::string>& lines);

}  // namespace vidlomar::swfdump
