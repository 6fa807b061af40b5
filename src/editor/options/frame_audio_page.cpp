/*
 * Lets the user record, import, play and clear the sound of one frame, working on a
 * TFrameAudioCopy rather than on the frame itself. Load opens the copy, the button handlers change
 * it through StopRecording, OpenAudioFile and clearBtnClick, and RefreshPanels then shows what it
 * holds. Encoding runs through RunAudioWork, which gets a stop token for cancelling and reports
 * its progress window by ProgressOpened. Recorder, player and copy are shared by all handlers, so
 * Finish ends recording and playback before the copy is replaced, imported into or cleared.
 */
#include "options/frame_audio_page.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "audio/lame_encoder.h"
#include "audio/mp3_conversion.h"
#include "editing/frame_audio.h"
#include "options/audio_progress.h"
#include "options/audio_recorder.h"
#include "options/name_field.h"
#include "options/object_page_fields.h"
#include "options/page_index.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

QPushButton* ToolButton(QWidget* parent, const char* name, const QString& text, const char* icon) {
    auto* button = new QPushButton(QIcon(QString(":/options/%1.svg").arg(icon)), text, parent);
    button->setObjectName(name);
    button->setIconSize({24, 24});
    return button;
}

}  // namespace

// The default input is held as a function and asked for at the start of a recording, so a
// microphone plugged in after the page was built can still be used.
TFrameAudioPage::TFrameAudioPage(QWidget* parent)
    : TDialogPage(parent), inputDevice_([] { return QMediaDevices::defaultAudioInput(); }) {
    setObjectName("frameAudioPage");
    recorder_ = new TAudioRecorder(this);

    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    recordBtn_ = ToolButton(this, "recordBtn", Text("AudioRecord"), "audio_record");
    // Being checkable, the button passes its new state with clicked: true asks recordBtnClick to
    // start, false to stop and keep the recording.
    recordBtn_->setCheckable(true);
    openBtn_ = ToolButton(this, "openBtn", Text("AudioOpen"), "audio_open");
    playBtn_ = ToolButton(this, "playBtn", Text("AudioPlay"), "audio_play");
    clearBtn_ = ToolButton(this, "clearBtn", Text("AudioClear"), "audio_clear");
    for (QPushButton* button : {recordBtn_, openBtn_, playBtn_, clearBtn_})
        tools->addWidget(button);
    tools->addStretch(1);
    // Arrows that follow the reading direction: back points right here.
    prevBtn_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), {}, this);
    prevBtn_->setObjectName("prevBtn");
    prevBtn_->setToolTip(Text("AudioPreviousHint"));
    prevBtn_->setShortcut(Qt::ALT | Qt::Key_PageUp);
    nextBtn_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), {}, this);
    nextBtn_->setObjectName("nextBtn");
    nextBtn_->setToolTip(Text("AudioNextHint"));
    nextBtn_->setShortcut(Qt::ALT | Qt::Key_PageDown);
    for (QPushButton* button : {prevBtn_, nextBtn_}) {
        button->setIconSize({24, 24});
        tools->addWidget(button);
    }
    layout->addLayout(tools);

    auto* grid = new QGridLayout;
    levelMeter_ = new QProgressBar(this);
    levelMeter_->setObjectName("levelMeter");
    levelMeter_->setRange(0, 100);
    levelMeter_->setValue(0);
    levelMeter_->setTextVisible(false);
    levelMeter_->setMaximumHeight(14);
    AddGridRow(grid, 0, Text("AudioLevelLabel"), levelMeter_);
    const auto panel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setFrameShape(QFrame::StyledPanel);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    formatPanel_ = panel("formatPanel");
    sizePanel_ = panel("sizePanel");
    lengthPanel_ = panel("lengthPanel");
    AddGridRow(grid, 1, Text("AudioFormatLabel"), formatPanel_);
    AddGridRow(grid, 2, Text("AudioSizeLabel"), sizePanel_);
    AddGridRow(grid, 3, Text("AudioLengthLabel"), lengthPanel_);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    layout->addWidget(new QLabel(Text("AudioCaptionsLabel"), this));
    frmCap_ = new QPlainTextEdit(this);
    frmCap_->setObjectName("frmCap");
    frmCap_->setReadOnly(true);
    layout->addWidget(frmCap_, 1);
    audioPause_ = new QCheckBox(Text("AudioPauseBox"), this);
    audioPause_->setObjectName("audioPause");
    layout->addWidget(audioPause_);

    connect(recordBtn_, &QPushButton::clicked, this, &TFrameAudioPage::recordBtnClick);
    connect(openBtn_, &QPushButton::clicked, this, &TFrameAudioPage::openBtnClick);
    connect(playBtn_, &QPushButton::clicked, this, &TFrameAudioPage::playBtnClick);
    connect(clearBtn_, &QPushButton::clicked, this, &TFrameAudioPage::clearBtnClick);
    connect(prevBtn_, &QPushButton::clicked, this, [this] { emit StepRequested(-1); });
    connect(nextBtn_, &QPushButton::clicked, this, [this] { emit StepRequested(1); });
    // The bar runs from 0 to 100 and ignores values outside that range.
    connect(recorder_, &TAudioRecorder::LevelChanged, levelMeter_, &QProgressBar::setValue);
    // A failed recording is dropped and the buttons are restored before the message appears.
    connect(recorder_, &TAudioRecorder::Failed, this, [this](const QString& message) {
        StopRecording(false);
        ShowMessage(message);
    });
    // A frame without sound has nothing to wait for, so a tick is taken back while the copy holds
    // none. Taking it back fires toggled once more with false, which ends there. Before the first
    // Load there is no copy, and the tick stays.
    connect(audioPause_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && copy_ && copy_->Holds() == TWorkingAudio::None)
            audioPause_->setChecked(false);
    });
}

// Stopping alone could leave the file open in the player; the empty source makes it let go, so
// that the copy's files can be rewritten or removed. Without a player there is nothing to do.
void TFrameAudioPage::StopPlaying() {
    if (player_ == nullptr)
        return;
    player_->stop();
    player_->setSource({});
}

// The recorder and the player are child objects, deleted only later by the QObject base, so they
// are still usable here.
TFrameAudioPage::~TFrameAudioPage() {
    Finish();
}

void TFrameAudioPage::Load(int frameNumber, const std::string& frameBase, bool audioPause,
                           const QStringList& captionTexts) {
    // Comes before copy_ is replaced, because the player may still be reading a file of the old
    // copy. A running recording is dropped and does not reach either frame.
    Finish();
    frameNumber_ = frameNumber;
    copy_ = std::make_unique<TFrameAudioCopy>(frameBase);
    copy_->Open();
    frmCap_->setPlainText(captionTexts.join("\n"));
    // Set after the copy is open, because the toggle handler asks the copy whether it holds any
    // sound.
    audioPause_->setChecked(audioPause);
    RefreshPanels();
}

bool TFrameAudioPage::AudioPause() const {
    return audioPause_->isChecked();
}

void TFrameAudioPage::Finish() {
    StopPlaying();
    if (recorder_->Recording())
        StopRecording(false);
}

void TFrameAudioPage::ShowMessage(const QString& text) {
    ShowPageMessage(window(), text);
}

void TFrameAudioPage::recordBtnClick(bool start) {
    // The stop click is the one path that keeps a recording; Finish and the recorder's failure
    // signal both pass false.
    if (!start) {
        StopRecording(true);
        return;
    }
    StopPlaying();
    QString error;
    if (!recorder_->Start(inputDevice_(), error)) {
        // The click has already checked the button, so a failed start must uncheck it. setChecked
        // does not emit clicked, so this handler is not entered again.
        recordBtn_->setChecked(false);
        ShowMessage(error);
        return;
    }
    recordBtn_->setText(Text("AudioStop"));
    recordBtn_->setIcon(QIcon(":/options/audio_stop.svg"));
    // While recording, only the record button stays usable among these. That keeps the user from
    // changing the copy or stepping to another frame before the recording is stopped.
    for (QPushButton* button : {openBtn_, playBtn_, clearBtn_, prevBtn_, nextBtn_})
        button->setEnabled(false);
}

// Ends the recording and puts the buttons back, then encodes the sound into the working copy if
// `keep` is set. The recorder's stream is read after Stop, so it must still hold the data then.
void TFrameAudioPage::StopRecording(bool keep) {
    recorder_->Stop();
    recordBtn_->setChecked(false);
    recordBtn_->setText(Text("AudioRecord"));
    recordBtn_->setIcon(QIcon(":/options/audio_record.svg"));
    for (QPushButton* button : {openBtn_, playBtn_, clearBtn_, prevBtn_, nextBtn_})
        button->setEnabled(true);
    // Nothing is stored for a dropped recording, before the first Load, or when the stream has no
    // data bytes, so the copy keeps the sound it had.
    if (!keep || !copy_ || recorder_->Stream().DataBytes() == 0)
        return;
    std::string error;
    const TWavStream& recording = recorder_->Stream();
    // The work borrows `recording` and `error` from this call by reference, so it must not outlive
    // it. A problem comes back as text in `error` and is shown only when the work was not broken
    // off.
    const bool done = RunAudioWork(
        window(), Text("AudioConverting"), 1,
        [this, &recording, &error](std::stop_token stop, const auto&) {
            error = copy_->StoreRecording(recording, stop);
        },
        [this](TAudioProgress* progress) { emit ProgressOpened(progress); });
    if (done && !error.empty())
        ShowMessage(QString::fromStdString(error));
    RefreshPanels();
}

bool TFrameAudioPage::OpenAudioFile(const QString& path) {
    if (!copy_)
        return false;
    // Playback and recording end first, since the import writes to the copy that the player may be
    // reading.
    Finish();
    // A passing text: RefreshPanels replaces it after success, cancelling and a refused file
    // alike.
    formatPanel_->setText("[" + Text("AudioConverting") + "]");
    bool done = false;
    // Two exceptions are handled here: a cancelled encoding returns false quietly, while a refused
    // file also shows its reason. Others pass on to the caller.
    try {
        done = RunAudioWork(
            window(), Text("AudioConverting"), 1,
            [this, file = path.toStdString()](std::stop_token stop, const auto&) {
                copy_->Import(file, stop);
            },
            [this](TAudioProgress* progress) { emit ProgressOpened(progress); });
    } catch (const TMp3EncodeCancelled&) {
        done = false;
    } catch (const TAudioImportError& error) {
        RefreshPanels();
        ShowMessage(QString::fromStdString(error.what()));
        return false;
    }
    RefreshPanels();
    return done;
}

void TFrameAudioPage::openBtnClick() {
    // The button's text doubles as the dialog title, so its shortcut mark is removed. A cancelled
    // dialog gives an empty path.
    const QString path = QFileDialog::getOpenFileName(this, Text("AudioOpen").remove('&'), {},
                                                      Text("AudioFileFilter"));
    if (!path.isEmpty())
        OpenAudioFile(path);
}

void TFrameAudioPage::playBtnClick() {
    if (!copy_)
        return;
    const auto file = copy_->PlayableFile();
    if (!file)
        return;
    // Made on first use: every options dialog holds this page.
    if (player_ == nullptr) {
        player_ = new QMediaPlayer(this);
        // The output belongs to the player and is deleted with it.
        player_->setAudioOutput(new QAudioOutput(player_));
        connect(player_, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& reason) {
                    ShowMessage(Text("AudioPlayFailed") + "\n" + reason);
                });
    }
    // Stopping sets the position back to the start, so a second press plays from the beginning
    // even when the file is the same.
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(*file)));
    player_->play();
}

void TFrameAudioPage::clearBtnClick() {
    if (!copy_)
        return;
    // Ends playback and recording before the copy's sound is cleared.
    Finish();
    copy_->Clear();
    audioPause_->setChecked(false);
    RefreshPanels();
}

// Shows what the copy holds and must run after each change to it. Size and length describe the MP3
// alone: 1536 bytes show as "1.5k" and 2500 ms as "2.50", while a lone WAV shows "0.0k".
void TFrameAudioPage::RefreshPanels() {
    const TWorkingAudio holds = copy_ ? copy_->Holds() : TWorkingAudio::None;
    switch (holds) {
        case TWorkingAudio::None:
            formatPanel_->setText("[" + Text("AudioFormatNone") + "]");
            break;
        case TWorkingAudio::Wav:
            formatPanel_->setText("WAV");
            break;
        case TWorkingAudio::Mp3:
            formatPanel_->setText("MP3");
            break;
        case TWorkingAudio::WavAndMp3:
            formatPanel_->setText("WAV,MP3");
            break;
    }
    // True only when a copy exists, because a missing one counts as None above; this guards the
    // copy_ calls below.
    const bool mp3 = holds == TWorkingAudio::Mp3 || holds == TWorkingAudio::WavAndMp3;
    const TMp3Info info = mp3 ? copy_->Mp3Info() : TMp3Info{};
    const double kilobytes = mp3 ? static_cast<double>(copy_->Mp3Bytes()) / 1024 : 0;
    // Numbers as the file says them, whatever the interface's language.
    sizePanel_->setText(QString::number(kilobytes, 'f', 1) + "k");
    lengthPanel_->setText(QString::number(static_cast<double>(info.LengthMs) / 1000, 'f', 2));
    // Play and clear need some sound and no running recording.
    playBtn_->setEnabled(holds != TWorkingAudio::None && !recorder_->Recording());
    clearBtn_->setEnabled(holds != TWorkingAudio::None && !recorder_->Recording());
}

QString TFrameAudioPage::Heading() const {
    return Text("AudioHeading");
}

QString TFrameAudioPage::Description() const {
    return WithNumber(Text("AudioDescription"), frameNumber_);
}

QString TFrameAudioPage::HelpTopic() const {
    return OptionsHelpTopic(kFrameAudioPage);
}

}  // namespace vidlomar
