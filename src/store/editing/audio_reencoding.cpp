/*
 * Makes new MP3 clips from the WAV files kept beside a project's frames. FindReencodeJobs walks
 * the frame table and turns it into plain file paths, so the encoding needs no table access.
 * EncodeAll writes part files and marks the jobs that succeeded, Commit renames the marked ones
 * over the old clips, and Discard, which the destructor also calls, deletes whatever part files
 * are left.
 */
#include "editing/audio_reencoding.h"

#include <filesystem>
#include <system_error>

#include "audio/audio_file_names.h"
#include "audio/encoder_options.h"
#include "audio/lame_encoder.h"
#include "audio/mp3_conversion.h"
#include "editing/frame_object_rows.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frame_codes.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"

namespace vidlomar {

namespace fs = std::filesystem;

std::vector<TReencodeJob> FindReencodeJobs(TCaptureEngine& engine, TFrames& frames) {
    const std::string folder = engine.Folders().ProjectFolder();
    const int version = engine.Settings().Project().Version;
    std::vector<TReencodeJob> jobs;
    TIndexKeeper keep(frames);
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    for (frames.First(); !frames.Eof(); frames.Next()) {
        if (frames.Field(TFrameField::SubFrameID).AsInteger() != kFrameRowSubFrameID)
            continue;
        const int number = frames.Field(TFrameField::FrameNumber).AsInteger();
        const std::string base =
            FrameAudioBase(folder, frames.Field(TFrameField::FrameID).AsInteger(), number, version);
        if (const auto wav = FindFileIgnoringExtensionCase(base + ".wav")) {
            const std::string mp3 = base + ".mp3";
            // For a clip "x.mp3" the part file is "x.mp3.new.mp3" in the same folder, so Commit
            // can put it in place with a plain rename.
            jobs.push_back({number, *wav, mp3, mp3 + ".new.mp3"});
        }
    }
    return jobs;
}

TAudioReencoding::TAudioReencoding(std::vector<TReencodeJob> jobs, int bitRateKbps)
    : jobs_(std::move(jobs)), encoded_(jobs_.size(), false), bitRateKbps_(bitRateKbps) {}

TAudioReencoding::~TAudioReencoding() {
    Discard();
}

bool TAudioReencoding::EncodeAll(std::stop_token stop, const std::function<void(int)>& done) {
    const std::string rate = std::to_string(bitRateKbps_);
    // The page's WAVs are recorded at 11 025 Hz; "-s" names that input rate.
    const TLameSettings settings =
        ParseEncoderSettings(rate + "000", "-b " + rate + " -s 11.025 -m m -q 0");
    errors_.clear();
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (stop.stop_requested())
            return false;
        try {
            EncodeWavFileToMp3(jobs_[i].WavPath, jobs_[i].PartPath, settings, stop);
            encoded_[i] = true;
        } catch (const TMp3EncodeCancelled&) {
            return false;
        } catch (const std::exception& error) {
            errors_.push_back("Frame " + std::to_string(jobs_[i].FrameNumber) + ": " +
                              error.what());
        }
        // The count covers jobs that failed too, so progress reaches the total even when some WAVs
        // were refused.
        if (done)
            done(static_cast<int>(i + 1));
    }
    return !stop.stop_requested();
}

void TAudioReencoding::Commit() {
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (!encoded_[i])
            continue;
        std::error_code error;
        fs::rename(jobs_[i].PartPath, jobs_[i].Mp3Path, error);
        if (error)
            throw TFileError(jobs_[i].Mp3Path, "Cannot write file (" + error.message() + ")");
        // Cleared once the clip is in place. If a later rename throws, the clips already replaced
        // stay replaced, and another Commit passes over them.
        encoded_[i] = false;
        RemoveExtensionCaseTwins(jobs_[i].Mp3Path);
    }
}

void TAudioReencoding::Discard() {
    // Goes through the jobs without looking at encoded_, because a cancelled encoding may have
    // left an unmarked part file. The error_code keeps a missing file from throwing, which matters
    // in the destructor.
    for (size_t i = 0; i < jobs_.size(); ++i) {
        std::error_code ignored;
        fs::remove(jobs_[i].PartPath, ignored);
        encoded_[i] = false;
    }
}

}  // namespace vidlomar
