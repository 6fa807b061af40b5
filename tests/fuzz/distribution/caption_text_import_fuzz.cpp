// Any bytes as an imported caption text file: the reader either names a
// problem and gives no entries, or gives trimmed UTF-8 texts without control
// characters; the pairing changes at most one text per caption and nothing
// on a problem; the words found in a text lie inside it on character
// boundaries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "captions/caption_text_import.h"
#include "captions/spell_words.h"

using namespace vidlomar;

namespace {

bool ValidText(std::string_view text) {
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return false;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return false;
        const size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        if ((c >= 0x80 && c < 0xC2) || c > 0xF4 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TParsedCaptionFile parsed = ParseCaptionTextFile(bytes);
    if (parsed.Problem != TCaptionFileProblem::None)
        Check(parsed.Entries.empty());
    for (const TCaptionFileEntry& entry : parsed.Entries) {
        Check(ValidText(entry.Text));
        Check(!parsed.ExportLayout || entry.FrameNumber > 0);
        for (const TWordSpan& word : WordsOf(entry.Text)) {
            Check(word.Length > 0 && word.Offset + word.Length <= entry.Text.size());
            Check(ValidText(entry.Text.substr(word.Offset, word.Length)));
        }
    }
    // Captions on frames 1, 1 and 2, as many as the file has entries and one fewer.
    for (size_t count : {parsed.Entries.size(), parsed.Entries.size() + 1}) {
        std::vector<TCaptionRow> captions;
        for (size_t i = 0; i < count; ++i)
            captions.push_back({.Name = "Frame" + std::to_string(i) + ".2",
                                .FrameNumber = i < 2 ? 1 : 2,
                                .FrameID = static_cast<int32_t>(i),
                                .Left = 0,
                                .PlainText = "old"});
        const TCaptionImportPlan plan = PlanCaptionImport(parsed, captions);
        Check(plan.Changes.size() <= captions.size());
        if (plan.Problem != TCaptionFileProblem::None)
            Check(plan.Changes.empty());
    }
    return 0;
}
