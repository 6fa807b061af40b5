/*
 * Lets the user choose a controller style found in the graphics folder, its place and two playback
 * options. Load fills the lists and keeps a pointer to the project; playbackStyleChange then
 * refreshes the preview, its width and the visible boxes, and does so again whenever the style
 * changes. Clicks on the boxes go straight into the project, while style and place wait for Store.
 * ConfirmAccept relies on the preview width measured at the last style change.
 */
#include "options/playback_controls_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "options/name_field.h"
#include "options/page_index.h"
#include "project/project_settings.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The index in this list is the number stored in Playbackcontrolpos: 0 is none, 1 top left, 6
// bottom centre. Reordering the keys would change the meaning of stored projects.
const char* const kPositionKeys[] = {
    "ControllerNone",        "ControllerTopLeft",   "ControllerTopRight",    "ControllerBottomLeft",
    "ControllerBottomRight", "ControllerTopCenter", "ControllerBottomCenter"};

// The file `name` in `folder`, its letter case ignored as the pictures'
// names come from systems that ignore it; empty when there is none.
QString FindPicture(const QString& folder, const QString& name) {
    // QDir name filters ignore letter case unless told otherwise. The name returned is the one on
    // disk, so the file also opens where case matters.
    const QStringList found = QDir(folder).entryList({name}, QDir::Files);
    return found.isEmpty() ? QString() : folder + "/" + found.first();
}

}  // namespace

QStringList PlaybackStyles(const QString& graphicsFolder) {
    QStringList styles;
    const QStringList files =
        QDir(graphicsFolder).entryList({"*buttonup.bmp"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // "Blue-playbuttonup.bmp" and "Blue-stopbuttonup.bmp" both give "Blue", listed once. A
        // name that starts with "-" gives an empty style and is skipped.
        const QString style = file.section('-', 0, 0);
        if (!style.isEmpty() && !styles.contains(style, Qt::CaseInsensitive))
            styles.append(style);
    }
    return styles;
}

TPlaybackControlsPage::TPlaybackControlsPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("playbackControlsPage");
    auto* layout = new QVBoxLayout(this);
    styleBox_ = new QWidget(this);
    auto* form = new QFormLayout(styleBox_);
    form->setContentsMargins(0, 0, 0, 0);
    playbackStyle_ = new QComboBox(styleBox_);
    playbackStyle_->setObjectName("playbackStyle");
    playbackControl_ = new QComboBox(styleBox_);
    playbackControl_->setObjectName("playbackControl");
    for (const char* key : kPositionKeys)
        playbackControl_->addItem(Text(key));
    form->addRow(Text("ControllerStyleLabel"), playbackStyle_);
    form->addRow(Text("ControllerPositionLabel"), playbackControl_);
    layout->addWidget(styleBox_);

    preview_ = new QLabel(this);
    preview_->setObjectName("preview");
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumHeight(90);
    preview_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(preview_, 1);

    playBetweenFrames_ = new QCheckBox(Text("PlayBetweenFramesBox"), this);
    playBetweenFrames_->setObjectName("playBetweenFrames");
    showProgressBar_ = new QCheckBox(Text("ShowProgressBarBox"), this);
    showProgressBar_->setObjectName("showProgressBar");
    layout->addWidget(playBetweenFrames_);
    layout->addWidget(showProgressBar_);
    playBetweenFrames_->setVisible(false);
    showProgressBar_->setVisible(false);

    connect(playbackStyle_, &QComboBox::currentIndexChanged, this,
            &TPlaybackControlsPage::playbackStyleChange);
    // `clicked` fires for the user but not for setChecked, so refreshing the box in
    // playbackStyleChange never writes to the project. The box means the opposite of StopButtons,
    // hence the negation.
    connect(playBetweenFrames_, &QCheckBox::clicked, this, [this](bool on) {
        if (project_ != nullptr)
            project_->StopButtons = !on;
    });
    connect(showProgressBar_, &QCheckBox::clicked, this, [this](bool on) {
        if (project_ != nullptr)
            project_->ShowProgressBar = on;
    });
    playbackStyle_->installEventFilter(this);
}

void TPlaybackControlsPage::Load(TProjectSettings& project, const QString& graphicsFolder,
                                 int captureWidthPx) {
    project_ = &project;
    graphicsFolder_ = graphicsFolder;
    captureWidthPx_ = captureWidthPx;
    const QStringList styles = PlaybackStyles(graphicsFolder);
    {
        // Clearing and refilling the list would otherwise run playbackStyleChange on a half-loaded
        // page. It is called once at the end instead, which also covers a style index that did not
        // change.
        const QSignalBlocker blocker(playbackStyle_);
        playbackStyle_->clear();
        playbackStyle_->addItems(styles);
        const int current =
            static_cast<int>(styles.indexOf(QString::fromStdString(project.Playbackstyle)));
        // A stored style whose pictures are not in the folder falls back to the first one; the
        // comparison is case-sensitive.
        playbackStyle_->setCurrentIndex(current >= 0 ? current : 0);
    }
    styleBox_->setVisible(!styles.isEmpty());
    const int position = project.Playbackcontrolpos;
    // Seven places exist, so a stored -1 or 7 shows as 0, none.
    playbackControl_->setCurrentIndex(
        position >= 0 && position < playbackControl_->count() ? position : 0);
    playbackStyleChange();
}

void TPlaybackControlsPage::playbackStyleChange() {
    const QString style = playbackStyle_->currentText();
    const QString previewFile = FindPicture(graphicsFolder_, style + "-preview.bmp");
    const QPixmap picture = previewFile.isEmpty() ? QPixmap() : QPixmap(previewFile);
    // A missing preview picture gives width 0, which ConfirmAccept takes as unknown and does not
    // compare.
    previewWidthPx_ = style.isEmpty() ? 0 : picture.width();
    preview_->setPixmap(style.isEmpty() ? QPixmap() : picture);
    playBetweenFrames_->setVisible(!style.isEmpty() &&
                                   style.contains("BUTTONS", Qt::CaseInsensitive));
    showProgressBar_->setVisible(
        !style.isEmpty() &&
        !FindPicture(graphicsFolder_, style + "-progresstransbuttonup.bmp").isEmpty());
    // No project is set before Load. Afterwards both boxes are read from it again, so clicks made
    // under one style survive a switch to another.
    if (project_ != nullptr) {
        playBetweenFrames_->setChecked(!project_->StopButtons);
        showProgressBar_->setChecked(project_->ShowProgressBar);
    }
}

bool TPlaybackControlsPage::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the style list while the place is "none" moves the place to 1, top left, even if the
    // style was not changed. The event is still passed on, so the list handles its focus as usual.
    if (watched == playbackStyle_ && event->type() == QEvent::FocusOut &&
        playbackControl_->currentIndex() == 0 && playbackStyle_->count() > 0) {
        playbackControl_->setCurrentIndex(1);
    }
    return TDialogPage::eventFilter(watched, event);
}

void TPlaybackControlsPage::Store(TProjectSettings& project) const {
    // With no styles found the lists are hidden and hold nothing useful, so the project keeps its
    // stored style and place.
    if (playbackStyle_->count() > 0) {
        project.Playbackstyle = playbackStyle_->currentText().toStdString();
        project.Playbackcontrolpos = playbackControl_->currentIndex();
    }
    // This holds for a hidden box too, since playbackStyleChange keeps it in step with the loaded
    // project.
    project.StopButtons = !playBetweenFrames_->isChecked();
}

bool TPlaybackControlsPage::ConfirmAccept() {
    // For a movie 640 pixels wide, a preview of 640 is refused and one of 639 accepted. Place 0
    // shows no controller, so its width does not matter.
    if (playbackControl_->currentIndex() != 0 && previewWidthPx_ > 0 &&
        previewWidthPx_ >= captureWidthPx_) {
        ShowPageMessage(window(), Text("ControllerTooLarge"));
        return false;
    }
    return true;
}

QString TPlaybackControlsPage::Heading() const {
    return Text("PlaybackControlsHeading");
}

QString TPlaybackControlsPage::Description() const {
    return Text("PlaybackControlsText");
}

QString TPlaybackControlsPage::HelpTopic() const {
    return OptionsHelpTopic(kPlaybackControlsPage);
}

}  // namespace vidlomar
