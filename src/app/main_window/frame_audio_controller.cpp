/*
 * Opens the options dialog on its frame audio page or its audio conversion page and carries the
 * outcome into the project. For frame audio, ShowFrameAudio loads a working copy, runs the dialog
 * through Execute and then saves or discards the copy; frameAudioExecute repeats this as long as
 * the dialog ends with a step to a neighbour frame. Both commands ask for a complete rebuild and
 * mark the project modified when the sound changed or was saved. The optional callbacks are tested
 * before use, but frameCount must be set before a step is taken.
 */
#include "main_window/frame_audio_controller.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "audio/audio_file_names.h"
#include "dialogs/std_message.h"
#include "editing/audio_reencoding.h"
#include "editing/frame_audio.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "options/audio_conversion_page.h"
#include "options/frame_audio_page.h"
#include "options/project_options.h"
#include "strings/ui_text.h"

namespace vidlomar {

TFrameAudioController::TFrameAudioController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                                             QObject* parent)
    : QObject(parent), parts_(std::move(parts)), engine_(engine), frames_(frames) {
    frameAudio_ = new QAction(QIcon(":/options/audio_record.svg"), Text("MenuFrameAudio"), this);
    frameAudio_->setObjectName("frameAudio");
    frameAudio_->setShortcut(Qt::Key_F5);
    audioPreferences_ =
        new QAction(QIcon(":/options/audio_convert.svg"), Text("MenuAudioPreferences"), this);
    audioPreferences_->setObjectName("AudioPreferences1");
    audioPreferences_->setShortcut(Qt::CTRL | Qt::Key_F5);
    if (parts_.movieMenu != nullptr) {
        parts_.movieMenu->addSeparator();
        parts_.movieMenu->addAction(frameAudio_);
        parts_.movieMenu->addAction(audioPreferences_);
    }
    connect(frameAudio_, &QAction::triggered, this, &TFrameAudioController::frameAudioExecute);
    connect(audioPreferences_, &QAction::triggered, this,
            &TFrameAudioController::AudioPreferences1Execute);
    // Both commands start disabled, shortcuts included, until a project is reported open.
    SetProjectOpen(false);
}

void TFrameAudioController::SetProjectOpen(bool open) {
    frameAudio_->setEnabled(open);
    audioPreferences_->setEnabled(open);
}

int TFrameAudioController::Execute(TFProjectOptions& dialog) {
    if (parts_.setEditorKeys)
        parts_.setEditorKeys(false);
    // Emitted before exec(), which does not return until the dialog closes; a listener that wants
    // to act on the open dialog has to be told here.
    emit DialogOpening(&dialog);
    const int result = dialog.exec();
    if (parts_.setEditorKeys)
        parts_.setEditorKeys(true);
    return result;
}

void TFrameAudioController::frameAudioExecute() {
    // Frame numbers start at 1, so 0, also used when the callback is unset, skips the loop.
    int frameNumber = parts_.frameNumber ? parts_.frameNumber() : 0;
    while (frameNumber > 0) {
        const int result = ShowFrameAudio(frameNumber);
        int next = 0;
        if (result == TFrameAudioPage::kNextFrameResult)
            next = frameNumber + 1;
        else if (result == TFrameAudioPage::kPreviousFrameResult)
            next = frameNumber - 1;
        // Any result other than a step leaves next at 0 and ends here, and so does a step past
        // either end. With 5 frames, a step forward from frame 5 gives 6 and stops, after frame 5
        // was saved.
        if (next < 1 || next > parts_.frameCount())
            return;
        frameNumber = next;
        if (parts_.showFrame)
            parts_.showFrame(frameNumber);
    }
}

int TFrameAudioController::ShowFrameAudio(int frameNumber) {
    // Locating puts the table on the frame's row, and the two fields below are read from that row.
    // They are copied before the captions are collected, as that also works on the table.
    if (!engine_.Operations().LocateFrame(frameNumber))
        return QDialog::Rejected;
    const int32_t frameId = frames_.Field(TFrameField::FrameID).AsInteger();
    const bool audioPause = frames_.Field(TFrameField::AudioPause).AsBoolean();
    QStringList captions;
    for (const std::string& text : FrameCaptionTexts(frames_, frameNumber))
        captions << QString::fromStdString(text);

    TFProjectOptions dialog(parts_.window);
    TFrameAudioPage* page = dialog.FrameAudioPage();
    try {
        page->Load(frameNumber,
                   FrameAudioBase(engine_.Folders().ProjectFolder(), frameId, frameNumber,
                                  engine_.Settings().Project().Version),
                   audioPause, captions);
    } catch (const TFileError& error) {
        TstdMessage::ShowError(parts_.window, QString::fromUtf8(error.what()));
        return QDialog::Rejected;
    }
    // Ends the dialog with a code of its own for each direction. Neither code is Rejected, so a
    // step saves the frame just as closing with OK does.
    connect(page, &TFrameAudioPage::StepRequested, &dialog, [&dialog](int delta) {
        dialog.done(delta > 0 ? TFrameAudioPage::kNextFrameResult
                              : TFrameAudioPage::kPreviousFrameResult);
    });
    dialog.ShowPage(page->Heading(), page->Description(), kFrameAudioPage);
    const int result = Execute(dialog);
    // The page finishes before its working copy is saved or cleared, whichever way the dialog
    // ended.
    page->Finish();
    TFrameAudioCopy& copy = page->WorkingCopy();
    try {
        if (result == QDialog::Rejected) {
            copy.Clear();
        } else {
            // The sound is saved first and returns its length in seconds, which goes into the
            // frame's row. If saving throws, the row stays as it was, and the Rejected result also
            // stops the stepping.
            const double seconds = copy.SaveToFrame();
            StoreFrameAudioFields(frames_, frameNumber, seconds, page->AudioPause());
            engine_.UserFlags().SetCompleteRebuild(true);
            if (parts_.markModified)
                parts_.markModified();
        }
    } catch (const TFileError& error) {
        TstdMessage::ShowError(parts_.window, QString::fromUtf8(error.what()));
        return QDialog::Rejected;
    }
    return result;
}

void TFrameAudioController::AudioPreferences1Execute() {
    TFProjectOptions dialog(parts_.window);
    TAudioConversionPage* page = dialog.AudioConversionPage();
    page->Load(FindReencodeJobs(engine_, frames_));
    dialog.ShowPage(page->Heading(), page->Description(), kAudioConversionPage);
    dialog.Button1()->setText(Text("AudioConvertButton"));
    // Accepting the page without a finished conversion leaves the project unmarked.
    if (Execute(dialog) == QDialog::Accepted && page->Converted()) {
        engine_.UserFlags().SetCompleteRebuild(true);
        if (parts_.markModified)
            parts_.markModified();
    }
}

}  // namespace vidlomar
