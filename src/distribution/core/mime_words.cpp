#include "core/mime_words.h"

#include <cstdint>

#include "core/base64.h"

namespace vidlomar {
namespace {

// Bytes of one encoded word: 39 give 52 base64 characters, 64 with the
// "=?UTF-8?B?" and "?=" around them, so even "Subject: " and the first
// word stay within a line of 78.
constexpr size_t kWordBytes = 39;
// Percent-escaped characters of one parameter line.
constexpr size_t kParameterChars = 54;

// The length of the UTF-8 character that starts with `lead` (1 for a stray
// continuation byte, so malformed text still moves on).
size_t CharLength(uint8_t lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// RFC 2231 attribute-char: what may stand in a parameter value unescaped.
bool IsAttributeChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    return std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos;
}

std::string PercentEscaped(std::string_view character) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : character) {
        if (IsAttributeChar(c)) {
            out += c;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
    return out;
}

}  // namespace

bool IsPlainAscii(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

std::string HeaderText(std::string_view utf8) {
    if (IsPlainAscii(utf8))
        return std::string(utf8);
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t end = at;
        while (end < utf8.size()) {
            const size_t next = end + CharLength(static_cast<uint8_t>(utf8[end]));
            if (next - at > kWordBytes && end > at)
                break;
            end = std::min(next, utf8.size());
        }
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + Base64Encode(utf8.substr(at, end - at)) + "?=";
        at = end;
    }
    return out;
}

std::string ParameterLines(std::string_view attribute, std::string_view utf8) {
    const std::string name(attribute);
    if (IsPlainAscii(utf8) && utf8.find_first_of("\"\\") == std::string_view::npos)
        return "\t" + name + "=\"" + std::string(utf8) + "\"";
    std::string out;
    std::string line = "UTF-8''";
    int part = 0;
    const auto flush = [&] {
        if (!out.empty())
            out += ";\r\n";
        out += "\t" + name + "*" + std::to_string(part++) + "*=" + line;
        line.clear();
    };
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t length =
            std::min(CharLength(static_cast<uint8_t>(utf8[at])), utf8.size() - at);
        const std::string escaped = PercentEscaped(utf8.substr(at, length));
        if (line.size() + escaped.size() > kParameterChars && !line.empty() && line != "UTF-8''")
            flush();
        line += escaped;
        at += length;
    }
    flush();
    return out;
}

}  // namespace vidlomar
