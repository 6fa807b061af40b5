/*
 * Settles the sound file paths once, in the constructor, then creates an effect at a sound's first
 * Play and keeps it for later calls. Files, effects and counts are parallel arrays indexed by the
 * enum's value. A sound without a file is still counted.
 */
#include "recording_sounds.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "paths/home_folder.h"
#include "paths/shipped_resources.h"

namespace vidlomar {
namespace {

// Indexed by TRecordingSound, so the order must follow the enum: Camera is 0, Click is 1.
const char* const kSoundFiles[] = {"CAMERA.wav", "CLICK.wav"};

}  // namespace

QStringList TRecordingSounds::DefaultFolders() {
    QStringList folders{QString::fromStdString(HomeFolder())};
    const std::string shipped = ShippedFolder();
    if (!shipped.empty())
        folders << QString::fromStdString(shipped);
    return folders;
}

TRecordingSounds::TRecordingSounds(QStringList folders, QObject* parent) : QObject(parent) {
    for (size_t i = 0; i < files_.size(); ++i) {
        // The search runs per sound and the first readable copy wins, so the two sounds may come
        // from different folders.
        for (const QString& folder : folders) {
            const QFileInfo file(folder + "/" + kSoundFiles[i]);
            if (file.isFile() && file.isReadable()) {
                files_[i] = file.absoluteFilePath();
                break;
            }
        }
    }
}

TRecordingSounds::~TRecordingSounds() = default;

void TRecordingSounds::Play(TRecordingSound sound) {
    const auto i = static_cast<size_t>(sound);
    ++counts_[i];
    if (files_[i].isEmpty())
        return;
    // Made at the first play, so a program that never records opens no audio
    // device; without one the effect only reports an error status.
    if (effects_[i] == nullptr) {
        // The parent deletes the effect, hence the plain pointers in effects_.
        effects_[i] = new QSoundEffect(this);
        effects_[i]->setSource(QUrl::fromLocalFile(files_[i]));
    }
    if (effects_[i]->status() != QSoundEffect::Error)
        effects_[i]->play();
}

QString TRecordingSounds::SourceFile(TRecordingSound sound) const {
    return files_[static_cast<size_t>(sound)];
}

}  // namespace vidlomar
