// The frame clip's text form.
#include "editing/frame_clip.h"

#include <charconv>

#include "errors.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "tablefile/frames_table_file.h"

namespace vidlomar {
namespace {

constexpr std::string_view kClipHeading = "Vidlomar frame clip ";
constexpr std::string_view kFileSection = "file ";

// The byte count stands ahead of the bytes, so a body may itself contain line ends. Five bytes
// named "picture" become the line "picture 5", the five bytes and a closing line end that the
// count leaves out.
void AddSection(std::string& out, std::string_view name, std::string_view bytes) {
    out += name;
    out += ' ';
    out += std::to_string(bytes.size());
    out += "\r\n";
    out += bytes;
    out += "\r\n";
}

// Reads the line at `at` up to CR LF, moving past it.
std::string_view ReadLine(std::string_view bytes, size_t& at) {
    // With "rows 120" at position 0, the line end is found at 8 and `at` moves to 10, the first
    // byte of the body. The view returned points into `bytes` and is not a copy.
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos)
        throw TFrameClipError("The copied frame is cut short");
    const std::string_view line = bytes.substr(at, end - at);
    at = end + 2;
    return line;
}

}  // namespace

std::string EncodeFrameClip(const TFrameClip& clip) {
    // The rows pass through a scratch table so that they can be written in the form of a frames
    // table file, which DecodeFrameClip parses back.
    TFrames table;
    table.Open();
    for (const std::vector<TValue>& row : clip.rows.rows) {
        table.Append();
        // Cells are matched to fields by position. A row shorter than the table leaves the
        // remaining fields unset, and surplus cells are dropped.
        for (size_t i = 0; i < row.size() && i < static_cast<size_t>(table.FieldCount()); ++i)
            table.Field(static_cast<int>(i)).SetValue(row[i]);
        table.Post();
    }
    std::string out(kClipHeading);
    out += std::to_string(kFrameClipVersion) + "\r\n";
    AddSection(out, "rows", FramesTableBytes(table));
    AddSection(out, "picture", clip.picture);
    for (const auto& [name, bytes] : clip.files)
        AddSection(out, std::string(kFileSection) + name, bytes);
    return out;
}

TFrameClip DecodeFrameClip(std::string_view bytes) {
    size_t at = 0;
    const std::string_view heading = ReadLine(bytes, at);
    if (!heading.starts_with(kClipHeading))
        throw TFrameClipError("The clipboard holds no frame this program can read");
    // Compared as text and in full, so with version 1 a heading that ends in "10" is refused.
    const std::string_view version = heading.substr(kClipHeading.size());
    if (version != std::to_string(kFrameClipVersion))
        throw TFrameClipError("The frame was copied by another version of the program (" +
                              std::string(version) + "), which this one cannot paste");
    TFrameClip clip;
    bool haveRows = false;
    bool havePicture = false;
    while (at < bytes.size()) {
        const std::string_view line = ReadLine(bytes, at);
        // The last space is the one before the count, because file names may contain spaces: "file
        // my box.bmp 512" splits into "file my box.bmp" and 512.
        const size_t space = line.rfind(' ');
        size_t size = 0;
        // The order of the tests matters. The count is parsed once a space is known to exist, and
        // it is compared with the bytes left before it is added to `at`, so the sum cannot
        // overflow and substr cannot start past the end.
        if (space == std::string_view::npos ||
            std::from_chars(line.data() + space + 1, line.data() + line.size(), size).ec !=
                std::errc() ||
            size > bytes.size() - at || bytes.substr(at + size, 2) != "\r\n")
            throw TFrameClipError("The copied frame is damaged");
        const std::string_view name = line.substr(0, space);
        const std::string_view body = bytes.substr(at, size);
        // Moved past the body and its line end before the name is looked at, so an unknown section
        // is skipped without further work.
        at += size + 2;
        if (name == "rows") {
            TFrames table;
            table.Open();
            try {
                ParseFramesTable(table, body, "clipboard");
            } catch (const TConvertError& error) {
                throw TFrameClipError(std::string("The copied frame is damaged: ") + error.what());
            }
            // Puts the rows in frame and SubFrameID order whatever order they were stored in; the
            // check at the end expects the frame row in front.
            table.SetIndexFieldNames(kByFrameNumberAndSubFrame);
            for (table.First(); !table.Eof(); table.Next()) {
                std::vector<TValue> row;
                for (int i = 0; i < table.FieldCount(); ++i)
                    row.push_back(table.Field(i).Value());
                clip.rows.rows.push_back(std::move(row));
            }
            haveRows = true;
        } else if (name == "picture") {
            // The decoded picture is thrown away: decoding just proves that the bytes can be read,
            // and the clip keeps them as they came.
            try {
                (void)DecodeFramePicture(
                    std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                    "clipboard");
            } catch (const std::exception& error) {
                throw TFrameClipError(std::string("The copied frame's picture is damaged: ") +
                                      error.what());
            }
            clip.picture = std::string(body);
            havePicture = true;
        } else if (name.starts_with(kFileSection)) {
            const std::string file(name.substr(kFileSection.size()));
            if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
                throw TFrameClipError("The copied frame names a picture outside its folder");
            clip.files.emplace_back(file, std::string(body));
        }
        // Sections this version does not know are skipped.
    }
    // Sections may come in any order, so completeness can be judged just here. The empty test must
    // precede front(), and get_if must precede std::get, which would throw on a null cell or one
    // of another type.
    if (!haveRows || !havePicture || clip.rows.rows.empty() ||
        std::get_if<int32_t>(&clip.rows.rows.front()[FrameFieldIndex(TFrameField::SubFrameID)]) ==
            nullptr ||
        std::get<int32_t>(clip.rows.rows.front()[FrameFieldIndex(TFrameField::SubFrameID)]) !=
            kFrameRowSubFrameID)
        throw TFrameClipError("The copied frame is damaged: it has no frame row or no picture");
    return clip;
}

}  // namespace vidlomar
