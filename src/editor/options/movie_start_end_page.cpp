/*
 * Edits how a movie begins and ends: fades, a loading picture, the score, and one of four actions
 * after the last frame. Load turns the project's separate flags into one selected radio button,
 * and Store turns the selection back into flags. The loading picture is held as a bare file name,
 * so it has to lie directly in the preloaders folder given to Load. Load must therefore come
 * before a picture is chosen.
 */
#include "options/movie_start_end_page.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "options/name_field.h"
#include "options/page_index.h"
#include "project/project_settings.h"
#include "strings/ui_text.h"

namespace vidlomar {

TMovieStartEndPage::TMovieStartEndPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("movieStartEndPage");
    auto* layout = new QVBoxLayout(this);
    const auto box = [this](const char* objectName, const char* textKey) {
        auto* check = new QCheckBox(Text(textKey), this);
        check->setObjectName(objectName);
        return check;
    };

    auto* start = new QGroupBox(Text("MovieStartGroup"), this);
    auto* startLayout = new QVBoxLayout(start);
    fadeIn_ = box("fadeIn", "MovieFadeInBox");
    startLayout->addWidget(fadeIn_);
    auto* loadingRow = new QHBoxLayout;
    loadingScreen_ = box("loadingScreen", "LoadingScreenBox");
    loadImg_ = new QLineEdit(this);
    loadImg_->setObjectName("loadImg");
    // The name comes only from Load or ChoosePreloader, never from typing, so a picked file can't
    // get round the folder check.
    loadImg_->setReadOnly(true);
    auto* browse = new QPushButton(Text("BrowseButton"), this);
    browse->setObjectName("browseLoadImg");
    loadingRow->addWidget(loadingScreen_);
    loadingRow->addWidget(loadImg_, 1);
    loadingRow->addWidget(browse);
    startLayout->addLayout(loadingRow);
    layout->addWidget(start);

    auto* end = new QGroupBox(Text("MovieEndGroup"), this);
    auto* endLayout = new QVBoxLayout(end);
    fadeOnLast_ = box("fadeOnLast", "MovieFadeOutBox");
    displayScore_ = box("displayScore", "DisplayScoreBox");
    endLayout->addWidget(fadeOnLast_);
    endLayout->addWidget(displayScore_);
    // Adding the buttons to the group's layout gives them the same parent, which is what makes Qt
    // treat them as mutually exclusive.
    const auto radio = [this, endLayout](const char* objectName, const char* textKey) {
        auto* button = new QRadioButton(Text(textKey), this);
        button->setObjectName(objectName);
        endLayout->addWidget(button);
        return button;
    };
    loopMovie_ = radio("loopMovie", "EndLoopRadio");
    radioButton2_ = radio("RadioButton2", "EndStopRadio");
    closeBrowser_ = radio("closeBrowser", "EndCloseRadio");
    auto* urlRow = new QHBoxLayout;
    // Built apart from the helper because it shares a row with its address field. Adding that row
    // to the group's layout moves the button under the same parent as the other three, so it joins
    // their exclusive set.
    goToUrl_ = new QRadioButton(Text("EndGoToUrlRadio"), this);
    goToUrl_->setObjectName("goToUrl");
    goUrl_ = new QLineEdit(this);
    goUrl_->setObjectName("goUrl");
    // Web addresses read left to right under a right-to-left interface too.
    goUrl_->setLayoutDirection(Qt::LeftToRight);
    urlRow->addWidget(goToUrl_);
    urlRow->addWidget(goUrl_, 1);
    endLayout->addLayout(urlRow);
    layout->addWidget(end);
    layout->addStretch(1);

    connect(goToUrl_, &QRadioButton::toggled, this, &TMovieStartEndPage::UpdateUrlEdit);
    // Switching the loading screen off forgets the picture; switching it on again starts with an
    // empty name.
    connect(loadingScreen_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            loadImg_->clear();
    });
    connect(browse, &QPushButton::clicked, this, &TMovieStartEndPage::browseClick);
    // No toggle has happened yet, so the address field's first state is set by hand.
    UpdateUrlEdit();
}

void TMovieStartEndPage::Load(const TProjectSettings& project, const QString& preloadersFolder) {
    preloadersFolder_ = preloadersFolder;
    fadeIn_->setChecked(project.MovieFadeIn);
    fadeOnLast_->setChecked(project.MovieFadeOut);
    loadingScreen_->setChecked(project.LoadingScreen);
    // Set after the check box, whose switching off clears the field. A name stored while the
    // loading screen is off isn't shown.
    loadImg_->setText(project.LoadingScreen ? QString::fromStdString(project.Preloader)
                                            : QString());
    displayScore_->setChecked(project.DisplayScore);
    // If several flags are set, the first in this order wins: loop, close, go to the address. With
    // LoopMovie and GoToURL both true, loop is selected and Store then writes GoToURL as false. No
    // flag at all means stop.
    if (project.LoopMovie)
        loopMovie_->setChecked(true);
    else if (project.CloseBrowser)
        closeBrowser_->setChecked(true);
    else if (project.GoToURL)
        goToUrl_->setChecked(true);
    else
        radioButton2_->setChecked(true);
    goUrl_->setText(QString::fromStdString(project.EndURL));
    UpdateUrlEdit();
}

void TMovieStartEndPage::Store(TProjectSettings& project) const {
    project.MovieFadeIn = fadeIn_->isChecked();
    project.MovieFadeOut = fadeOnLast_->isChecked();
    project.LoadingScreen = loadingScreen_->isChecked();
    project.Preloader = loadingScreen_->isChecked() ? loadImg_->text().toStdString() : "";
    project.DisplayScore = displayScore_->isChecked();
    // The buttons exclude each other, so at most one of these three flags is true. RadioButton2
    // has no flag of its own: stop is stored as all three false.
    project.LoopMovie = loopMovie_->isChecked();
    project.CloseBrowser = closeBrowser_->isChecked();
    project.GoToURL = goToUrl_->isChecked();
    // The address is stored whichever action is selected, so it survives a change to another
    // ending.
    project.EndURL = goUrl_->text().toStdString();
}

bool TMovieStartEndPage::ChoosePreloader(const QString& path) {
    const QFileInfo picture(path);
    // Compares folders as QDir objects, so a trailing slash makes no difference. A file in a
    // subfolder is refused as well: with "/p" as the folder, "/p/a.png" passes and "/p/sub/a.png"
    // doesn't.
    if (QDir(picture.absolutePath()) != QDir(preloadersFolder_)) {
        ShowPageMessage(window(), Text("PreloaderOutsideFolder"));
        return false;
    }
    loadImg_->setText(picture.fileName());
    // Choosing a picture also turns the loading screen on; otherwise Store would write an empty
    // name.
    loadingScreen_->setChecked(true);
    return true;
}

void TMovieStartEndPage::browseClick() {
    const QString path = QFileDialog::getOpenFileName(this, Text("LoadingScreenBox"),
                                                      preloadersFolder_, Text("PictureFilter"));
    // A cancelled dialog returns an empty path and leaves the former picture in place.
    if (!path.isEmpty())
        ChoosePreloader(path);
}

void TMovieStartEndPage::UpdateUrlEdit() {
    goUrl_->setEnabled(goToUrl_->isChecked());
}

QString TMovieStartEndPage::Heading() const {
    return Text("MovieStartEndHeading");
}

QString TMovieStartEndPage::Description() const {
    return Text("MovieStartEndText");
}

QString TMovieStartEndPage::HelpTopic() const {
    return OptionsHelpTopic(kMovieStartEndPage);
}

}  // namespace vidlomar
