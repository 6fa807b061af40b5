/*
 * Looks up a text by its key and fills its place holders one at a time, from the first match.
 */
#include "build_texts.h"

#include "strings/string_table.h"

namespace vidlomar {
namespace {

std::string ReplaceFirst(std::string text, std::string_view holder, std::string_view value) {
    const size_t at = text.find(holder);
    // A text without the place holder is returned unchanged.
    if (at != std::string::npos)
        text.replace(at, holder.size(), value);
    return text;
}

}  // namespace

std::string BuildText(std::string_view key, std::string_view value) {
    return ReplaceFirst(Str(key), "%s", value);
}

std::string BuildText(std::string_view key, int value) {
    return ReplaceFirst(Str(key), "%d", std::to_string(value));
}

std::string BuildText(std::string_view key, int number, std::string_view text) {
    // The number goes in first, so a "%d" inside the inserted text is not taken for the place
    // holder.
    return ReplaceFirst(BuildText(key, number), "%s", text);
}

}  // namespace vidlomar
