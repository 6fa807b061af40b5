#pragma once
// Lists a SWF movie's tags with the fields that matter when reading what the
// writer produced: codes, lengths, ids, depths, flags, bounds, styles,
// actions. Problems (a length field that is not the file size, a tag that
// runs past its end, a frame count that is not the number of frames, bitmap
// data of the wrong size) are collected rather than thrown, so that one look
// shows all of them.

#include <string>
#include <vector>

#include "swf_reader.h"

namespace vidlomar::swfdump {

struct TDumpOptions {
    // Every shape record and every action, not only their counts.
    bool verbose = false;
};

struct TDumpResult {
    std::string text;
    std::vector<std::string> problems;
    int tagCount = 0;
};

TDumpResult DumpSwf(TBytes file, const TDumpOptions& options = {});

std::string TagName(int code);

}  // namespace vidlomar::swfdump
