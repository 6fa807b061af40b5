#pragma once
// The recording set-up page, a book of two pages. Page 0, a new movie: what
// to capture (a window of a chosen program, a custom size, the full screen,
// a Pocket PC screen), with the desktop's windows to choose from. Page 1,
// frames into the open project: insert them after the current frame or
// append them at the end.

#include <functional>
#include <vector>

#include "options/dialog_page.h"
#include "recording_parts.h"
#include "x11/x11_desktop.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QRadioButton;
class QStackedWidget;

namespace vidlomar {

class TRecordingSetupPage : public TDialogPage {
    Q_OBJECT
  public:
    enum TBookPage { NewMovie = 0, IntoProject = 1 };
    // Lists the desktop's top-level windows; the program's own are left out
    // afterwards.
    using TWindowLister = std::function<std::vector<TTopWindow>()>;

    explicit TRecordingSetupPage(TBookPage page, QWidget* parent = nullptr);

    TBookPage BookPage() const;

    // Replaces the X server's window list (tests); the list is read again.
    void SetWindowLister(TWindowLister lister);
    void RefreshWindows();

    using TKind = TRecordingSetup::TKind;
    TKind Kind() const;
    void SetKind(TKind kind);
    // The chosen program window's rectangle on the screen, when one is chosen.
    std::optional<QRect> ChosenWindowRect() const;
    // The answer for the recording session.
    TRecordingSetup Setup() const;

    bool InsertAfterCurrent() const;
    void SetInsertAfterCurrent(bool insert);

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    // A program window must be chosen when that kind is.
    bool Acceptable() const override;
    // The windows listed again (the dialog is on the screen now, so it is
    // known as the program's own) and the focus on the chosen kind.
    void PageShown() override;

  private:
    QWidget* BuildNewMoviePage();
    QWidget* BuildIntoProjectPage();
    void windowListCurrentRowChanged(int row);

    QStackedWidget* book_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QListWidget* windowList_ = nullptr;
    QLabel* noWindows_ = nullptr;
    QRadioButton* insertAfterCurrent_ = nullptr;
    QRadioButton* appendAtEnd_ = nullptr;
    TWindowLister lister_;
    std::vector<TTopWindow> windows_;
};

}  // namespace vidlomar
