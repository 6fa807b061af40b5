// Any script text assembles or throws TConvertError, and what it assembles
// holds together: offsets follow lengths, every resolved jump lands on the
// start of an action, and the written tags are as long as the actions say.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "errors.h"
#include "writer/swf_button.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Bytes of the last tag's content in `low`'s body, after `before` bytes.
size_t ContentSize(const vidlomar::TSWFLowLib& low, size_t before) {
    const auto& body = low.Body();
    const uint32_t header = body[before] | (body[before + 1] << 8);
    if ((header & 0x3F) != 0x3F)
        return header & 0x3F;
    size_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<size_t>(body[before + 2 + i]) << (8 * i);
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vidlomar;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSWFLowLib low;
    TSwfDiagnosticsList messages;
    TSWFButton button(low, &messages);
    button.AddRecord({.up = true, .characterId = 1, .depth = 1});
    try {
        button.AddScript(text);
    } catch (const TConvertError&) {
        // Reported to the user by the caller; the actions so far stay.
    }
    std::set<int> starts;
    int offset = 0;
    for (const TActionRecord& r : button.Actions()) {
        Check(r.offset == offset);
        Check(r.length > 0);
        starts.insert(r.offset);
        offset += r.length;
    }
    starts.insert(offset);
    Check(button.ActionBytes() == offset);
    for (const TActionRecord& r : button.Actions()) {
        if (!r.jumpLabel.empty())
            Check(starts.count(r.offset + r.length + r.value) == 1);
    }

    button.WriteDoAction();
    Check(ContentSize(low, 0) == static_cast<size_t>(offset) + 1);
    const size_t before = low.Body().size();
    const int written = button.WriteDefineButton2();
    Check(written >= offset);
    // Id, menu flag, offset, one record and its end, the groups, their end.
    Check(ContentSize(low, before) ==
          static_cast<size_t>(2 + 1 + 2 + 8 + written + (button.Actions().empty() ? 0 : 1)));
    return 0;
}
