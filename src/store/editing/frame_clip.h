#pragma once
// A frame on the system clipboard, so that another running program can paste
// it: a small versioned text form of our own. Plain C++; the GUI puts the
// bytes on the clipboard under kFrameClipMimeType beside a picture.
//
// Layout: the line "Vidlomar frame clip <version>", then sections, each a
// line "<name> <byte count>", the bytes and a line end. Sections: "rows"
// (the frame's rows as a frames table file would hold them), "picture" (the
// frame's picture file) and "file <name>" for each image object's picture.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editing/frame_list_edits.h"

namespace vidlomar {

inline constexpr const char* kFrameClipMimeType = "application/x-vidlomar-frame";
inline constexpr int kFrameClipVersion = 1;

struct TFrameClip {
    TFrameRows rows;
    std::string picture;                                     // the ".vqz" file's bytes
    std::vector<std::pair<std::string, std::string>> files;  // image name, bytes
};

// Clipboard bytes that are not a frame clip this program reads: another
// version, cut short, or damaged. The message says which.
class TFrameClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string EncodeFrameClip(const TFrameClip& clip);
// Checks everything it can before returning: the rows parse, there is a frame
// row, the picture inflates, file names stay in their folder.
TFrameClip DecodeFrameClip(std::string_view bytes);

}  // namespace vidlomar
