#pragma once
// Reads a written movie back with the inspector's reader, which was written
// from the format separately from the writer.

#include <gtest/gtest.h>

#include <string>

#include "fs/file_bytes.h"
#include "swf_dump.h"

namespace vidlomar::testing {

inline void ExpectReadable(const std::string& path) {
    const std::string file = ReadFileBytes(path);
    const auto result =
        swfdump::DumpSwf({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << path << ": " << problem << "\n" << result.text;
}

}  // namespace vidlomar::testing
