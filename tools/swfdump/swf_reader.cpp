/*
 * Decodes an uncompressed SWF movie from a byte span the caller owns. ReadHeader takes the fixed
 * fields and the frame rectangle, and its size tells where the tags begin; ReadTags then cuts the
 * rest into tags. Both go through TBitReader, whose byte reads first drop leftover bits, while bit
 * reads continue within the current byte. Tag contents are views, so the caller's bytes must
 * outlive them.
 */
#include "swf_reader.h"

namespace vidlomar::swfdump {

void TBitReader::Need(size_t count) const {
    if (count > Remaining())
        throw TSwfFormatError("Record runs past its end", Offset());
}

uint32_t TBitReader::U8() {
    Align();
    Need(1);
    return data_[pos_++];
}

uint32_t TBitReader::U16() {
    const uint32_t low = U8();
    return low | U8() << 8;
}

uint32_t TBitReader::U32() {
    const uint32_t low = U16();
    return low | U16() << 16;
}

uint32_t TBitReader::UBits(int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        // A byte is fetched only when a bit of it is needed, so pos_ is already past a partly read
        // byte and Align merely has to clear bitsLeft_.
        if (bitsLeft_ == 0) {
            Need(1);
            current_ = data_[pos_++];
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        value = value << 1 | ((current_ >> bitsLeft_) & 1u);
    }
    return value;
}

int32_t TBitReader::SBits(int width) {
    if (width == 0)
        return 0;
    const uint32_t raw = UBits(width);
    // Copies the sign bit upwards: width 5 with raw 30 has bit 4 set, so 30 | ~31 gives -2. Width
    // 32 needs no extension, and shifting by 32 would be undefined.
    if (width < 32 && (raw & (1u << (width - 1))))
        return static_cast<int32_t>(raw | ~((1u << width) - 1));
    return static_cast<int32_t>(raw);
}

std::string TBitReader::String() {
    Align();
    std::string text;
    for (;;) {
        const uint32_t c = U8();
        if (c == 0)
            return text;
        text += static_cast<char>(c);
    }
}

TBytes TBitReader::Take(size_t count) {
    Align();
    Need(count);
    const TBytes part = data_.subspan(pos_, count);
    pos_ += count;
    return part;
}

TSwfHeader ReadHeader(TBytes file) {
    TBitReader in(file);
    TSwfHeader h;
    if (file.size() < 8)
        throw TSwfFormatError("File too short for a SWF header", file.size());
    h.signature = std::string(reinterpret_cast<const char*>(file.data()), 3);
    in.Take(3);
    if (h.signature == "CWS" || h.signature == "ZWS")
        throw TSwfFormatError("Compressed movies (" + h.signature + ") are not read", 0);
    if (h.signature != "FWS")
        throw TSwfFormatError("Not a SWF file (signature \"" + h.signature + "\")", 0);
    h.version = static_cast<int>(in.U8());
    h.fileLength = in.U32();
    const int bits = static_cast<int>(in.UBits(5));
    h.xMin = in.SBits(bits);
    h.xMax = in.SBits(bits);
    h.yMin = in.SBits(bits);
    h.yMax = in.SBits(bits);
    // U16 aligns first, which skips the rectangle's padding: with 15-bit fields it takes 65 bits,
    // so 7 bits of its ninth byte are dropped.
    h.frameRate88 = in.U16();
    h.frameCount = in.U16();
    h.size = in.Position();
    return h;
}

std::vector<TSwfTag> ReadTags(TBytes data, size_t base) {
    std::vector<TSwfTag> tags;
    TBitReader in(data, base);
    while (in.Remaining() > 0) {
        TSwfTag tag;
        tag.offset = in.Offset();
        const uint32_t codeAndLength = in.U16();
        // For example, 0x0243 gives code 9 and length 3.
        tag.code = static_cast<int>(codeAndLength >> 6);
        size_t length = codeAndLength & 0x3F;
        tag.headerSize = 2;
        if (length == 0x3F) {
            length = in.U32();
            tag.headerSize = 6;
        }
        // Checked before Take so that the error names the tag and its start.
        if (length > in.Remaining()) {
            throw TSwfFormatError("Tag " + std::to_string(tag.code) + " of " +
                                      std::to_string(length) + " bytes runs past the end",
                                  tag.offset);
        }
        tag.content = in.Take(length);
        tags.push_back(tag);
    }
    return tags;
}

}  // namespace vidlomar::swfdump
