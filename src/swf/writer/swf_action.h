#pragma once
// One SWF 4 action as the button and action assembler keeps it, and the
// writers of a single action and of a button condition.

#include <cstdint>
#include <string>
#include <string_view>

#include "writer/swf_low_lib.h"

namespace vidlomar {

namespace swf_action {
inline constexpr int kNextFrame = 0x04;
inline constexpr int kPreviousFrame = 0x05;
inline constexpr int kPlay = 0x06;
inline constexpr int kStop = 0x07;
inline constexpr int kToggleQuality = 0x08;
inline constexpr int kStopSounds = 0x09;
inline constexpr int kAdd = 0x0A;
inline constexpr int kSubtract = 0x0B;
inline constexpr int kMultiply = 0x0C;
inline constexpr int kDivide = 0x0D;
inline constexpr int kEquals = 0x0E;
inline constexpr int kLess = 0x0F;
inline constexpr int kAnd = 0x10;
inline constexpr int kOr = 0x11;
inline constexpr int kNot = 0x12;
inline constexpr int kStringEquals = 0x13;
inline constexpr int kStringLength = 0x14;
inline constexpr int kStringExtract = 0x15;
inline constexpr int kToInteger = 0x18;
inline constexpr int kGetVariable = 0x1C;
inline constexpr int kSetVariable = 0x1D;
inline constexpr int kSetTarget2 = 0x20;
inline constexpr int kStringAdd = 0x21;
inline constexpr int kGetProperty = 0x22;
inline constexpr int kSetProperty = 0x23;
inline constexpr int kStartDrag = 0x27;
inline constexpr int kCharToAscii = 0x32;
inline constexpr int kAsciiToChar = 0x33;
inline constexpr int kGotoFrame = 0x81;
inline constexpr int kGetURL = 0x83;
inline constexpr int kSetTarget = 0x8B;
inline constexpr int kGoToLabel = 0x8C;
inline constexpr int kPush = 0x96;
inline constexpr int kJump = 0x99;
inline constexpr int kGetURL2 = 0x9A;
inline constexpr int kIf = 0x9D;
inline constexpr int kGotoFrame2 = 0x9F;
// Not a real code: GotoFrame2 with its play flag set, written as 0x9F.
inline constexpr int kGotoFrame2AndPlay = 415;
}  // namespace swf_action

// Strings hold the movie's code page bytes.
struct TActionRecord {
    int code = 0;
    std::string conditions;  // starts a new condition group in DefineButton2
    int value = 0;           // frame of GotoFrame; branch offset of Jump and If
    std::string text;        // Push, SetTarget, GoToLabel
    std::string url;
    std::string target;
    std::string label;      // names this action for jumps
    std::string jumpLabel;  // where a Jump or If goes
    int offset = 0;         // from the start of the action list
    int length = 0;
};

// Bytes the action takes when written; 0 for a code the writer does not know.
int ActionLength(const TActionRecord& record);
void WriteAction(TSWFLowLib& low, const TActionRecord& record);

// The two condition bytes of a DefineButton2 action group: each transition
// word found anywhere in `words` (case-sensitive) sets its flag;
// "OnEnterPressed" and "OnDeletePressed" set key codes 13 and 16.
void WriteButtonConditions(TSWFLowLib& low, std::string_view words);

}  // namespace vidlomar
