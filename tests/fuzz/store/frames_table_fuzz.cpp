// Any bytes as a frames table file: the reader takes what it can or refuses a
// value with TTableFileError, and whatever it took writes and reads back as
// the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frames/frames.h"
#include "tablefile/frames_table_file.h"
#include "tablefile/table_file_error.h"

using namespace vidlomar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Old and new projects write Description differently; the last byte picks.
    const TDescriptionForm form =
        size > 0 && (data[size - 1] & 1) ? TDescriptionForm::Text : TDescriptionForm::SixBit;
    TFrames table([] { return 1; });
    table.Open();
    try {
        ParseFramesTable(table, bytes, "fuzz.dta", form);
    } catch (const TTableFileError&) {
        if (table.State() != TTableState::Browse)
            std::abort();
    }
    const std::string written = FramesTableBytes(table);
    TFrames reread([] { return 2; });
    reread.Open();
    ParseFramesTable(reread, written, "written.dta");
    if (reread.RecordCount() != table.RecordCount() || FramesTableBytes(reread) != written)
        std::abort();
    return 0;
}
