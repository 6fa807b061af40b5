#pragma once
// The options dialog: a header with the page's title and subtitle, the book of
// pages `screens` and the shared buttons (Button1 "&حفظ", the default;
// Button2 "إلغاء الأمر"; the hidden exportBtn). Every editor dialog is one
// page of it. The dialog only routes: it selects a page, asks the page before
// OK closes it, opens the page's help topic on F1 and keeps page 8 open while
// its Cancel button is disabled. Made for one use; the caller fills the page,
// shows the dialog modally and reads the page back on OK.
//
// Pages of later steps keep an empty place in the book until they come.

#include <QDialog>
#include <array>

#include "options/page_index.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace vidlomar {

class TAboutPage;
class TCaptionPage;
class TAudioConversionPage;
class TBandwidthGraphPage;
class TBandwidthSummaryPage;
class TBandwidthTablePage;
class TClickBoxPage;
class TDialogPage;
class THighlightBoxPage;
class TImagePage;
class TTextEntryBoxPage;
struct TObjectPageContext;
class TExportChoicePage;
class TFrameTimingPage;
class TMoviePreferencesPage;
class TFileOptionsPage;
class TFrameAudioPage;
class TFtpSettingsPage;
class TMessagePage;
class TMovieInfoPage;
class TMovieStartEndPage;
class TPlaybackControlsPage;
class TProjectNamePage;
class TTextPage;

class TFProjectOptions : public QDialog {
    Q_OBJECT
  public:
    explicit TFProjectOptions(QWidget* parent = nullptr);

    // Puts `page` into place `index` of the book, replacing what was there
    // (pages of other layers, such as the recording pages). The dialog owns it.
    void SetPage(int index, QWidget* page);
    QWidget* PageAt(int index) const;

    // Sets the header's title and subtitle and selects page `page`.
    void ShowPage(const QString& title, const QString& subtitle, int page);
    // Page 8 with `text`, shown modally: OK carries `okCaption`; with an
    // empty `cancelCaption` only Button2 shows, carrying `okCaption`. True
    // when the answer is OK.
    bool ShowMessagePage(const QString& title, const QString& subtitle,
                         const QString& cancelCaption, const QString& okCaption,
                         const QString& text);
    // The same page made ready, for a caller that shows the dialog itself.
    void PrepareMessagePage(const QString& title, const QString& subtitle,
                            const QString& cancelCaption, const QString& okCaption,
                            const QString& text);

    // The page of the object row named `name` (the canvas box's Name):
    // page 4 for captions and rollover captions, 5 for highlight boxes,
    // rollover areas and unknown kinds, 6 for images and rollover images, 11
    // for click boxes, 25 for text entry boxes. Fills it from the row, sets
    // the header and selects it; the caller then runs exec(), and OK writes
    // the row (the caption page then tells what else to keep: Confirmed()).
    // False, nothing selected, when no row has that name.
    bool OpenObjectPage(const QString& name, const TObjectPageContext& context);

    int CurrentPage() const;
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }
    QPushButton* ExportButton() const { return exportBtn_; }

    TProjectNamePage* ProjectNamePage() const { return projectName_; }
    TAboutPage* AboutPage() const { return about_; }
    TMovieInfoPage* MovieInfoPage() const { return movieInfo_; }
    TMessagePage* MessagePage() const { return message_; }
    TTextPage* TextPage() const { return text_; }
    TExportChoicePage* ExportChoicePage() const { return exportChoice_; }
    TFileOptionsPage* FileOptionsPage() const { return fileOptions_; }
    TFtpSettingsPage* FtpSettingsPage() const { return ftpSettings_; }
    TMovieStartEndPage* MovieStartEndPage() const { return startEnd_; }
    TPlaybackControlsPage* PlaybackControlsPage() const { return playback_; }
    THighlightBoxPage* HighlightBoxPage() const { return highlightBox_; }
    TImagePage* ImagePage() const { return image_; }
    TClickBoxPage* ClickBoxPage() const { return clickBox_; }
    TTextEntryBoxPage* TextEntryBoxPage() const { return textEntryBox_; }
    TCaptionPage* CaptionPage() const { return caption_; }
    TFrameTimingPage* FrameTimingPage() const { return frameTiming_; }
    TMoviePreferencesPage* MoviePreferencesPage() const { return moviePreferences_; }
    TFrameAudioPage* FrameAudioPage() const { return frameAudio_; }
    TAudioConversionPage* AudioConversionPage() const { return audioConversion_; }
    TBandwidthTablePage* BandwidthTablePage() const { return bandwidthTable_; }
    TBandwidthGraphPage* BandwidthGraphPage() const { return bandwidthGraph_; }
    TBandwidthSummaryPage* BandwidthSummaryPage() const { return bandwidthSummary_; }

  signals:
    // F1 on a page with a help topic; the help window opens at it. F1 on a
    // page without one opens the help's contents.
    void HelpRequested(QString topic);

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Button1Click();
    // The current page as a dialog page, when it is one.
    TDialogPage* CurrentDialogPage() const;
    void CurrentPageChanged();
    bool MayClose() const;

    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QStackedWidget* screens_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* exportBtn_ = nullptr;
    std::array<QWidget*, kOptionsPageCount> pages_{};
    QMetaObject::Connection acceptable_;

    TProjectNamePage* projectName_ = nullptr;
    TAboutPage* about_ = nullptr;
    TMovieInfoPage* movieInfo_ = nullptr;
    TMessagePage* message_ = nullptr;
    TTextPage* text_ = nullptr;
    TExportChoicePage* exportChoice_ = nullptr;
    TFileOptionsPage* fileOptions_ = nullptr;
    TFtpSettingsPage* ftpSettings_ = nullptr;
    TMovieStartEndPage* startEnd_ = nullptr;
    TPlaybackControlsPage* playback_ = nullptr;
    THighlightBoxPage* highlightBox_ = nullptr;
    TImagePage* image_ = nullptr;
    TClickBoxPage* clickBox_ = nullptr;
    TTextEntryBoxPage* textEntryBox_ = nullptr;
    TCaptionPage* caption_ = nullptr;
    TFrameTimingPage* frameTiming_ = nullptr;
    TMoviePreferencesPage* moviePreferences_ = nullptr;
    TFrameAudioPage* frameAudio_ = nullptr;
    TAudioConversionPage* audioConversion_ = nullptr;
    TBandwidthTablePage* bandwidthTable_ = nullptr;
    TBandwidthGraphPage* bandwidthGraph_ = nullptr;
    TBandwidthSummaryPage* bandwidthSummary_ = nullptr;
};

}  // namespace vidlomar
