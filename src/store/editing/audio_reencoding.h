#pragma once
// The movie-wide re-encoding of narration at a chosen bit rate: every frame
// that kept the WAV its clip was made from gets a new clip from it. The new
// clips are encoded beside the old ones and replace them only when all are
// done, so a cancelled or failed run leaves every old clip whole.
//
// FindReencodeJobs and Commit/Discard run on the frames table's thread;
// EncodeAll touches only the files and may run on a worker thread.

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace vidlomar {

class TCaptureEngine;
class TFrames;

struct TReencodeJob {
    int FrameNumber = 0;
    std::string WavPath;   // the frame's WAV as it is spelled on disk
    std::string Mp3Path;   // the frame's clip, as the store spells it
    std::string PartPath;  // the new clip until it replaces the old
};

// The bit rates the page offers, in kbit/s.
inline constexpr int kReencodeBitRates[] = {8,  16, 24, 32,  40,  48,  56,
                                            64, 80, 96, 112, 128, 144, 160};

// The frames of the open project whose WAV exists, in frame order.
std::vector<TReencodeJob> FindReencodeJobs(TCaptureEngine& engine, TFrames& frames);

class TAudioReencoding {
  public:
    TAudioReencoding(std::vector<TReencodeJob> jobs, int bitRateKbps);
    ~TAudioReencoding();  // discards what was not committed
    TAudioReencoding(const TAudioReencoding&) = delete;
    TAudioReencoding& operator=(const TAudioReencoding&) = delete;

    const std::vector<TReencodeJob>& Jobs() const { return jobs_; }

    // Encodes every job's WAV to its part file, calling `done` after each with
    // the count so far. Returns false when `stop` ended it. A WAV the encoder
    // refuses is noted in Errors() and skipped.
    bool EncodeAll(std::stop_token stop, const std::function<void(int done)>& done = {});
    // "Frame n: reason" for each WAV that could not be encoded.
    const std::vector<std::string>& Errors() const { return errors_; }

    // The new clips replace the old. Throws TFileError when one cannot.
    void Commit();
    // Removes the part files.
    void Discard();

  private:
    std::vector<TReencodeJob> jobs_;
    std::vector<bool> encoded_;
    std::vector<std::string> errors_;
    int bitRateKbps_;
};

}  // namespace vidlomar
