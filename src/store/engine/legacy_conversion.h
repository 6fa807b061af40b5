#pragma once
// Old projects (format generation 2 and lower) kept a frame's caption inside
// the frame row itself. After such a table is loaded, each of those captions
// moves to an object row of its own; generation 2 tables also get their
// captions formatted anew and their click boxes' old action codes mapped.

#include <cstdint>
#include <string>

namespace vidlomar {

class TFrameOperations;

struct TLegacyCaptionFormat {
    std::string BackgroundFile;  // the caption style picture: the project background's file name
    std::string FontName;
    int FontSizePt = 8;
    uint32_t FontColor = 0;  // 0x00BBGGRR
};

// Converts the operations' frames table in place. `projectVersion` 2 becomes 3;
// other generations keep their number. Tables of generation 3 and up are
// left alone.
void ConvertLegacyFrames(TFrameOperations& operations, int& projectVersion,
                         const TLegacyCaptionFormat& format);

}  // namespace vidlomar
