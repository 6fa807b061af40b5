/*
 * Carries out the editor's commands on the objects of the open frame: adding, changing, stacking,
 * attaching, merging and passing them over the clipboard. A command typically checks FrameNumber
 * and Focused, opens an edit step with BeginEdit, changes the frames table through the editing
 * functions, calls Edited, has the canvas reload the frame, and closes the step by saying whether
 * something changed. The canvas knows objects by name, so a command that creates or renames one
 * must focus the new name after the reload. The table is read through a cursor, which helpers here
 * move.
 */
#include "main_window/object_commands_controller.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

#include "canvas/bitmap_image.h"
#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "dialogs/std_message.h"
#include "editing/caption_defaults.h"
#include "editing/frame_object_rows.h"
#include "editing/merge_image.h"
#include "editing/object_clip.h"
#include "editing/object_creation.h"
#include "editing/object_deletion.h"
#include "editing/object_kinds.h"
#include "editing/object_links.h"
#include "editing/object_pictures.h"
#include "editing/object_stacking.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "icons/editor_icons.h"
#include "main_window/canvas_controller.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The largest side of a picture brought in as an image object.
constexpr int kMaxPictureSidePx = 8192;
constexpr int kCopyFlashMs = 150;

QString Filled(const char* key, const QString& value) {
    return Text(key).replace("%s", value);
}

QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TObjectCommandsController::TObjectCommandsController(TParts parts, TCaptureEngine& engine,
                                                     TFrames& frames, TFrameFiles& frameFiles,
                                                     TCanvasController& canvas, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      engine_(engine),
      frames_(frames),
      frameFiles_(frameFiles),
      canvas_(canvas) {
    // Comes before CreateCommands, which builds its icons from ":/editor/" resource paths.
    InitEditorIcons();
    CreateCommands();
    TFrameCanvas& view = canvas_.Canvas();
    // Context menu events can arrive at the view or at its viewport, so both are watched, and
    // eventFilter brings the positions to the view's coordinates.
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    // The canvas says which object it means, and that one is focused first, because the command
    // methods work on whatever has the focus.
    connect(&canvas_, &TCanvasController::ObjectActivated, this, [this](const QString& name) {
        canvas_.FocusObject(name);
        Properties1Click();
    });
    connect(&canvas_, &TCanvasController::DeleteRequested, this, [this](const QString& name) {
        canvas_.FocusObject(name);
        Delete2Click();
    });
    if (parts_.pages)
        connect(parts_.pages, &QStackedWidget::currentChanged, this,
                &TObjectCommandsController::FollowPage);
    // Sets the commands' first state, since currentChanged reports only later changes.
    FollowPage();
}

// Creates an action, connects it to `run` and records it in commands_, through which FollowPage
// enables and disables it. Menus and toolbar share the one action, so a state set once shows in
// all its places.
QAction* TObjectCommandsController::Command(const char* name, const char* text, QKeySequence key,
                                            std::function<void()> run, const char* icon) {
    auto* action = new QAction(Text(text), this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    if (icon)
        action->setIcon(QIcon(QString(":/editor/") + icon + ".svg"));
    connect(action, &QAction::triggered, this, std::move(run));
    // Shortcuts work while the action sits on the window, menus or not.
    if (parts_.window)
        parts_.window->addAction(action);
    commands_ << action;
    return action;
}

void TObjectCommandsController::CreateCommands() {
    using Q = QKeySequence;
    const auto ctrlShift = [](Qt::Key key) { return Q(Qt::CTRL | Qt::SHIFT | key); };
    // The seven kinds in menu order.
    const auto ctrlAlt = [](Qt::Key key) { return Q(Qt::CTRL | Qt::ALT | key); };
    QList<QAction*> inserts = {
        Command(
            "AddCallout1", "MenuAddCaption", ctrlAlt(Qt::Key_1), [this] { AddCallout1Click(); },
            "object_caption"),
        Command(
            "AddHilightBox2", "MenuAddHighlightBox", ctrlAlt(Qt::Key_2),
            [this] { AddHilightBox2Click(); }, "object_highlight_box"),
        Command(
            "AddClickZone1", "MenuAddClickBox", ctrlAlt(Qt::Key_3),
            [this] { AddClickZone1Click(); }, "object_click_box"),
        Command(
            "AddImage1", "MenuAddImage", ctrlAlt(Qt::Key_4), [this] { AddImage1Click(); },
            "object_image"),
        Command(
            "textBox", "MenuAddTextEntryBox", ctrlAlt(Qt::Key_5), [this] { textBoxExecute(); },
            "object_text_entry_box"),
        Command(
            "RolloverCaption1", "MenuAddRolloverCaption", ctrlAlt(Qt::Key_6),
            [this] { RolloverCaption1Click(); }, "object_rollover_caption"),
        Command(
            "RolloverImage1", "MenuAddRolloverImage", ctrlAlt(Qt::Key_7),
            [this] { RolloverImage1Click(); }, "object_rollover_image"),
    };
    QAction* properties = Command(
        "Properties1", "MenuObjectProperties", Q(Qt::ALT | Qt::Key_Return),
        [this] { Properties1Click(); }, "object_properties");
    QAction* remove =
        Command("Delete2", "MenuObjectDelete", Q(Qt::Key_Delete), [this] { Delete2Click(); });
    QAction* copy = Command("Copy2", "MenuObjectCopy", Q(Q::Copy), [this] { Copy2Click(); });
    QAction* cut = Command("Cut1", "MenuObjectCut", Q(Q::Cut), [this] { Cut1Click(); });
    QAction* paste = Command("Paste2", "MenuObjectPaste", Q(Q::Paste), [this] { Paste2Click(); });
    QAction* duplicate = Command("duplicateItem", "MenuObjectDuplicate", Q(Qt::CTRL | Qt::Key_D),
                                 [this] { DuplicateExecute(); });
    // The Part's names and tags: BringtoFront1 sends to the back.
    const struct {
        const char* name;
        const char* text;
        Q key;
    } stacking[] = {
        {"BringtoFront1", "MenuSendToBack", ctrlShift(Qt::Key_End)},
        {"SendToBack1", "MenuBringToFront", ctrlShift(Qt::Key_Home)},
        {"BringForward1", "MenuBringForward", ctrlShift(Qt::Key_Up)},
        {"SendBack1", "MenuSendBackward", ctrlShift(Qt::Key_Down)},
    };
    // The row's index is the tag that BringtoFront1Click casts to TStacking, so the table must
    // stay in the order of that enum; moving a row would give its command another effect.
    for (int tag = 0; tag < 4; ++tag) {
        stacking_[tag] = Command(stacking[tag].name, stacking[tag].text, stacking[tag].key,
                                 [this, tag] { BringtoFront1Click(tag); });
    }
    // Tag 0 stands for no target, so detaching runs through AttachToClick like the choices that
    // FillAttachMenu adds.
    detachItem_ = Command("mi0", "MenuDetach", ctrlShift(Qt::Key_D), [this] { AttachToClick(0); });
    detachItem_->setCheckable(true);
    mergeItem_ = Command("MergeImageIntoFrame1", "MenuMergeImage", ctrlAlt(Qt::Key_M),
                         [this] { MergeImageIntoFrame1Click(); });

    insertMenu_ = parts_.insertMenu;
    if (!insertMenu_) {
        insertMenu_ = new QMenu(Text("MenuInsert"), parts_.window);
        insertMenu_->setObjectName("insertMenu");
        // With a null action insertMenu puts the menu at the end of the bar.
        if (parts_.window)
            parts_.window->menuBar()->insertMenu(
                parts_.insertBefore ? parts_.insertBefore->menuAction() : nullptr, insertMenu_);
    } else {
        insertMenu_->addSeparator();
    }
    insertMenu_->addActions(inserts);
    insertMenu_->addSeparator();
    insertMenu_->addAction(properties);

    objectsMenu_ = new QMenu(parts_.window);
    objectsMenu_->setObjectName("objectsMenu");
    objectsMenu_->addActions(inserts);
    objectsMenu_->addSeparator();
    objectsMenu_->addAction(paste);

    attachMenu_ = new QMenu(Text("MenuAttachTo"), parts_.window);
    attachMenu_->setObjectName("Attachto1");
    attachGroup_ = new QActionGroup(this);
    // The entries depend on the focused object, so they are made anew each time the menu is about
    // to open.
    connect(attachMenu_, &QMenu::aboutToShow, this, &TObjectCommandsController::FillAttachMenu);

    objectPopup_ = new QMenu(parts_.window);
    objectPopup_->setObjectName("objectPopup");
    objectPopup_->addAction(properties);
    objectPopup_->addSeparator();
    objectPopup_->addActions({cut, copy, paste, duplicate, remove});
    objectPopup_->addSeparator();
    for (QAction* action : stacking_)
        objectPopup_->addAction(action);
    objectPopup_->addSeparator();
    objectPopup_->addMenu(attachMenu_);
    objectPopup_->addAction(mergeItem_);
    connect(objectPopup_, &QMenu::aboutToShow, this, &TObjectCommandsController::UpdateObjectPopup);

    if (parts_.toolbar) {
        parts_.toolbar->addSeparator();
        parts_.toolbar->addActions(inserts);
        parts_.toolbar->addAction(properties);
    }
}

// Disabling an action also silences its shortcut, so Delete, Ctrl+C and the other keys do not
// start these commands while another page is shown. Without a page stack the commands stay
// disabled.
void TObjectCommandsController::FollowPage() {
    const bool shown = parts_.pages && parts_.pages->currentWidget() == parts_.editorPage;
    for (QAction* action : commands_)
        action->setEnabled(shown);
}

bool TObjectCommandsController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // A menu asked for from the keyboard opens the properties of the focused object instead of
        // a popup.
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            Properties1Click();
        } else {
            // The event's position is relative to the widget that received it. A viewport position
            // is mapped, so that CanvasMenuRequested gets view coordinates in both cases.
            const QPoint at =
                watched == &canvas_.Canvas()
                    ? menuEvent->pos()
                    : canvas_.Canvas().viewport()->mapTo(&canvas_.Canvas(), menuEvent->pos());
            CanvasMenuRequested(at);
        }
        // Stops the event here, so that the view does not handle it as well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TObjectCommandsController::CanvasMenuRequested(QPoint viewPoint) {
    // The end pointer carries the pointer shape menu.
    if (canvas_.PointerMenuRequested(viewPoint))
        return;
    TFrameCanvas& view = canvas_.Canvas();
    // BoxAt takes viewport coordinates, so the point is mapped back from the view.
    TRectBox* box = view.BoxAt(view.viewport()->mapFrom(&view, viewPoint));
    // The focus moves before the popup opens, because UpdateObjectPopup and FillAttachMenu look up
    // the focused object. A click beside the boxes passes an empty name.
    canvas_.FocusObject(box ? box->Name() : QString());
    QMenu* menu = box ? objectPopup_ : objectsMenu_;
    menu->popup(view.mapToGlobal(viewPoint));
}

// Runs as the popup opens and hides the commands that do not fit the object; stacking depends on
// its type and fill colour together. When no object is found these entries are all hidden, and the
// placeholder -1 is not passed on because the && stops first.
void TObjectCommandsController::UpdateObjectPopup() {
    const std::optional<TPlacedObject> object = FindObject(frames_, Focused().toStdString());
    const int type = object ? object->type : -1;
    const int fill = object ? object->fillColour : 0;
    for (QAction* action : stacking_)
        action->setVisible(object && OffersStacking(type, fill));
    attachMenu_->menuAction()->setVisible(object && OffersAttach(type));
    mergeItem_->setVisible(object && OffersMerge(type));
}

void TObjectCommandsController::FillAttachMenu() {
    attachMenu_->clear();
    // clear() does not delete actions that belong to the group, so the choices of the last opening
    // are deleted here. detachItem_ is spared because it is a lasting command with its own
    // shortcut and a place in commands_.
    for (QAction* action : attachGroup_->actions())
        if (action != detachItem_)
            delete action;
    const QString name = Focused();
    const std::optional<TPlacedObject> object = FindObject(frames_, name.toStdString());
    for (const TAttachChoice& choice : AttachChoices(frames_, name.toStdString())) {
        auto* item = new QAction(QString::fromStdString(choice.label), attachGroup_);
        // An id of 12 gives the name "mi12", in line with "mi0" for Detach.
        item->setObjectName("mi" + QString::number(choice.uniqueId));
        item->setCheckable(true);
        item->setChecked(choice.ticked);
        // Copied for the lambda, since the choice itself is gone by the time the item is clicked.
        const int32_t tag = choice.uniqueId;
        connect(item, &QAction::triggered, this, [this, tag] { AttachToClick(tag); });
        attachMenu_->addAction(item);
    }
    attachGroup_->addAction(detachItem_);
    // Ticked when the object is attached to nothing, so that Detach then shows as the current
    // choice.
    detachItem_->setChecked(object && !object->link);
    attachMenu_->addAction(detachItem_);
}

// --- Creating ---------------------------------------------------------------

int TObjectCommandsController::FrameNumber() const {
    // Gives 0 while the editor page is not shown, which the commands take as having no frame to
    // work on, whether an action or a direct call started them.
    const bool shown = parts_.pages && parts_.pages->currentWidget() == parts_.editorPage;
    return shown ? canvas_.OpenFrameNumber() : 0;
}

// Moves the table's cursor to the open frame as a side effect, so a row found earlier need not be
// current after this call, or after BeginEdit, which uses it. Unlike FrameNumber it does not ask
// which page is shown. The result is 0 when there is no frame.
int TObjectCommandsController::FrameId() const {
    TFrameOperations& operations = engine_.Operations();
    const int number = canvas_.OpenFrameNumber();
    return number > 0 && operations.LocateFrame(number)
               ? frames_.Field(TFrameField::FrameID).AsInteger()
               : 0;
}

QString TObjectCommandsController::Focused() const {
    return canvas_.FocusedObjectName();
}

// Returns the function that ends the step. Without a hook that is an empty function, so callers
// need no test before calling it. Whoever begins a step has to end it on every path, with false
// when nothing is to be recorded.
std::function<void(bool)> TObjectCommandsController::BeginEdit(const char* label) {
    if (!parts_.beginEdit)
        return [](bool) {};
    return parts_.beginEdit(Text(label), FrameId());
}

// Belongs after a change that has reached the table; ending an edit step does not do this by
// itself.
void TObjectCommandsController::Edited() {
    if (parts_.markModified)
        parts_.markModified();
    if (parts_.setCompleteRebuild)
        parts_.setCompleteRebuild();
}

void TObjectCommandsController::ShowMessage(const QString& text) {
    if (parts_.showMessage)
        parts_.showMessage(text);
    else
        TstdMessage::Show(parts_.window, Text("ProductName"), {}, text, {Text("ButtonOk")});
}

// Adds an object and returns its name, or an empty string when no frame is open or AddObject
// returned no name. It opens no edit step itself: callers begin one first, so that the step starts
// from the frame before the change.
QString TObjectCommandsController::AddOfKind(TObjectKind kind, const QString& image) {
    const int frameNumber = FrameNumber();
    if (frameNumber == 0)
        return {};
    TNewObject object;
    object.kind = kind;
    object.image = image.toStdString();
    const THighlightDefaults defaults =
        parts_.highlightDefaults ? parts_.highlightDefaults() : THighlightDefaults{};
    const QString name =
        QString::fromStdString(AddObject(engine_.Operations(), frameNumber, object, defaults));
    if (name.isEmpty())
        return {};
    Edited();
    // The reload brings the new row onto the canvas, so the focus can only be set after it.
    canvas_.ReloadFrame();
    canvas_.FocusObject(name);
    return name;
}

void TObjectCommandsController::AddHilightBox2Click() {
    const auto end = BeginEdit("EditAddObject");
    // A highlight box is finished once it is added; the click box and text entry box below go on
    // to the properties page.
    end(!AddOfKind(TObjectKind::HighlightBox).isEmpty());
}

void TObjectCommandsController::AddClickZone1Click() {
    const auto end = BeginEdit("EditAddObject");
    const QString name = AddOfKind(TObjectKind::ClickBox);
    // The page is opened only for an object that was really created, and cancelling it ends the
    // step with false.
    end(!name.isEmpty() && ShowNewObjectPage(name));
}

void TObjectCommandsController::textBoxExecute() {
    const auto end = BeginEdit("EditAddObject");
    const QString name = AddOfKind(TObjectKind::TextEntryBox);
    end(!name.isEmpty() && ShowNewObjectPage(name));
}

void TObjectCommandsController::AddCallout1Click() {
    AddCaptionOfKind(TObjectKind::Caption);
}

void TObjectCommandsController::RolloverCaption1Click() {
    AddCaptionOfKind(TObjectKind::RolloverCaption);
}

void TObjectCommandsController::AddImage1Click() {
    AddImageOfKind(TObjectKind::Image);
}

void TObjectCommandsController::RolloverImage1Click() {
    AddImageOfKind(TObjectKind::RolloverImage);
}

// Works out a place, style and alignment before the caption is created, which is why it fills a
// TNewObject itself instead of calling AddOfKind. FrameNumber is checked before BeginEdit, so the
// early return leaves no step open.
void TObjectCommandsController::AddCaptionOfKind(TObjectKind kind) {
    const int frameNumber = FrameNumber();
    if (frameNumber == 0)
        return;
    const auto end = BeginEdit("EditAddObject");
    const TFrameCanvas& view = canvas_.Canvas();
    // Left unset while the pointers are not visible, so that a hidden pointer has no say in the
    // placement.
    std::optional<TObjectPosition> pointer;
    if (view.Pointers().visible)
        pointer = TObjectPosition{view.Pointers().end.x(), view.Pointers().end.y()};
    const TCaptionPlacement placement =
        PlaceCaption(FreePosition(frames_, FrameId()), pointer, view.FrameSize().width(),
                     view.FrameSize().height());
    const int align = parts_.lastAlignment ? parts_.lastAlignment() : 0;
    TNewObject caption;
    caption.kind = kind;
    caption.at = placement.at;
    // The placement settles the style number as well as the position, so the image can be named
    // only after it.
    caption.image = CaptionStyleImage(captionStyle_.toStdString(), placement.styleNumber);
    caption.textAlign = align;
    caption.description =
        CaptionDescription(NewCaptionText(), ProjectCaptionTextStyle(engine_.Settings()),
                           static_cast<TParagraphAlign>(align));
    const QString name = QString::fromStdString(
        AddObject(engine_.Operations(), frameNumber, caption,
                  parts_.highlightDefaults ? parts_.highlightDefaults() : THighlightDefaults{}));
    if (name.isEmpty()) {
        end(false);
        return;
    }
    Edited();
    canvas_.ReloadFrame();
    canvas_.FocusObject(name);
    const bool kept = ShowNewObjectPage(name);
    // A cancelled page has already deleted the caption, so the rollover area is added only for one
    // that was kept. Otherwise the area would be made for an object that no longer exists.
    if (kept && kind == TObjectKind::RolloverCaption)
        AddRolloverAreaFor(name);
    end(kept);
}

// The picture is chosen and imported before the edit step begins, so a cancelled dialog or an
// unreadable file can return without a step to close. A rollover image also gets its area, within
// the same step.
void TObjectCommandsController::AddImageOfKind(TObjectKind kind) {
    if (FrameNumber() == 0)
        return;
    const QString path = parts_.choosePicture ? parts_.choosePicture()
                                              : QFileDialog::getOpenFileName(
                                                    parts_.window, Text("PictureDialogTitle"), {},
                                                    Text("PictureDialogFilter"));
    if (path.isEmpty())
        return;
    const QString picture = ImportPicture(path);
    if (picture.isEmpty())
        return;
    const auto end = BeginEdit("EditAddObject");
    const QString name = AddOfKind(kind, picture);
    if (!name.isEmpty() && kind == TObjectKind::RolloverImage)
        AddRolloverAreaFor(name);
    end(!name.isEmpty());
}

// Lets the user set up an object that was just created. Cancel deletes the object again and
// returns false, so that the caller ends the step unrecorded. Without a hook to show the page the
// object is kept as it was added.
bool TObjectCommandsController::ShowNewObjectPage(const QString& name) {
    if (!parts_.showProperties)
        return true;
    const TPropertiesResult result = parts_.showProperties(name, true);
    if (result == TPropertiesResult::Cancelled) {
        DeleteObject(frames_, name.toStdString());
        canvas_.ReloadFrame();
        return false;
    }
    canvas_.ReloadFrame();
    return true;
}

// Leaves the focus on the new area and not on the object it was made for. When no area is created,
// the focus stays where it was.
void TObjectCommandsController::AddRolloverAreaFor(const QString& name) {
    const THighlightDefaults defaults =
        parts_.highlightDefaults ? parts_.highlightDefaults() : THighlightDefaults{};
    const QString area =
        QString::fromStdString(AddRolloverArea(engine_.Operations(), name.toStdString(), defaults));
    if (area.isEmpty())
        return;
    canvas_.ReloadFrame();
    canvas_.FocusObject(area);
}

// Brings a picture file into the project folder and returns what the import or store function
// calls it. An empty result means failure, and the user has then been told already, so callers
// just stop.
QString TObjectCommandsController::ImportPicture(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size is asked for before read() decodes the pixels, so a picture reported as 9000 × 600
    // is refused without being loaded. A side of exactly 8192 passes.
    if (size.width() > kMaxPictureSidePx || size.height() > kMaxPictureSidePx) {
        ShowMessage(Filled("ObjectPictureTooLarge", QFileInfo(path).fileName()));
        return {};
    }
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        ShowMessage(Filled("ObjectPictureUnreadable", QFileInfo(path).fileName()));
        return {};
    }
    const std::string folder = engine_.Folders().ProjectFolder();
    try {
        // The movie reads JPEG pictures as they are; others become bitmaps.
        if (format == "jpeg" || format == "jpg")
            return QString::fromStdString(ImportObjectPicture(folder, path.toStdString()));
        return QString::fromStdString(StoreObjectPicture(
            folder, QFileInfo(path).completeBaseName().toStdString(), BitmapOfImage(image)));
    } catch (const TFileError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
        return {};
    }
}

// --- Properties, deleting, stacking, attaching ------------------------------

void TObjectCommandsController::Properties1Click() {
    if (FrameNumber() == 0)
        return;
    const QString name = Focused();
    if (name.isEmpty()) {
        ShowMessage(Text("NothingFocused"));
        return;
    }
    if (!parts_.showProperties)
        return;
    // The step has to be open before the page can change the object. Only Accepted records it; any
    // other result ends it with false.
    const auto end = BeginEdit("EditObjectProperties");
    const bool accepted = parts_.showProperties(name, false) == TPropertiesResult::Accepted;
    if (accepted) {
        Edited();
        canvas_.ReloadFrame();
    }
    end(accepted);
}

void TObjectCommandsController::Delete2Click() {
    const QString name = Focused();
    if (FrameNumber() == 0 || name.isEmpty())
        return;
    const auto end = BeginEdit("EditDeleteObject");
    // A result of 0 means that nothing was deleted, and the step then ends unrecorded.
    const bool deleted = DeleteObject(frames_, name.toStdString()) > 0;
    if (deleted) {
        Edited();
        canvas_.ReloadFrame();
    }
    end(deleted);
}

void TObjectCommandsController::BringtoFront1Click(int tag) {
    const QString name = Focused();
    // The tag arrives as a plain int, so it is held to 0 to 3 before the cast to TStacking.
    if (FrameNumber() == 0 || name.isEmpty() || tag < 0 || tag > 3)
        return;
    const auto end = BeginEdit("EditStackObject");
    const QString now = QString::fromStdString(
        ChangeStacking(frames_, name.toStdString(), static_cast<TStacking>(tag)));
    // ChangeStacking returns the name the object has afterwards. An empty or unchanged name counts
    // as no move; a new one must be focused, because the old name no longer stands for this
    // object.
    const bool moved = !now.isEmpty() && now != name;
    if (moved) {
        Edited();
        canvas_.ReloadFrame();
        canvas_.FocusObject(now);
    }
    end(moved);
}

void TObjectCommandsController::AttachToClick(int uniqueId) {
    const QString name = Focused();
    if (FrameNumber() == 0 || name.isEmpty())
        return;
    const auto end = BeginEdit("EditAttachObject");
    const bool attached = AttachObject(frames_, name.toStdString(), uniqueId);
    if (attached)
        Edited();
    end(attached);
}

void TObjectCommandsController::MergeImageIntoFrame1Click() {
    const QString name = Focused();
    const std::optional<TPlacedObject> image = FindObject(frames_, name.toStdString());
    // These checks come before the question, so the user is asked to confirm only when the focused
    // object can be merged.
    if (FrameNumber() == 0 || !image || !OffersMerge(image->type))
        return;
    if (parts_.confirmMerge && !parts_.confirmMerge())
        return;
    const auto end = BeginEdit("EditMergeImage");
    // Has to precede MergeImageIntoFrame, after which the frame's earlier picture is no longer
    // there to keep.
    if (parts_.keepFramePicture)
        parts_.keepFramePicture(image->frameId);
    try {
        const TBitmap before = MergeImageIntoFrame(frameFiles_, frames_, name.toStdString(),
                                                   engine_.Folders().ProjectFolder());
        // The picture returned by the merge goes to the clipboard and replaces its content, so an
        // object copied earlier can no longer be pasted.
        QApplication::clipboard()->setImage(ImageOfBitmap(before));
    } catch (const TFileError& error) {
        end(false);
        ShowMessage(QString::fromUtf8(error.what()));
        return;
    }
    Edited();
    canvas_.ReloadFrame();
    end(true);
}

// --- The object clipboard ----------------------------------------------------

void TObjectCommandsController::Copy2Click() {
    CopyObject(false);
}

void TObjectCommandsController::Cut1Click() {
    CopyObject(true);
}

// Puts the focused object on the clipboard as clip data, with a PNG beside it when the object has
// a box on the canvas. A cut only marks the object here: its row stays in the table until
// Paste2Click takes it out, so a cut that is not followed by a paste removes nothing.
void TObjectCommandsController::CopyObject(bool cut) {
    if (FrameNumber() == 0)
        return;
    const QString name = Focused();
    if (name.isEmpty()) {
        // With nothing focused, the picture of the whole frame is copied instead.
        QApplication::clipboard()->setImage(canvas_.RenderedFrame(false));
        return;
    }
    const std::optional<TObjectClip> clip =
        CopyObjectClip(frames_, name.toStdString(), engine_.Folders().ProjectFolder());
    if (!clip)
        return;
    // The bookmark is of the row that CopyObjectClip left current, so nothing that moves the
    // table's cursor may come between the two calls.
    copied_ = TCopied{frames_.GetBookmark(), cut};
    // Kept to recognise the clip later: copied_ counts only while the clipboard still holds
    // exactly these bytes.
    lastClip_ = QByteArray::fromStdString(EncodeObjectClip(*clip));
    auto* data = new QMimeData;
    data->setData(QString::fromUtf8(kObjectClipMimeType.data(), kObjectClipMimeType.size()),
                  lastClip_);
    TRectBox* box = canvas_.Canvas().Box(name);
    if (box)
        data->setData("image/png", PngOf(canvas_.RenderedFrame(false).copy(box->Rect())));
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    if (box) {
        // The handles tell the user what was taken: yellow for a cut, white for a copy.
        box->SetHandleColour(cut ? Qt::yellow : Qt::white);
        // The box is the timer's context object, so if a reload destroys it within the 150 ms the
        // callback is dropped and does not touch a dead box.
        QTimer::singleShot(kCopyFlashMs, box, [box] { box->SetHandleColour(Qt::black); });
    }
}

// Needs both a row that still exists and an unchanged clipboard. Copying something else, here or
// in another program, replaces the bytes and makes this false although copied_ is still set.
bool TObjectCommandsController::HasCopiedObject() const {
    if (!copied_ || !frames_.BookmarkValid(copied_->row))
        return false;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString type = QString::fromUtf8(kObjectClipMimeType.data(), kObjectClipMimeType.size());
    return data && !lastClip_.isEmpty() && data->data(type) == lastClip_;
}

// Takes the object from one of three sources, tried in this order: the row copied here, clip bytes
// found on the clipboard, or a plain picture. The first paste after a copy reads the row, so
// changes made since the copy are included. That paste clears copied_, and a second one decodes
// the bytes as they were when copied.
void TObjectCommandsController::Paste2Click() {
    const int frameNumber = FrameNumber();
    if (frameNumber == 0)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString type = QString::fromUtf8(kObjectClipMimeType.data(), kObjectClipMimeType.size());
    const QByteArray ours = data ? data->data(type) : QByteArray();
    std::optional<TObjectClip> clip;
    std::string cutName;
    const std::string folder = engine_.Folders().ProjectFolder();
    // The object copied here, as its row is now, while the clipboard still
    // holds what was copied.
    if (copied_ && frames_.BookmarkValid(copied_->row) && !ours.isEmpty() && ours == lastClip_) {
        frames_.GotoBookmark(copied_->row);
        const std::string name = frames_.Field(TFrameField::Name).AsString();
        clip = CopyObjectClip(frames_, name, folder);
        if (copied_->cut)
            cutName = name;
        // Good for one paste only. After a cut the row is about to be deleted, and further pastes
        // have to come from the clipboard's bytes.
        copied_.reset();
    } else if (!ours.isEmpty()) {
        try {
            clip = DecodeObjectClip(std::string_view(ours.constData(), ours.size()));
        } catch (const TObjectClipError& error) {
            ShowMessage(QString::fromUtf8(error.what()));
            return;
        }
    } else if (data && data->hasImage()) {
        // Opens and ends an edit step of its own, so it must return before the BeginEdit below.
        PasteClipboardPicture(frameNumber);
        return;
    }
    if (!clip)
        return;
    const auto end = BeginEdit("EditPasteObject");
    QString pasted;
    try {
        if (!cutName.empty()) {
            // The cut object may lie in another frame than the open one, which is all that
            // BeginEdit was told of. Its frame is therefore reported through touchFrame before the
            // row is deleted.
            const std::optional<TPlacedObject> source = FindObject(frames_, cutName);
            if (source && parts_.touchFrame)
                parts_.touchFrame(source->frameId);
            DeleteObjectRow(frames_, cutName);
        }
        pasted = QString::fromStdString(
            PasteObjectClip(engine_.Operations(), frameNumber, *clip, folder));
    } catch (const TObjectClipError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    } catch (const TFileError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
    // A deleted source row counts as a change as well, even when the paste threw, so that the step
    // records the deletion.
    const bool changed = !pasted.isEmpty() || !cutName.empty();
    if (changed) {
        Edited();
        canvas_.ReloadFrame();
        canvas_.FocusObject(pasted);
    }
    end(changed);
}

// Turns a plain picture from the clipboard into an image object. The picture is stored before the
// edit step begins, so a failed write ends with a message and no step left open.
void TObjectCommandsController::PasteClipboardPicture(int frameNumber) {
    const QImage image = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
    if (image.isNull() || frameNumber == 0)
        return;
    if (image.width() > kMaxPictureSidePx || image.height() > kMaxPictureSidePx) {
        // A clipboard picture has no file name to show, so the message names its size, such as
        // "9000 × 600".
        ShowMessage(Filled("ObjectPictureTooLarge",
                           QString("%1 × %2").arg(image.width()).arg(image.height())));
        return;
    }
    QString picture;
    try {
        picture = QString::fromStdString(StoreObjectPicture(engine_.Folders().ProjectFolder(),
                                                            "clipboard", BitmapOfImage(image)));
    } catch (const TFileError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
        return;
    }
    const auto end = BeginEdit("EditPasteObject");
    end(!AddOfKind(TObjectKind::Image, picture).isEmpty());
}

// Goes through the real clipboard, so the clipboard's earlier content is replaced. The focus test
// matters: without it Copy2Click would copy the picture of the whole frame, and Paste2Click would
// add that as an image object.
void TObjectCommandsController::DuplicateExecute() {
    if (FrameNumber() == 0 || Focused().isEmpty())
        return;
    Copy2Click();
    Paste2Click();
}

}  // namespace vidlomar
