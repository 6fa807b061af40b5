/*
 * Decodes the records inside tags into text: colours, rectangles, matrices, colour transforms,
 * shapes and action lists. Each reader expects the TBitReader at its record's start and leaves it
 * just behind the record, because the caller goes straight on with the next field. Values that are
 * not shown are therefore still read. Bit-packed records end with an Align so that byte fields can
 * follow.
 */
#include "swf_dump_records.h"

#include <cstdio>
#include <map>

namespace vidlomar::swfdump {
namespace {

// Shows a 16.16 fixed-point number with four significant digits: 98304 / 65536 gives 1.5, and
// 21845 gives 0.3333.
std::string Fixed16Text(int32_t raw) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", raw / 65536.0);
    return buffer;
}

std::string ReadColor(TBitReader& in, bool withAlpha) {
    const uint32_t r = in.U8();
    const uint32_t g = in.U8();
    const uint32_t b = in.U8();
    return ColorText(r, g, b, withAlpha ? static_cast<int>(in.U8()) : -1);
}

// A count byte of 0xFF means that a 16-bit count follows, except in tag 2, where it is the count
// 255 itself.
size_t StyleCount(TBitReader& in, int code) {
    size_t count = in.U8();
    if (count == 0xFF && code != 2)
        count = in.U16();
    return count;
}

// Only the colours of tag 32 carry alpha. Reading them with the wrong length would put the styles
// after them out of step.
std::string ReadFillStyles(TBitReader& in, int code) {
    const bool alpha = code == 32;
    const size_t count = StyleCount(in, code);
    std::string text = "fills [";
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ", ";
        const uint32_t type = in.U8();
        if (type == 0x00) {
            text += "solid " + ReadColor(in, alpha);
        } else if (type == 0x10 || type == 0x12 || type == 0x13) {
            text += "gradient " + ReadMatrix(in);
            // The low four bits are the number of points, each a byte and a colour. They are read
            // only to get past them.
            const uint32_t points = in.U8() & 0x0F;
            for (uint32_t p = 0; p < points; ++p) {
                in.U8();
                ReadColor(in, alpha);
            }
            if (type == 0x13)
                in.U16();
        } else if (type >= 0x40 && type <= 0x43) {
            static const char* const kKinds[] = {"tiled", "clipped", "tiled-hard", "clipped-hard"};
            const uint32_t bitmap = in.U16();
            text += std::string(kKinds[type - 0x40]) + " bitmap " + std::to_string(bitmap) + " " +
                    ReadMatrix(in);
        } else {
            // The length of an unknown style is not known, so nothing after it could be read; the
            // error ends this tag's decoding.
            throw TSwfFormatError("Unknown fill style type " + std::to_string(type), in.Offset());
        }
    }
    return text + "]";
}

std::string ReadLineStyles(TBitReader& in, int code) {
    const bool alpha = code == 32;
    const size_t count = StyleCount(in, code);
    std::string text = "lines [";
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ", ";
        const uint32_t width = in.U16();
        text += std::to_string(width) + "tw " + ReadColor(in, alpha);
    }
    return text + "]";
}

const std::map<int, const char*>& ActionNames() {
    static const std::map<int, const char*> names = {
        {0x04, "NextFrame"},     {0x05, "PreviousFrame"},
        {0x06, "Play"},          {0x07, "Stop"},
        {0x08, "ToggleQuality"}, {0x09, "StopSounds"},
        {0x0A, "Add"},           {0x0B, "Subtract"},
        {0x0C, "Multiply"},      {0x0D, "Divide"},
        {0x0E, "Equals"},        {0x0F, "Less"},
        {0x10, "And"},           {0x11, "Or"},
        {0x12, "Not"},           {0x13, "StringEquals"},
        {0x14, "StringLength"},  {0x15, "StringExtract"},
        {0x17, "Pop"},           {0x18, "ToInteger"},
        {0x1C, "GetVariable"},   {0x1D, "SetVariable"},
        {0x20, "SetTarget2"},    {0x21, "StringAdd"},
        {0x22, "GetProperty"},   {0x23, "SetProperty"},
        {0x24, "CloneSprite"},   {0x25, "RemoveSprite"},
        {0x26, "Trace"},         {0x27, "StartDrag"},
        {0x28, "EndDrag"},       {0x29, "StringLess"},
        {0x30, "RandomNumber"},  {0x31, "MBStringLength"},
        {0x32, "CharToAscii"},   {0x33, "AsciiToChar"},
        {0x34, "GetTime"},       {0x35, "MBStringExtract"},
        {0x36, "MBCharToAscii"}, {0x37, "MBAsciiToChar"},
        {0x81, "GotoFrame"},     {0x83, "GetURL"},
        {0x8A, "WaitForFrame"},  {0x8B, "SetTarget"},
        {0x8C, "GoToLabel"},     {0x8D, "WaitForFrame2"},
        {0x96, "Push"},          {0x99, "Jump"},
        {0x9A, "GetURL2"},       {0x9D, "If"},
        {0x9E, "Call"},          {0x9F, "GotoFrame2"},
    };
    return names;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Gets a reader over just this action's data. Codes without a case give no arguments, and data
// left unread does not matter, since ReadActions has already moved past it.
std::string ActionArguments(int code, TBitReader& data) {
    switch (code) {
        case 0x81:
            return std::to_string(data.U16());
        case 0x83: {
            const std::string url = data.String();
            return Quoted(url) + " " + Quoted(data.String());
        }
        case 0x8A: {
            const uint32_t frame = data.U16();
            return std::to_string(frame) + " skip " + std::to_string(data.U8());
        }
        case 0x8B:
        case 0x8C:
            return Quoted(data.String());
        case 0x96: {
            std::string text;
            while (data.Remaining() > 0) {
                const uint32_t type = data.U8();
                if (!text.empty())
                    text += ", ";
                if (type == 0) {
                    text += Quoted(data.String());
                } else if (type == 1) {
                    text += "float " + std::to_string(data.U32());
                } else if (type == 4 || type == 8) {
                    text += (type == 4 ? "register " : "constant ") + std::to_string(data.U8());
                } else {
                    text += "type " + std::to_string(type);
                    // The size of an unknown type is not known, so the rest is taken, which also
                    // ends the loop.
                    data.Take(data.Remaining());
                }
            }
            return text;
        }
        case 0x99:
        case 0x9D:
            return "offset " + std::to_string(data.S16());
        case 0x9A:
        case 0x9F:
            return "flags " + std::to_string(data.U8());
        default:
            return {};
    }
}

}  // namespace

// A negative alpha means there is none: 255, 128, 0 with -1 gives #ff8000, while alpha 0 gives
// #ff800000.
std::string ColorText(uint32_t red, uint32_t green, uint32_t blue, int alpha) {
    char buffer[16];
    if (alpha < 0)
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", red, green, blue);
    else
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", red, green, blue, alpha);
    return buffer;
}

// The file has both x values before both y values, all with the width given in the first five
// bits; the text shows corners instead, so 0, 11000, 0, 8000 becomes (0,0)-(11000,8000).
std::string ReadRect(TBitReader& in) {
    in.Align();
    const int bits = static_cast<int>(in.UBits(5));
    const int32_t xMin = in.SBits(bits);
    const int32_t xMax = in.SBits(bits);
    const int32_t yMin = in.SBits(bits);
    const int32_t yMax = in.SBits(bits);
    in.Align();
    return "(" + std::to_string(xMin) + "," + std::to_string(yMin) + ")-(" + std::to_string(xMax) +
           "," + std::to_string(yMax) + ")";
}

// Scale and rotation are optional, each behind its own bit, and each pair has its own width field.
// The translation is always there and holds whole units, not fixed-point numbers.
std::string ReadMatrix(TBitReader& in) {
    in.Align();
    std::string text = "matrix[";
    if (in.Bit()) {
        const int bits = static_cast<int>(in.UBits(5));
        const int32_t sx = in.SBits(bits);
        text += "scale " + Fixed16Text(sx) + "," + Fixed16Text(in.SBits(bits)) + " ";
    }
    if (in.Bit()) {
        const int bits = static_cast<int>(in.UBits(5));
        const int32_t r0 = in.SBits(bits);
        text += "rotate " + Fixed16Text(r0) + "," + Fixed16Text(in.SBits(bits)) + " ";
    }
    const int bits = static_cast<int>(in.UBits(5));
    const int32_t tx = in.SBits(bits);
    text += "translate " + std::to_string(tx) + "," + std::to_string(in.SBits(bits)) + "]";
    in.Align();
    return text;
}

std::string ReadColorTransform(TBitReader& in, bool withAlpha) {
    in.Align();
    // The add bit comes first, but the mult terms are stored before the add terms, so mult has to
    // be read first below. Both share one width.
    const bool hasAdd = in.Bit();
    const bool hasMult = in.Bit();
    const int bits = static_cast<int>(in.UBits(4));
    const int terms = withAlpha ? 4 : 3;
    const auto readTerms = [&] {
        std::string t;
        for (int i = 0; i < terms; ++i)
            t += (i ? "," : "") + std::to_string(in.SBits(bits));
        return t;
    };
    std::string text = "cxform[";
    if (hasMult)
        text += "mult " + readTerms();
    if (hasAdd)
        text += std::string(hasMult ? " " : "") + "add " + readTerms();
    in.Align();
    return text + "]";
}

// Reads the styles and then a bit stream of records, which are always counted but listed only when
// verbose. Records follow each other bit by bit without alignment, except where one brings new
// styles.
std::string ReadShape(TBitReader& in, int code, bool verbose, std::vector<std::string>& lines) {
    // Each read its own statement: the operands of + are not read in order.
    std::string text = "bounds " + ReadRect(in);
    text += " " + ReadFillStyles(in, code);
    text += " " + ReadLineStyles(in, code);
    int fillBits = static_cast<int>(in.UBits(4));
    int lineBits = static_cast<int>(in.UBits(4));
    int changes = 0;
    int edges = 0;
    for (;;) {
        if (in.Bit()) {
            const bool straight = in.Bit();
            // The width is stored less two, so a stored 3 means 5 bits a value.
            const int bits = static_cast<int>(in.UBits(4)) + 2;
            std::string edge;
            if (straight) {
                // A general line has both deltas. Otherwise one more bit tells which single delta
                // is stored, 1 for vertical, and the other stays 0.
                const bool general = in.Bit();
                int32_t dx = 0;
                int32_t dy = 0;
                if (general) {
                    dx = in.SBits(bits);
                    dy = in.SBits(bits);
                } else if (in.Bit()) {
                    dy = in.SBits(bits);
                } else {
                    dx = in.SBits(bits);
                }
                edge = "edge " + std::to_string(dx) + "," + std::to_string(dy);
            } else {
                const int32_t cx = in.SBits(bits);
                const int32_t cy = in.SBits(bits);
                const int32_t ax = in.SBits(bits);
                const int32_t ay = in.SBits(bits);
                edge = "curve " + std::to_string(cx) + "," + std::to_string(cy) + " " +
                       std::to_string(ax) + "," + std::to_string(ay);
            }
            ++edges;
            if (verbose)
                lines.push_back(edge);
            continue;
        }
        // Five zero flags end the shape, so a style change that changes nothing cannot occur.
        const uint32_t flags = in.UBits(5);
        if (flags == 0)
            break;
        ++changes;
        std::string change = "style change";
        if (flags & 0x01) {
            const int bits = static_cast<int>(in.UBits(5));
            const int32_t x = in.SBits(bits);
            change += " move " + std::to_string(x) + "," + std::to_string(in.SBits(bits));
        }
        if (flags & 0x02)
            change += " fill0 " + std::to_string(in.UBits(fillBits));
        if (flags & 0x04)
            change += " fill1 " + std::to_string(in.UBits(fillBits));
        if (flags & 0x08)
            change += " line " + std::to_string(in.UBits(lineBits));
        // This must come last: the indices above are still read with the old widths, which are
        // replaced only after the new styles. The styles start on a byte boundary, hence the
        // Align.
        if (flags & 0x10) {
            in.Align();
            change += " new " + ReadFillStyles(in, code);
            change += " " + ReadLineStyles(in, code);
            fillBits = static_cast<int>(in.UBits(4));
            lineBits = static_cast<int>(in.UBits(4));
        }
        if (verbose)
            lines.push_back(change);
    }
    // Drops the bits left in the last byte so that the caller goes on at a whole byte.
    in.Align();
    return text + " records: " + std::to_string(changes) + " style changes, " +
           std::to_string(edges) + " edges, end";
}

// Reads actions up to a zero code. The returned text has the count and at most the first four
// actions; with verbose set every action also goes into lines.
std::string ReadActions(TBitReader& in, bool verbose, std::vector<std::string>& lines) {
    int count = 0;
    std::string names;
    for (;;) {
        const int code = static_cast<int>(in.U8());
        if (code == 0)
            break;
        ++count;
        const auto found = ActionNames().find(code);
        std::string line = found != ActionNames().end() ? found->second : "Action";
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", code);
        line += std::string("(") + hex + ")";
        // Codes from 0x80 on have a 16-bit length and data; lower ones are the code byte alone.
        if (code >= 0x80) {
            const size_t length = in.U16();
            // Noted before Take moves the reader, so it is where the data starts. The separate
            // reader keeps arguments within the declared length, and in goes on behind it whatever
            // they contain.
            const size_t at = in.Offset();
            TBitReader data(in.Take(length), at);
            const std::string args = ActionArguments(code, data);
            if (!args.empty())
                line += " " + args;
        }
        if (verbose)
            lines.push_back(line);
        if (count <= 4)
            names += (count > 1 ? ", " : "") + line;
    }
    if (count > 4)
        names += ", ...";
    return std::to_string(count) + " actions" + (count ? ": " + names : "");
}

}  // namespace vidlomar::swfdump
