/*
 * Stores how a newly grabbed picture differs from the last stored one, as deflated records of the
 * changed rows, and reads such records back. A comparer is used in a fixed order: Begin takes the
 * stored picture, Compare takes the grab's rows from the top down in one or more pieces, and
 * Finish appends the record and brings the stored picture up to date. AppendKeystrokeRecord runs
 * all three for a whole grab. Reading checks the block size, the row count and the row indices
 * before a record is returned.
 */
#include "framefiles/keystroke_records.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "bytes/little_endian.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_errors.h"
#include "gfx/zlib_codec.h"

namespace vidlomar {
namespace {

// Marks a pixel of a stored row as unchanged, so applying a record must skip it rather than draw
// it.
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
        // A byte 3 may also be the green or red of a pixel, so only offsets divisible by 3 count:
        // a hit at offset 7 is a green byte, and the scan goes on from 8.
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

// Returns false, with picture and stream left as they were, when nothing changed. The size checks
// come first because the row comparison relies on both buffers having the same layout.
bool AppendKeystrokeRecord(TBitmap& lastPicture, const TBitmap& grabbed, TKeystrokeStream& stream) {
    if (lastPicture.BitsPerPixel != 24 || grabbed.BitsPerPixel != 24 ||
        lastPicture.Width != grabbed.Width || lastPicture.Height != grabbed.Height ||
        lastPicture.Pixels.size() !=
            lastPicture.Stride() * static_cast<size_t>(lastPicture.Height) ||
        grabbed.Pixels.size() != lastPicture.Pixels.size()) {
        throw TBitmapFormatError("keystroke pictures must be 24-bit pictures of one size");
    }
    TKeystrokeComparer comparer;
    comparer.Begin(lastPicture);
    if (grabbed.Height > 0)
        comparer.Compare(0, grabbed.Height, RowsOf(grabbed));
    return comparer.Finish(stream);
}

void TKeystrokeComparer::Begin(TBitmap& lastPicture) {
    if (lastPicture.BitsPerPixel != 24 ||
        lastPicture.Pixels.size() != lastPicture.Stride() * static_cast<size_t>(lastPicture.Height))
        throw TBitmapFormatError("the stored picture of keystroke images must be a 24-bit picture");
    // Only the pointer is kept: the picture must stay alive and unmodified until Finish, which
    // writes the changes into it.
    last_ = &lastPicture;
    nextRow_ = 0;
    rows_.clear();
    rowCount_ = 0;
    firstRow_ = -1;
    lastRow_ = -1;
    // Start values beyond either edge, so the first changed pixel sets both limits.
    minX_ = lastPicture.Width;
    maxX_ = -1;
}

void TKeystrokeComparer::Compare(int firstRow, int count, const TPixelRows& rows) {
    // Rows must follow on without gap or overlap: after rows 0 to 9 the next call has to start at
    // 10. After Finish the pointer is null, so Begin is needed again.
    if (!last_ || firstRow != nextRow_ || count < 0 || count > last_->Height - firstRow ||
        (rows.bytesPerPixel != 3 && rows.bytesPerPixel != 4))
        throw TBitmapFormatError("keystroke grab rows out of order or outside the picture");
    for (int i = 0; i < count; ++i)
        CompareRow(firstRow + i, rows.Row(i), rows.bytesPerPixel);
    nextRow_ = firstRow + count;
}

void TKeystrokeComparer::CompareRow(int y, const uint8_t* grab, int bytesPerPixel) {
    const int width = last_->Width;
    const size_t stride = last_->Stride();
    const uint8_t* last = last_->Row(y);
    if (bytesPerPixel == 4) {
        // Converted while it is in the cache: the comparison of 24-bit rows
        // is the fastest there is.
        row_.resize(stride);
        BgrxToBgrRows(grab, 0, row_.data(), 0, width, 1);
        grab = row_.data();
    }
    // An equal row is unchanged unless it holds the key colour, which the
    // grab then stores as its stand-in.
    if (std::memcmp(grab, last, stride) == 0 && !HasKeyPixel(grab, stride))
        return;
    // The row is appended before it is known to differ; this offset allows taking it back.
    const size_t at = rows_.size();
    Put32(rows_, y);
    rows_.resize(at + 4 + stride);
    uint8_t* out = rows_.data() + at + 4;
    bool changed = false;
    for (int x = 0; x < width; ++x, grab += 3, last += 3, out += 3) {
        const uint8_t* g = IsKey(grab) ? kKeyStandIn : grab;
        if (g[0] == last[0] && g[1] == last[1] && g[2] == last[2]) {
            std::memcpy(out, kKey, 3);
            continue;
        }
        std::memcpy(out, g, 3);
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        changed = true;
    }
    if (!changed) {
        rows_.resize(at);
        return;
    }
    ++rowCount_;
    if (firstRow_ < 0)
        firstRow_ = y;
    // Rows arrive in ascending order, so the latest changed one is also the lowest on the picture.
    lastRow_ = y;
}

bool TKeystrokeComparer::Finish(TKeystrokeStream& stream) {
    TBitmap* const picture = std::exchange(last_, nullptr);
    if (!picture || rowCount_ == 0)
        return false;
    // The picture follows the grab where it changed: every pixel of a row
    // record that is not the key.
    const size_t stride = picture->Stride();
    for (size_t at = 0; at < rows_.size(); at += 4 + stride) {
        const uint8_t* row = rows_.data() + at + 4;
        uint8_t* last = picture->Row(Get32(rows_.data() + at));
        for (size_t x = 0; x < stride; x += 3)
            if (!IsKey(row + x))
                std::memcpy(last + x, row + x, 3);
    }
    std::vector<uint8_t> block;
    AppendDeflatedFast(rows_, block);
    // The order of these seven values must match ReadKeystrokeRecord. Changes in rows 5 and 9,
    // columns 10 to 12, give row count 2, width 3, height 5, then the block size, 9, 10 and 12.
    // Unchanged rows in between are not stored, so the count can be below the height.
    Put32(stream.bytes, rowCount_);
    Put32(stream.bytes, maxX_ - minX_ + 1);
    Put32(stream.bytes, lastRow_ - firstRow_ + 1);
    Put32(stream.bytes, static_cast<int32_t>(block.size()));
    Put32(stream.bytes, lastRow_);
    Put32(stream.bytes, minX_);
    Put32(stream.bytes, maxX_);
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
    // The sign is tested before the cast, as a negative size would turn into a huge one.
    if (header.blockSize < 0 || static_cast<size_t>(header.blockSize) > data.size() - blockStart)
        throw TCorruptKeystrokes("keystroke block runs past the end of the file");
    // Indices are distinct and below this limit, so it bounds the row count too, and with it the
    // memory inflated.
    const int rowLimit = std::min(kMaxKeystrokeRow + 1, pictureHeight);
    if (header.rowCount < 1 || header.rowCount > rowLimit)
        throw TCorruptKeystrokes("keystroke record with a bad row count");
    const size_t count = static_cast<size_t>(header.rowCount);
    const size_t recordBytes = 4 + static_cast<size_t>(rowWidth) * 3;
    // Two rows of 100 pixels must give 2 * (4 + 300) = 608 bytes.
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
        // Strictly ascending order also rules out duplicate rows.
        if (row < 0 || row >= rowLimit || row <= previous)
            throw TCorruptKeystrokes("keystroke row index out of order or range");
        previous = row;
    }
    record.firstRow = Get32(record.rows.data());
    // Moved only once the record has passed, so after a throw the offset still points at the
    // failed record.
    offset = blockStart + static_cast<size_t>(header.blockSize);
    return record;
}

void WriteKeystrokeFiles(const std::string& recordsPath, const std::string& countPath,
                         const TKeystrokeStream& stream) {
    const std::string_view piece(reinterpret_cast<const char*>(stream.bytes.data()),
                                 stream.bytes.size());
    // The records go first: if this write throws, the count file is not touched.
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
    // from_chars does not skip leading white space itself.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return 0;
    int count = 0;
    const auto [end, ec] = std::from_chars(text.data() + begin, text.data() + text.size(), count);
    (void)end;
    // "12" followed by other text gives 12; a negative number, no number or one too large for an
    // int gives 0.
    return ec == std::errc() && count > 0 ? count : 0;
}

}  // namespace vidlomar
