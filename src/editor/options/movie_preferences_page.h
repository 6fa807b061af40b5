#pragma once
// Page 10, the movie preferences: seconds per frame (a list that takes typed
// seconds), the caption reading, pointer and keystroke speeds, the frame
// transition, the JPEG quality and the click and background colours. The
// caller asks about retiming the captions when the caption speed changed,
// and stores the rest.

#include "editing/movie_preferences.h"
#include "options/dialog_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace vidlomar {

class TColourPanel;

class TMoviePreferencesPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TMoviePreferencesPage(QWidget* parent = nullptr);

    void Load(const TMoviePreferences& preferences);
    // What the controls hold; seconds typed and not yet left count too.
    TMoviePreferences Preferences() const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override { return {}; }
    void PageShown() override;

  private:
    // Leaving the seconds list shows what it will store.
    void SettleSeconds();
    QSlider* AddSlider(const char* name, int low, int high);

    QComboBox* secsPerFrame_ = nullptr;
    QSlider* captionSpeed_ = nullptr;
    QSlider* mspeed_ = nullptr;
    QSlider* kspeed_ = nullptr;
    QComboBox* playeffect_ = nullptr;
    QSlider* jpegQual_ = nullptr;
    QCheckBox* exactPictures_ = nullptr;
    TColourPanel* visClick_ = nullptr;
    TColourPanel* backColor_ = nullptr;
    QComboBox* antialiasText_ = nullptr;
};

}  // namespace vidlomar
