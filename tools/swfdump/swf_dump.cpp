/*
 * Turns the bytes of a SWF movie into a text listing and a list of problems. DumpSwf reads the
 * header, has ReadTags split the rest into tags and hands them to a TDumper, which decodes each
 * tag, writes its line and goes into sprites by calling itself again. The decoders read fields in
 * file order from one reader per tag, since a field read out of turn shifts what follows. Format
 * errors are caught close to where they arise: one in a tag's fields costs that tag's details, one
 * in a tag list that list, one in the header the whole dump.
 */
#include "swf_dump.h"

#include <zlib.h>

#include <cstdio>
#include <map>

#include "swf_dump_records.h"

namespace vidlomar::swfdump {
namespace {

constexpr int kEnd = 0;
constexpr int kShowFrame = 1;
constexpr int kDefineSprite = 39;

// Inflated size of zlib data, or -1 when it is not valid zlib data.
long long InflatedSize(TBytes data) {
    // Zeroed allocator fields make zlib use its own default allocation; inflateInit reads them, so
    // they must be set before it.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return -1;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    unsigned char out[16384];
    long long total = 0;
    int status = Z_OK;
    // Z_OK means that inflate made progress. Input that stops short of the stream's end gives
    // Z_BUF_ERROR once nothing more can be read or written, so the loop ends for truncated and for
    // empty data too.
    while (status == Z_OK) {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = inflate(&z, Z_NO_FLUSH);
        total += static_cast<long long>(sizeof out - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    // Bytes left over after the stream's end count as a failure too, as does a stream that never
    // reached its end.
    const bool complete = status == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return complete ? total : -1;
}

// Rounds a row up to a multiple of four bytes: 5 gives 8 / 4 * 4 = 8, 8 gives 11 / 4 * 4 = 8, and
// 0 stays 0.
long long PaddedRow(long long bytes) {
    return (bytes + 3) / 4 * 4;
}

// Holds references to the caller's options and result, so both must outlive it. Sprites are dumped
// through the same object, which is why the tag count and the problems of nested tags end up in
// the one result.
class TDumper {
  public:
    TDumper(const TDumpOptions& options, TDumpResult& result)
        : options_(options), result_(result) {}

    void Line(int indent, const std::string& text) {
        result_.text += std::string(static_cast<size_t>(indent) * 2, ' ') + text + "\n";
    }
    void Problem(const std::string& text) { result_.problems.push_back(text); }

    // Lists the tags; returns the number of ShowFrame tags before End.
    int DumpTags(const std::vector<TSwfTag>& tags, int indent, const std::string& where) {
        int frames = 0;
        bool ended = false;
        for (const TSwfTag& tag : tags) {
            ++result_.tagCount;
            // Clearing the flag reports a run of tags after End once, at its first tag, instead of
            // once for each.
            if (ended) {
                Problem(where + "tag " + TagName(tag.code) + " after the End tag");
                ended = false;
            }
            char head[96];
            // A header of 6 bytes is the long form, a 16-bit word of code and length followed by a
            // 32-bit length; the short form is the word alone.
            std::snprintf(head, sizeof head, "@%-7zu %-20s code %3d len %6zu%s", tag.offset,
                          TagName(tag.code).c_str(), tag.code, tag.content.size(),
                          tag.headerSize == 6 ? " (long)" : "");
            std::vector<std::string> lines;
            std::string details;
            try {
                // The reader is told the content's place in the file, so that offsets in error
                // messages count from the start of the file and not of the tag.
                TBitReader in(tag.content, tag.offset + tag.headerSize);
                details = Details(tag, in, indent, lines);
                // Details takes whatever it knowingly leaves undecoded, so bytes still remaining
                // here are ones the tag's fields do not account for.
                if (in.Remaining() > 0 && tag.code != kDefineSprite) {
                    Problem(where + TagName(tag.code) + " at byte " + std::to_string(tag.offset) +
                            " has " + std::to_string(in.Remaining()) + " bytes after its fields");
                }
            } catch (const TSwfFormatError& e) {
                Problem(where + TagName(tag.code) + " at byte " + std::to_string(tag.offset) +
                        ": " + e.what());
            }
            Line(indent, std::string(head) + (details.empty() ? "" : "  " + details));
            for (const std::string& l : lines)
                Line(indent + 2, l);
            if (tag.code == kShowFrame)
                ++frames;
            if (tag.code == kEnd)
                ended = true;
            if (tag.code == kDefineSprite)
                DumpSprite(tag, indent);
        }
        // Only the top level notes a missing End, and as plain text in the listing, not as a
        // problem.
        if (!ended && indent == 0)
            Line(indent, "(no End tag)");
        return frames;
    }

  private:
    // Lists a sprite's own tags one level deeper and compares its declared frame count with the
    // frames they show. The prefix in where names only this sprite, even when it lies inside
    // another one.
    void DumpSprite(const TSwfTag& tag, int indent) {
        if (tag.content.size() < 4)
            return;
        const uint32_t declared = tag.content[2] | tag.content[3] << 8;
        const std::string where = "sprite at byte " + std::to_string(tag.offset) + ": ";
        try {
            // The inner tags start past the header, the id and the frame count: for a sprite at
            // byte 100 with a 6-byte header, at byte 110. Passing that on keeps their offsets
            // relative to the file.
            const auto inner = ReadTags(tag.content.subspan(4), tag.offset + tag.headerSize + 4);
            const int frames = DumpTags(inner, indent + 1, where);
            if (static_cast<uint32_t>(frames) != declared) {
                Problem(where + "declares " + std::to_string(declared) + " frames but shows " +
                        std::to_string(frames));
            }
        } catch (const TSwfFormatError& e) {
            Problem(where + e.what());
        }
    }

    std::string Lossless(const TSwfTag& tag, TBitReader& in) {
        const uint32_t id = in.U16();
        const uint32_t format = in.U8();
        const uint32_t width = in.U16();
        const uint32_t height = in.U16();
        std::string text = "id " + std::to_string(id) + " format " + std::to_string(format) + " " +
                           std::to_string(width) + "x" + std::to_string(height);
        // Stays 0 for an unknown format, which turns off the size comparison below; such data must
        // still be complete zlib data.
        long long expected = 0;
        if (format == 3) {
            const uint32_t entries = in.U8() + 1;
            text += " table " + std::to_string(entries);
            // Table entries take 4 bytes in tag 36 and 3 in tag 20, and pixels one byte each in
            // padded rows. A 10x4 bitmap with 16 entries in tag 20 needs 16 * 3 + 12 * 4 = 96
            // bytes.
            expected = entries * (tag.code == 36 ? 4LL : 3LL) + PaddedRow(width) * height;
        } else if (format == 4) {
            expected = PaddedRow(width * 2LL) * height;
        } else if (format == 5) {
            expected = width * 4LL * height;
        } else {
            Problem("bitmap " + std::to_string(id) + " has unknown format " +
                    std::to_string(format));
        }
        const TBytes data = in.Take(in.Remaining());
        const long long inflated = InflatedSize(data);
        text += " zlib " + std::to_string(data.size()) + " -> " + std::to_string(inflated);
        if (inflated < 0)
            Problem("bitmap " + std::to_string(id) + ": data is not complete zlib data");
        else if (expected > 0 && inflated != expected)
            Problem("bitmap " + std::to_string(id) + " inflates to " + std::to_string(inflated) +
                    " bytes, expected " + std::to_string(expected));
        return text;
    }

    // Depth is always present; the other fields exist only when their flag is set and come in the
    // order of the flag bits. Flags 0x26 have bits 1, 2 and 5 set and are listed as [char matrix
    // name], so an id, a matrix and a name follow the depth.
    std::string PlaceObject2(TBitReader& in) {
        const uint32_t flags = in.U8();
        static const char* const kFlags[] = {"move",  "char", "matrix", "cxform",
                                             "ratio", "name", "clip",   "actions"};
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", flags);
        std::string text = std::string("flags ") + hex + " [";
        for (int bit = 0, n = 0; bit < 8; ++bit) {
            if (flags & (1u << bit))
                text += (n++ ? " " : "") + std::string(kFlags[bit]);
        }
        text += "] depth " + std::to_string(in.U16());
        if (flags & 0x02)
            text += " id " + std::to_string(in.U16());
        if (flags & 0x04)
            text += " " + ReadMatrix(in);
        if (flags & 0x08)
            text += " " + ReadColorTransform(in, true);
        if (flags & 0x10)
            text += " ratio " + std::to_string(in.U16());
        if (flags & 0x20)
            text += " name \"" + in.String() + "\"";
        if (flags & 0x40)
            text += " clip depth " + std::to_string(in.U16());
        if (flags & 0x80)
            in.Take(in.Remaining());  // clip actions are not listed
        return text;
    }

    // Records have no count in front; a zero flag byte ends them. The low four bits name the
    // states, so 0x03 gives up+over.
    std::string ButtonRecords(TBitReader& in, bool withTransform) {
        int count = 0;
        std::string text;
        for (;;) {
            const uint32_t flags = in.U8();
            if (flags == 0)
                break;
            ++count;
            std::string states;
            static const char* const kStates[] = {"up", "over", "down", "hit"};
            for (int bit = 0; bit < 4; ++bit) {
                if (flags & (1u << bit))
                    states += (states.empty() ? "" : "+") + std::string(kStates[bit]);
            }
            const uint32_t id = in.U16();
            const uint32_t depth = in.U16();
            const std::string matrix = ReadMatrix(in);
            // Not shown, but it has to be read to reach the next record's flags.
            if (withTransform)
                ReadColorTransform(in, true);
            text += " [" + states + " id " + std::to_string(id) + " depth " +
                    std::to_string(depth) + " " + matrix + "]";
        }
        return std::to_string(count) + " records" + text;
    }

    // Lists the records and then the condition groups, each a size, a condition word and an action
    // list. Reading goes straight on from one part to the next; the offset only tells whether
    // groups exist.
    std::string Button2(TBitReader& in, std::vector<std::string>& lines) {
        const uint32_t id = in.U16();
        const uint32_t flags = in.U8();
        const uint32_t actionOffset = in.U16();
        std::string text =
            "id " + std::to_string(id) + (flags & 1 ? " menu " : " ") + ButtonRecords(in, true);
        if (actionOffset == 0)
            return text;
        int groups = 0;
        for (;;) {
            // Taken before the size field because the size counts the whole group: 6 bytes of
            // actions make 2 + 2 + 6 = 10.
            const size_t start = in.Position();
            const uint32_t size = in.U16();
            const uint32_t conditions = in.U16();
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%04X", conditions);
            std::vector<std::string> actionLines;
            lines.push_back("conditions " + std::string(hex) + ": " +
                            ReadActions(in, options_.verbose, actionLines));
            for (const std::string& a : actionLines)
                lines.push_back("  " + a);
            ++groups;
            if (size == 0)
                break;
            // Only compared, not used to skip: the next group is read from where the actions
            // ended.
            if (in.Position() - start != size)
                Problem("button " + std::to_string(id) + ": condition group " +
                        std::to_string(groups) + " declares " + std::to_string(size) +
                        " bytes but holds " + std::to_string(in.Position() - start));
        }
        return text + " " + std::to_string(groups) + " condition groups";
    }

    std::string EditText(TBitReader& in) {
        std::string text = "id " + std::to_string(in.U16());
        text += " bounds " + ReadRect(in);
        const uint32_t flags = in.U16();
        // Two flag bytes were read as one little-endian word, so the first byte is the low half.
        // For 0x2085 first is 0x85, which stands for font, colour and text, and second is 0x20,
        // the layout.
        const uint32_t first = flags & 0xFF;
        const uint32_t second = flags >> 8;
        char hex[24];
        std::snprintf(hex, sizeof hex, " flags 0x%02X 0x%02X", first, second);
        text += hex;
        if (first & 0x01) {
            const uint32_t font = in.U16();
            text += " font " + std::to_string(font) + " height " + std::to_string(in.U16());
        }
        if (first & 0x04) {
            const uint32_t r = in.U8();
            const uint32_t g = in.U8();
            const uint32_t b = in.U8();
            text += " colour " + ColorText(r, g, b, static_cast<int>(in.U8()));
        }
        if (first & 0x02)
            text += " max " + std::to_string(in.U16());
        // The nine layout bytes are not shown but have to be passed over, since the variable name
        // follows them.
        if (second & 0x20) {
            in.U8();
            in.U16();
            in.U16();
            in.U16();
            in.U16();
            text += " layout";
        }
        text += " variable \"" + in.String() + "\"";
        if (first & 0x80)
            text += " text \"" + in.String() + "\"";
        return text;
    }

    // Returns what goes on the tag's own line and puts further lines into lines. Errors from the
    // reader pass through to DumpTags. A case that stops before the end of the content on purpose
    // has to take the rest.
    std::string Details(const TSwfTag& tag, TBitReader& in, int indent,
                        std::vector<std::string>& lines) {
        (void)indent;
        switch (tag.code) {
            case kEnd:
            case kShowFrame:
                return {};
            case 2:
            case 22:
            case 32: {
                const std::string id = "id " + std::to_string(in.U16()) + " ";
                return id + ReadShape(in, tag.code, options_.verbose, lines);
            }
            case 4: {
                const uint32_t id = in.U16();
                const uint32_t depth = in.U16();
                std::string text = "id " + std::to_string(id) + " depth " + std::to_string(depth) +
                                   " " + ReadMatrix(in);
                // This tag has no flag for the colour transform; only bytes left after the matrix
                // tell that there is one.
                if (in.Remaining() > 0)
                    text += " " + ReadColorTransform(in, false);
                return text;
            }
            case 5: {
                const uint32_t id = in.U16();
                return "id " + std::to_string(id) + " depth " + std::to_string(in.U16());
            }
            case 7: {
                const std::string id = "id " + std::to_string(in.U16()) + " ";
                const std::string records = ButtonRecords(in, false);
                std::vector<std::string> actionLines;
                const std::string actions = ReadActions(in, options_.verbose, actionLines);
                lines.insert(lines.end(), actionLines.begin(), actionLines.end());
                return id + records + ", " + actions;
            }
            case 9: {
                const uint32_t r = in.U8();
                const uint32_t g = in.U8();
                return ColorText(r, g, in.U8());
            }
            case 12:
                return ReadActions(in, options_.verbose, lines);
            case 14: {
                const uint32_t id = in.U16();
                const uint32_t format = in.U8();
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", format);
                const uint32_t samples = in.U32();
                in.Take(in.Remaining());
                return "id " + std::to_string(id) + " format " + hex + " samples " +
                       std::to_string(samples);
            }
            case 15: {
                const uint32_t id = in.U16();
                in.Take(in.Remaining());
                return "id " + std::to_string(id);
            }
            case 20:
            case 36:
                return Lossless(tag, in);
            case 21: {
                const uint32_t id = in.U16();
                const TBytes data = in.Take(in.Remaining());
                // A JPEG stream starts with the bytes FF D8. The size is tested first so that
                // short data is reported instead of read past its end.
                if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8)
                    Problem("JPEG " + std::to_string(id) + " does not start with a start-of-image");
                return "id " + std::to_string(id) + " data " + std::to_string(data.size());
            }
            case 26:
                return PlaceObject2(in);
            case 28:
                return "depth " + std::to_string(in.U16());
            case 34:
                return Button2(in, lines);
            case 37:
                return EditText(in);
            case kDefineSprite: {
                const uint32_t id = in.U16();
                const uint32_t frames = in.U16();
                in.Take(in.Remaining());
                return "id " + std::to_string(id) + " frames " + std::to_string(frames);
            }
            case 43:
                return "\"" + in.String() + "\"";
            case 48: {
                const uint32_t id = in.U16();
                const uint32_t flags = in.U8();
                in.U8();
                const uint32_t nameLength = in.U8();
                const TBytes name = in.Take(nameLength);
                const uint32_t glyphs = in.U16();
                in.Take(in.Remaining());
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", flags);
                return "id " + std::to_string(id) + " flags " + hex + " name \"" +
                       std::string(name.begin(), name.end()) + "\" glyphs " +
                       std::to_string(glyphs);
            }
            case 996:
            case 997:
            case 998:
            case 999:
                return "\"" + in.String() + "\"";
            default:
                // Unlisted codes show only their name and length, and taking the content keeps it
                // from being reported as left over.
                in.Take(in.Remaining());
                return {};
        }
    }

    const TDumpOptions& options_;
    TDumpResult& result_;
};

}  // namespace

std::string TagName(int code) {
    static const std::map<int, const char*> names = {
        {0, "End"},
        {1, "ShowFrame"},
        {2, "DefineShape"},
        {4, "PlaceObject"},
        {5, "RemoveObject"},
        {6, "DefineBits"},
        {7, "DefineButton"},
        {8, "JPEGTables"},
        {9, "SetBackgroundColor"},
        {12, "DoAction"},
        {14, "DefineSound"},
        {15, "StartSound"},
        {20, "DefineBitsLossless"},
        {21, "DefineBitsJPEG2"},
        {22, "DefineShape2"},
        {26, "PlaceObject2"},
        {28, "RemoveObject2"},
        {32, "DefineShape3"},
        {34, "DefineButton2"},
        {36, "DefineBitsLossless2"},
        {37, "DefineEditText"},
        {39, "DefineSprite"},
        {43, "FrameLabel"},
        {48, "DefineFont2"},
    };
    const auto found = names.find(code);
    if (found != names.end())
        return found->second;
    // The same range as the string cases in Details; the two have to change together.
    if (code >= 996 && code <= 999)
        return "PrivateString";
    return "Unknown";
}

TDumpResult DumpSwf(TBytes file, const TDumpOptions& options) {
    TDumpResult result;
    TDumper dumper(options, result);
    TSwfHeader header;
    try {
        header = ReadHeader(file);
    } catch (const TSwfFormatError& e) {
        // Without a header there is no place to start reading tags, so the result holds this
        // problem and no text.
        dumper.Problem(e.what());
        return result;
    }
    char line[200];
    // The frame rate is 8.8 fixed point. For 0x0C80 the high byte gives 12 and the low one 128 *
    // 100 / 256 = 50, shown as 12.50.
    std::snprintf(line, sizeof line,
                  "%s version %d, length %u, stage (%d,%d)-(%d,%d) twips, %u.%02u fps, %u frames",
                  header.signature.c_str(), header.version, header.fileLength, header.xMin,
                  header.yMin, header.xMax, header.yMax, header.frameRate88 >> 8,
                  (header.frameRate88 & 0xFF) * 100 / 256, header.frameCount);
    dumper.Line(0, line);
    if (header.fileLength != file.size()) {
        dumper.Problem("header length " + std::to_string(header.fileLength) +
                       " is not the file size " + std::to_string(file.size()));
    }
    try {
        const auto tags = ReadTags(file.subspan(header.size), header.size);
        // Frames inside sprites are not in this number, as DumpSprite checks those against the
        // sprite's own count.
        const int frames = dumper.DumpTags(tags, 0, "");
        if (static_cast<uint32_t>(frames) != header.frameCount) {
            dumper.Problem("header declares " + std::to_string(header.frameCount) +
                           " frames but the movie shows " + std::to_string(frames));
        }
    } catch (const TSwfFormatError& e) {
        dumper.Problem(e.what());
    }
    return result;
}

}  // namespace vidlomar::swfdump
