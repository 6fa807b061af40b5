/*
 * Keeps a frame's narration in two working files that recording and import replace, and copies
 * them over the frame's own files on saving. Open fills the working files from the frame, and
 * SaveToFrame clears them at the end, so a further round has to begin with Open. The MP3 decides
 * whether the frame has a clip: saving without one removes both of the frame's files. Files are
 * looked up whatever the case of their extension, and a write clears away other spellings. Apart
 * from the files, two functions at the end write a frame's audio fields and read its caption texts
 * from the frames table.
 */
#include "editing/frame_audio.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/audio_file_names.h"
#include "audio/lame_encoder.h"
#include "audio/mp3_conversion.h"
#include "audio/wav_reader.h"
#include "audio/wav_stream.h"
#include "caption/caption.h"
#include "editing/caption_defaults.h"
#include "editing/frame_object_rows.h"
#include "errors.h"
#include "frames/frame_codes.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "fs/file_status.h"
#include "strings/string_table.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// The recording and import encoding of the program: 16 kbit/s mono.
constexpr std::string_view kNarrationBitRate = "16000";
constexpr std::string_view kNarrationOptions = "-b 16 -m m -q 0";

// The rates a movie's MP3 sound can declare.
bool MovieCarriesRate(int rateHz) {
    return rateHz == 11025 || rateHz == 22050 || rateHz == 44100;
}

// Removes `path` and the files that differ from it only in the case of the
// extension. Throws TFileError when one stays.
void RemoveAnySpelling(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    // An error from the removal matters just when the file is still there. The twins must go too,
    // since a later look-up that ignores case would find them.
    if ((error && PathExists(path)) || !RemoveExtensionCaseTwins(path))
        throw TFileError(path, "Cannot delete file");
}

void CopyOver(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        throw TFileError(to, "Cannot write file (" + error.message() + ")");
    // The twins go after the copy has succeeded, so a failed copy does not remove them.
    RemoveExtensionCaseTwins(to);
}

[[noreturn]] void Refuse(const char* key, const std::string& detail = {}) {
    throw TAudioImportError(detail.empty() ? Str(key) : Str(key) + "\n" + detail);
}

// The working file beside the target, renamed over it once whole.
std::string PartPathOf(const std::string& path) {
    // For the working MP3 this gives "tempSound.mp3.new.mp3". It lies in the same folder, so the
    // rename stays within one file system.
    return path + ".new.mp3";
}

}  // namespace

// `working_` is built from `frameBase_`, so `frameBase_` must stay declared before it. The name
// "tempSound" is fixed: two objects for frames in one folder share the same working files.
TFrameAudioCopy::TFrameAudioCopy(std::string frameBase)
    : frameBase_(std::move(frameBase)),
      working_((fs::path(frameBase_).parent_path() / "tempSound").string()) {}

void TFrameAudioCopy::Clear() {
    RemoveAnySpelling(WavPath());
    RemoveAnySpelling(Mp3Path());
}

void TFrameAudioCopy::Open() {
    // Without this, a file left from an earlier round would pass for the frame's own when the
    // frame lacks one.
    Clear();
    if (const auto clip = FindFileIgnoringExtensionCase(frameBase_ + ".mp3"))
        CopyOver(*clip, Mp3Path());
    if (const auto wav = FindFileIgnoringExtensionCase(frameBase_ + ".wav"))
        CopyOver(*wav, WavPath());
}

TWorkingAudio TFrameAudioCopy::Holds() const {
    const bool wav = FindFileIgnoringExtensionCase(WavPath()).has_value();
    const bool mp3 = FindFileIgnoringExtensionCase(Mp3Path()).has_value();
    if (mp3)
        return wav ? TWorkingAudio::WavAndMp3 : TWorkingAudio::Mp3;
    return wav ? TWorkingAudio::Wav : TWorkingAudio::None;
}

std::optional<std::string> TFrameAudioCopy::PlayableFile() const {
    if (auto mp3 = FindFileIgnoringExtensionCase(Mp3Path()))
        return mp3;
    return FindFileIgnoringExtensionCase(WavPath());
}

uint64_t TFrameAudioCopy::Mp3Bytes() const {
    std::error_code error;
    const uintmax_t size = fs::file_size(Mp3Path(), error);
    // A missing file is reported as an error by file_size, which gives 0 here.
    return error ? 0 : size;
}

TMp3Info TFrameAudioCopy::Mp3Info() const {
    if (!IsRegularFile(Mp3Path()))
        return {};
    return ReadMp3Info(Mp3Path());
}

std::string TFrameAudioCopy::StoreRecording(const TWavStream& recording, std::stop_token stop) {
    // The old MP3 goes before the new WAV is saved; otherwise a failed encoding would leave the
    // former recording's MP3 beside the new WAV, and PlayableFile would prefer it.
    RemoveAnySpelling(Mp3Path());
    recording.SaveToFile(WavPath());
    return EncodeMp3(WavPath(), Mp3Path(), kNarrationBitRate, kNarrationOptions, stop);
}

void TFrameAudioCopy::Import(const std::string& path, std::stop_token stop) {
    std::error_code error;
    if (!IsRegularFile(path))
        Refuse("AudioFileUnreadable", path);
    // On failure file_size returns the largest value, not 0, so a file whose size cannot be read
    // is not called empty but goes on to the reading below.
    if (fs::file_size(path, error) == 0)
        Refuse("AudioFileEmpty", path);
    const std::string extension = fs::path(path).extension().string();
    if (EqualsIgnoreCase(extension, ".wav")) {
        // Read before anything is written: a damaged file changes nothing.
        try {
            const TWavReader wav = TWavReader::Open(path);
            // Refuse throws TAudioImportError, which the TFileError handler below does not catch,
            // so a silent WAV keeps its own message.
            if (wav.FrameCount() == 0)
                Refuse("AudioWavSilent", path);
        } catch (const TFileError& reason) {
            Refuse("AudioWavUnreadable", reason.what());
        }
        const std::string part = PartPathOf(Mp3Path());
        try {
            // Encodes from the chosen file into the part file. This is the long step that `stop`
            // can end, and the working WAV and MP3 are still untouched during it.
            EncodeWavFileToMp3(path, part,
                               ParseEncoderSettings(kNarrationBitRate, kNarrationOptions), stop);
        } catch (const TMp3EncodeCancelled&) {
            // Passed on unchanged and caught ahead of the other handlers, so that a cancelled
            // import is not reported as an unreadable WAV.
            throw;
        } catch (const TMp3EncodeError& reason) {
            Refuse("AudioWavUnreadable", reason.what());
        } catch (const TFileError& reason) {
            Refuse("AudioWavUnreadable", reason.what());
        }
        try {
            CopyOver(path, WavPath());
            // The old MP3 and its other spellings are cleared first, so the renamed file is the
            // one a look-up finds.
            RemoveAnySpelling(Mp3Path());
            fs::rename(part, Mp3Path());
        } catch (...) {
            // The overload with an error code is used so that a failed clean-up does not replace
            // the exception being passed on.
            fs::remove(part, error);
            throw;
        }
        return;
    }
    TMp3Info info;
    try {
        info = ReadMp3Info(path);
    } catch (const TFileError& reason) {
        Refuse("AudioFileUnreadable", reason.what());
    }
    // A file without frames has no meaningful rate, so this test comes before the one of the rate.
    // An MP3 at 48000 Hz then fails the second test.
    if (!info.HasFrames())
        Refuse("AudioNotMp3", path);
    if (!MovieCarriesRate(info.SampleRateHz))
        Refuse("AudioMp3RateUnsupported", std::to_string(info.SampleRateHz) + " Hz");
    CopyOver(path, Mp3Path());
    // The working WAV belongs to the sound just replaced. It goes after the copy, so a failed copy
    // leaves it in place.
    RemoveAnySpelling(WavPath());
}

double TFrameAudioCopy::SaveToFrame() {
    const auto mp3 = FindFileIgnoringExtensionCase(Mp3Path());
    double seconds = 0;
    if (mp3) {
        // Read before the frame's files are touched, so an MP3 that cannot be read throws while
        // they are still as they were. A length of 2500 ms returns 2.5.
        seconds = static_cast<double>(ReadMp3Info(*mp3).LengthMs) / 1000.0;
        // An imported MP3 brings no WAV: the frame's older WAV stays.
        if (const auto wav = FindFileIgnoringExtensionCase(WavPath()))
            CopyOver(*wav, frameBase_ + ".wav");
        CopyOver(*mp3, frameBase_ + ".mp3");
    } else {
        // A working WAV on its own does not count as a clip: it is not copied, and it goes with
        // the Clear below.
        RemoveAnySpelling(frameBase_ + ".mp3");
        RemoveAnySpelling(frameBase_ + ".wav");
    }
    // Reached just when the copies or removals above succeeded; if one throws, the working files
    // are still there.
    Clear();
    return seconds;
}

bool StoreFrameAudioFields(TFrames& frames, int frameNumber, double mp3TimeSeconds,
                           bool audioPause) {
    TIndexKeeper keep(frames);
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    // The key names the frame's own row; the rows of its objects share the frame number but have
    // other SubFrameIDs.
    if (!frames.FindKey({frameNumber, kFrameRowSubFrameID}))
        return false;
    frames.Edit();
    frames.Field(TFrameField::MP3Time).SetFloat(mp3TimeSeconds);
    frames.Field(TFrameField::AudioPause).SetBoolean(audioPause);
    frames.Post();
    return true;
}

std::vector<std::string> FrameCaptionTexts(TFrames& frames, int frameNumber) {
    std::vector<std::string> texts;
    TIndexKeeper keep(frames);
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    // The index orders a frame's rows by SubFrameID, which gives the texts their order. The whole
    // table is walked and other frames' rows are skipped.
    for (frames.First(); !frames.Eof(); frames.Next()) {
        if (frames.Field(TFrameField::FrameNumber).AsInteger() != frameNumber ||
            frames.Field(TFrameField::Type).IsNull() ||
            frames.Field(TFrameField::Type).AsInteger() != static_cast<int>(TObjectKind::Caption))
            continue;
        TCaption caption;
        caption.LoadFromBlob(frames.Field(TFrameField::Description).AsBytes());
        std::string text = caption.PlainText();
        if (!text.empty() && text != NewCaptionText())
            texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace vidlomar
