/*
 * Judges a name by its bytes alone, without looking at the disk.
 */
#include "paths/plain_name.h"

namespace vidlomar {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Without the cast, UTF-8 bytes would count as control characters where char is signed.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

}  // namespace vidlomar
