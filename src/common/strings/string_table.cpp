/*
 * Looks up texts in a table compiled into the program as "key=text" lines. The first lookup parses
 * the lines into a map, which stays unchanged afterwards and serves every later call.
 */
#include "strings/string_table.h"

#include <map>

namespace vidlomar {
namespace {

constexpr std::string_view kTableText =
#include "string_table_data.inc"
    ;

// Turns \r, \n and \t into their control characters; any other escaped character stands for
// itself, so a doubled backslash gives one. A single backslash at the very end is kept.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

const std::map<std::string, std::string, std::less<>>& Table() {
    static const auto table = [] {
        std::map<std::string, std::string, std::less<>> map;
        size_t start = 0;
        while (start < kTableText.size()) {
            size_t end = kTableText.find('\n', start);
            if (end == std::string_view::npos)
                end = kTableText.size();
            const std::string_view line = kTableText.substr(start, end - start);
            // Moves on before the skip below; otherwise a blank or comment line would be read
            // forever.
            start = end + 1;
            const size_t eq = line.find('=');
            if (line.empty() || line.front() == '#' || eq == std::string_view::npos)
                continue;
            // Only the first "=" separates, so a text may contain more of them. When a key is
            // repeated, emplace keeps the first entry.
            map.emplace(std::string(line.substr(0, eq)), Unescape(line.substr(eq + 1)));
        }
        return map;
    }();
    return table;
}

}  // namespace

const std::string& Str(std::string_view key) {
    const auto& table = Table();
    auto it = table.find(key);
    if (it != table.end())
        return it->second;
    // Gives the returned reference something to point to after the call. The next missing key on
    // the same thread overwrites it.
    static thread_local std::string missing;
    missing = std::string(key);
    return missing;
}

}  // namespace vidlomar
