/*
 * Builds six check boxes and copies their states to and from a TRecordingOptions value. The boxes
 * hold the only copy of the state: SetOptions writes them and Options reads them back, so the two
 * must stay matched field by field. The constructor makes the boxes before it calls SetOptions,
 * which dereferences their pointers.
 */
#include "recording_options_page.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "strings/ui_text.h"

namespace vidlomar {

TRecordingOptionsPage::TRecordingOptionsPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("recordingOptionsPage");
    auto* layout = new QVBoxLayout(this);
    // Appends the new box to the layout, so the order of the calls below is the order on the page.
    const auto box = [this, layout](const char* objectName, const char* textKey) {
        auto* check = new QCheckBox(Text(textKey), this);
        check->setObjectName(objectName);
        layout->addWidget(check);
        return check;
    };
    cameraSounds_ = box("cameraSounds", "OptionCameraSounds");
    // This box carries the MouseSounds option, under a different name.
    keyboardSounds_ = box("keyboardSounds", "OptionMouseSounds");
    autoCapture_ = box("autoCapture", "OptionAutoCapture");
    keystrokeCapture_ = box("keystrokeCapture", "OptionKeystrokeCapture");
    resizeCapture_ = box("resizeCapture", "OptionResizeRepos");
    hideCapture_ = box("hideCapture", "OptionHideCapture");
    layout->addStretch(1);
    // The empty braces give the struct's member defaults, so all boxes but hideCapture start
    // checked.
    SetOptions({});
}

void TRecordingOptionsPage::SetOptions(const TRecordingOptions& options) {
    cameraSounds_->setChecked(options.CameraSounds);
    keyboardSounds_->setChecked(options.MouseSounds);
    autoCapture_->setChecked(options.AutoCapture);
    keystrokeCapture_->setChecked(options.KeystrokeCapture);
    resizeCapture_->setChecked(options.ResizeRepos);
    hideCapture_->setChecked(options.HideCapture);
}

TRecordingOptions TRecordingOptionsPage::Options() const {
    TRecordingOptions options;
    options.CameraSounds = cameraSounds_->isChecked();
    options.MouseSounds = keyboardSounds_->isChecked();
    options.AutoCapture = autoCapture_->isChecked();
    options.KeystrokeCapture = keystrokeCapture_->isChecked();
    options.ResizeRepos = resizeCapture_->isChecked();
    options.HideCapture = hideCapture_->isChecked();
    return options;
}

QString TRecordingOptionsPage::Heading() const {
    return Text("RecordingOptionsHeading");
}

QString TRecordingOptionsPage::Description() const {
    return Text("RecordingOptionsText");
}

QString TRecordingOptionsPage::HelpTopic() const {
    return QStringLiteral("Movies/Recording_options");
}

}  // namespace vidlomar
