#pragma once
// TSWFLowLib: the lowest layer of the SWF writer. Collects a whole movie in
// memory as finished tags, offers the byte and bit-field writers every record
// is built from, frames each tag with its record header, hands out character
// ids, counts frames and writes the uncompressed file (signature "FWS").
//
// Every other writer class holds a reference to one TSWFLowLib and writes
// into its open tag. Not thread-safe. All multi-byte values little-endian;
// bit fields most significant bit first.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "writer/swf_body_buffer.h"
#include "writer/swf_types.h"

namespace vidlomar {

using TByteSpan = std::span<const uint8_t>;

class TSWFLowLib {
  public:
    static constexpr int kNoTag = -1;

    TSWFLowLib() = default;
    TSWFLowLib(const TSWFLowLib&) = delete;
    TSWFLowLib& operator=(const TSWFLowLib&) = delete;

    // Byte writers; all append to the open tag. Values keep their low bits.
    void WriteU8(uint32_t value);
    void WriteU16(uint32_t value);
    void WriteU32(uint32_t value);
    // The bytes as they are (the movie's 8-bit code page; convert UTF-8 text
    // with Utf8ToCp1256 first), then a zero byte.
    void WriteString(std::string_view bytes);
    void WriteRGB(uint8_t red, uint8_t green, uint8_t blue);
    void WriteRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // `color` is 0x00BBGGRR; writes red, green, blue, then `alpha`.
    void WriteColorAlpha(uint32_t color, uint8_t alpha);
    // Copies the bytes in without counting them in bytesWritten().
    void AppendStream(TByteSpan bytes);

    // Bit writers. Pending bits reach the tag a whole byte at a time.
    void ResetBits();
    void WriteBit(bool flag);
    // The low `width` bits of `value` (1-32), highest first.
    void WriteUBits(int width, uint32_t value);
    // Two's complement in `width` bits.
    void WriteSBits(int width, int32_t value);
    void FlushBits();
    // Bits a field needs: 0 for unsigned 0, else 1 + the highest set bit of
    // |value| (bits 0-30), plus a sign bit when signed. -256 signed is 10.
    static int BitWidth(int32_t value, bool isSigned);
    static int MaxBitWidth(std::initializer_list<int32_t> values, bool isSigned);
    // `width` when a `countBits`-bit count field holds it (at most 31 for
    // the 5-bit counts of RECT, MATRIX and MoveTo); else throws
    // TSwfLimitError, as a wrapped count would garble the rest of the record.
    static int FittingWidth(int width, int countBits);
    // RECT: xMin, xMax, yMin, yMax in one signed width; byte-aligned.
    void WriteRect(Twips xMin, Twips yMin, Twips xMax, Twips yMax);

    // Tags never nest. BeginTag while a tag is open, or EndTag while none is,
    // only records errorCode() -1 and errorText(); the writer goes on.
    void BeginTag(int code);
    void EndTag();
    // Closes the open tag with `tail` as the last bytes of its content. The
    // tail goes straight from the caller's buffer into the body, so a large
    // payload (bitmap data, a sprite's tags) is copied once.
    void EndTag(std::initializer_list<TByteSpan> tail);
    int OpenTag() const { return openTag_; }
    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }

    // Movie. Sizes in twips; the stage starts at (40, 40) twips.
    void SetHeader(Twips width, Twips height, int frameRate, uint8_t version);
    // The most frames the header's (and a sprite's) 16-bit count holds.
    static constexpr int kMaxFrameCount = 65535;
    // Throws TSwfLimitError for the frame past kMaxFrameCount, so that a
    // count that would wrap is never written.
    void CountFrame();
    // 1, 2, 3, ... shared by every kind of character of the movie.
    int NextCharacterId() { return nextId_++; }
    void WriteFrameLabel(std::string_view name);

    // Writes the 21-byte header and the body beside `fileName`, then renames
    // it over the file, and empties the body. A tag left open is discarded.
    // Throws TFileError when the file cannot be written (no file or half file
    // is then left, and the body is kept for another attempt), TSwfLimitError
    // when the stage does not fit the header.
    void SaveToFile(const std::string& fileName);
    int64_t EstimatedFileSize() const { return static_cast<int64_t>(body_.size()) + 23; }

    void MarkFrames() { frameMark_ = frameCount_; }
    bool FramesSinceMarkAtLeast(int frames) const { return frameCount_ - frameMark_ >= frames; }
    // MarkSize remembers the body size, frame count and sound bytes;
    // SizeSinceMark returns the body's growth since then, less the bytes
    // left out of the figures, sets framesSinceMark() and
    // soundBytesSinceMark(), and marks again.
    void MarkSize();
    int64_t SizeSinceMark();
    int FramesSinceMark() const { return framesSinceMark_; }
    int64_t SoundBytesSinceMark() const { return soundBytesSinceMark_; }

    // The finished tags; a sprite body's writer hands these to AddSprite.
    const TSwfBodyBuffer& Body() const { return body_; }
    const std::vector<uint8_t>& TagBuffer() const { return tagBuffer_; }
    int FrameCount() const { return frameCount_; }
    // Content bytes of every DefineSound tag so far.
    int64_t SoundBytes() const { return soundBytes_; }
    // Body bytes that only a preview movie carries (its frame marks), so
    // that its sizes and rates are those of the movie it previews.
    void LeaveOutOfFigures(int64_t bytes) { leftOutBytes_ += bytes; }
    int64_t LeftOutBytes() const { return leftOutBytes_; }
    // Bytes written through WriteU8 since creation; never reset.
    int64_t BytesWritten() const { return bytesWritten_; }
    Twips FrameWidth() const { return frameWidth_; }
    Twips FrameHeight() const { return frameHeight_; }
    int FrameRate() const { return frameRate_; }
    uint8_t Version() const { return version_; }

    // NumFillBits and NumLineBits of the shape being written.
    void SetStyleBits(int fillBits, int lineBits) {
        fillBits_ = fillBits;
        lineBits_ = lineBits;
    }
    int FillBits() const { return fillBits_; }
    int LineBits() const { return lineBits_; }

  private:
    void WriteHeaderTo();

    std::vector<uint8_t> tagBuffer_;
    TSwfBodyBuffer body_;
    int openTag_ = kNoTag;
    int errorCode_ = 0;
    std::string errorText_;
    uint32_t bitMask_ = 0x80;
    uint32_t bitAccumulator_ = 0;
    int64_t bytesWritten_ = 0;
    int nextId_ = 1;
    int frameCount_ = 0;
    int64_t soundBytes_ = 0;
    int fillBits_ = 0;
    int lineBits_ = 0;
    uint8_t version_ = 0;
    Twips frameWidth_;
    Twips frameHeight_;
    int frameRate_ = 0;
    int frameMark_ = 0;
    int64_t sizeMarkBody_ = 0;
    int sizeMarkFrames_ = 0;
    int64_t sizeMarkSound_ = 0;
    int64_t sizeMarkLeftOut_ = 0;
    int64_t leftOutBytes_ = 0;
    int framesSinceMark_ = 0;
    int64_t soundBytesSinceMark_ = 0;
};

}  // namespace vidlomar
