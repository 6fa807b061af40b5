/*
 * Runs the options dialog: a stack of pages under one header, with Button1 and Button2 shared by
 * them. Pages are kept both in the stack and in pages_, and SetPage keeps the two in step by
 * index. ShowPage selects a page, and CurrentPageChanged then ties Button1 to that page's
 * Acceptable(). Button1Click asks the page's ConfirmAccept() before accepting, while reject() and
 * closeEvent() ask MayClose(). A page must be loaded before it is shown, since its heading and its
 * acceptable state are read at that moment.
 */
#include "options/project_options.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "help/help_window.h"
#include "options/about_page.h"
#include "options/audio_conversion_page.h"
#include "options/bandwidth_pages.h"
#include "options/caption_page.h"
#include "options/click_box_page.h"
#include "options/dialog_header.h"
#include "options/dialog_page.h"
#include "options/export_choice_page.h"
#include "options/file_options_page.h"
#include "options/frame_audio_page.h"
#include "options/frame_timing_page.h"
#include "options/ftp_settings_page.h"
#include "options/highlight_box_page.h"
#include "options/image_page.h"
#include "options/message_page.h"
#include "options/movie_info_page.h"
#include "options/movie_preferences_page.h"
#include "options/movie_start_end_page.h"
#include "options/playback_controls_page.h"
#include "options/project_name_page.h"
#include "options/text_entry_box_page.h"
#include "options/text_page.h"
#include "strings/ui_text.h"

namespace vidlomar {

TFProjectOptions::TFProjectOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("FProjectOptions");
    // Child widgets inherit this direction, so a page that needs the other one has to set it on
    // its own widget, as TTextPage does.
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    const TDialogHeader header = MakeDialogHeader(this);
    title_ = header.title;
    description_ = header.description;
    layout->addWidget(header.panel);

    screens_ = new QStackedWidget(this);
    screens_->setObjectName("screens");
    layout->addWidget(screens_, 1);
    // Every index gets a placeholder first, because SetPage swaps by index: it needs an old widget
    // to remove and a stack long enough for the new page to land at that same index.
    for (int index = 0; index < kOptionsPageCount; ++index) {
        auto* empty = new QWidget(screens_);
        empty->setObjectName(QString("emptyPage%1").arg(index));
        pages_[index] = empty;
        screens_->addWidget(empty);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    exportBtn_ = new QPushButton(this);
    exportBtn_->setObjectName("exportBtn");
    // Stays hidden unless a caller fetches it through ExportButton() and shows it.
    exportBtn_->setVisible(false);
    buttons->addWidget(exportBtn_);
    buttons->addStretch(1);
    button1_ = new QPushButton(Text("ButtonSave"), this);
    button1_->setObjectName("Button1");
    button1_->setDefault(true);
    button2_ = new QPushButton(Text("ButtonCancel"), this);
    button2_->setObjectName("Button2");
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    layout->addLayout(buttons);
    connect(button1_, &QPushButton::clicked, this, &TFProjectOptions::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);

    auto* finish = new QAction(Text("ButtonFinish"), this);
    finish->setObjectName("finishItem");
    // This calls QDialog::reject() directly and so passes by MayClose(). Its own test is the
    // stricter one: a disabled Button2 stops it on every page, where MayClose() looks at Button2
    // only on the message page.
    connect(finish, &QAction::triggered, this, [this] {
        if (button2_->isEnabled())
            QDialog::reject();
    });
    addAction(finish);
    // With this policy the dialog's actions form its right-click menu, which is where the finish
    // action appears.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    projectName_ = new TProjectNamePage;
    SetPage(kProjectNamePage, projectName_);
    about_ = new TAboutPage;
    SetPage(kAboutPage, about_);
    movieInfo_ = new TMovieInfoPage;
    SetPage(kMovieInfoPage, movieInfo_);
    message_ = new TMessagePage;
    SetPage(kMessagePage, message_);
    text_ = new TTextPage;
    SetPage(kTextPage, text_);
    exportChoice_ = new TExportChoicePage;
    SetPage(kExportChoicePage, exportChoice_);
    // Activating an entry goes through the same slot as Button1, so the enabled test and
    // ConfirmAccept() apply to it too. The caption and frame timing pages are wired the same way.
    connect(exportChoice_, &TExportChoicePage::EntryActivated, this,
            &TFProjectOptions::Button1Click);
    fileOptions_ = new TFileOptionsPage;
    SetPage(kFileOptionsPage, fileOptions_);
    ftpSettings_ = new TFtpSettingsPage;
    SetPage(kFtpSettingsPage, ftpSettings_);
    startEnd_ = new TMovieStartEndPage;
    SetPage(kMovieStartEndPage, startEnd_);
    playback_ = new TPlaybackControlsPage;
    SetPage(kPlaybackControlsPage, playback_);
    highlightBox_ = new THighlightBoxPage;
    SetPage(kHighlightBoxPage, highlightBox_);
    image_ = new TImagePage;
    SetPage(kImagePage, image_);
    clickBox_ = new TClickBoxPage;
    SetPage(kClickBoxPage, clickBox_);
    textEntryBox_ = new TTextEntryBoxPage;
    SetPage(kTextEntryBoxPage, textEntryBox_);
    caption_ = new TCaptionPage;
    SetPage(kCaptionTextPage, caption_);
    connect(caption_, &TCaptionPage::AcceptRequested, this, &TFProjectOptions::Button1Click);
    frameTiming_ = new TFrameTimingPage;
    SetPage(kFrameTimingPage, frameTiming_);
    connect(frameTiming_, &TFrameTimingPage::EntryActivated, this, &TFProjectOptions::Button1Click);
    moviePreferences_ = new TMoviePreferencesPage;
    SetPage(kMoviePreferencesPage, moviePreferences_);
    frameAudio_ = new TFrameAudioPage;
    SetPage(kFrameAudioPage, frameAudio_);
    audioConversion_ = new TAudioConversionPage;
    SetPage(kAudioConversionPage, audioConversion_);
    bandwidthTable_ = new TBandwidthTablePage;
    SetPage(kBandwidthPage, bandwidthTable_);
    bandwidthGraph_ = new TBandwidthGraphPage;
    SetPage(kBandwidthGraphPage, bandwidthGraph_);
    bandwidthSummary_ = new TBandwidthSummaryPage;
    SetPage(kBandwidthSummaryPage, bandwidthSummary_);

    // Connected only after the pages are in place, so the swaps above do not run
    // CurrentPageChanged for placeholders on their way out.
    connect(screens_, &QStackedWidget::currentChanged, this, &TFProjectOptions::CurrentPageChanged);
    connect(this, &TFProjectOptions::HelpRequested, this,
            [](const QString& topic) { THelpWindow::ShowTopic(topic); });
    // Small enough for a 1024 x 600 screen.
    resize(620, 480);
}

// The new page goes in before the old one comes out, so later indexes end where they began: for
// index 3 the old page moves to 4, and removing it brings the page after it back to 4. An index
// outside the array throws at pages_.at().
void TFProjectOptions::SetPage(int index, QWidget* page) {
    QWidget* old = pages_.at(index);
    const bool current = screens_->currentIndex() == index;
    screens_->insertWidget(index, page);
    screens_->removeWidget(old);
    // The stack gives up a removed widget without deleting it, so it is deleted here, once control
    // is back in the event loop.
    old->deleteLater();
    pages_[index] = page;
    // Taking out the current widget makes the stack choose another page, so the selection is put
    // back on the replacement.
    if (current)
        screens_->setCurrentIndex(index);
}

QWidget* TFProjectOptions::PageAt(int index) const {
    return pages_.at(index);
}

int TFProjectOptions::CurrentPage() const {
    return screens_->currentIndex();
}

// Null for a placeholder or a plain widget given to SetPage, so callers have to test the result.
TDialogPage* TFProjectOptions::CurrentDialogPage() const {
    return qobject_cast<TDialogPage*>(screens_->currentWidget());
}

void TFProjectOptions::ShowPage(const QString& title, const QString& subtitle, int page) {
    title_->setText(title);
    description_->setText(subtitle);
    setWindowTitle(title.trimmed());
    screens_->setCurrentIndex(page);
    // The stack emits currentChanged only when the index really changes. The direct call covers
    // selecting the page that is already current, such as page 0 in a new dialog, whose acceptable
    // state may have changed through loading.
    CurrentPageChanged();
}

// Each way to fail returns before ShowPage, so the header and the selected page stay as they were.
// A row that exists still gives false when its page has no case here or its Load fails.
bool TFProjectOptions::OpenObjectPage(const QString& name, const TObjectPageContext& context) {
    const auto info = ReadObjectRowInfo(*context.frames, name.toStdString());
    if (!info)
        return false;
    const int index = ObjectPageFor(info->Kind);
    bool loaded = false;
    switch (index) {
        case kCaptionTextPage:
            loaded = caption_->Load(name, context);
            break;
        case kHighlightBoxPage:
            loaded = highlightBox_->Load(name, context);
            break;
        case kImagePage:
            loaded = image_->Load(name, context);
            break;
        case kClickBoxPage:
            loaded = clickBox_->Load(name, context);
            break;
        case kTextEntryBoxPage:
            loaded = textEntryBox_->Load(name, context);
            break;
        default:
            return false;
    }
    if (!loaded)
        return false;
    // Heading and description are read only after Load, because they can depend on the row: the
    // text entry box page puts the frame number into its description.
    auto* page = qobject_cast<TDialogPage*>(pages_.at(index));
    ShowPage(page->Heading(), page->Description(), index);
    return true;
}

// Only accept() gives true. With an empty cancelCaption the one visible button is Button2, which
// rejects, so closing the message with it returns false.
bool TFProjectOptions::ShowMessagePage(const QString& title, const QString& subtitle,
                                       const QString& cancelCaption, const QString& okCaption,
                                       const QString& text) {
    PrepareMessagePage(title, subtitle, cancelCaption, okCaption, text);
    return exec() == QDialog::Accepted;
}

void TFProjectOptions::PrepareMessagePage(const QString& title, const QString& subtitle,
                                          const QString& cancelCaption, const QString& okCaption,
                                          const QString& text) {
    message_->SetText(text);
    message_->SetIntroVisible(false);
    if (cancelCaption.isEmpty()) {
        button1_->setVisible(false);
        button2_->setText(okCaption);
    } else {
        button1_->setText(okCaption);
        button2_->setText(cancelCaption);
    }
    ShowPage(title, subtitle, kMessagePage);
}

void TFProjectOptions::CurrentPageChanged() {
    // F1 from anywhere in the dialog finds the page's topic here.
    setProperty("helpTopic", OptionsHelpTopic(CurrentPage()));
    // Drops the link to the page being left, whose later changes would otherwise still switch
    // Button1. It also keeps a repeated call for the same page from piling up connections.
    disconnect(acceptable_);
    TDialogPage* page = CurrentDialogPage();
    if (page == nullptr) {
        button1_->setEnabled(true);
        return;
    }
    acceptable_ = connect(page, &TDialogPage::AcceptableChanged, this,
                          [this, page] { button1_->setEnabled(page->Acceptable()); });
    // The signal reports later changes only, so the state at this moment is read directly.
    button1_->setEnabled(page->Acceptable());
    // While the dialog is hidden this is left to showEvent, so a page selected before exec() is
    // told once it is on screen.
    if (isVisible())
        page->PageShown();
}

// Pages reach this slot through their own signals as well, and those can arrive while Button1 is
// disabled, hence the test. A page whose ConfirmAccept() returns false keeps the dialog open.
void TFProjectOptions::Button1Click() {
    if (!button1_->isEnabled())
        return;
    if (TDialogPage* page = CurrentDialogPage(); page != nullptr && !page->ConfirmAccept())
        return;
    accept();
}

bool TFProjectOptions::MayClose() const {
    return CurrentPage() != kMessagePage || button2_->isEnabled();
}

// Button2 and the Escape key both end here, so neither can close the message page while Button2 is
// disabled.
void TFProjectOptions::reject() {
    if (MayClose())
        QDialog::reject();
}

// F1 is used up here and not passed on. Other keys go to QDialog, which handles Escape and Enter.
void TFProjectOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        const QString topic = OptionsHelpTopic(CurrentPage());
        if (!topic.isEmpty())
            emit HelpRequested(topic);
        else
            THelpWindow::ShowTopic({});
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFProjectOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (TDialogPage* page = CurrentDialogPage())
        page->PageShown();
}

// The window's own close button sends this event instead of clicking Button2, so the same rule is
// asked again; ignoring the event keeps the window open.
void TFProjectOptions::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace vidlomar
