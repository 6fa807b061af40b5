/*
 * Carries one object row out of the frames table and back in. CopyObjectClip reads the located row
 * into a TObjectClip, EncodeObjectClip writes that struct as text with raw picture bytes at the
 * end, DecodeObjectClip checks such text and rebuilds the struct, and PasteObjectClip appends it
 * to a frame as a new row. The source folder and FrameID travel along so that pasting can
 * recognise the frame the object came from. Decoding lets through only field names listed in
 * kFrameFields, and pasting relies on that when it looks fields up by name.
 */
#include "editing/object_clip.h"

#include <set>

#include "editing/frame_object_rows.h"
#include "editing/object_kinds.h"
#include "editing/object_lookup.h"
#include "editing/object_pictures.h"
#include "engine/frame_operations.h"
#include "errors.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "strings/string_table.h"
#include "tablefile/table_text.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The first line must equal kHeader exactly. A line that only begins with kHeaderStart, such as
// "Vidlomar object 2", is reported as another version; anything else is garbled.
constexpr std::string_view kHeader = "Vidlomar object 1";
constexpr std::string_view kHeaderStart = "Vidlomar object ";
constexpr std::string_view kProjectKey = "SourceProject";
constexpr std::string_view kFrameKey = "SourceFrameID";
constexpr std::string_view kPictureNameKey = "PictureName";
constexpr std::string_view kPictureKey = "Picture";
// Pasted on its own frame, a copy sits this far from the original.
constexpr int kSameFrameOffsetPx = 10;

// Fields the paste sets itself.
bool SetByPaste(std::string_view field) {
    // Clip values for these fields are skipped. The first four are then filled in for the target
    // frame, while UniqueID is left unwritten so that the new row does not take over the source
    // row's identity.
    return EqualsIgnoreCase(field, "FrameNumber") || EqualsIgnoreCase(field, "FrameID") ||
           EqualsIgnoreCase(field, "SubframeID") || EqualsIgnoreCase(field, "Name") ||
           EqualsIgnoreCase(field, "UniqueID");
}

[[noreturn]] void Garbled() {
    throw TObjectClipError(Str("ObjectClipGarbled"));
}

bool KnownField(std::string_view name) {
    for (const TFrameFieldInfo& info : kFrameFields) {
        if (EqualsIgnoreCase(info.name, name))
            return true;
    }
    return false;
}

}  // namespace

std::optional<TObjectClip> CopyObjectClip(TFrames& frames, std::string_view name,
                                          const std::string& projectFolder) {
    // Every field read below comes from the row that this call makes current, so it has to succeed
    // first.
    if (!LocateObject(frames, name))
        return std::nullopt;
    TObjectClip clip;
    clip.sourceProject = projectFolder;
    clip.sourceFrameId = frames.Field(TFrameField::FrameID).AsInteger();
    // The loop index serves both as a TFrameField value and as an index into kFrameFields, so the
    // enum and that table must keep the same order.
    for (int i = 0; i < kFrameFieldCount; ++i) {
        const TField field = frames.Field(static_cast<TFrameField>(i));
        // Null fields are left out, so a paste does not turn them into empty strings.
        if (!field.IsNull())
            clip.fields.emplace_back(std::string(kFrameFields[static_cast<size_t>(i)].name),
                                     field.AsString());
    }
    if (HasPictureFile(frames.Field(TFrameField::Type).AsInteger())) {
        const std::string image = frames.Field(TFrameField::Image).AsString();
        try {
            // The bytes are read before the name is set. When the read throws, both stay empty and
            // no picture lines are encoded, while the Image field copied above still names the
            // file.
            clip.pictureBytes = ReadFileBytes(projectFolder + image);
            clip.pictureName = image;
        } catch (const TFileError&) {
            // A missing picture pastes as the same missing name.
        }
    }
    return clip;
}

std::string EncodeObjectClip(const TObjectClip& clip) {
    std::string data(kHeader);
    data += "\n";
    // The decoder cuts lines at a newline and keys at the first "=". A value may therefore contain
    // "=", but the escaping has to keep line breaks out of it.
    const auto line = [&data](std::string_view key, std::string_view value) {
        data.append(key).append("=").append(EscapeTableString(value)).append("\n");
    };
    line(kProjectKey, clip.sourceProject);
    line(kFrameKey, std::to_string(clip.sourceFrameId));
    for (const auto& [name, value] : clip.fields)
        line(name, value);
    // The picture goes last because its bytes are not escaped and may contain newlines. Its name
    // has to come before it: the decoder refuses a Picture line while the name is still empty.
    if (!clip.pictureName.empty()) {
        line(kPictureNameKey, clip.pictureName);
        data.append(kPictureKey).append("=").append(std::to_string(clip.pictureBytes.size()));
        data.append("\n").append(clip.pictureBytes);
    }
    return data;
}

TObjectClip DecodeObjectClip(std::string_view data) {
    // Without a newline the whole text is the header. The loop below then has nothing to read, and
    // the check for a Type field rejects the data.
    const size_t headerEnd = data.find('\n');
    const std::string_view header = data.substr(0, headerEnd);
    if (header != kHeader) {
        if (header.starts_with(kHeaderStart))
            throw TObjectClipError(Str("ObjectClipOtherVersion"));
        Garbled();
    }
    TObjectClip clip;
    // Tells a missing source frame line from a real id of 0, which is also the default of
    // sourceFrameId.
    bool frameSeen = false;
    std::set<std::string> seen;
    size_t at = headerEnd == std::string_view::npos ? data.size() : headerEnd + 1;
    while (at < data.size()) {
        const size_t end = data.find('\n', at);
        if (end == std::string_view::npos)
            Garbled();
        const std::string_view text = data.substr(at, end - at);
        at = end + 1;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            Garbled();
        const std::string key(text.substr(0, equals));
        const std::string value = UnescapeTableString(text.substr(equals + 1));
        // Keys are remembered in upper case, so "Left" followed by "LEFT" counts as a duplicate
        // and is garbled.
        if (!seen.insert(ToUpperAscii(key)).second)
            Garbled();
        if (key == kProjectKey) {
            clip.sourceProject = value;
        } else if (key == kFrameKey) {
            const std::optional<int> id = ParseIntegerText(value);
            if (!id)
                Garbled();
            clip.sourceFrameId = *id;
            frameSeen = true;
        } else if (key == kPictureNameKey) {
            clip.pictureName = value;
        } else if (key == kPictureKey) {
            const std::optional<int> size = ParseIntegerText(value);
            // The stated size must match exactly what follows the line. "Picture=3" followed by
            // "abc" is accepted; followed by "ab" or "abcd" it is garbled, so cut-off data and
            // trailing bytes are both caught.
            if (!size || *size < 0 || static_cast<size_t>(*size) != data.size() - at ||
                clip.pictureName.empty())
                Garbled();
            clip.pictureBytes = std::string(data.substr(at));
            at = data.size();
        } else if (KnownField(key)) {
            clip.fields.emplace_back(key, value);
        } else {
            Garbled();
        }
    }
    // An object has a kind; a row without one would read as a frame.
    if (!frameSeen || !seen.contains("TYPE"))
        Garbled();
    return clip;
}

std::string PasteObjectClip(TFrameOperations& operations, int frameNumber, const TObjectClip& clip,
                            const std::string& projectFolder) {
    TFrames& frames = *operations.FramesTable();
    TIndexKeeper keep(frames);
    if (!operations.LocateFrame(frameNumber))
        return {};
    // Read while the frame's own row is current; Append below moves on to a new row.
    const int32_t frameId = frames.Field(TFrameField::FrameID).AsInteger();
    const bool sameFrame = clip.sourceProject == projectFolder && clip.sourceFrameId == frameId;
    std::string picture;
    // Placed before the row is appended, so a file error leaves the table without a half-filled
    // row.
    if (!clip.pictureName.empty())
        picture = PlaceObjectPicture(projectFolder, clip.pictureName, clip.pictureBytes);
    const int32_t subFrameId = operations.NextSubFrameID(frameId);
    const std::string name = ObjectName(frameId, subFrameId);
    frames.Append();
    try {
        for (const auto& [field, value] : clip.fields) {
            if (!SetByPaste(field))
                frames.FieldByName(field).SetString(value);
        }
    } catch (const TConvertError&) {
        // Drops the row still being edited, so a value that does not convert adds nothing to the
        // table.
        frames.Cancel();
        Garbled();
    }
    frames.Field(TFrameField::FrameNumber).SetInteger(frameNumber);
    frames.Field(TFrameField::FrameID).SetInteger(frameId);
    frames.Field(TFrameField::SubFrameID).SetInteger(subFrameId);
    frames.Field(TFrameField::Name).SetString(name);
    // Replaces the Image copied from the clip, since the picture may have been stored under
    // another name. Without picture data the copied name stays.
    if (!picture.empty())
        frames.Field(TFrameField::Image).SetString(picture);
    // The shift starts from the Left and Top just copied from the clip: 100 and 40 become 110 and
    // 50. On any other frame the object keeps its position.
    if (sameFrame) {
        frames.Field(TFrameField::Left)
            .SetInteger(frames.Field(TFrameField::Left).AsInteger() + kSameFrameOffsetPx);
        frames.Field(TFrameField::Top)
            .SetInteger(frames.Field(TFrameField::Top).AsInteger() + kSameFrameOffsetPx);
    }
    // The row is posted before sorting so that it takes part in the sort. The name returned was
    // worked out earlier and does not depend on which row is current afterwards.
    frames.Post();
    frames.SortOn(kByFrameNumberAndSubFrame);
    frames.SetAutoSort(true);
    return name;
}

}  // namespace vidlomar
