/*
 * Plays the open movie inside the editor window. ShowPreviewPlayer builds a working movie and its
 * page, serves both through the local server, loads the page into a fresh view and swaps the
 * editor's toolbars for the player bar; EndPreview undoes this and opens a frame in the editor.
 * Meanwhile the view's signals keep swfFrame_ current, and a timer translates that movie frame
 * into a recorded frame for the slider, caption and frame list. playing_ and timelineStopped_
 * record how the movie was halted, which decides how it is set going again. Commands sent by the
 * movie are queued and answered from a second timer.
 */
#include "main_window/preview_controller.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "dialogs/std_message.h"
#include "main_window/canvas_controller.h"
#include "main_window/export_controller.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window_ui.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_progress_window.h"
#include "movie_page.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "preview/preview_server.h"
#include "preview/preview_view.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// Both files are written to the home folder under these fixed names, so each preview replaces the
// files of the one before.
const char* const kWorkingMovie = "vidlomar.swf";
const char* const kWorkingPage = "vidlomar.htm";
// The slider, caption and frame list follow the movie twice a second, whatever its own frame rate.
constexpr int kPlayerTrackMs = 500;
constexpr int kFSCommandDelayMs = 100;
// "To the end" plays the last frames, as many as a second shows and a bit.
constexpr int kEndFrames = 16;

QAction* MenuItem(QObject* parent, const char* name, const char* textKey, QKeySequence key) {
    auto* action = new QAction(Text(textKey), parent);
    action->setObjectName(name);
    action->setShortcut(key);
    return action;
}

// The key is repeated in the tooltip, written the way the platform writes it, because the button
// itself shows just its text and icon.
QAction* PlayerItem(QToolBar* bar, const char* name, const char* textKey, const char* icon,
                    QKeySequence key) {
    QAction* action = bar->addAction(QIcon(QString(":/preview/icons/") + icon), Text(textKey));
    action->setObjectName(name);
    action->setShortcut(key);
    action->setToolTip(Text(textKey) + " (" + key.toString(QKeySequence::NativeText) + ")");
    return action;
}

}  // namespace

// Everything but the view is made once here and reused. The server is created but not started, and
// the player bar stays hidden and disabled until ShowPreviewPlayer needs it.
TPreviewController::TPreviewController(TParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), server_(std::make_unique<TPreviewServer>()) {
    const TMainWindowUi& ui = *parts_.ui;
    previewMovie_ = MenuItem(this, "PreviewMovie1", "MenuPreviewMovie", Qt::Key_F4);
    toNextFrame_ = MenuItem(this, "ToNextFrame1", "MenuPreviewToNextFrame", Qt::Key_F6);
    fromThisFrame_ =
        MenuItem(this, "PreviewfromthisFrame1", "MenuPreviewFromThisFrame", Qt::Key_F8);
    nextFive_ =
        MenuItem(this, "Previewforthenext5Frames1", "MenuPreviewNextFiveFrames", Qt::Key_F11);
    ui.movieMenu->insertActions(ui.previewItem,
                                {previewMovie_, fromThisFrame_, nextFive_, toNextFrame_});
    // The web browser's preview also takes the key its list names.
    ui.previewItem->setShortcuts({ui.previewItem->shortcut(), QKeySequence(Qt::Key_F12)});
    connect(previewMovie_, &QAction::triggered, this, &TPreviewController::PreviewMovie1Click);
    connect(toNextFrame_, &QAction::triggered, this, &TPreviewController::ToNextFrame1Click);
    connect(fromThisFrame_, &QAction::triggered, this,
            &TPreviewController::PreviewfromthisFrame1Click);
    connect(nextFive_, &QAction::triggered, this,
            &TPreviewController::Previewforthenext5Frames1Click);

    playerBar_ = new QToolBar(Text("PlayerBar"), parts_.window);
    playerBar_->setObjectName("playerBar");
    playerBar_->setMovable(false);
    playerBar_->setIconSize(QSize(32, 32));
    playerBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    playButton_ = PlayerItem(playerBar_, "playButton", "PlayerPlay", "player_play.svg",
                             QKeySequence(Qt::CTRL | Qt::Key_P));
    pauseButton_ = PlayerItem(playerBar_, "pauseButton", "PlayerPause", "player_pause.svg",
                              QKeySequence(Qt::CTRL | Qt::Key_Space));
    // Which of the two is in effect shows as pressed.
    auto* playState = new QActionGroup(playerBar_);
    for (QAction* button : {playButton_, pauseButton_}) {
        button->setCheckable(true);
        // An action group is exclusive by default, so checking one of the two unchecks the other.
        playState->addAction(button);
    }
    restartButton_ = PlayerItem(playerBar_, "restartButton", "PlayerRestart", "player_restart.svg",
                                QKeySequence(Qt::CTRL | Qt::Key_Home));
    endButton_ = PlayerItem(playerBar_, "endButton", "PlayerEnd", "player_end.svg",
                            QKeySequence(Qt::CTRL | Qt::Key_End));
    playerBar_->addSeparator();
    prgBar_ = new QSlider(Qt::Horizontal, playerBar_);
    prgBar_->setObjectName("prgBar");
    prgBar_->setToolTip(Text("PlayerPosition"));
    prgBar_->setAccessibleName(Text("PlayerPosition"));
    prgBar_->setMinimumWidth(240);
    prgBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A drag seeks once, where it is let go.
    prgBar_->setTracking(false);
    playerBar_->addWidget(prgBar_);
    framePanel_ = new QLabel(playerBar_);
    framePanel_->setObjectName("FramePanel");
    // Room for 18 digits from the start keeps the slider beside it from changing width as the
    // frame numbers grow.
    framePanel_->setMinimumWidth(framePanel_->fontMetrics().horizontalAdvance("0") * 18);
    framePanel_->setAlignment(Qt::AlignCenter);
    playerBar_->addWidget(framePanel_);
    playerBar_->addSeparator();
    backToEditor_ = PlayerItem(playerBar_, "backToEditor", "PlayerBackToEditor", "player_back.svg",
                               QKeySequence(Qt::Key_Escape));
    parts_.window->addToolBar(Qt::TopToolBarArea, playerBar_);
    playerBar_->hide();
    // A disabled action's shortcut does not fire, so Escape and the Ctrl keys stay with the
    // editor. The event filter also looks at isEnabled.
    for (QAction* button : playerBar_->actions())
        button->setEnabled(false);

    connect(playButton_, &QAction::triggered, this, &TPreviewController::playButtonClick);
    connect(pauseButton_, &QAction::triggered, this, &TPreviewController::pauseButtonClick);
    connect(restartButton_, &QAction::triggered, this, &TPreviewController::restartButtonClick);
    connect(endButton_, &QAction::triggered, this, &TPreviewController::endButtonClick);
    connect(backToEditor_, &QAction::triggered, this, &TPreviewController::backToEditorClick);
    connect(prgBar_, &QSlider::valueChanged, this, &TPreviewController::prgBarChange);

    // An empty page for the view: each preview adds its own view to this layout and EndPreview
    // removes it again.
    previewPage_ = new QWidget(ui.pages);
    previewPage_->setObjectName("previewPage");
    new QVBoxLayout(previewPage_);
    previewPage_->layout()->setContentsMargins(0, 0, 0, 0);
    ui.pages->addWidget(previewPage_);

    playerTrack_ = new QTimer(this);
    playerTrack_->setInterval(kPlayerTrackMs);
    connect(playerTrack_, &QTimer::timeout, this, &TPreviewController::playerTrackTimer);
    fsCommandTimer_ = new QTimer(this);
    fsCommandTimer_->setSingleShot(true);
    fsCommandTimer_->setInterval(kFSCommandDelayMs);
    connect(fsCommandTimer_, &QTimer::timeout, this, &TPreviewController::FSCommandTimerTimer);
    // The filter sits on the application because the events it needs go to different objects:
    // ShortcutOverride to the widget with the focus, Shortcut to the action itself.
    qApp->installEventFilter(this);
}

TPreviewController::~TPreviewController() {
    qApp->removeEventFilter(this);
}

bool TPreviewController::eventFilter(QObject* watched, QEvent* event) {
    // The web view asks for every key its page could use (Ctrl+End, Escape,
    // ...); the player bar's keys stay the bar's while the movie has the focus.
    if (Previewing() && event->type() == QEvent::ShortcutOverride) {
        // Returning true without accepting the event hides it from the focused view, so Qt goes on
        // to match the shortcut and the bar's action fires. Were the view to accept it, the key
        // would be sent to the page as an ordinary key press.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* button : playerBar_->actions())
            if (button->isEnabled() && button->shortcut() == pressed)
                return true;
    }
    // While previewing, only the player bar's keys act.
    if (Previewing() && event->type() == QEvent::Shortcut) {
        // A Shortcut event is delivered to the action that owns the key. Dropping it here means
        // that F4 or F8, for example, does nothing while a movie plays.
        auto* action = qobject_cast<QAction*>(watched);
        if (action && !playerBar_->actions().contains(action))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// Frame numbers start at 1 and 0 means no selection. With nothing selected the first frame is
// taken; the result is still 0 for a movie without frames, which the callers test before
// previewing.
int TPreviewController::SelectedOrFirstFrame() {
    TFrameListController& list = *parts_.frameList;
    if (list.SelectedFrameNumber() == 0 && list.FrameCount() > 0)
        list.SelectFrame(1);
    return list.SelectedFrameNumber();
}

void TPreviewController::PreviewMovie1Click() {
    ShowPreviewPlayer(TFrameRange::WholeMovie(), false);
}

void TPreviewController::PreviewfromthisFrame1Click() {
    if (const int frame = SelectedOrFirstFrame())
        ShowPreviewPlayer(TFrameRange::FromFrame(frame), false);
}

void TPreviewController::Previewforthenext5Frames1Click() {
    if (const int frame = SelectedOrFirstFrame())
        ShowPreviewPlayer(TFrameRange::FiveFrom(frame), false);
}

// Plays the selected frame alone, after which the FrameShown handler opens the following one, so
// pressing the key again and again steps through the movie. Ignored during a preview, since the
// frame being played has not finished.
void TPreviewController::ToNextFrame1Click() {
    if (Previewing())
        return;
    if (const int frame = SelectedOrFirstFrame())
        ShowPreviewPlayer(TFrameRange::FrameAlone(frame), true);
}

// The steps that can fail (build, page, server) come before the editor's window is changed, so an
// early return leaves no half-open preview. A preview already running is ended first, because its
// view and server are about to be replaced.
void TPreviewController::ShowPreviewPlayer(TFrameRange range, bool singleFrame) {
    if (!parts_.window->isVisible() || parts_.frameList->FrameCount() == 0)
        return;
    if (Previewing())
        EndPreview(parts_.frameList->SelectedFrameNumber());
    // Pending edits on the canvas go into the movie.
    if (parts_.canvas->OpenFrameNumber() != 0)
        parts_.canvas->SaveObjectGeometry();
    const std::string home = HomeFolder();
    EnsureFolder(home);
    try {
        // The progress window lives inside the try block, so it is already gone when the handler
        // shows its message. A build that returns false ends the command without a message.
        TMovieProgressWindow progress(parts_.window);
        if (!parts_.builds->Build(home + kWorkingMovie, range, BuildTarget::InternalPreview,
                                  progress, true))
            return;
    } catch (const std::exception& failure) {
        ShowMessage(QString::fromUtf8(failure.what()));
        return;
    }
    std::string pageError;
    if (!parts_.builds->WriteMoviePage(PageTemplate::Standard, kWorkingMovie, home + kWorkingPage,
                                       &pageError)) {
        ShowMessage(QString::fromStdString(pageError));
        return;
    }
    // Started after both files are written, and given their names along with the folder. On
    // failure no preview is running yet, so Failed shows the reason but does not go on to the web
    // browser.
    if (!server_->Start(QString::fromStdString(home), {kWorkingPage, kWorkingMovie}, "ruffle")) {
        Failed(Text("PreviewNoServer"));
        return;
    }
    // The editor shows a frame underneath, to come back to.
    if (parts_.canvas->OpenFrameNumber() == 0)
        parts_.frameList->FramesDblClick();

    const TMainWindowUi& ui = *parts_.ui;
    // State left from the previous preview is cleared before the new view can report anything. A
    // shownFrame_ of 0 means no recorded frame has been tracked yet, so the first one found always
    // updates the caption and the list.
    singleFrame_ = singleFrame;
    score_ = {};
    queue_.clear();
    received_.clear();
    swfFrame_ = 0;
    shownFrame_ = 0;
    // Taken from the build just made, so it counts the frames of the chosen range and not those of
    // the whole movie.
    totalFrames_ = parts_.builds->State().MovieStats.FrameCount;
    playing_ = true;
    timelineStopped_ = false;
    ui.tbar->hide();
    ui.advancedToolbar->hide();
    playerBar_->show();
    for (QAction* button : playerBar_->actions())
        button->setEnabled(true);
    framePanel_->setText(
        Text("PlayerFramePanelStart").arg(parts_.frameList->SelectedFrameNumber()));
    SetMenusEnabled(false);
    if (parts_.setEditorKeys)
        parts_.setEditorKeys(false);

    // The signals are connected before Load, so nothing the page reports early is lost.
    view_ = new TPreviewView(previewPage_);
    previewPage_->layout()->addWidget(view_);
    connect(view_, &TPreviewView::FrameShown, this, [this](int frame) {
        swfFrame_ = frame;
        emit FrameShown(frame);
        // Movie frames count from 0: with totalFrames_ at 12, frame 11 is the last and ends the
        // preview. From recorded frame 3 of 8 the editor goes on to 4; from 8 it stays on 8. The
        // ending_ test keeps a preview that is already closing from being ended again.
        if (singleFrame_ && !ending_ && frame + 1 >= totalFrames_) {
            // Shown whole: on to the next frame in the editor.
            const int next = std::min(parts_.frameList->SelectedFrameNumber() + 1,
                                      parts_.frameList->FrameCount());
            EndPreview(next);
        }
    });
    connect(view_, &TPreviewView::PlayStarted, this, [this] {
        // The bar follows what the player's own controls did.
        playing_ = true;
        timelineStopped_ = false;
        ShowPlayState();
    });
    connect(view_, &TPreviewView::FSCommand, this, &TPreviewController::flashFSCommand);
    connect(view_, &TPreviewView::Failed, this, &TPreviewController::Failed);
    ui.pages->setCurrentWidget(previewPage_);
    // setRange and setValue can emit valueChanged, which prgBarChange would take for the user's
    // drag and answer with a seek. The flag marks these changes as the program's own. A movie of
    // 240 frames gives the range 0 to 239.
    movingSlider_ = true;
    prgBar_->setRange(0, std::max(0, totalFrames_ - 1));
    prgBar_->setValue(0);
    movingSlider_ = false;
    ShowPlayState();
    view_->Load(server_->UrlOf(kWorkingPage));
    view_->setFocus();
    playerTrack_->start();
    // Called once by hand so that the caption and the list do not wait for the first timeout.
    playerTrackTimer();
}

// Moves the slider to the movie's frame, then uses the build's start map to find which recorded
// frame that belongs to. A recorded frame usually spans several movie frames, so the caption,
// panel and list are touched just when the result changes; 0 means no recorded frame was found.
void TPreviewController::playerTrackTimer() {
    if (!Previewing())
        return;
    movingSlider_ = true;
    prgBar_->setValue(swfFrame_);
    movingSlider_ = false;
    const TMovieBuildState& built = parts_.builds->State();
    const int frame = RecordedFrameAt(built.frameStartMap, built.firstBuiltFrame,
                                      built.lastBuiltFrame, swfFrame_);
    ShowPlayState();
    if (frame == 0 || frame == shownFrame_)
        return;
    shownFrame_ = frame;
    parts_.window->setWindowTitle(parts_.productName + " - Preview");
    framePanel_->setText(Text("PlayerFramePanel").arg(frame).arg(parts_.frameList->FrameCount()));
    parts_.frameList->SelectFrame(frame);
    emit FrameTracked(frame);
}

// There are two ways to be halted. After Pause alone the player is suspended and Resume is enough.
// After a seek made while paused the timeline itself stands still, so playing needs a new seek:
// pause at 30, drag to 90, and Play calls Seek(90, true).
void TPreviewController::playButtonClick() {
    if (!Previewing())
        return;
    if (timelineStopped_)
        view_->Seek(swfFrame_, true);
    else
        view_->Resume();
    playing_ = true;
    timelineStopped_ = false;
    ShowPlayState();
}

// timelineStopped_ is left as it was, since suspending the player does not stop the movie's
// timeline.
void TPreviewController::pauseButtonClick() {
    if (!Previewing())
        return;
    view_->Suspend();
    playing_ = false;
    ShowPlayState();
}

// Keeps the current state: a playing movie starts over, a paused one shows its first frame and
// waits there.
void TPreviewController::restartButtonClick() {
    if (!Previewing())
        return;
    view_->Seek(0, playing_);
    timelineStopped_ = !playing_;
}

void TPreviewController::endButtonClick() {
    if (!Previewing())
        return;
    // With 240 frames this seeks to 224; a movie of 16 frames or fewer starts at 0. Unlike
    // restart, it plays even when the movie was paused.
    view_->Seek(std::max(0, totalFrames_ - kEndFrames), true);
    playing_ = true;
    timelineStopped_ = false;
    ShowPlayState();
}

void TPreviewController::prgBarChange(int position) {
    if (movingSlider_ || !Previewing())
        return;
    // Paused, the movie shows the frame and stays there.
    view_->Seek(position, playing_);
    timelineStopped_ = !playing_;
    // Recorded at once, without waiting for the view's report, so the next timer tick does not
    // push the slider back and Play continues from here.
    swfFrame_ = position;
}

void TPreviewController::ShowPlayState() {
    playButton_->setChecked(playing_);
    pauseButton_->setChecked(!playing_);
}

void TPreviewController::backToEditorClick() {
    EndPreview(parts_.frameList->SelectedFrameNumber());
}

// Leaves the preview on the recorded frame being shown. When the map gives no frame, the last
// tracked one is used, and failing that the list's selection.
void TPreviewController::editDisplayedFrameClick() {
    // The frame on screen now, even when the tracking timer has not seen it yet.
    const TMovieBuildState& built = parts_.builds->State();
    const int frame = RecordedFrameAt(built.frameStartMap, built.firstBuiltFrame,
                                      built.lastBuiltFrame, swfFrame_);
    if (frame != 0)
        shownFrame_ = frame;
    EndPreview(shownFrame_ != 0 ? shownFrame_ : parts_.frameList->SelectedFrameNumber());
}

// Closes the preview in the reverse direction and opens `frame` in the editor. Does nothing when
// no preview runs, and ending_ stops a nested call from tearing the view down twice.
void TPreviewController::EndPreview(int frame) {
    if (!Previewing() || ending_)
        return;
    ending_ = true;
    playerTrack_->stop();
    const TMainWindowUi& ui = *parts_.ui;
    playerBar_->hide();
    for (QAction* button : playerBar_->actions())
        button->setEnabled(false);
    ui.tbar->show();
    // The advanced toolbar returns only if its menu item is checked, as the user may have had it
    // hidden before the preview.
    ui.advancedToolbar->setVisible(ui.advancedToolbarItem->isChecked());
    // What the page still reports on its way out is not this preview's.
    view_->disconnect(this);
    view_->Unload();
    view_->hide();
    // This can run inside one of the view's own signals, such as FrameShown for a single frame, so
    // deleting the view directly would destroy an object still in use.
    view_->deleteLater();
    view_ = nullptr;
    // Stopped after the page is unloaded, so the server outlasts the view's use of it.
    server_->Stop();
    SetMenusEnabled(true);
    if (parts_.setEditorKeys)
        parts_.setEditorKeys(true);
    // Selecting the frame comes first because FramesDblClick takes no number. Without a frame to
    // open, the page is switched back directly.
    if (frame > 0) {
        parts_.frameList->SelectFrame(frame);
        parts_.frameList->FramesDblClick();
    } else {
        ui.pages->setCurrentWidget(ui.editorPage);
    }
    // Cleared before the signal, so a receiver of PreviewEnded finds the preview fully closed.
    ending_ = false;
    emit PreviewEnded();
}

// Remembers just the menus it turned off itself. A menu that was already disabled before the
// preview is therefore still disabled after it.
void TPreviewController::SetMenusEnabled(bool enabled) {
    if (!enabled) {
        restedMenus_.clear();
        for (QAction* menu : parts_.window->menuBar()->actions()) {
            if (menu->isEnabled()) {
                menu->setEnabled(false);
                restedMenus_.push_back(menu);
            }
        }
        return;
    }
    for (QAction* menu : restedMenus_)
        menu->setEnabled(true);
    restedMenus_.clear();
}

// Starting a running timer restarts it, so a burst of commands is answered together, 100 ms after
// the last one, and outside the view's signal. received_ gets the same entries but is not emptied
// by the timer; it lasts until the next preview starts.
void TPreviewController::flashFSCommand(const QString& command, const QString& args) {
    queue_.append(command + "=" + args);
    received_.append(command + "=" + args);
    fsCommandTimer_->start();
}

void TPreviewController::FSCommandTimerTimer() {
    fsCommandTimer_->stop();
    // Answers in the order of arrival. score_ is passed to each answer and reset when a preview
    // starts, so it belongs to one run of the movie. Quit returns to the editor at the frame on
    // screen.
    while (!queue_.isEmpty()) {
        const std::string entry = queue_.takeFirst().toStdString();
        const auto [command, args] = SplitPreviewCommand(entry);
        const TPreviewAnswer answer = AnswerPreviewCommand(command, args, score_);
        if (answer.kind == TPreviewAnswer::TKind::Quit)
            editDisplayedFrameClick();
        else if (answer.kind == TPreviewAnswer::TKind::Message)
            ShowMessage(QString::fromStdString(answer.message));
    }
}

void TPreviewController::Failed(const QString& reason) {
    // Noted before EndPreview, which changes the answer. The browser is tried below just when a
    // running preview broke off.
    const bool wasPreviewing = Previewing();
    if (wasPreviewing)
        EndPreview(parts_.frameList->SelectedFrameNumber());
    if (parts_.showMessage) {
        parts_.showMessage(Text("PreviewFailed") + "\n" + reason);
    } else {
        TstdMessage::Show(parts_.window, Text("ErrorTitle"), Text("ErrorHeading"),
                          Text("PreviewFailed") + "\n" + reason, {Text("ButtonOk")});
    }
    // The movie plays in the web browser instead.
    if (wasPreviewing && parts_.exports)
        parts_.exports->PreviewinBrowser1Click();
}

// The showMessage hook, when set, takes the place of the modal dialog.
void TPreviewController::ShowMessage(const QString& text) {
    if (parts_.showMessage)
        parts_.showMessage(text);
    else
        TstdMessage::Show(parts_.window, parts_.productName, {}, text, {Text("ButtonOk")});
}

}  // namespace vidlomar
