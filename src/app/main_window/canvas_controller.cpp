/*
 * Keeps the editor canvas in step with the frames table: it loads a frame's picture, pointers and
 * objects, and stores what the user moves. OpenFrame and ReloadFrame both go through
 * LoadFrameIntoEditor, which closes an open edit, locates the row, fills the canvas and then
 * prepares the neighbouring frames. Moving a box runs through EditStarted, BoxMoved and
 * EditFinished, which share endEdit_, editing_ and editChanged_; a dropped pointer opens and
 * closes an edit of its own. frameNumber_ is 0 while no frame is loaded.
 */
#include "main_window/canvas_controller.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "caption/qt_caption_renderer.h"
#include "dialogs/std_message.h"
#include "editing/frame_timing.h"
#include "editing/pointer_drop.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_files.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "main_window/canvas_rows.h"
#include "main_window/frame_read_ahead.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The hourglass while a frame loads, restored also when loading throws.
class TBusyCursor {
  public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and so remove an override that belongs to
    // other code.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Each turn fills the first "%d" still left, so "%d of %d" with 3 and 12 gives "3 of 12". Numbers
// without a mark are dropped.
QString FillNumbers(QString pattern, int first, int second) {
    for (const int value : {first, second}) {
        const qsizetype at = pattern.indexOf("%d");
        if (at >= 0)
            pattern.replace(at, 2, QString::number(value));
    }
    return pattern;
}

}  // namespace

// The page is read from parts_ because the parameter has been moved from; parts_ therefore has to
// be declared ahead of canvas_ in the class.
TCanvasController::TCanvasController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                                     TFrameFiles& frameFiles, TQtCaptionRenderer& captions,
                                     QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      engine_(engine),
      frames_(frames),
      frameFiles_(frameFiles),
      rows_(std::make_unique<TCanvasRows>(engine, frames, captions)),
      readAhead_(std::make_unique<TFrameReadAhead>()),
      canvas_(new TFrameCanvas(parts_.editorPage)) {
    if (parts_.editorPage) {
        // A layout constructed on a widget installs itself there, so layout() below is not null.
        if (!parts_.editorPage->layout())
            new QVBoxLayout(parts_.editorPage);
        parts_.editorPage->layout()->addWidget(canvas_);
    }
    connect(canvas_, &TFrameCanvas::BoxMoved, this, &TCanvasController::BoxMoved);
    connect(canvas_, &TFrameCanvas::EditStarted, this, &TCanvasController::EditStarted);
    connect(canvas_, &TFrameCanvas::EditFinished, this, &TCanvasController::EditFinished);
    connect(canvas_, &TFrameCanvas::ObjectActivated, this, &TCanvasController::ObjectActivated);
    connect(canvas_, &TFrameCanvas::StepRequested, this, &TCanvasController::StepRequested);
    connect(canvas_, &TFrameCanvas::DeleteRequested, this, &TCanvasController::DeleteRequested);
    // After a change of focus, the next arrow key starts a new step even on the same box.
    connect(canvas_, &TFrameCanvas::FocusChanged, this, [this] { keyRunBox_.clear(); });
    connect(canvas_, &TFrameCanvas::PointerDropped, this,
            [this](TCanvasPointer pointer, QPoint shownAt, QPoint pressedAt, QPoint releasedAt) {
                PointerDropped(static_cast<int>(pointer), shownAt, pressedAt, releasedAt);
            });
    CreateZoomCommands(parts_.viewMenu);
}

// An edit still open is ended as unchanged, as in CloseFrame; loading another frame passes
// editChanged_ instead.
TCanvasController::~TCanvasController() {
    if (endEdit_)
        endEdit_(false);
}

void TCanvasController::CreateZoomCommands(QMenu* viewMenu) {
    struct TCommand {
        const char* name;
        const char* text;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    const TCommand commands[] = {
        {"zoomFitItem",
         "MenuZoomFit",
         {QKeySequence(Qt::CTRL | Qt::Key_0)},
         [this] { canvas_->ZoomToFit(); }},
        {"zoomActualItem",
         "MenuZoomActual",
         {QKeySequence(Qt::CTRL | Qt::Key_1)},
         [this] { canvas_->SetZoom(1.0); }},
        {"zoomInItem",
         "MenuZoomIn",
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         [this] { canvas_->ZoomIn(); }},
        {"zoomOutItem",
         "MenuZoomOut",
         {QKeySequence(QKeySequence::ZoomOut)},
         [this] { canvas_->ZoomOut(); }},
    };
    QList<QAction*> actions;
    if (viewMenu)
        viewMenu->addSeparator();
    for (const TCommand& command : commands) {
        auto* action = new QAction(Text(command.text), canvas_);
        action->setObjectName(command.name);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command.run);
        // An action's shortcut works only once the action is added to a widget, so without a menu
        // the canvas takes it.
        if (viewMenu)
            viewMenu->addAction(action);
        else
            canvas_->addAction(action);
        actions << action;
    }
    pointerMenuAction_ = new QAction(Text("MenuPointerShapePopup"), canvas_);
    pointerMenuAction_->setObjectName("cursorPopupItem");
    pointerMenuAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
    pointerMenuAction_->setShortcutContext(Qt::WindowShortcut);
    connect(pointerMenuAction_, &QAction::triggered, this, &TCanvasController::ShowPointerMenu);
    if (parts_.window)
        parts_.window->addAction(pointerMenuAction_);
    else
        canvas_->addAction(pointerMenuAction_);
    // Has to come before the lambda below, which copies the list.
    actions << pointerMenuAction_;
    // Only while the frame editor shows.
    const auto follow = [this, actions] {
        // Without a page stack this is false, and the commands stay disabled.
        const bool shown = parts_.pages && parts_.pages->currentWidget() == parts_.editorPage;
        for (QAction* action : actions)
            action->setEnabled(shown);
    };
    if (parts_.pages)
        connect(parts_.pages, &QStackedWidget::currentChanged, this, follow);
    // currentChanged reports later changes only, so the starting state is set here.
    follow();
}

void TCanvasController::OpenFrame(int frameNumber) {
    // A change of page also enables the zoom and pointer commands, through currentChanged.
    if (parts_.pages && parts_.editorPage)
        parts_.pages->setCurrentWidget(parts_.editorPage);
    canvas_->FocusBox({});
    LoadFrameIntoEditor(frameNumber);
    canvas_->setFocus(Qt::OtherFocusReason);
}

void TCanvasController::LoadFrameIntoEditor(int frameNumber) {
    const TBusyCursor busy;
    // The open edit belongs to the frame being left, so it is closed with its own change flag
    // before frameNumber_ and frameId_ move on.
    if (endEdit_) {
        endEdit_(editChanged_);
        endEdit_ = nullptr;
    }
    editing_.clear();
    keyRunBox_.clear();
    // Moves the table to the frame's row, which the Field calls below read from. When there is no
    // such row, the editor is emptied and listeners get frame 0.
    if (!engine_.Operations().LocateFrame(frameNumber)) {
        frameNumber_ = 0;
        frameId_ = 0;
        canvas_->Clear();
        emit FrameLoaded(0);
        return;
    }
    frameNumber_ = frameNumber;
    frameId_ = frames_.Field(TFrameField::FrameID).AsInteger();
    const int cursorKind = frames_.Field(TFrameField::Cursor).AsInteger();
    // As the movie: a frame that does not show the pointer has none to drag.
    const bool frameShowsMouse = frames_.Field(TFrameField::MouseActive).AsBoolean();
    const std::string picturePath = frameFiles_.FramePicturePath(frameNumber);
    QImage picture;
    // An unreadable file is reported but does not stop the load: the picture stays null, and the
    // pointers and objects are still set.
    try {
        picture = readAhead_->Picture(picturePath);
    } catch (const TFileError& error) {
        TstdMessage::ShowError(parts_.window, QString::fromUtf8(error.what()));
    }
    const TPointerPath path = frameFiles_.PointerPathOf(frameNumber);
    canvas_->SetFramePicture(picture);

    TCanvasPointers pointers;
    pointers.start = QPoint(path.startX, path.startY);
    pointers.end = QPoint(path.endX, path.endY);
    const bool mouseShown = engine_.Settings().Project().ShowMouse &&
                            (!parts_.showMouseItem || parts_.showMouseItem->isChecked());
    // All the conditions must hold, so frame 1 never shows pointers, whatever its own flag or the
    // project says.
    pointers.visible = frameNumber > 1 && mouseShown && frameShowsMouse;
    // A negative startX stands for a frame without a path.
    pointers.pathVisible = path.startX >= 0;
    pointers.kind = cursorKind;
    canvas_->SetPointers(pointers);

    canvas_->SetObjects(rows_->Load(frameNumber));
    RefreshCaption();
    emit FrameLoaded(frameNumber);
    // Comes last because it locates other rows, after which the table may no longer be on this
    // frame.
    PrepareNeighbours(frameNumber, picturePath);
}

void TCanvasController::ReadAhead(int frameNumber) {
    if (frameNumber < 1 || frameNumber == frameNumber_ ||
        !engine_.Operations().LocateFrame(frameNumber))
        return;
    // The neighbours of the shown frame stay in the list, so asking for one more frame does not
    // leave them out.
    std::vector<std::string> paths = neighbourPaths_;
    paths.push_back(frameFiles_.FramePicturePath(frameNumber));
    // Locates the shown frame again, since the check above moved the table to the requested one.
    // With no frame loaded, the second path is empty.
    readAhead_->ReadAhead(paths, frameNumber_ > 0 && engine_.Operations().LocateFrame(frameNumber_)
                                     ? frameFiles_.FramePicturePath(frameNumber_)
                                     : std::string());
}

void TCanvasController::PrepareNeighbours(int frameNumber, const std::string& picturePath) {
    // Their pictures on the worker thread at once; their captions once the
    // frame is shown and the window idle, since they are drawn here.
    std::vector<std::string> paths;
    std::vector<int> neighbours;
    // Without a counter the limit lets both neighbours through and LocateFrame decides. For frame
    // 1 of 3 only frame 2 is taken, as 0 fails the lower bound.
    const int count = parts_.frameCount ? parts_.frameCount() : frameNumber + 1;
    for (const int n : {frameNumber + 1, frameNumber - 1}) {
        if (n >= 1 && n <= count && engine_.Operations().LocateFrame(n)) {
            paths.push_back(frameFiles_.FramePicturePath(n));
            neighbours.push_back(n);
        }
    }
    neighbourPaths_ = paths;
    readAhead_->ReadAhead(paths, picturePath);
    // Bound to this object, the call is dropped if the controller is destroyed first. The list is
    // captured by copy because the local one is gone when the timer fires.
    QTimer::singleShot(0, this, [this, frameNumber, neighbours] {
        // Not after a step on, nor under a dialog that may hold a row.
        if (frameNumber_ != frameNumber || QApplication::activeModalWidget() ||
            frames_.State() != TTableState::Browse)
            return;
        for (const int n : neighbours)
            rows_->DrawAhead(n);
    });
}

void TCanvasController::RefreshCaption() {
    if (!parts_.window || frameNumber_ == 0)
        return;
    // Without a counter the frame's own number serves as the total.
    const int count = parts_.frameCount ? parts_.frameCount() : frameNumber_;
    parts_.window->setWindowTitle(parts_.productName + " - " +
                                  FillNumbers(Text("FrameOfFrames"), frameNumber_, count));
}

void TCanvasController::ReloadFrame() {
    if (frameNumber_ == 0)
        return;
    // Taken before loading, which sets the canvas objects anew, and given back afterwards.
    const QString focused = canvas_->FocusedName();
    LoadFrameIntoEditor(frameNumber_);
    canvas_->FocusBox(focused);
}

void TCanvasController::CloseFrame() {
    if (endEdit_) {
        endEdit_(false);
        endEdit_ = nullptr;
    }
    frameNumber_ = 0;
    frameId_ = 0;
    canvas_->Clear();
}

void TCanvasController::SaveObjectGeometry() {
    if (frameNumber_ == 0)
        return;
    bool changed = false;
    // WriteGeometry stands left of the ||, so it runs for each box even after an earlier one has
    // changed.
    for (TRectBox* box : canvas_->Boxes())
        changed = rows_->WriteGeometry(box->Name(), box->Rect()) || changed;
    if (changed && parts_.markModified)
        parts_.markModified();
}

int TCanvasController::CaptionsRendered() const {
    return rows_->CaptionsRendered();
}

QString TCanvasController::FocusedObjectName() const {
    return canvas_->FocusedName();
}

void TCanvasController::FocusObject(const QString& name) {
    canvas_->FocusBox(name);
}

QImage TCanvasController::RenderedFrame(bool withPointer) {
    return canvas_->RenderFrame(withPointer);
}

void TCanvasController::EditStarted(const QString& name, bool byKey) {
    // A previous edit that never got its finish is closed here, before its change flag is reset.
    if (endEdit_)
        endEdit_(editChanged_);
    editing_ = name;
    editChanged_ = false;
    // Arrow keys held or pressed again on one box make one step, as in any
    // desktop editor; a drag, another box or another frame ends the run.
    if (!byKey || name != keyRunBox_)
        ++keyRun_;
    keyRunBox_ = byKey ? name : QString();
    // If keyRun_ is 3 and no run is open, two arrow presses on "Box1" both give "nudge 4 Box1". A
    // drag then raises the count to 5 with an empty key, and the next press gives "nudge 6 Box1".
    const QString mergeKey = byKey ? QString("nudge %1 %2").arg(keyRun_).arg(name) : QString();
    endEdit_ = parts_.beginEdit ? parts_.beginEdit(Text("EditMoveObject"), frameId_, mergeKey)
                                : std::function<void(bool)>();
}

void TCanvasController::EditFinished(const QString& name) {
    // A finish for another box must not close the edit that is open now.
    if (name != editing_)
        return;
    if (endEdit_) {
        endEdit_(editChanged_);
        endEdit_ = nullptr;
    }
    editing_.clear();
}

void TCanvasController::ShowPointerMenu() {
    if (!pointerMenu_ || frameNumber_ == 0)
        return;
    // The menu opens at the end pointer, or in the middle of the view when that has no position.
    const QPoint at = canvas_->EndPointerViewPoint().value_or(canvas_->viewport()->rect().center());
    pointerMenu_->popup(canvas_->viewport()->mapToGlobal(at));
}

bool TCanvasController::PointerMenuRequested(QPoint viewPoint) {
    // The point comes in canvas coordinates, while PointerAt is asked in those of the viewport.
    // False tells the caller that no menu was opened.
    const QPoint at = canvas_->viewport()->mapFrom(canvas_, viewPoint);
    if (!pointerMenu_ || canvas_->PointerAt(at) != TCanvasPointer::End)
        return false;
    pointerMenu_->popup(canvas_->mapToGlobal(viewPoint));
    return true;
}

void TCanvasController::PointerDropped(int pointer, QPoint shownAt, QPoint pressedAt,
                                       QPoint releasedAt) {
    const auto point = [](QPoint at) { return TPointerPoint{at.x(), at.y()}; };
    const QSize size = canvas_->FrameSize();
    const std::optional<TPointerDrop> drop = vidlomar::PointerDrop(
        static_cast<TCanvasPointer>(pointer) == TCanvasPointer::Start ? TPointerEnd::Start
                                                                      : TPointerEnd::End,
        frameNumber_, point(shownAt), point(pressedAt), point(releasedAt), size.width(),
        size.height());
    if (!drop)
        return;  // off the picture: it goes back
    // The row comes from the drop's own frame number rather than frameNumber_, so the edit is
    // booked on the frame that is really changed.
    const std::optional<TFrameRowSettings> row =
        ReadFrameRowSettings(engine_.Operations(), drop->frameNumber);
    if (!row)
        return;
    const std::function<void(bool)> end =
        parts_.beginEdit ? parts_.beginEdit(Text("EditMovePointer"), row->FrameID, {})
                         : std::function<void(bool)>();
    // The edit is opened before storing and ended even when nothing changed, so it is never left
    // open.
    const bool changed = StorePointerDrop(engine_.Operations(), *drop);
    if (end)
        end(changed);
    if (!changed)
        return;
    engine_.UserFlags().SetCompleteRebuild(true);
    if (parts_.markModified)
        parts_.markModified();
    ReloadFrame();
}

void TCanvasController::BoxMoved(const QString& name, QRect rect) {
    // This is the new size of the box, despite the name. It is compared with the picture's size
    // below: a picture of 200 by 40 in a box now 240 wide is drawn again, while a plain move keeps
    // the picture.
    const QSize before = canvas_->Box(name) ? rect.size() : QSize();
    if (!rows_->WriteGeometry(name, rect))
        return;
    // Set only after a real write, so an edit that stored nothing ends as unchanged.
    editChanged_ = true;
    if (parts_.markModified)
        parts_.markModified();
    // Captions are drawn anew at their new size; other pictures only move.
    if (TRectBox* box = canvas_->Box(name);
        box && box->Picture()->Object().look == TObjectLook::Picture && !box->PictureSized() &&
        box->Picture()->Object().picture.size() != before) {
        if (std::optional<TCanvasObject> drawn = rows_->Reload(name)) {
            // The hint is carried over from the object on show, because the redrawn one takes its
            // place.
            drawn->hint = box->Picture()->Object().hint;
            canvas_->UpdateObject(*drawn);
        }
    }
    emit ObjectGeometryChanged(name);
}

}  // namespace vidlomar
