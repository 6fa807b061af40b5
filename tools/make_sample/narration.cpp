/*
 * Produces the clip in up to two attempts on one path: an external speech program first, then a
 * synthesized chime that replaces whatever the first attempt left there. A missing or failing
 * program raises no error; the boolean result selects the fallback and is also handed back to the
 * caller. An error from writing the chime is not caught here and reaches the caller.
 */
#include "narration.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

#include "audio/wav_reader.h"
#include "audio/wav_writer.h"
#include "errors.h"

namespace vidlomar::sample {
namespace {

constexpr int kRateHz = 22050;

bool Speak(const std::string& path, const std::string& sentence) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, {"-v", "en-us", "-s", "150", "-w", QString::fromStdString(path),
                            QString::fromStdString(sentence)});
    // A program still running after 60 seconds counts as failed; destroying the QProcess on return
    // kills it, so it cannot write over the chime.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    // Only a file the store can encode counts.
    try {
        TWavReader::Open(path);
        return true;
    } catch (const TFileError&) {
        return false;
    }
}

// A three-note chime, each note fading, about three seconds long.
void WriteChime(const std::string& path) {
    const double notesHz[] = {523.25, 659.25, 783.99};
    const int noteSamples = kRateHz * 3 / 4;
    std::vector<int16_t> samples(static_cast<size_t>(kRateHz * 3), 0);
    for (size_t n = 0; n < std::size(notesHz); ++n) {
        const size_t start = n * static_cast<size_t>(noteSamples);
        // Runs to the end of the buffer rather than to the next note, so the notes overlap: they
        // start at samples 0, 16537 and 33074 of 66150.
        for (size_t i = 0; start + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRateHz;
            const double value =
                7000.0 * std::exp(-2.5 * t) * std::sin(2 * std::numbers::pi * notesHz[n] * t);
            samples[start + i] =
                static_cast<int16_t>(std::clamp(samples[start + i] + value, -32767.0, 32767.0));
        }
    }
    WriteWavFile(path, TWavFormat{1, kRateHz, 16}, samples);
}

}  // namespace

TNarration MakeNarration(const std::string& folder, const std::string& sentence) {
    TNarration narration;
    narration.wavPath = (std::filesystem::path(folder) / "narration.wav").string();
    narration.spoken = Speak(narration.wavPath, sentence);
    if (!narration.spoken)
        WriteChime(narration.wavPath);
    return narration;
}

}  // namespace vidlomar::sample
