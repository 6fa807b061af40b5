#pragma once
// The words of a caption text for the spelling check: runs of letters of one
// script, Latin or Arabic, with the apostrophes and hyphens inside a Latin
// word and the Arabic marks and tatweel inside an Arabic one. Digits, other
// scripts and punctuation separate words and are never checked.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

enum class TWordScript { Latin, Arabic };

struct TWordSpan {
    size_t Offset = 0;  // bytes into the UTF-8 text
    size_t Length = 0;  // bytes
    TWordScript Script = TWordScript::Latin;
    bool operator==(const TWordSpan&) const = default;
};

std::vector<TWordSpan> WordsOf(std::string_view utf8);

// The sentence around the word at [offset, offset + length): from after the
// last ".", "!", "?", "؟" or line break before it to the next one after it
// (included), trimmed. `wordOffset` is set to the word's offset in it.
std::string SentenceAround(std::string_view utf8, size_t offset, size_t length, size_t& wordOffset);

}  // namespace vidlomar
