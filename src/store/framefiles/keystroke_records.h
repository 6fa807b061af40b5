#pragma once
// The ".vqx" keystroke records and the ".vxq" count beside them.
//
// A record is a header of seven little-endian int32 (TKeystrokeHeader order)
// and a zlib block of row records: the row index (int32) and the whole row,
// blue, green, red per pixel. Unchanged pixels hold the key 3, 2, 1; a real
// pixel of the key colour is stored as 4, 2, 1 so that it cannot be taken for
// unchanged. Rows that did not change are absent.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/gfx_types.h"
#include "image/bitmap.h"
#include "image/pixel_rows.h"

namespace vidlomar {

inline constexpr int kKeystrokeHeaderSize = 28;
inline constexpr int kMaxKeystrokeRow = 100000;

// The records of the frame being recorded, written out when the next frame
// starts.
struct TKeystrokeStream {
    std::vector<uint8_t> bytes;
    int count = 0;
    bool Empty() const { return count == 0; }
    void Clear() {
        bytes.clear();
        count = 0;
    }
};

// Compares the grab with the picture last stored and appends a record of the
// changed rows; the changed pixels are copied into `lastPicture`. False,
// appending nothing, when nothing changed. Both must be 24-bit pictures of
// one size (TBitmapFormatError otherwise).
bool AppendKeystrokeRecord(TBitmap& lastPicture, const TBitmap& grabbed, TKeystrokeStream& stream);

// The same record made from a grab's rows as they come, band by band, so
// that a grab need not become a picture first: each row is compared with the
// picture last stored as it is given, and the changes are stored when the
// grab is complete.
class TKeystrokeComparer {
  public:
    // Begins a record against `lastPicture`, a 24-bit picture that must stay
    // until Finish; what was compared before is dropped.
    void Begin(TBitmap& lastPicture);
    // Rows firstRow .. firstRow + count - 1 of the grab, of the picture's
    // width, 3 or 4 bytes a pixel: the bands follow each other from the top.
    // Throws TBitmapFormatError for a band out of its place.
    void Compare(int firstRow, int count, const TPixelRows& rows);
    // Whether every row of the picture was compared.
    bool Complete() const { return last_ && nextRow_ == last_->Height; }
    // Copies the changed pixels into the picture and appends the record to
    // `stream`; false, appending nothing, when nothing changed. Ends the
    // record: the next one begins with Begin.
    bool Finish(TKeystrokeStream& stream);

  private:
    void CompareRow(int y, const uint8_t* grab, int bytesPerPixel);

    TBitmap* last_ = nullptr;
    int nextRow_ = 0;
    // The row records so far: each row index and its row.
    std::vector<uint8_t> rows_;
    std::vector<uint8_t> row_;  // a 32-bit row in 24 bits
    int rowCount_ = 0;
    int firstRow_ = -1;
    int lastRow_ = -1;
    int minX_ = 0;
    int maxX_ = -1;
};

// A record of a ".vqx" file that cannot be read.
class TCorruptKeystrokes : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TKeystrokeRecord {
    TKeystrokeHeader header;
    int firstRow = 0;
    std::vector<uint8_t> rows;  // the inflated row records
};

// Reads the record at `offset` and moves `offset` past it; nothing at the end
// of the data. Each row record is `rowWidth` pixels long (above 0), and row
// indices lie below `pictureHeight`, so what a record unpacks to is bounded
// by the picture it changes: the block is inflated no further than the rows
// its header counts. Throws TCorruptKeystrokes for a header that runs past
// the data, a block that does not inflate or holds more or fewer rows than
// counted, a row index outside 0..100000 or the picture, or rows out of
// order.
std::optional<TKeystrokeRecord> ReadKeystrokeRecord(std::span<const uint8_t> data, size_t& offset,
                                                    int rowWidth,
                                                    int pictureHeight = kMaxKeystrokeRow + 1);

// Writes the records to ".vqx" and their count to ".vxq". Throws TFileError.
void WriteKeystrokeFiles(const std::string& recordsPath, const std::string& countPath,
                         const TKeystrokeStream& stream);
// The number in the ".vxq" file; 0 when it is missing or holds no number.
int ReadKeystrokeCount(const std::string& countPath);

}  // namespace vidlomar
