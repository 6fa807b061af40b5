#include "framefiles/keystroke_records.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "bytes/little_endian.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_errors.h"
#include "gfx/zlib_codec.h"

namespace vidlomar {
namespace {

constexpr uint8_t kKey[3] = {3, 2, 1};         // blue, green, red
constexpr uint8_t kKeyStandIn[3] = {4, 2, 1};  // a real pixel of the key colour

bool IsKey(const uint8_t* p) {
    return p[0] == kKey[0] && p[1] == kKey[1] && p[2] == kKey[2];
}

// Whether a row holds a key coloured pixel. memchr does the scan, as most rows
// have no byte 3 at all.
bool HasKeyPixel(const uint8_t* row, size_t bytes) {
    const uint8_t* p = row;
    const uint8_t* end = row + bytes;
    while (p < end) {
        p = static_cast<const uint8_t*>(std::memchr(p, kKey[0], static_cast<size_t>(end - p)));
        if (!p)
            return false;
        const size_t at = static_cast<size_t>(p - row);
        if (at % 3 == 0 && at + 3 <= bytes && IsKey(p))
            return true;
        ++p;
    }
    return false;
}

void Put32(std::vector<uint8_t>& out, int32_t value) {
    AppendLE32(out, static_cast<uint32_t>(value));
}
int32_t Get32(const uint8_t* p) {
    return ReadLE32Signed(p);
}

}  // namespace

bool AppendKeystrokeRecord(TBitmap& lastPicture, TBitmap& grabbed, TKeystrokeStream& stream) {
    if (lastPicture.BitsPerPixel != 24 || grabbed.BitsPerPixel != 24 ||
        lastPicture.Width != grabbed.Width || lastPicture.Height != grabbed.Height ||
        lastPicture.Pixels.size() !=
            lastPicture.Stride() * static_cast<size_t>(lastPicture.Height) ||
        grabbed.Pixels.size() != lastPicture.Pixels.size()) {
        throw TBitmapFormatError("keystroke pictures must be 24-bit pictures of one size");
    }
    const int width = grabbed.Width;
    const size_t stride = grabbed.Stride();
    std::vector<uint8_t> rowBuffer(stride);
    std::vector<uint8_t> rows;
    int rowCount = 0, firstRow = -1, lastRow = -1, minX = width, maxX = -1;

    for (int y = 0; y < grabbed.Height; ++y) {
        uint8_t* grab = grabbed.Row(y);
        uint8_t* last = lastPicture.Row(y);
        // An equal row is unchanged unless it holds the key colour, which the
        // grab then stores as its stand-in.
        if (std::memcmp(grab, last, stride) == 0 && !HasKeyPixel(grab, stride))
            continue;
        bool changed = false;
        for (int x = 0; x < width; ++x) {
            uint8_t* g = grab + static_cast<size_t>(x) * 3;
            uint8_t* l = last + static_cast<size_t>(x) * 3;
            uint8_t* out = rowBuffer.data() + static_cast<size_t>(x) * 3;
            if (IsKey(g))
                std::memcpy(g, kKeyStandIn, 3);
            if (g[0] == l[0] && g[1] == l[1] && g[2] == l[2]) {
                std::memcpy(out, kKey, 3);
                continue;
            }
            std::memcpy(l, g, 3);
            std::memcpy(out, g, 3);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            changed = true;
        }
        if (!changed)
            continue;
        ++rowCount;
        if (firstRow < 0)
            firstRow = y;
        lastRow = y;
        Put32(rows, y);
        rows.insert(rows.end(), rowBuffer.begin(), rowBuffer.end());
    }
    if (rowCount == 0)
        return false;

    std::vector<uint8_t> block;
    AppendDeflatedFast(rows, block);
    Put32(stream.bytes, rowCount);
    Put32(stream.bytes, maxX - minX + 1);
    Put32(stream.bytes, lastRow - firstRow + 1);
    Put32(stream.bytes, static_cast<int32_t>(block.size()));
    Put32(stream.bytes, lastRow);
    Put32(stream.bytes, minX);
    Put32(stream.bytes, maxX);
    stream.bytes.insert(stream.bytes.end(), block.begin(), block.end());
    ++stream.count;
    return true;
}

std::optional<TKeystrokeRecord> ReadKeystrokeRecord(std::span<const uint8_t> data, size_t& offset,
                                                    int rowWidth, int pictureHeight) {
    if (offset >= data.size())
        return std::nullopt;
    if (rowWidth < 1)
        throw TCorruptKeystrokes("keystroke records without a picture to change");
    if (data.size() - offset < static_cast<size_t>(kKeystrokeHeaderSize))
        throw TCorruptKeystrokes("keystroke header runs past the end of the file");
    const uint8_t* h = data.data() + offset;
    TKeystrokeRecord record;
    record.header = TKeystrokeHeader{Get32(h),      Get32(h + 4),  Get32(h + 8), Get32(h + 12),
                                     Get32(h + 16), Get32(h + 20), Get32(h + 24)};
    const TKeystrokeHeader& header = record.header;
    const size_t blockStart = offset + kKeystrokeHeaderSize;
    if (header.blockSize < 0 || static_cast<size_t>(header.blockSize) > data.size() - blockStart)
        throw TCorruptKeystrokes("keystroke block runs past the end of the file");
    const int rowLimit = std::min(kMaxKeystrokeRow + 1, pictureHeight);
    if (header.rowCount < 1 || header.rowCount > rowLimit)
        throw TCorruptKeystrokes("keystroke record with a bad row count");
    const size_t count = static_cast<size_t>(header.rowCount);
    const size_t recordBytes = 4 + static_cast<size_t>(rowWidth) * 3;
    const size_t rowsBytes = count * recordBytes;
    try {
        // One byte more than counted tells a block that holds more.
        AppendInflated(data.subspan(blockStart, static_cast<size_t>(header.blockSize)), record.rows,
                       rowsBytes + 1);
    } catch (const TZlibError& e) {
        throw TCorruptKeystrokes(std::string("keystroke block does not inflate: ") + e.what());
    }
    if (record.rows.size() != rowsBytes)
        throw TCorruptKeystrokes("keystroke rows do not match the header");
    int previous = -1;
    for (size_t i = 0; i < count; ++i) {
        const int32_t row = Get32(record.rows.data() + i * recordBytes);
        if (row < 0 || row >= rowLimit || row <= previous)
            throw TCorruptKeystrokes("keystroke row index out of order or range");
        previous = row;
    }
    record.firstRow = Get32(record.rows.data());
    offset = blockStart + static_cast<size_t>(header.blockSize);
    return record;
}

void WriteKeystrokeFiles(const std::string& recordsPath, const std::string& countPath,
                         const TKeystrokeStream& stream) {
    const std::string_view piece(reinterpret_cast<const char*>(stream.bytes.data()),
                                 stream.bytes.size());
    WriteFileAtomically(recordsPath, std::span<const std::string_view>(&piece, 1));
    WriteFileAtomically(countPath, std::to_string(stream.count) + "\n");
}

int ReadKeystrokeCount(const std::string& countPath) {
    // The file holds one number: what follows the first few bytes is not read.
    constexpr uint64_t kCountTextBytes = 32;
    std::string text;
    try {
        text = TReadableFile(countPath).Read(0, kCountTextBytes);
    } catch (const TFileError&) {
        return 0;  // missing, or not a file: no images
    }
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return 0;
    int count = 0;
    const auto [end, ec] = std::from_chars(text.data() + begin, text.data() + text.size(), count);
    (void)end;
    return ec == std::errc() && count > 0 ? count : 0;
}

}  // namespace vidlomar
