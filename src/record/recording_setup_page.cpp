/*
 * Asks what to record, on one of two stacked pages: the kind of area for a new movie, or where new
 * frames go in the open project. Both pages are built whichever one shows, so the getters work for
 * either. The window list mirrors windows_ row by row; RefreshWindows refills the two together,
 * and a row's index is used to look up its rectangle. Changes of the list or the kind emit
 * AcceptableChanged, upon which a dialog can ask Acceptable again. Setup gathers the whole answer.
 */
#include "recording_setup_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "strings/ui_text.h"
#include "x11/x11_connection.h"

namespace vidlomar {
namespace {

std::vector<TTopWindow> DesktopWindows() {
    try {
        TX11Connection connection;
        return TopLevelWindows(connection.Get(), connection.Root());
    } catch (const TX11Error& error) {
        // No X server (offscreen or Wayland): there is no window to offer.
        std::fprintf(stderr, "[record] %s\n", error.what());
        return {};
    }
}

// internalWinId does not create a native window as winId would; a widget without one gives 0 and
// matches no listed window.
bool OwnWindow(xcb_window_t window) {
    const QWidgetList own = QApplication::topLevelWidgets();
    return std::any_of(own.begin(), own.end(), [window](QWidget* widget) {
        return widget->internalWinId() == static_cast<WId>(window);
    });
}

QRect ToQRect(const TScreenRect& rect) {
    return {rect.left, rect.top, rect.widthPx, rect.heightPx};
}

}  // namespace

TRecordingSetupPage::TRecordingSetupPage(TBookPage page, QWidget* parent)
    : TDialogPage(parent), lister_(DesktopWindows) {
    setObjectName("recordingSetupPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    book_ = new QStackedWidget(this);
    book_->setObjectName("captureBook");
    // The order of these two calls must match the values of TBookPage, because BookPage casts the
    // index back.
    book_->addWidget(BuildNewMoviePage());
    book_->addWidget(BuildIntoProjectPage());
    book_->setCurrentIndex(page);
    layout->addWidget(book_);
    // Needs the button group made by BuildNewMoviePage, and makes sure one kind is always checked
    // from the start.
    SetKind(TKind::Custom);
    SetInsertAfterCurrent(true);
    if (page == NewMovie)
        RefreshWindows();
}

QWidget* TRecordingSetupPage::BuildNewMoviePage() {
    auto* page = new QWidget;
    page->setObjectName("newMoviePage");
    auto* layout = new QVBoxLayout(page);
    kinds_ = new QButtonGroup(this);
    const auto kind = [this, page, layout](const char* objectName, const char* textKey,
                                           TKind value) {
        auto* radio = new QRadioButton(Text(textKey), page);
        radio->setObjectName(objectName);
        // The button's id is the TKind value itself, which Kind and SetKind rely on.
        kinds_->addButton(radio, static_cast<int>(value));
        layout->addWidget(radio);
    };
    kind("captureWindow", "CaptureKindWindow", TKind::ProgramWindow);
    auto* listLabel = new QLabel(Text("CaptureWindowListLabel"), page);
    listLabel->setIndent(20);
    layout->addWidget(listLabel);
    windowList_ = new QListWidget(page);
    windowList_->setObjectName("windowList");
    windowList_->setMinimumSize(320, 110);
    layout->addWidget(windowList_);
    noWindows_ = new QLabel(Text("CaptureNoWindows"), page);
    noWindows_->setIndent(20);
    layout->addWidget(noWindows_);
    kind("captureCustom", "CaptureKindCustom", TKind::Custom);
    kind("captureFullScreen", "CaptureKindFullScreen", TKind::FullScreen);
    kind("capturePocketPc", "CaptureKindPocketPc", TKind::PocketPc);
    layout->addStretch(1);
    connect(windowList_, &QListWidget::currentRowChanged, this,
            &TRecordingSetupPage::windowListCurrentRowChanged);
    // One change of kind toggles two buttons, so the signal comes twice; a listener should only
    // ask for the state again.
    connect(kinds_, &QButtonGroup::idToggled, this, [this] { emit AcceptableChanged(); });
    return page;
}

QWidget* TRecordingSetupPage::BuildIntoProjectPage() {
    auto* page = new QWidget;
    page->setObjectName("intoProjectPage");
    auto* layout = new QVBoxLayout(page);
    insertAfterCurrent_ = new QRadioButton(Text("RecordInsertAfterCurrent"), page);
    insertAfterCurrent_->setObjectName("insertAfterCurrent");
    appendAtEnd_ = new QRadioButton(Text("RecordAppendAtEnd"), page);
    appendAtEnd_->setObjectName("appendAtEnd");
    layout->addWidget(insertAfterCurrent_);
    layout->addWidget(appendAtEnd_);
    layout->addStretch(1);
    return page;
}

TRecordingSetupPage::TBookPage TRecordingSetupPage::BookPage() const {
    return static_cast<TBookPage>(book_->currentIndex());
}

// The lister is called at once, so it must not be empty.
void TRecordingSetupPage::SetWindowLister(TWindowLister lister) {
    lister_ = std::move(lister);
    RefreshWindows();
}

void TRecordingSetupPage::RefreshWindows() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A window chosen before stays chosen while it is still there.
    const int row = windowList_->currentRow();
    // Kept by window id, since row numbers can change with the new listing. 0 stands for no
    // choice.
    const xcb_window_t chosen =
        row >= 0 && row < static_cast<int>(windows_.size()) ? windows_[row].window : 0;
    windows_.clear();
    // A window partly on the screen is listed too; StartRecording cuts its rectangle to the
    // screen.
    for (TTopWindow& window : lister_()) {
        // Only what shows on the screen can be recorded.
        if (!OwnWindow(window.window) && ToQRect(window.rect).intersects(screen))
            windows_.push_back(std::move(window));
    }
    // Without this, clearing the list or restoring the row would call windowListCurrentRowChanged,
    // and that could switch the kind to ProgramWindow against the user's choice.
    const QSignalBlocker quiet(windowList_);
    windowList_->clear();
    for (const TTopWindow& window : windows_)
        windowList_->addItem(QStringLiteral("%1   (%2×%3)")
                                 .arg(QString::fromStdString(window.title))
                                 .arg(window.rect.widthPx)
                                 .arg(window.rect.heightPx));
    // If the chosen window is gone, no row is restored here.
    for (size_t i = 0; chosen != 0 && i < windows_.size(); ++i) {
        if (windows_[i].window == chosen)
            windowList_->setCurrentRow(static_cast<int>(i));
    }
    windowList_->setVisible(!windows_.empty());
    noWindows_->setVisible(windows_.empty());
    kinds_->button(static_cast<int>(TKind::ProgramWindow))->setEnabled(!windows_.empty());
    // A disabled kind must not stay checked, so the choice falls back to Custom.
    if (windows_.empty() && Kind() == TKind::ProgramWindow)
        SetKind(TKind::Custom);
    // The list's own signal was blocked, so the change is announced here.
    emit AcceptableChanged();
}

TRecordingSetupPage::TKind TRecordingSetupPage::Kind() const {
    return static_cast<TKind>(kinds_->checkedId());
}

void TRecordingSetupPage::SetKind(TKind kind) {
    kinds_->button(static_cast<int>(kind))->setChecked(true);
}

// The rectangle dates from the last listing; a window moved since then is not followed.
std::optional<QRect> TRecordingSetupPage::ChosenWindowRect() const {
    const int row = windowList_->currentRow();
    if (row < 0 || row >= static_cast<int>(windows_.size()))
        return std::nullopt;
    return ToQRect(windows_[row].rect);
}

// Fills all fields whatever page or kind is chosen, so windowRect has meaning only for
// ProgramWindow. It is an empty QRect when no row is chosen.
TRecordingSetup TRecordingSetupPage::Setup() const {
    TRecordingSetup setup;
    setup.kind = Kind();
    setup.windowRect = ChosenWindowRect().value_or(QRect());
    setup.insertAfterCurrent = InsertAfterCurrent();
    return setup;
}

bool TRecordingSetupPage::InsertAfterCurrent() const {
    return insertAfterCurrent_->isChecked();
}

// The two radio buttons share a parent, so checking one unchecks the other.
void TRecordingSetupPage::SetInsertAfterCurrent(bool insert) {
    (insert ? insertAfterCurrent_ : appendAtEnd_)->setChecked(true);
}

QString TRecordingSetupPage::Heading() const {
    return Text(BookPage() == NewMovie ? "RecordNewHeading" : "RecordMoreHeading");
}

QString TRecordingSetupPage::Description() const {
    return Text(BookPage() == NewMovie ? "RecordNewText" : "RecordMoreText");
}

QString TRecordingSetupPage::HelpTopic() const {
    return QStringLiteral("Movies/Recording_tips_and_tricks");
}

// The one state refused is a new movie from a program window with no window chosen.
bool TRecordingSetupPage::Acceptable() const {
    return BookPage() != NewMovie || Kind() != TKind::ProgramWindow ||
           ChosenWindowRect().has_value();
}

void TRecordingSetupPage::PageShown() {
    if (BookPage() == NewMovie) {
        // Windows may have opened or closed since the page was built.
        RefreshWindows();
        if (QAbstractButton* chosen = kinds_->checkedButton())
            chosen->setFocus();
    } else {
        (InsertAfterCurrent() ? insertAfterCurrent_ : appendAtEnd_)->setFocus();
    }
}

void TRecordingSetupPage::windowListCurrentRowChanged(int row) {
    // Picking a window also picks its kind. Row -1, no current row, leaves the kind alone but can
    // still change what Acceptable says.
    if (row >= 0)
        SetKind(TKind::ProgramWindow);
    emit AcceptableChanged();
}

}  // namespace vidlomar
