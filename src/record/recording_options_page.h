#pragma once
// The recording options page: six boxes for the recording preferences. The
// record layer does not see the program's preferences; the caller hands the
// values in and takes them back as TRecordingOptions.

#include "options/dialog_page.h"

class QCheckBox;

namespace vidlomar {

// The recording preferences, named after their keys in the preferences file.
struct TRecordingOptions {
    bool CameraSounds = true;
    bool MouseSounds = true;
    bool AutoCapture = true;
    bool KeystrokeCapture = true;
    bool ResizeRepos = true;
    bool HideCapture = false;
    bool operator==(const TRecordingOptions&) const = default;
};

class TRecordingOptionsPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TRecordingOptionsPage(QWidget* parent = nullptr);

    void SetOptions(const TRecordingOptions& options);
    TRecordingOptions Options() const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;

  private:
    QCheckBox* cameraSounds_ = nullptr;
    QCheckBox* keyboardSounds_ = nullptr;
    QCheckBox* autoCapture_ = nullptr;
    QCheckBox* keystrokeCapture_ = nullptr;
    QCheckBox* resizeCapture_ = nullptr;
    QCheckBox* hideCapture_ = nullptr;
};

}  // namespace vidlomar
