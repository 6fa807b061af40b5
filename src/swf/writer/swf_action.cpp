/*
 * Measures and writes single SWF actions and encodes button conditions. For the codes it lists,
 * ActionLength counts the bytes that WriteAction puts out: the code, then for codes from 0x80 up a
 * 16-bit body length and the body. A change to the form of an action therefore has to be made in
 * both, or offsets worked out from the lengths no longer fit the written bytes.
 */
#include "writer/swf_action.h"

#include <array>
#include <utility>

namespace vidlomar {

namespace a = swf_action;

int ActionLength(const TActionRecord& r) {
    const int code = r.code;
    // Codes below 0x80 have neither length field nor body in SWF, so the code byte is all.
    if ((code >= a::kNextFrame && code <= a::kStringExtract) || code == a::kToInteger ||
        code == a::kGetVariable || code == a::kSetVariable ||
        (code >= a::kSetTarget2 && code <= a::kSetProperty) || code == a::kStartDrag ||
        code == a::kCharToAscii || code == a::kAsciiToChar)
        return 1;
    switch (code) {
        case a::kGotoFrame:
        case a::kJump:
        case a::kIf:
            return 5;
        case a::kGetURL:
            // Code, two length bytes and a zero after each string: "a.htm" with "_top" takes 5 + 4
            // + 5 = 14, of which WriteAction gives 11 as the body length.
            return static_cast<int>(r.url.size() + r.target.size()) + 5;
        case a::kSetTarget:
        case a::kGoToLabel:
            return static_cast<int>(r.text.size()) + 4;
        case a::kPush:
            // One byte more than SetTarget, for the type byte before the text.
            return static_cast<int>(r.text.size()) + 5;
        case a::kGetURL2:
        case a::kGotoFrame2:
        case a::kGotoFrame2AndPlay:
            return 4;
        default:
            return 0;
    }
}

void WriteAction(TSWFLowLib& low, const TActionRecord& r) {
    // 415 does not fit into a byte, so the real code is written; the play flag that sets the two
    // apart follows in the body.
    low.WriteU8(static_cast<uint32_t>(r.code == a::kGotoFrame2AndPlay ? a::kGotoFrame2 : r.code));
    switch (r.code) {
        case a::kGotoFrame:
        case a::kJump:
        case a::kIf:
            low.WriteU16(2);
            // The cast leaves a negative offset in two's complement: the low 16 bits of -5 are
            // 0xFFFB.
            low.WriteU16(static_cast<uint32_t>(r.value));  // a branch is signed 16 bits
            break;
        case a::kGetURL:
            low.WriteU16(static_cast<uint32_t>(r.url.size() + r.target.size() + 2));
            low.WriteString(r.url);
            low.WriteString(r.target);
            break;
        case a::kSetTarget:
        case a::kGoToLabel:
            low.WriteU16(static_cast<uint32_t>(r.text.size() + 1));
            low.WriteString(r.text);
            break;
        case a::kPush:
            // Counts the type byte and the string's closing zero besides the text.
            low.WriteU16(static_cast<uint32_t>(r.text.size() + 2));
            low.WriteU8(0);  // every value is pushed as a string
            low.WriteString(r.text);
            break;
        case a::kGetURL2:     // no variables sent, window target
        case a::kGotoFrame2:  // and stop
            low.WriteU16(1);
            low.WriteU8(0);
            break;
        case a::kGotoFrame2AndPlay:
            low.WriteU16(1);
            low.WriteU8(1);
            break;
        default:
            break;
    }
}

void WriteButtonConditions(TSWFLowLib& low, std::string_view words) {
    static constexpr std::array<std::pair<std::string_view, uint8_t>, 8> kFirst = {{
        {"IdleToOverUp", 0x01},
        {"OverUpToIdle", 0x02},
        {"OverUpToOverDown", 0x04},
        {"OverDownToOverUp", 0x08},
        {"OverDownToOutDown", 0x10},
        {"OutDownToOverDown", 0x20},
        {"OutDownToIdle", 0x40},
        {"IdleToOverDown", 0x80},
    }};
    // The second byte holds OverDownToIdle in bit 0 and a key code above it.
    static constexpr std::array<std::pair<std::string_view, uint8_t>, 3> kSecond = {{
        {"OverDownToIdle", 0x01},
        {"OnEnterPressed", 13 << 1},
        {"OnDeletePressed", 16 << 1},
    }};
    // Each word is searched for once, so a repeated word adds its flag only once, and no word of
    // the tables contains another. "OverUpToIdle OverDownToIdle OnEnterPressed" gives 0x02 for the
    // first byte and 1 + 26 = 27 for the second.
    uint32_t first = 0;
    for (const auto& [word, bit] : kFirst)
        if (words.find(word) != std::string_view::npos)
            first += bit;
    uint32_t second = 0;
    for (const auto& [word, bit] : kSecond)
        if (words.find(word) != std::string_view::npos)
            second += bit;
    low.WriteU8(first);
    low.WriteU8(second);
}

}  // namespace vidlomar
