#pragma once
// Page 23, how the movie starts and ends: fade in and out, a loading screen
// picture from the "Preloaders" folder, the score at the end, and one of play
// again, stop, close the movie or go to an address. The caller captions
// Button1 "موافق" and marks the project modified on OK.

#include "options/dialog_page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vidlomar {

struct TProjectSettings;

class TMovieStartEndPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TMovieStartEndPage(QWidget* parent = nullptr);

    // `preloadersFolder` is where loading pictures come from.
    void Load(const TProjectSettings& project, const QString& preloadersFolder);
    void Store(TProjectSettings& project) const;

    // Takes the picture `path` as the loading screen when it lies in the
    // preloaders folder; otherwise says so and changes nothing. False then.
    bool ChoosePreloader(const QString& path);

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;

  private:
    void browseClick();
    void UpdateUrlEdit();

    QCheckBox* fadeIn_ = nullptr;
    QCheckBox* fadeOnLast_ = nullptr;
    QCheckBox* loadingScreen_ = nullptr;
    QLineEdit* loadImg_ = nullptr;
    QCheckBox* displayScore_ = nullptr;
    QRadioButton* loopMovie_ = nullptr;
    QRadioButton* radioButton2_ = nullptr;
    QRadioButton* closeBrowser_ = nullptr;
    QRadioButton* goToUrl_ = nullptr;
    QLineEdit* goUrl_ = nullptr;
    QString preloadersFolder_;
};

}  // namespace vidlomar
