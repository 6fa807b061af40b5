/*
 * Wraps an MP3 file unchanged in a sound definition and writes the small tags that start it.
 * LoadFile does everything that can fail on the input, finding, converting, checking and reading
 * the file, before it opens the tag. The id it then stores is what both WriteStartSound methods
 * refer to, so loading must succeed first.
 */
#include "writer/swf_sound.h"

#include <filesystem>
#include <utility>

#include "fs/file_bytes.h"
#include "text/text_utils.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {

namespace {

constexpr uint32_t kFormatMp3 = 2;
// Players start MP3 this many samples late (the encoder's delay).
constexpr uint32_t kMp3SeekSamples = 100;
// The sample count is estimated from the file size, not decoded.
constexpr uint32_t kSamplesPerFileByte = 10;

bool NameHasWavExtension(const std::string& name) {
    return ContainsIgnoreCase(name, ".WAV");
}

}  // namespace

TSWFSound::TSWFSound(TSWFLowLib& lowLib, TSoundFileAccess access, TSwfDiagnostics* diagnostics)
    : lowLib_(lowLib), access_(std::move(access)), diagnostics_(diagnostics) {}

// Matches exact rates only, with near ones sharing a code: 24000 goes with 22050, while 48000
// gives -1.
int TSWFSound::RateCode(int hz) {
    switch (hz) {
        case 5500:
        case 8000:
            return 0;
        case 11000:
        case 11025:
            return 1;
        case 22000:
        case 22050:
        case 24000:
            return 2;
        case 44000:
        case 44100:
            return 3;
        default:
            return -1;
    }
}

int TSWFSound::LoadFile(const std::string& fileName) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. A directory is
    // turned away too.
    if (!std::filesystem::is_regular_file(fileName, error))
        return kNoSound;
    std::string mp3Name = fileName;
    if (NameHasWavExtension(fileName)) {
        // Having no converter counts as a failed conversion.
        mp3Name = access_.convertWavToMp3 ? access_.convertWavToMp3(fileName) : std::string();
        if (mp3Name.empty())
            return kNoSound;
    }
    // Without a reader the default format stands in: its rate of 0 is reported below and written
    // as code 1, and its mode 0 is written as stereo.
    const std::optional<TMp3Format> read =
        access_.readMp3Format ? access_.readMp3Format(mp3Name) : TMp3Format();
    if (!read)
        throw TSwfSoundFormatError(mp3Name);
    const TMp3Format& format = *read;
    // Read before BeginTag, so that an exception leaves no half-written tag and uses up no id.
    const std::string bytes = ReadFileBytes(mp3Name);

    int rate = RateCode(format.sampleRateHz);
    if (rate < 0) {
        if (diagnostics_)
            diagnostics_->ShowMessage("Unsupported sampling rate : " +
                                      std::to_string(format.sampleRateHz));
        rate = 1;
    }
    lowLib_.BeginTag(swf_tag::kDefineSound);
    soundId_ = lowLib_.NextCharacterId();
    lowLib_.WriteU16(static_cast<uint32_t>(soundId_));
    lowLib_.ResetBits();
    // The four fields take 4 + 2 + 1 + 1 bits, exactly one byte.
    lowLib_.WriteUBits(4, kFormatMp3);
    lowLib_.WriteUBits(2, static_cast<uint32_t>(rate));
    lowLib_.WriteBit(true);  // 16-bit samples
    // Modes other than single channel, joint stereo among them, count as stereo.
    lowLib_.WriteBit(format.channelMode != kSingleChannelMode);
    lowLib_.FlushBits();
    // A file of 100,000 bytes is given as 1,000,000 samples.
    lowLib_.WriteU32(static_cast<uint32_t>(bytes.size()) * kSamplesPerFileByte);
    lowLib_.WriteU16(kMp3SeekSamples);
    lowLib_.EndTag({TByteSpan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())});
    return soundId_;
}

void TSWFSound::WriteStartSound() {
    WriteStartSound(lowLib_);
}

// Changes nothing in the sound, so one definition can be started on several timelines.
void TSWFSound::WriteStartSound(TSWFLowLib& timeline) const {
    timeline.BeginTag(swf_tag::kStartSound);
    timeline.WriteU16(static_cast<uint32_t>(soundId_));
    // SOUNDINFO without stop, guard, envelope, loops or in and out points.
    timeline.ResetBits();
    // With the four bits below this makes one zero byte, after which no optional fields follow.
    timeline.WriteUBits(4, 0);
    for (int i = 0; i < 4; ++i)
        timeline.WriteBit(false);
    timeline.FlushBits();
    timeline.EndTag();
}

}  // namespace vidlomar
