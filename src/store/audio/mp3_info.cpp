#include "audio/mp3_info.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "errors.h"
#include "fs/file_bytes.h"
#include "helpers.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Only the start of a file is searched for the first frame header.
constexpr uint64_t kScanBytes = 10240;
// The scan window plus the longest Layer III frame (1441 bytes) and the header
// after it, so the next-frame check never needs a second read.
constexpr uint64_t kHeadBytes = 16384;
constexpr uint64_t kId3v1Bytes = 128;

uint32_t BigEndian32(std::span<const uint8_t> bytes, uint64_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
           (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
}

std::optional<TMp3FrameHeader> HeaderAt(std::span<const uint8_t> head, uint64_t at) {
    if (at + 4 > head.size())
        return std::nullopt;
    return ParseMp3FrameHeader(head.subspan(at).first<4>());
}

// The frame at `at` counts only when another frame of the same stream starts
// right after it, or the audio ends exactly there; a lone 0xFF byte pattern in
// tag data or noise rarely passes both checks.
bool FollowedByFrame(std::span<const uint8_t> head, uint64_t at, const TMp3FrameHeader& header,
                     uint64_t audioEnd) {
    const uint64_t next = at + static_cast<uint64_t>(header.FrameBytes);
    if (next == audioEnd)
        return true;
    const auto following = HeaderAt(head, next);
    return following && following->Version == header.Version &&
           following->SampleRateHz == header.SampleRateHz;
}

// Encoders write the same tag as "Info" in a constant bit rate file; without
// it such a file's length would be cut down to whole seconds by the size rule.
std::optional<uint32_t> XingFrameCount(std::span<const uint8_t> head, uint64_t frameStart,
                                       const TMp3FrameHeader& header) {
    const uint64_t tag = frameStart + static_cast<uint64_t>(XingTagOffset(header));
    if (tag + 12 > head.size() || (std::memcmp(head.data() + tag, "Xing", 4) != 0 &&
                                   std::memcmp(head.data() + tag, "Info", 4) != 0))
        return std::nullopt;
    const uint32_t flags = BigEndian32(head, tag + 4);
    if ((flags & 1) == 0)
        return std::nullopt;
    return BigEndian32(head, tag + 8);
}

// `head` is the start of the file (at most kHeadBytes), `fileSize` its whole
// size; `hasId3v1` tells whether the last 128 bytes are an ID3v1 tag.
TMp3Info Mp3InfoOf(std::span<const uint8_t> head, uint64_t fileSize, bool hasId3v1) {
    TMp3Info info;
    const uint64_t audioEnd = hasId3v1 ? fileSize - kId3v1Bytes : fileSize;
    const uint64_t window = std::min<uint64_t>({kScanBytes, fileSize, head.size()});
    // Reading in 128-byte blocks that overlap by 4 bytes tries every position
    // whose four bytes lie in the window, in order; so does this plain loop.
    for (uint64_t at = 0; at + 4 <= window; ++at) {
        const auto header = HeaderAt(head, at);
        if (!header || !FollowedByFrame(head, at, *header, audioEnd))
            continue;
        info.SampleRateHz = header->SampleRateHz;
        info.ChannelMode = header->ChannelMode;
        info.BitRateKbps = header->BitRateKbps;
        info.Version = header->Version;
        info.FirstFrameOffset = at;
        info.XingFrames = XingFrameCount(head, at, *header);
        if (info.XingFrames) {
            // Samples per frame as the version has them: 1152 would double the
            // length of every MPEG-2 or 2.5 file.
            const double seconds = static_cast<double>(header->SamplesPerFrame) *
                                   static_cast<double>(*info.XingFrames) / header->SampleRateHz;
            info.LengthMs = int64_t{RoundHalfEven(seconds)} * 1000;
        } else {
            const uint64_t audioBytes = audioEnd > at ? audioEnd - at : 0;
            const uint64_t bitsPerSecond = static_cast<uint64_t>(header->BitRateKbps) * 1000;
            info.LengthMs = static_cast<int64_t>(audioBytes * 8 / bitsPerSecond) * 1000;
        }
        return info;
    }
    return info;
}

bool IsId3v1(std::span<const uint8_t> lastBlock) {
    return lastBlock.size() == kId3v1Bytes && std::memcmp(lastBlock.data(), "TAG", 3) == 0;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

TMp3Info ReadMp3Info(const std::string& fileName) {
    if (Trim(fileName).empty())
        return {};
    const TReadableFile file(fileName);
    const uint64_t fileSize = file.Size();

    std::vector<uint8_t> head(std::min(fileSize, kHeadBytes));
    std::vector<uint8_t> lastBlock(fileSize >= kId3v1Bytes ? kId3v1Bytes : 0);
    if (!ReadFullyAt(file.Fd(), 0, head) ||
        !ReadFullyAt(file.Fd(), fileSize - lastBlock.size(), lastBlock))
        throw TFileError(fileName, "Cannot read file");
    return Mp3InfoOf(head, fileSize, IsId3v1(lastBlock));
}

TMp3Info Mp3InfoOfBytes(std::string_view bytes) {
    const auto all = AsBytes(bytes);
    const bool hasId3v1 = all.size() >= kId3v1Bytes && IsId3v1(all.last(kId3v1Bytes));
    return Mp3InfoOf(all.first(std::min<size_t>(all.size(), kHeadBytes)), all.size(), hasId3v1);
}

}  // namespace vidlomar
