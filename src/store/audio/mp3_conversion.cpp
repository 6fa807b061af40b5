#include "audio/mp3_conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/audio_file_names.h"
#include "audio/lame_encoder.h"
#include "audio/wav_reader.h"
#include "errors.h"

namespace vidlomar {
namespace {

// The options of the recording and import encoding.
constexpr std::string_view kConvertBitRate = "16000";
constexpr std::string_view kConvertOptions = "-b 16 -m m -q 0";

// A new file beside the target, removed again unless kept. Created with the
// mode any new file gets (mkstemp would make it private to the user).
class TPartFile {
  public:
    explicit TPartFile(const std::string& target) {
        static std::atomic<unsigned> serial{0};
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            path_ = target + ".part" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
            fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            throw TFileError(target,
                             std::string("Cannot create file (") + std::strerror(errno) + ")");
        file_ = ::fdopen(fd, "w+b");
        if (!file_) {
            ::close(fd);
            std::remove(path_.c_str());
            throw TFileError(target, "Cannot create file");
        }
    }
    ~TPartFile() {
        if (file_)
            std::fclose(file_);
        if (!kept_)
            std::remove(path_.c_str());
    }
    TPartFile(const TPartFile&) = delete;
    TPartFile& operator=(const TPartFile&) = delete;

    std::FILE* File() const { return file_; }

    void RenameTo(const std::string& target) {
        bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        if (!ok || std::rename(path_.c_str(), target.c_str()) != 0)
            throw TFileError(target,
                             std::string("Cannot write file (") + std::strerror(errno) + ")");
        kept_ = true;
    }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool kept_ = false;
};

}  // namespace

void EncodeWavFileToMp3(const std::string& wavPath, const std::string& mp3Path,
                        const TLameSettings& settings, std::stop_token stop) {
    const std::string wavFile = FindFileIgnoringExtensionCase(wavPath).value_or(wavPath);
    TWavReader wav = TWavReader::Open(wavFile);
    const std::string target = Mp3ClipSpelling(mp3Path);
    TPartFile part(target);
    EncodeWithLame(wav, settings, part.File(), stop);
    part.RenameTo(target);
    // On a file system that ignores case, "x.MP3" and "x.mp3" are one file and
    // the write replaced it; here the old spelling would stay as a stale twin.
    // One that cannot be removed leaves an older file beside, never a wrong one
    // at the target, so the encoding still counts as done.
    RemoveExtensionCaseTwins(target);
}

std::string EncodeMp3(const std::string& wavPath, const std::string& mp3Path,
                      std::string_view fastBitRate, std::string_view fallbackOptions,
                      std::stop_token stop) {
    try {
        EncodeWavFileToMp3(wavPath, mp3Path, ParseEncoderSettings(fastBitRate, fallbackOptions),
                           stop);
        return {};
    } catch (const TMp3EncodeCancelled&) {
        return std::string(kMp3EncodingCancelled);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[store] MP3 encoding of %s failed: %s\n", wavPath.c_str(),
                     error.what());
        return std::string(kMp3PluginMissing);
    }
}

TMp3Conversion ConvertWavToMp3(const std::string& fileName, std::stop_token stop) {
    const std::string base = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : "";
    std::string error =
        EncodeMp3(base + ".WAV", base + ".MP3", kConvertBitRate, kConvertOptions, stop);
    if (!error.empty())
        return {{}, std::move(error)};
    return {base + ".mp3", {}};
}

}  // namespace vidlomar
