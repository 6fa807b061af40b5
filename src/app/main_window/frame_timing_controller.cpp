/*
 * Builds the timing and pointer menu and turns its commands into changes of one frame's row or of
 * the project's settings. Apart from the removal of keystrokes, a frame command takes its number
 * from SelectedFrame and hands a small change to RunEdit, which brackets it for the history, asks
 * for a complete rebuild and redraws the canvas. UpdateFrameCommands goes the other way and reads
 * the row back into ticks, enabled states and the tool button's icon. Both directions share the
 * callbacks in parts_, tested before use, and projectOpen_, which ProjectShown sets. BuildActions
 * has to run before either.
 */
#include "main_window/frame_timing_controller.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "editing/movie_preferences.h"
#include "engine/capture_engine.h"
#include "framefiles/confirmation.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "main_window/options_controller.h"
#include "options/frame_timing_page.h"
#include "options/movie_preferences_page.h"
#include "options/project_options.h"
#include "preferences/options.h"
#include "strings/ui_text.h"

// The pointer commands' icons are in the editor library's resource file.
static void InitPointerIcons() {
    // The macro declares a function that lives in the global namespace, so this wrapper stands
    // outside vidlomar; inside it the link would fail.
    Q_INIT_RESOURCE(pointer_icons);
}

namespace vidlomar {
namespace {

// How one click kind looks: the menu text, the hint, the icon and the key. The menu entry and the
// tool button draw on the same row of the table, so their icons agree.
struct TClickLook {
    const char* textKey;
    const char* hintKey;
    const char* icon;
    QKeySequence key;
};

// By Sounds: 0 single, 1 none, 2 double.
const TClickLook kClickLooks[] = {
    {"ClickSingle", "ClickHintSingle", ":/pointer/click_single.svg", Qt::SHIFT | Qt::Key_F2},
    {"ClickNone", "ClickHintNone", ":/pointer/click_none.svg", Qt::SHIFT | Qt::Key_F1},
    {"ClickDouble", "ClickHintDouble", ":/pointer/click_double.svg", Qt::SHIFT | Qt::Key_F3},
};

// By Cursor, as the pop-up of the end pointer lists them.
const char* const kPointerShapeTexts[kPointerShapeCount] = {"PointerArrow",
                                                            "PointerHand",
                                                            "PointerHorizontalResize",
                                                            "PointerVerticalResize",
                                                            "PointerDiagonalResize1",
                                                            "PointerDiagonalResize2",
                                                            "PointerMove",
                                                            "PointerHourglass",
                                                            "PointerPencil",
                                                            "PointerPen",
                                                            "PointerDropper"};

// A window shortcut fires only once its action belongs to a widget of the active window, which is
// why BuildActions adds the keyed actions to the window itself. Without a key the sequence is
// empty and the action has no shortcut.
QAction* NewAction(QObject* owner, const char* name, const char* textKey, QKeySequence key = {}) {
    auto* action = new QAction(Text(textKey), owner);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

}  // namespace

// Questions of the core asked on the options dialog's message page.
class TFrameTimingController::TMessagePageConfirmation final : public TConfirmation {
  public:
    TMessagePageConfirmation(QWidget* window, TOptionsController* pages)
        : window_(window), pages_(pages) {}
    // The dialog lives for one question. With no options controller at hand it is run directly,
    // and an accepted dialog counts as yes.
    bool Confirm(const TQuestion& question) override {
        TFProjectOptions dialog(window_);
        const auto text = [](const std::string& utf8) { return QString::fromStdString(utf8); };
        dialog.PrepareMessagePage(text(question.title), text(question.heading),
                                  text(question.cancelButton), text(question.okButton),
                                  text(question.text));
        return pages_ ? pages_->Execute(dialog) : dialog.exec() == QDialog::Accepted;
    }

  private:
    QWidget* window_;
    TOptionsController* pages_;
};

// confirmation_ is built from parts_, not from the argument, which has been moved from by then.
// This relies on parts_ being declared before confirmation_ in the class.
TFrameTimingController::TFrameTimingController(TParts parts, TCaptureEngine& engine,
                                               TFrames& frames, TFrameFiles& frameFiles,
                                               TOptions& options, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      engine_(engine),
      frames_(frames),
      frameFiles_(frameFiles),
      options_(options),
      confirmation_(std::make_unique<TMessagePageConfirmation>(parts_.window, parts_.pages)) {
    // The icons must be registered before BuildActions names them, and the actions must exist
    // before ProjectShown sets their states. Starting as closed also keeps the window's frame
    // callbacks from being called during construction.
    InitPointerIcons();
    frameFiles_.SetConfirmation(confirmation_.get());
    BuildActions();
    ProjectShown(false);
}

TFrameTimingController::~TFrameTimingController() {
    // The frame files were given a bare pointer to confirmation_, which goes away with this
    // object.
    frameFiles_.SetConfirmation(nullptr);
    // With a window the menu is its child and is deleted with it; without one it has no parent.
    // The submenus are children of the menu and need no delete of their own.
    if (!parts_.window)
        delete actions_.menu;
}

void TFrameTimingController::BuildActions() {
    TFrameTimingActions& a = actions_;
    QObject* owner = parts_.window ? static_cast<QObject*>(parts_.window) : this;
    a.frameTiming = NewAction(owner, "FrameTiming", "MenuFrameTiming", Qt::CTRL | Qt::Key_T);
    a.frameTiming->setIcon(QIcon(":/pointer/frame_timing.svg"));
    a.moviePreferences = NewAction(owner, "moviePreferences", "MenuMoviePreferences",
                                   Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    a.straightPath =
        NewAction(owner, "MouseStraightPath", "MenuStraightPath", Qt::CTRL | Qt::ALT | Qt::Key_L);
    a.straightPath->setCheckable(true);
    a.mouseVisible =
        NewAction(owner, "MouseVisible", "MenuMouseVisible", Qt::CTRL | Qt::ALT | Qt::Key_H);
    a.mouseVisible->setCheckable(true);
    a.alignPrevious = NewAction(owner, "AligntoPreviousFrame1", "MenuAlignPrevious",
                                Qt::CTRL | Qt::Key_BracketLeft);
    a.alignNext =
        NewAction(owner, "AligntoNextFrame1", "MenuAlignNext", Qt::CTRL | Qt::Key_BracketRight);
    a.removeKeystrokes = NewAction(owner, "removeKeystrokes", "MenuRemoveKeystrokes",
                                   Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    a.mouseAudio = NewAction(owner, "mouseAudio", "MenuMouseAudio", Qt::SHIFT | Qt::Key_F4);

    // An action group is exclusive by default: ticking one shape unticks the others.
    auto* shapes = new QActionGroup(owner);
    for (int tag = 0; tag < kPointerShapeCount; ++tag) {
        QAction* shape = NewAction(owner, "", kPointerShapeTexts[tag]);
        shape->setObjectName(QString("pointerShape%1").arg(tag));
        shape->setCheckable(true);
        shapes->addAction(shape);
        // Connected to triggered, not toggled: setChecked emits no triggered, so
        // UpdateFrameCommands can move the ticks without starting an edit. The same holds for the
        // click kinds and the other checkable commands below.
        connect(shape, &QAction::triggered, this, [this, tag] { CursorClick(tag); });
        a.pointerShapes[static_cast<size_t>(tag)] = shape;
    }
    auto* clicks = new QActionGroup(owner);
    // In the order of kClickLooks, since one tag indexes both.
    const char* const clickNames[] = {"singleClick1", "None1", "DoubleClick1"};
    for (int tag = 0; tag < 3; ++tag) {
        const TClickLook& look = kClickLooks[tag];
        QAction* click = NewAction(owner, clickNames[tag], look.textKey, look.key);
        click->setCheckable(true);
        click->setIcon(QIcon(look.icon));
        clicks->addAction(click);
        connect(click, &QAction::triggered, this, [this, tag] { ClickKindClick(tag); });
        a.clicks[static_cast<size_t>(tag)] = click;
    }

    connect(a.frameTiming, &QAction::triggered, this, &TFrameTimingController::FrameTimingExecute);
    connect(a.moviePreferences, &QAction::triggered, this,
            &TFrameTimingController::moviePreferencesExecute);
    connect(a.straightPath, &QAction::triggered, this,
            &TFrameTimingController::MouseStraightPathExecute);
    connect(a.mouseVisible, &QAction::triggered, this,
            &TFrameTimingController::MouseVisibleExecute);
    connect(a.alignPrevious, &QAction::triggered, this, [this] { AligntoFrameClick(0); });
    connect(a.alignNext, &QAction::triggered, this, [this] { AligntoFrameClick(1); });
    connect(a.removeKeystrokes, &QAction::triggered, this,
            &TFrameTimingController::removeKeystrokesClick);
    connect(a.mouseAudio, &QAction::triggered, this, &TFrameTimingController::mouseAudioClick);
    if (parts_.showMouseItem)
        connect(parts_.showMouseItem, &QAction::triggered, this,
                &TFrameTimingController::showMouseExecute);

    a.menu = new QMenu(Text("MenuTimingPointer"), parts_.window);
    a.menu->setObjectName("timingMenu");
    a.menu->addAction(a.frameTiming);
    a.menu->addSeparator();
    a.menu->addActions({a.straightPath, a.mouseVisible, a.alignPrevious, a.alignNext});
    a.pointerShapeMenu = a.menu->addMenu(Text("MenuPointerShape"));
    a.pointerShapeMenu->setObjectName("cursorPopup");
    for (QAction* shape : a.pointerShapes)
        a.pointerShapeMenu->addAction(shape);
    a.clickMenu = a.menu->addMenu(Text("MenuClickKind"));
    a.clickMenu->setObjectName("clickMenu");
    // Listed as none, single, double, which puts the keys in order: tag 1 has Shift+F1, tag 0
    // Shift+F2 and tag 2 Shift+F3.
    a.clickMenu->addActions({a.clicks[1], a.clicks[0], a.clicks[2]});
    a.menu->addSeparator();
    a.menu->addAction(a.removeKeystrokes);
    // The ticks follow the frame whenever the menu opens.
    connect(a.menu, &QMenu::aboutToShow, this, &TFrameTimingController::UpdateFrameCommands);
    // It is also the end pointer's pop-up on the canvas.
    connect(a.pointerShapeMenu, &QMenu::aboutToShow, this,
            &TFrameTimingController::UpdateFrameCommands);
    if (parts_.window) {
        QMenuBar* bar = parts_.window->menuBar();
        // A null position appends the menu at the end of the bar.
        bar->insertMenu(parts_.before ? parts_.before->menuAction() : nullptr, a.menu);
        // The keys work wherever the window has the focus, tool button included.
        parts_.window->addActions({a.frameTiming, a.moviePreferences, a.straightPath,
                                   a.mouseVisible, a.alignPrevious, a.alignNext, a.removeKeystrokes,
                                   a.mouseAudio});
        // The pointer shapes have no keys, so they are left out here.
        for (QAction* click : a.clicks)
            parts_.window->addAction(click);
    }
    if (parts_.movieMenu)
        parts_.movieMenu->addAction(a.moviePreferences);
    if (parts_.toolbar) {
        parts_.toolbar->addAction(a.frameTiming);
        parts_.toolbar->addAction(a.mouseAudio);
    }
}

// Looks the row up first, so that a number without a row opens no edit. beginEdit has to come
// before `edit`, because the two callbacks bracket the change. An edit that returns false is ended
// with false, marks nothing modified and asks for no rebuild.
bool TFrameTimingController::RunEdit(const char* label, int frameNumber,
                                     const std::function<bool()>& edit) {
    const std::optional<TFrameRowSettings> row =
        ReadFrameRowSettings(engine_.Operations(), frameNumber);
    if (!row)
        return false;
    const std::function<void(bool)> end =
        parts_.beginEdit ? parts_.beginEdit(Text(label), row->FrameID) : nullptr;
    const bool changed = edit();
    if (end)
        end(changed);
    if (changed) {
        if (parts_.markModified)
            parts_.markModified();
        engine_.UserFlags().SetCompleteRebuild(true);
        if (parts_.reloadFrame && parts_.openFrame && parts_.openFrame() != 0)
            parts_.reloadFrame();
    }
    // Needed after an unchanged edit as well: the click has already flipped a checkable action's
    // own tick, which must go back to what the row says.
    UpdateFrameCommands();
    return changed;
}

// Gives 0, the number for no frame, when the window set no callback.
int TFrameTimingController::SelectedFrame() const {
    return parts_.selectedFrame ? parts_.selectedFrame() : 0;
}

void TFrameTimingController::FrameTimingExecute() {
    // The number is taken once, before the dialog, so the new timing goes to the row the old one
    // was read from. Cancelling returns before RunEdit, and no edit is opened.
    const int frameNumber = SelectedFrame();
    const std::optional<TFrameRowSettings> row =
        ReadFrameRowSettings(engine_.Operations(), frameNumber);
    if (!row || !parts_.pages)
        return;
    TFProjectOptions dialog(parts_.window);
    TFrameTimingPage* page = dialog.FrameTimingPage();
    page->Load(engine_.Settings().Project().FPS, row->Timing);
    dialog.ShowPage(page->Heading(), page->Description(), kFrameTimingPage);
    dialog.Button1()->setText(Text("ButtonOk"));
    if (!parts_.pages->Execute(dialog))
        return;
    const int32_t timing = page->Timing();
    RunEdit("EditFrameTiming", frameNumber,
            [&] { return SetFrameTiming(engine_.Operations(), frameNumber, timing); });
}

void TFrameTimingController::moviePreferencesExecute() {
    if (!projectOpen_ || !parts_.pages)
        return;
    TProjectSettings& project = engine_.Settings().Project();
    TFProjectOptions dialog(parts_.window);
    TMoviePreferencesPage* page = dialog.MoviePreferencesPage();
    page->Load(ReadMoviePreferences(project));
    dialog.ShowPage(page->Heading(), page->Description(), kMoviePreferencesPage);
    dialog.Button1()->setText(Text("ButtonOk"));
    if (!parts_.pages->Execute(dialog))
        return;
    const TMoviePreferences chosen = page->Preferences();
    // Compared before the store, which overwrites the old speed in `project`; afterwards the two
    // would be equal and the question would never be asked.
    const bool speedChanged = chosen.CaptionSpeed != project.CaptionSpeed;
    StoreMoviePreferences(project, chosen);
    if (speedChanged) {
        TFProjectOptions question(parts_.window);
        question.PrepareMessagePage(page->Heading(), {}, Text("ButtonNo"), Text("ButtonYes"),
                                    Text("RetimeCaptionsQuestion"));
        // Declining leaves the captions' times alone while the new speed stays stored. Accepting
        // works with the stored speed, so the store has to come first.
        if (parts_.pages->Execute(question))
            RecalculateCaptionTimes(frames_, project.CaptionSpeed);
    }
    // The chosen speeds become the defaults for movies too. They must be in options_ before
    // savePreferences is called.
    options_.MovieDefaults.CaptionSpeed = project.CaptionSpeed;
    options_.MovieDefaults.MouseSpeed = project.MouseSpeed;
    if (parts_.savePreferences)
        parts_.savePreferences();
    if (parts_.refreshCaption)
        parts_.refreshCaption();
    // Confirming the page counts as a change even when the speeds are as they were.
    if (parts_.markModified)
        parts_.markModified();
    engine_.UserFlags().SetCompleteRebuild(true);
}

// `straight` is the tick the action has just taken. The number is kept in n so that the row
// RunEdit checks is also the one changed.
void TFrameTimingController::MouseStraightPathExecute(bool straight) {
    const int n = SelectedFrame();
    RunEdit("EditStraightPath", n,
            [&] { return SetStraightPath(engine_.Operations(), n, straight); });
}

void TFrameTimingController::MouseVisibleExecute(bool shown) {
    const int n = SelectedFrame();
    RunEdit("EditMouseVisible", n, [&] { return SetMouseActive(engine_.Operations(), n, shown); });
}

// The tag is both the position in kPointerShapeTexts and the number handed on as the shape;
// UpdateFrameCommands compares the row's Cursor with the same tags.
void TFrameTimingController::CursorClick(int tag) {
    const int n = SelectedFrame();
    RunEdit("EditPointerShape", n, [&] { return SetPointerShape(engine_.Operations(), n, tag); });
}

// The cast needs no table, because the tags follow the numbering of TClickKind, which
// UpdateFrameCommands in turn uses as an index.
void TFrameTimingController::ClickKindClick(int tag) {
    const int n = SelectedFrame();
    RunEdit("EditClickKind", n,
            [&] { return SetClickKind(engine_.Operations(), n, static_cast<TClickKind>(tag)); });
}

// Works out the kind that follows the row's present one, then goes through ClickKindClick, so a
// press of the tool button is recorded under the same label as a menu choice.
void TFrameTimingController::mouseAudioClick() {
    const int n = SelectedFrame();
    const std::optional<TFrameRowSettings> row = ReadFrameRowSettings(engine_.Operations(), n);
    if (row)
        ClickKindClick(static_cast<int>(NextClickKind(row->Click)));
}

// Tag 0 means the frame before, any other tag the frame after: on frame 4 the offsets -1 and 1
// name frames 3 and 5.
void TFrameTimingController::AligntoFrameClick(int tag) {
    const int n = SelectedFrame();
    RunEdit("EditAlignPointer", n,
            [&] { return AlignPointerToFrame(engine_.Operations(), n, tag == 0 ? -1 : 1); });
}

void TFrameTimingController::removeKeystrokesClick() {
    // Takes the frame on the canvas, where the other commands take the selected one. Without a row
    // for it the frame files are not called.
    const int n = parts_.openFrame ? parts_.openFrame() : 0;
    if (!ReadFrameRowSettings(engine_.Operations(), n))
        return;
    frameFiles_.RemoveKeystrokes(n);
    engine_.UserFlags().SetCompleteRebuild(true);
}

// Changes a movie-wide setting, not a row, so it does without RunEdit and repeats its closing
// steps itself. The setting is written before EnableMouseEffects, which reads it back.
void TFrameTimingController::showMouseExecute(bool shown) {
    if (!projectOpen_)
        return;
    engine_.Settings().Project().ShowMouse = shown;
    EnableMouseEffects();
    if (parts_.markModified)
        parts_.markModified();
    engine_.UserFlags().SetCompleteRebuild(true);
    if (parts_.reloadFrame && parts_.openFrame && parts_.openFrame() != 0)
        parts_.reloadFrame();
}

void TFrameTimingController::EnableMouseEffects() {
    // With no project there is no movie setting to follow, and the effects stay enabled; the order
    // of the test keeps ShowMouse from being read then.
    const bool shown = !projectOpen_ || engine_.Settings().Project().ShowMouse;
    for (QAction* effect : parts_.mouseEffectItems)
        effect->setEnabled(shown);
}

void TFrameTimingController::ProjectShown(bool open) {
    // Set first, because both helpers called below depend on it. The setChecked that follows emits
    // no triggered, so showing a project's setting does not run showMouseExecute and mark the
    // project modified.
    projectOpen_ = open;
    if (parts_.showMouseItem) {
        parts_.showMouseItem->setEnabled(open);
        parts_.showMouseItem->setChecked(!open || engine_.Settings().Project().ShowMouse);
    }
    actions_.moviePreferences->setEnabled(open);
    EnableMouseEffects();
    UpdateFrameCommands();
}

void TFrameTimingController::UpdateFrameCommands() {
    const TFrameTimingActions& a = actions_;
    // Without a project the window is not asked, and frame 0 is looked up instead.
    const int n = projectOpen_ ? SelectedFrame() : 0;
    const std::optional<TFrameRowSettings> row = ReadFrameRowSettings(engine_.Operations(), n);
    const bool found = row.has_value();
    for (QAction* command : {a.frameTiming, a.straightPath, a.mouseVisible, a.mouseAudio})
        command->setEnabled(found);
    for (QAction* shape : a.pointerShapes)
        shape->setEnabled(found);
    for (QAction* click : a.clicks)
        click->setEnabled(found);
    // Frame 1 has nothing before it. The next frame counts if it has a row: in a movie of 5
    // frames, the lookup of 6 from frame 5 finds none and the command goes off.
    a.alignPrevious->setEnabled(found && n > 1);
    a.alignNext->setEnabled(found && ReadFrameRowSettings(engine_.Operations(), n + 1).has_value());
    // Follows the canvas and not the selection, as removeKeystrokesClick does.
    const int open = projectOpen_ && parts_.openFrame ? parts_.openFrame() : 0;
    a.removeKeystrokes->setEnabled(open != 0);
    // With no row the default settings stand in, so the reads below need no test of their own;
    // `found` still keeps the shape and click ticks off.
    const TFrameRowSettings shown = row.value_or(TFrameRowSettings{});
    a.straightPath->setChecked(shown.StraightPath);
    a.mouseVisible->setChecked(found && shown.MouseActive);
    for (int tag = 0; tag < kPointerShapeCount; ++tag)
        a.pointerShapes[static_cast<size_t>(tag)]->setChecked(found && shown.Cursor == tag);
    const auto click = static_cast<size_t>(shown.Click);
    for (size_t tag = 0; tag < a.clicks.size(); ++tag)
        a.clicks[tag]->setChecked(found && tag == click);
    // The button shows the kind the row has now, not the one a press would give. With no row it
    // shows the look of the default settings.
    a.mouseAudio->setIcon(QIcon(kClickLooks[click].icon));
    a.mouseAudio->setToolTip(Text(kClickLooks[click].hintKey).trimmed());
    a.mouseAudio->setStatusTip(Text(kClickLooks[click].hintKey).trimmed());
}

}  // namespace vidlomar
