/*
 * Edits one action with its target, turning a TActionChoice into widget states and back. The
 * action list decides which page of a stacked widget shows; hidden pages keep their contents, and
 * Choice() gathers the fields of all of them. Load() fills the controls without emitting
 * Changed(), while later edits in the lists and text fields do emit it. Leaving the URL or e-mail
 * field rewrites its text in normalised form. Two orders have to agree: the list's rows with
 * TFrameAction, and the stacked pages with TTarget.
 */
#include "options/action_editor.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "options/object_page_fields.h"
#include "options/project_options.h"
#include "options/text_page.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The target editor each action shows, in the action list's order.
enum TTarget { kUrlTarget, kFrameTarget, kMovieTarget, kScriptTarget, kEmailTarget, kNoTarget };

// The result is used directly as a page index of targets_, so TTarget must follow the order in
// which the constructor adds the pages: OpenUrl gives 0, the URL page, and GoToFrame gives 1, the
// frame page. Continue and ShowScore share the last page, 5.
TTarget TargetOf(TFrameAction action) {
    switch (action) {
        case TFrameAction::GoToFrame:
            return kFrameTarget;
        case TFrameAction::GoToMovie:
            return kMovieTarget;
        case TFrameAction::OpenUrl:
            return kUrlTarget;
        case TFrameAction::RunJavaScript:
            return kScriptTarget;
        case TFrameAction::SendEmail:
            return kEmailTarget;
        case TFrameAction::Continue:
        case TFrameAction::ShowScore:
            return kNoTarget;
    }
    return kNoTarget;
}

// A target page: a label over its editor row.
QWidget* TargetPage(QStackedWidget* book, const QString& label, QWidget* editor,
                    QWidget* button = nullptr) {
    // The editor and the button arrive without a parent. The page adopts them here and is itself
    // owned by the book, so nothing needs deleting by hand.
    auto* page = new QWidget(book);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, page);
    caption->setBuddy(editor);
    layout->addWidget(caption);
    editor->setParent(page);
    layout->addWidget(editor, 1);
    if (button != nullptr) {
        button->setParent(page);
        layout->addWidget(button);
    }
    book->addWidget(page);
    return page;
}

}  // namespace

TActionEditor::TActionEditor(const QString& prefix, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    actionList_ = new QComboBox(this);
    actionList_->setObjectName("actionList" + prefix);
    // Choice() casts the row number to TFrameAction and Load() casts it back, so a new entry must
    // stand at the row equal to its enum value.
    for (const char* key : {"ActionContinue", "ActionGoToFrame", "ActionGoToMovie", "ActionOpenUrl",
                            "ActionRunJavaScript", "ActionSendEmail", "ActionShowScore"})
        actionList_->addItem(Text(key));
    layout->addWidget(actionList_);

    targets_ = new QStackedWidget(this);
    targets_->setObjectName("targets" + prefix);
    urlEdit_ = new QLineEdit;
    urlEdit_->setObjectName("urlEdit" + prefix);
    urlEdit_->setLayoutDirection(Qt::LeftToRight);
    windowBtn_ = new QPushButton;
    windowBtn_->setObjectName("windowBtn" + prefix);
    windowBtn_->setText(Text("WindowButton"));
    auto* windowMenu = new QMenu(windowBtn_);
    // An action group is exclusive by default, so checking one window item unchecks the other.
    // Each item's data is its menu position, which becomes TActionChoice::Window: current 0, new
    // 1, parent 2, top 3.
    windows_ = new QActionGroup(windowMenu);
    int window = 0;
    for (const char* key : {"WindowCurrent", "WindowNew", "WindowParent", "WindowTop"}) {
        QAction* item = windowMenu->addAction(Text(key));
        item->setCheckable(true);
        item->setData(window++);
        windows_->addAction(item);
    }
    windowBtn_->setMenu(windowMenu);
    TargetPage(targets_, Text("ActionUrlLabel"), urlEdit_, windowBtn_);

    frameList_ = new QComboBox;
    frameList_->setObjectName("frameList" + prefix);
    TargetPage(targets_, Text("ActionFrameLabel"), frameList_);
    movieList_ = new QComboBox;
    movieList_->setObjectName("movieList" + prefix);
    TargetPage(targets_, Text("ActionMovieLabel"), movieList_);
    scriptEdit_ = new QPlainTextEdit;
    scriptEdit_->setObjectName("scriptEdit" + prefix);
    scriptEdit_->setLayoutDirection(Qt::LeftToRight);
    // Tab moves on to the next control instead of putting a tab character into the script.
    scriptEdit_->setTabChangesFocus(true);
    scriptEdit_->setMaximumHeight(fontMetrics().height() * 3);
    auto* scriptBtn = new QPushButton(Text("ActionScriptButton"));
    scriptBtn->setObjectName("scriptBtn" + prefix);
    TargetPage(targets_, Text("ActionScriptLabel"), scriptEdit_, scriptBtn);
    emailEdit_ = new QLineEdit;
    emailEdit_->setObjectName("emailEdit" + prefix);
    emailEdit_->setLayoutDirection(Qt::LeftToRight);
    TargetPage(targets_, Text("ActionEmailLabel"), emailEdit_);
    // This page goes in last to match kNoTarget. It bypasses TargetPage() because it has no editor
    // that a label could belong to.
    auto* none = new QLabel(Text("ActionNoTarget"));
    none->setEnabled(false);
    auto* nonePage = new QWidget(targets_);
    (new QHBoxLayout(nonePage))->addWidget(none);
    nonePage->layout()->setContentsMargins(0, 0, 0, 0);
    targets_->addWidget(nonePage);
    layout->addWidget(targets_);

    // The page is switched before Changed() goes out, so a listener already finds the matching
    // target showing.
    connect(actionList_, &QComboBox::currentIndexChanged, this, [this] {
        ShowTarget();
        emit Changed();
    });
    connect(urlEdit_, &QLineEdit::textChanged, this, &TActionEditor::Changed);
    connect(urlEdit_, &QLineEdit::editingFinished, this, &TActionEditor::UrlLeft);
    connect(emailEdit_, &QLineEdit::textChanged, this, &TActionEditor::Changed);
    connect(emailEdit_, &QLineEdit::editingFinished, this, &TActionEditor::EmailLeft);
    connect(scriptEdit_, &QPlainTextEdit::textChanged, this, &TActionEditor::Changed);
    connect(frameList_, &QComboBox::currentIndexChanged, this, &TActionEditor::Changed);
    connect(movieList_, &QComboBox::currentIndexChanged, this, &TActionEditor::Changed);
    connect(scriptBtn, &QPushButton::clicked, this, &TActionEditor::EditScript);
    // Adding the first item made row 0 current before the connections existed, so the first page
    // has to be chosen explicitly.
    ShowTarget();
}

void TActionEditor::Load(const TActionChoice& choice, int frameCount, const QStringList& movies) {
    // Only this object's own signals are blocked. The child widgets still emit theirs, so the
    // lambda on the action list keeps switching pages while Changed() stays silent.
    const QSignalBlocker quiet(this);
    frameList_->clear();
    for (int n = 1; n <= frameCount; ++n)
        frameList_->addItem(WithNumber(Text("ActionFrameItem"), n));
    // The row is the frame number minus one: with 10 frames, frame 3 selects row 2, while 0 or 11
    // selects nothing (-1). Choice() adds the one back, so no selection reads as frame 0.
    frameList_->setCurrentIndex(
        choice.FrameNumber >= 1 && choice.FrameNumber <= frameCount ? choice.FrameNumber - 1 : -1);
    movieList_->clear();
    movieList_->addItems(movies);
    const QString movie = QString::fromStdString(choice.Movie);
    if (!movie.isEmpty() && movieList_->findText(movie) < 0)
        movieList_->addItem(movie);  // a project no longer in the list keeps its name
    movieList_->setCurrentIndex(movieList_->findText(movie));
    urlEdit_->setText(QString::fromStdString(choice.Url));
    for (QAction* item : windows_->actions())
        item->setChecked(item->data().toInt() == choice.Window);
    scriptEdit_->setPlainText(QString::fromStdString(choice.Script));
    emailEdit_->setText(QString::fromStdString(choice.Email));
    actionList_->setCurrentIndex(static_cast<int>(choice.Action));
    ShowTarget();
}

TActionChoice TActionEditor::Choice() const {
    TActionChoice choice;
    choice.Action = static_cast<TFrameAction>(std::max(0, actionList_->currentIndex()));
    choice.FrameNumber = frameList_->currentIndex() + 1;
    choice.Url = urlEdit_->text().toStdString();
    // With no window item checked the choice falls back to 0, the current window.
    QAction* window = windows_->checkedAction();
    choice.Window = window != nullptr ? window->data().toInt() : 0;
    choice.Movie = movieList_->currentIndex() >= 0 ? movieList_->currentText().toStdString() : "";
    choice.Script = scriptEdit_->toPlainText().toStdString();
    choice.Email = emailEdit_->text().toStdString();
    return choice;
}

void TActionEditor::ShowTarget() {
    const int action = std::max(0, actionList_->currentIndex());
    targets_->setCurrentIndex(TargetOf(static_cast<TFrameAction>(action)));
}

void TActionEditor::UrlLeft() {
    // Written back only when it differs, because setText() clears the undo history and moves the
    // cursor even for equal text. A real difference also emits Changed() through textChanged.
    const QString completed = QString::fromStdString(CompletedUrl(urlEdit_->text().toStdString()));
    if (completed != urlEdit_->text())
        urlEdit_->setText(completed);
}

void TActionEditor::EmailLeft() {
    const QString plain =
        QString::fromStdString(PlainEmailAddress(emailEdit_->text().toStdString()));
    if (plain != emailEdit_->text())
        emailEdit_->setText(plain);
}

// Uses the text page of a temporary options dialog as a larger script editor. The dialog lives on
// the stack, so the memo has to be read before returning. Anything but Accepted leaves the script
// as it was; accepted text that differs reaches the owner through textChanged and Changed().
void TActionEditor::EditScript() {
    TFProjectOptions editor(window());
    TTextPage* page = editor.TextPage();
    page->Load(Text("JavaScriptHeading"), Text("JavaScriptText"), scriptEdit_->toPlainText(), true);
    editor.ShowPage(page->Heading(), page->Description(), kTextPage);
    if (editor.exec() == QDialog::Accepted)
        scriptEdit_->setPlainText(page->MemoText());
}

}  // namespace vidlomar
