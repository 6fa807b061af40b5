/*
 * Shows help pages from the program's resources in a single reusable window. ShowTopic is the way
 * in: it finds or makes the window, attaches it to the modal dialog in front, if there is one, and
 * opens the page TopicPage chose for the topic. TopicOf supplies a topic by looking up from a
 * widget through its parents. The window deletes itself when closed, and the next ShowTopic builds
 * another.
 */
#include "help/help_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "strings/ui_text.h"

// The pages are in this static library's own resource file, registered once.
static void InitHelpPages() {
    // The macro declares a function of the global namespace, so this helper has to stand outside
    // vidlomar; inside it the name would not link.
    Q_INIT_RESOURCE(help_pages);
}

namespace vidlomar {
namespace {

void EnsureHelpPages() {
    // The static's initialiser runs on the first call only, which makes the registration happen
    // once however often a page is looked up.
    static const bool registered = (InitHelpPages(), true);
    (void)registered;
}

constexpr int kWidthPx = 640;
constexpr int kHeightPx = 450;
const char* const kPagesRoot = "qrc:/help/";
const char* const kContentsPage = "welcome.html";

QToolButton* ToolButton(QWidget* parent, const char* name, const char* textKey,
                        const QKeySequence& key) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    auto* action = new QAction(Text(textKey), button);
    action->setShortcut(key);
    action->setToolTip(Text(textKey) + "  (" + key.toString(QKeySequence::NativeText) + ")");
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// A QPointer becomes null by itself when the window is destroyed, whether by its own closing or
// along with its parent, so ShowTopic never meets a dangling pointer.
QPointer<THelpWindow> THelpWindow::current_;

// The topic " frames " becomes qrc:/help/frames.html if that page exists. An empty topic, one with
// ".." in it or one without a page gives the contents page.
QUrl THelpWindow::TopicPage(const QString& topic) {
    // Must come before QFile::exists, which cannot find the pages until the resource is
    // registered.
    EnsureHelpPages();
    const QString file = topic.trimmed() + ".html";
    // A topic names a page inside the help folder, never a path out of it.
    if (!topic.trimmed().isEmpty() && !topic.contains("..") && QFile::exists(":/help/" + file))
        return QUrl(kPagesRoot + file);
    return QUrl(QString(kPagesRoot) + kContentsPage);
}

QString THelpWindow::TopicOf(const QWidget* widget) {
    // The nearest widget with a non-empty `helpTopic` wins, so a control can override its dialog's
    // topic. A null widget, or a chain without one, gives an empty string.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QString topic = widget->property("helpTopic").toString();
        if (!topic.isEmpty())
            return topic;
    }
    return {};
}

THelpWindow* THelpWindow::Current() {
    return current_.data();
}

THelpWindow* THelpWindow::ShowTopic(const QString& topic) {
    // Above a modal dialog only a window of its own can be used.
    QWidget* modal = QApplication::activeModalWidget();
    // A modal dialog blocks input to windows that are not its children, so the help window is
    // moved under it. With no modal dialog left `modal` is null, and the window is detached again.
    // The window is never made its own parent.
    if (current_ && current_ != modal && current_->parentWidget() != modal) {
        const bool visible = current_->isVisible();
        // setParent hides the window and replaces its flags, so Qt::Window is passed again to keep
        // it top-level, and show() below brings it back.
        current_->setParent(modal, current_->windowFlags() | Qt::Window);
        if (visible)
            current_->PlaceOnScreen();
    }
    if (!current_)
        current_ = new THelpWindow(modal);
    current_->Open(TopicPage(topic));
    // A window still on the screen keeps the place and size the user gave it.
    if (!current_->isVisible())
        current_->PlaceOnScreen();
    current_->show();
    current_->raise();
    current_->activateWindow();
    return current_;
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("FHelpForm");
    // Closing destroys the window, which also clears `current_`.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(Text("HelpLoadingCaption"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName("helpBar");
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    back_ = ToolButton(bar, "helpBack", "HelpBack", QKeySequence::Back);
    forward_ = ToolButton(bar, "helpForward", "HelpForward", QKeySequence::Forward);
    QToolButton* contents =
        ToolButton(bar, "helpContents", "HelpContents", QKeySequence(Qt::ALT | Qt::Key_Home));
    QToolButton* close = ToolButton(bar, "helpClose", "HelpClose", QKeySequence(Qt::Key_Escape));
    barLayout->addWidget(back_);
    barLayout->addWidget(forward_);
    barLayout->addWidget(contents);
    barLayout->addStretch(1);
    barLayout->addWidget(close);
    layout->addWidget(bar);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    // Web links go to the system's own program for them; only the help pages open in this browser.
    browser_->setOpenExternalLinks(true);
    browser_->setFrameShape(QFrame::NoFrame);
    QTextOption option = browser_->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    browser_->document()->setDefaultTextOption(option);
    browser_->document()->setDocumentMargin(16);
    layout->addWidget(browser_, 1);

    connect(back_->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(contents->defaultAction(), &QAction::triggered, this, [this] { Open(TopicPage({})); });
    connect(close->defaultAction(), &QAction::triggered, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // There is no history yet; the two signals connected above enable the buttons once there is.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // The page is there once the browser has it: the caption says whose help it is.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(Text("HelpCaption")); });
    resize(kWidthPx, kHeightPx);
}

QUrl THelpWindow::Page() const {
    return browser_->source();
}

void THelpWindow::Open(const QUrl& page) {
    // A page already showing is not loaded again, so the reader keeps the scroll position.
    if (browser_->source() != page)
        browser_->setSource(page);
}

// Centred on the screen; maximised where the screen is no wider than the window.
void THelpWindow::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen there is nothing to centre on, and the size set in the constructor stands.
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    if (area.width() <= kWidthPx) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // The height gives way on a low screen: an area of 1024 x 400 gets a window of 640 x 400,
    // starting 192 pixels from its left edge.
    const QSize size(kWidthPx, std::min(kHeightPx, area.height()));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

}  // namespace vidlomar
