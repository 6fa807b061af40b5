// Any bytes as caption rich text: the reader ends in a model that keeps its
// own rules (no empty run, neighbouring runs differ in style), the writer
// gives ASCII only, and reading the written text gives the model back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtf/rich_text.h"

using namespace vidlomar;

namespace {

bool KeepsModelRules(const TRichText& text) {
    for (const TParagraph& paragraph : text.Paragraphs) {
        for (size_t i = 0; i < paragraph.Runs.size(); ++i) {
            if (paragraph.Runs[i].Text.empty())
                return false;
            if (i > 0 && paragraph.Runs[i].Style == paragraph.Runs[i - 1].Style)
                return false;
        }
    }
    return true;
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TRichText text = ReadRtf(bytes);
    if (!KeepsModelRules(text))
        std::abort();
    const std::string written = WriteRtf(text);
    if (!IsAscii(written) || !(ReadRtf(written) == text))
        std::abort();
    return 0;
}
