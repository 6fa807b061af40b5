#pragma once
// Page 24, the playback controls: the controller style (from the "*buttonup.bmp"
// pictures of the graphics folder) with its preview, its place on the movie
// (0: none), and the boxes "play between frames" (styles named "...BUTTONS...")
// and "show the progress bar" (styles with a progress bar picture), which
// store into the project at once. OK refuses a controller as wide as the
// movie. The caller captions Button1 "موافق", marks the project modified on
// OK and asks for a complete rebuild when the page closes.

#include <QStringList>

#include "options/dialog_page.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vidlomar {

struct TProjectSettings;

// The style names of the pictures in `graphicsFolder`: each file
// "*buttonup.bmp" gives its name up to the first "-", each name once.
QStringList PlaybackStyles(const QString& graphicsFolder);

class TPlaybackControlsPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TPlaybackControlsPage(QWidget* parent = nullptr);

    // `project` must outlive the page: two boxes write into it when clicked.
    void Load(TProjectSettings& project, const QString& graphicsFolder, int captureWidthPx);
    void Store(TProjectSettings& project) const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool ConfirmAccept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void playbackStyleChange();

    QComboBox* playbackStyle_ = nullptr;
    QComboBox* playbackControl_ = nullptr;
    QLabel* preview_ = nullptr;
    QCheckBox* playBetweenFrames_ = nullptr;
    QCheckBox* showProgressBar_ = nullptr;
    QWidget* styleBox_ = nullptr;
    TProjectSettings* project_ = nullptr;
    QString graphicsFolder_;
    int captureWidthPx_ = 0;
    int previewWidthPx_ = 0;
};

}  // namespace vidlomar
