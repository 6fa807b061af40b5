#pragma once
// The object clipboard: an object row as text, to paste on the frame it came
// from, on another frame, or in another running program. The system
// clipboard carries it as "application/x-vidlomar-object": a header line with
// the format's version, "Key=value" lines (the source and every field that is
// not null, values escaped as in the frames table file), and for an image
// object its picture file's bytes after a "Picture=<bytes>" line.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vidlomar {

class TFrameOperations;
class TFrames;

inline constexpr std::string_view kObjectClipMimeType = "application/x-vidlomar-object";

// Clipboard data that is not an object of this format's version.
class TObjectClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TObjectClip {
    std::string sourceProject;  // the project folder it was copied in
    int32_t sourceFrameId = 0;
    // Field name and text of each field that is not null, in field order.
    std::vector<std::pair<std::string, std::string>> fields;
    // An image object's picture file: its name and bytes.
    std::string pictureName;
    std::string pictureBytes;
    bool operator==(const TObjectClip&) const = default;
};

// The object named `name` as it is now; an image object takes its picture
// file from `projectFolder` (ending in "/") along, when it can be read.
// Nothing when no row has that name.
std::optional<TObjectClip> CopyObjectClip(TFrames& frames, std::string_view name,
                                          const std::string& projectFolder);

std::string EncodeObjectClip(const TObjectClip& clip);
// Throws TObjectClipError for another version or garbled data.
TObjectClip DecodeObjectClip(std::string_view data);

// Appends the clip's object to frame `frameNumber` as its newest object with
// a new UniqueID; on the frame it was copied from (the same project folder
// and FrameID) it sits 10 pixels further right and down. An image object's
// picture is written into `projectFolder` when the project lacks it.
// Returns the new Name; empty when there is no such frame. Throws
// TObjectClipError when a value does not fit its field (nothing is added),
// TFileError when the picture cannot be written.
std::string PasteObjectClip(TFrameOperations& operations, int frameNumber, const TObjectClip& clip,
                            const std::string& projectFolder);

}  // namespace vidlomar
