#pragma once
// Reads a written movie back with the inspector's reader, which was written
// from the format separately from the writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fs/file_bytes.h"
#include "swf_dump.h"
#include "swf_dump_records.h"

namespace vidlomar::testing {

inline void ExpectReadable(const std::string& path) {
    const std::string file = ReadFileBytes(path);
    const auto result =
        swfdump::DumpSwf({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << path << ": " << problem << "\n" << result.text;
}

// The straight edges of a DefineShape tag, read back: how far they go across
// and down in all (twips) and where the last one ends, relative to the first
// one's start.
struct ShapeOutline {
    int64_t across = 0;
    int64_t down = 0;
    int64_t endX = 0;
    int64_t endY = 0;
    size_t bytesLeft = 0;  // after the end record
};

inline ShapeOutline ReadShapeOutline(const swfdump::TSwfTag& tag) {
    swfdump::TBitReader in(tag.content);
    in.U16();  // id
    std::vector<std::string> lines;
    swfdump::ReadShape(in, tag.code, true, lines);
    ShapeOutline outline;
    outline.bytesLeft = in.Remaining();
    for (const std::string& line : lines) {
        int dx = 0;
        int dy = 0;
        if (std::sscanf(line.c_str(), "edge %d,%d", &dx, &dy) != 2)
            continue;
        outline.across += std::abs(dx);
        outline.down += std::abs(dy);
        outline.endX += dx;
        outline.endY += dy;
    }
    return outline;
}

}  // namespace vidlomar::testing
