/*
 * Gathers a movie as finished tags in one body and writes it out behind a file header. Byte and
 * bit writers fill a buffer for the open tag; EndTag prefixes its length, which is known only
 * then, and moves the result to the body. Bit fields share one mask and accumulator, so a record
 * starts with ResetBits and ends with FlushBits. SaveToFile reuses the tag buffer for the header,
 * because the file length and frame count are final only at that point.
 */
#include "writer/swf_low_lib.h"

#include <algorithm>
#include <string>

#include "fs/file_bytes.h"
#include "writer/swf_errors.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {
namespace {

// The header's RECT keeps 16-bit fields while the stage fits them (up to
// 1636 pixels a side); a larger stage, such as a 1920-pixel screen, gets the
// signed width it needs, as players read the field width from the RECT.
constexpr int kHeaderRectBits = 16;
// The RECT stores its field width in five bits, so 31 is the largest width it can state.
constexpr int kHeaderRectMaxBits = 31;
constexpr int32_t kStageOrigin = 40;

std::string_view AsChars(TByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

void TSWFLowLib::WriteU8(uint32_t value) {
    tagBuffer_.push_back(static_cast<uint8_t>(value));
    ++bytesWritten_;
}

void TSWFLowLib::WriteU16(uint32_t value) {
    WriteU8(value);
    WriteU8(value >> 8);
}

void TSWFLowLib::WriteU32(uint32_t value) {
    WriteU16(value);
    WriteU16(value >> 16);
}

void TSWFLowLib::WriteString(std::string_view bytes) {
    for (const char c : bytes)
        WriteU8(static_cast<uint8_t>(c));
    WriteU8(0);
}

void TSWFLowLib::WriteRGB(uint8_t red, uint8_t green, uint8_t blue) {
    WriteU8(red);
    WriteU8(green);
    WriteU8(blue);
}

void TSWFLowLib::WriteRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    WriteRGB(red, green, blue);
    WriteU8(alpha);
}

void TSWFLowLib::WriteColorAlpha(uint32_t color, uint8_t alpha) {
    WriteRGBA(RedOf(color), GreenOf(color), BlueOf(color), alpha);
}

void TSWFLowLib::AppendStream(TByteSpan bytes) {
    tagBuffer_.insert(tagBuffer_.end(), bytes.begin(), bytes.end());
}

// Drops pending bits without writing them; call FlushBits first where they matter.
void TSWFLowLib::ResetBits() {
    bitMask_ = 0x80;
    bitAccumulator_ = 0;
}

// The mask walks from the top bit down, and the eighth bit sends the byte out. Writing 1, 0, 1 and
// then flushing gives 0xA0.
void TSWFLowLib::WriteBit(bool flag) {
    if (flag)
        bitAccumulator_ |= bitMask_;
    bitMask_ >>= 1;
    if (bitMask_ == 0) {
        WriteU8(bitAccumulator_);
        ResetBits();
    }
}

void TSWFLowLib::WriteUBits(int width, uint32_t value) {
    for (int bit = width - 1; bit >= 0; --bit)
        WriteBit((value >> bit) & 1u);
}

void TSWFLowLib::WriteSBits(int width, int32_t value) {
    WriteUBits(width, static_cast<uint32_t>(value));
}

// A mask of 0x80 means no bit is pending, so a flush on a byte boundary adds nothing. Otherwise
// the unused low bits go out as zeros.
void TSWFLowLib::FlushBits() {
    if (bitMask_ != 0x80) {
        WriteU8(bitAccumulator_);
        ResetBits();
    }
}

int TSWFLowLib::BitWidth(int32_t value, bool isSigned) {
    // Negating in unsigned arithmetic avoids the signed overflow that the lowest int32_t would
    // cause.
    const uint32_t magnitude =
        (value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value)) &
        0x7FFFFFFFu;
    int width = 0;
    for (int bit = 30; bit >= 0; --bit) {
        if (magnitude & (1u << bit)) {
            width = bit + 1;
            break;
        }
    }
    return isSigned ? width + 1 : width;
}

int TSWFLowLib::MaxBitWidth(std::initializer_list<int32_t> values, bool isSigned) {
    int width = 0;
    for (const int32_t v : values) {
        const int w = BitWidth(v, isSigned);
        if (w > width)
            width = w;
    }
    return width;
}

int TSWFLowLib::FittingWidth(int width, int countBits) {
    // With 5 count bits the bound is 32: a width of 31 passes and 32 throws.
    if (width >= (1 << countBits)) {
        throw TSwfLimitError(TSwfLimitError::TLimit::Size,
                             "A value of " + std::to_string(width) +
                                 " bits does not fit a bit count of " + std::to_string(countBits) +
                                 " bits");
    }
    return width;
}

void TSWFLowLib::WriteRect(Twips xMin, Twips yMin, Twips xMax, Twips yMax) {
    // One width serves all four fields, so the widest value decides. For (0, 0, 2000, 1000), 2000
    // needs 11 bits plus the sign, giving 12; the record takes 5 + 4 * 12 = 53 bits, padded to 7
    // bytes.
    const int bits = FittingWidth(
        MaxBitWidth({xMin.Value(), yMin.Value(), xMax.Value(), yMax.Value()}, true), 5);
    ResetBits();
    WriteUBits(5, static_cast<uint32_t>(bits));
    WriteSBits(bits, xMin.Value());
    WriteSBits(bits, xMax.Value());
    WriteSBits(bits, yMin.Value());
    WriteSBits(bits, yMax.Value());
    FlushBits();
}

void TSWFLowLib::BeginTag(int code) {
    // The tag already open keeps its code and content, and later writes go on into it.
    if (openTag_ != kNoTag) {
        errorCode_ = -1;
        errorText_ = "Already encoding a tag";
        return;
    }
    openTag_ = code;
    errorCode_ = 0;
    errorText_.clear();
}

void TSWFLowLib::EndTag() {
    EndTag({});
}

void TSWFLowLib::EndTag(std::initializer_list<TByteSpan> tail) {
    if (openTag_ == kNoTag) {
        errorCode_ = -1;
        errorText_ = "Was not encoding a tag";
        return;
    }
    const int code = openTag_;
    openTag_ = kNoTag;
    // The tail counts towards the length although it never enters the tag buffer.
    size_t length = tagBuffer_.size();
    for (const TByteSpan piece : tail)
        length += piece.size();

    uint8_t header[6];
    size_t headerSize = 2;
    const uint32_t codeField = static_cast<uint32_t>(code) << 6;
    // The short header packs the code above a 6-bit length: code 9 with 3 bytes gives 0x0243,
    // stored as 43 02. A length field of 0x3F announces a 32-bit length after it, so content of
    // exactly 63 bytes must already take the long form.
    if (length < 0x3F) {
        const uint32_t h = codeField | static_cast<uint32_t>(length);
        header[0] = static_cast<uint8_t>(h);
        header[1] = static_cast<uint8_t>(h >> 8);
    } else {
        const uint32_t h = codeField | 0x3Fu;
        header[0] = static_cast<uint8_t>(h);
        header[1] = static_cast<uint8_t>(h >> 8);
        const auto n = static_cast<uint32_t>(length);
        for (int i = 0; i < 4; ++i)
            header[2 + i] = static_cast<uint8_t>(n >> (8 * i));
        headerSize = 6;
    }
    body_.Reserve(body_.size() + headerSize + length);
    body_.Append({header, headerSize});
    body_.Append(tagBuffer_);
    for (const TByteSpan piece : tail)
        body_.Append(piece);
    // Counts the content only, without the tag's 2 or 6 header bytes.
    if (code == swf_tag::kDefineSound)
        soundBytes_ += static_cast<int64_t>(length);
    tagBuffer_.clear();
}

// Only stores the values for SaveToFile. It also restarts the frame count, so call it before the
// first CountFrame.
void TSWFLowLib::SetHeader(Twips width, Twips height, int frameRate, uint8_t version) {
    frameWidth_ = width;
    frameHeight_ = height;
    frameRate_ = frameRate;
    version_ = version;
    frameCount_ = 0;
}

void TSWFLowLib::CountFrame() {
    // Checked before the increment, so the count stays at the limit when this throws.
    if (frameCount_ >= kMaxFrameCount) {
        throw TSwfLimitError(TSwfLimitError::TLimit::FrameCount,
                             "More than " + std::to_string(kMaxFrameCount) +
                                 " frames do not fit the SWF frame count");
    }
    ++frameCount_;
}

void TSWFLowLib::WriteFrameLabel(std::string_view name) {
    BeginTag(swf_tag::kFrameLabel);
    WriteString(name);
    EndTag();
}

// Appends the header to the tag buffer, which must be empty; the body must be complete, as its
// size goes into the file length.
void TSWFLowLib::WriteHeaderTo() {
    WriteU8('F');
    WriteU8('W');
    WriteU8('S');
    WriteU8(version_);
    // The sum with the origin sets the width. A side of 38400 twips (1920 pixels) gives 38440,
    // which needs 16 bits plus the sign, so 17.
    const int bits = std::max(kHeaderRectBits, MaxBitWidth({frameWidth_.Value() + kStageOrigin,
                                                            frameHeight_.Value() + kStageOrigin},
                                                           true));
    // Rounds up to whole bytes: 16-bit fields give 69 bits, so 9 bytes, and 17-bit fields give 73
    // bits, so 10.
    const int rectBytes = (5 + 4 * bits + 7) / 8;
    // The 12 bytes beside the RECT are signature 3, version 1, length 4, frame rate 2 and frame
    // count 2.
    WriteU32(static_cast<uint32_t>(body_.size() + 12 + static_cast<size_t>(rectBytes)));
    ResetBits();
    WriteUBits(5, static_cast<uint32_t>(bits));
    WriteUBits(bits, kStageOrigin);
    WriteUBits(bits, static_cast<uint32_t>(frameWidth_.Value() + kStageOrigin));
    WriteUBits(bits, kStageOrigin);
    WriteUBits(bits, static_cast<uint32_t>(frameHeight_.Value() + kStageOrigin));
    FlushBits();
    // The rate is 8.8 fixed point with the fraction byte first, so only whole rates are written.
    WriteU8(0);
    WriteU8(static_cast<uint32_t>(frameRate_));
    errorCode_ = 0;
    errorText_.clear();
    WriteU16(static_cast<uint32_t>(frameCount_));
}

void TSWFLowLib::SaveToFile(const std::string& fileName) {
    // Checked before the open tag is dropped, so a refused stage leaves the writer unchanged.
    for (const Twips size : {frameWidth_, frameHeight_}) {
        if (size.Value() < 0 || BitWidth(size.Value() + kStageOrigin, true) > kHeaderRectMaxBits) {
            throw TSwfLimitError(TSwfLimitError::TLimit::Size,
                                 "The movie's stage of " + std::to_string(frameWidth_.Value()) +
                                     " x " + std::to_string(frameHeight_.Value()) +
                                     " twips does not fit the SWF header: " + fileName);
        }
    }
    tagBuffer_.clear();
    openTag_ = kNoTag;
    WriteHeaderTo();
    // These are views into the two buffers, so neither may change until the write has ended.
    const std::string_view pieces[] = {AsChars(tagBuffer_), AsChars(body_)};
    try {
        // A build killed while writing left its temporary file; this write takes its place.
        RemoveStaleTemporaryFiles(fileName);
        WriteFileAtomically(fileName, pieces);
    } catch (...) {
        // Removes the header bytes, which would otherwise become the start of the next tag's
        // content.
        tagBuffer_.clear();
        throw;
    }
    tagBuffer_.clear();
    // Reached only after a successful write, which is what keeps the body for another attempt
    // after a failure.
    body_.Release();
}

void TSWFLowLib::MarkSize() {
    sizeMarkBody_ = static_cast<int64_t>(body_.size());
    sizeMarkFrames_ = frameCount_;
    sizeMarkSound_ = soundBytes_;
    sizeMarkLeftOut_ = leftOutBytes_;
}

int64_t TSWFLowLib::SizeSinceMark() {
    // Only bytes left out since the mark are subtracted: a body grown from 1000 to 1500 bytes, 40
    // of them left out, gives 460.
    const int64_t growth =
        static_cast<int64_t>(body_.size()) - sizeMarkBody_ - (leftOutBytes_ - sizeMarkLeftOut_);
    // Must come before MarkSize, which overwrites the marks these differences are taken from.
    framesSinceMark_ = frameCount_ - sizeMarkFrames_;
    soundBytesSinceMark_ = soundBytes_ - sizeMarkSound_;
    MarkSize();
    return growth;
}

}  // namespace vidlomar
