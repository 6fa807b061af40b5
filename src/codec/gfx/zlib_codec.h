#pragma once
// zlib-format compression and decompression of whole streams. Compression is
// libdeflate's (faster than zlib and smaller at the same level), in the zlib
// format the players read. At level 9, inputs from 384 KB on are compressed in
// strips (one per 192 KB, at most eight) on up to four threads and joined into
// one stream; the strip count follows from the size alone, so the same input
// gives the same bytes on any machine. Runs of data compressed one by one at
// level 1 join into one stream the same way, so that a run can be kept and
// joined again. Streaming decompression is zlib's; a stream of known size
// goes to libdeflate.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vidlomar {

// Append the compressed form of `data` to `target`. Safe to call from several
// threads at once; AppendDeflated may start threads of its own and waits for
// them before it returns.
void AppendDeflated(std::span<const uint8_t> data, std::vector<uint8_t>& target);
// The same bytes as AppendDeflated of `head` followed by `rest`, without
// joining them first: a large `rest` is read where it lies.
void AppendDeflated(std::span<const uint8_t> head, std::span<const uint8_t> rest,
                    std::vector<uint8_t>& target);
// Whether AppendDeflated compresses this many bytes in strips on several
// threads, each with a compressor of its own.
bool DeflatesInStrips(size_t bytes);
void AppendDeflatedFast(std::span<const uint8_t> data, std::vector<uint8_t>& target);

// A run of data compressed on its own at the fastest level, to be joined with
// other runs into one zlib stream: raw deflate blocks, none of them marked
// last, that refer to nothing before them and end on a byte boundary. A run
// kept from one stream can so be joined into the next unchanged.
struct TDeflatedRun {
    std::vector<uint8_t> packed;
    uint32_t adler = 1;  // Adler-32 of the data
    size_t plainBytes = 0;
};

// Compresses runs one after the other with a compressor of its own.
class TRunDeflater {
  public:
    TRunDeflater();
    ~TRunDeflater();
    TRunDeflater(const TRunDeflater&) = delete;
    TRunDeflater& operator=(const TRunDeflater&) = delete;
    // `run` becomes the compressed form of `data`; throws TZlibError.
    void Deflate(std::span<const uint8_t> data, TDeflatedRun& run);

  private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// Appends the zlib stream of the runs' data, one after the other.
void AppendJoinedRuns(std::span<const TDeflatedRun> runs, std::vector<uint8_t>& target);

// Appends the decompressed zlib stream to `target`. Throws TZlibError for
// truncated or malformed data, leaving `target` as it was. Bytes after the
// end of the stream are ignored.
// With `maxBytes`, no more than that is appended: the rest of the stream is
// not read, so its damage (and its checksum) goes unseen. A caller whose data
// says how long it is reads no further.
void AppendInflated(std::span<const uint8_t> data, std::vector<uint8_t>& target,
                    size_t maxBytes = SIZE_MAX);

// Decompresses the zlib stream into `target`, which it must fill exactly.
// False, with `target` in any state, for a stream that is damaged or whose
// content is shorter or longer. Bytes after the end of the stream are ignored.
bool InflateExactly(std::span<const uint8_t> data, std::span<uint8_t> target);

// Decompresses the first bytes of the stream into `target`; returns how many
// there are, fewer than its size when the stream ends, is cut short or is
// damaged sooner. The stream's checksum is not checked.
size_t InflatePrefix(std::span<const uint8_t> data, std::span<uint8_t> target);

}  // namespace vidlomar
