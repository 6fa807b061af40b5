/*
 * Drives the object commands of the frame canvas with keys, menus and events, and checks the
 * outcome in the canvas's boxes, the rows of the frames table and the labels of the recorded
 * edits. The fixture gives the controller callbacks in place of dialogs: they log what was asked
 * and return the answer a test has set. Restacking and moving objects can change their names, so
 * tests ask for the focused name again after such a command. The last two tests use a whole main
 * window with its real options dialog, one of them up to the shapes in the built movie.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "app/canvas_fixture.h"
#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "caption/caption_editor.h"
#include "command_line/command_line.h"
#include "dialogs/std_message.h"
#include "editing/feedback_captions.h"
#include "editing/frame_object_rows.h"
#include "editing/object_clip.h"
#include "editor/page_input.h"
#include "framefiles/frame_picture_file.h"
#include "frames/caption_row.h"
#include "fs/file_bytes.h"
#include "ini/ini_file.h"
#include "main_window/canvas_controller.h"
#include "main_window/main_window.h"
#include "main_window/movie_build_controller.h"
#include "main_window/object_commands_controller.h"
#include "main_window/options_controller.h"
#include "options/caption_format_bar.h"
#include "options/caption_page.h"
#include "options/caption_style_bar.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "preferences/options.h"
#include "settings/user_registry.h"
#include "strings/ui_text.h"
#include "swf_reader.h"

namespace vidlomar {
namespace {

using Kind = TObjectKind;

// The canvas fixture's window with the object commands on it.
class ObjectCommandsFixture {
  public:
    // The controller is made in the body, when the members declared after it exist too; its
    // callbacks capture this and write to them.
    ObjectCommandsFixture() {
        objects = std::make_unique<TObjectCommandsController>(
            TObjectCommandsController::TParts{
                .window = &canvas.window,
                .pages = canvas.pages,
                .editorPage = canvas.editorPage,
                .markModified = [this] { ++canvas.modifiedMarks; },
                .showProperties =
                    [this](const QString& name, bool newObject) {
                        // The suffix tells a page opened for a new object from one opened for an
                        // existing object, so both facts fit in one string.
                        pagesShown << name + (newObject ? " new" : "");
                        return pageAnswer;
                    },
                .confirmMerge = [] { return true; },
                .choosePicture = [this] { return chosenPicture; },
                .showMessage = [this](const QString& text) { messages << text; },
                .beginEdit =
                    [this](const QString& label, int) {
                        // What is returned ends the edit. Called with true it logs the label;
                        // called with false it leaves no trace, which is how a cancelled command
                        // shows up in edits.
                        return std::function<void(bool)>([this, label](bool record) {
                            if (record)
                                edits << label;
                        });
                    }},
            canvas.engine, canvas.frames, canvas.frameFiles, *canvas.controller);
        canvas.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas.window));
    }

    TFrameCanvas& Canvas() { return canvas.controller->Canvas(); }
    // The window's command `name`; every command's key works on the window.
    QAction* Command(const char* name) {
        for (QAction* action : canvas.window.actions()) {
            if (action->objectName() == name)
                return action;
        }
        // The failure is recorded without stopping the test, and the shared empty action spares
        // callers a null pointer.
        ADD_FAILURE() << name;
        static QAction none;
        return &none;
    }
    // Presses the command's key on the canvas, as a user would.
    void Press(const char* name) {
        // The key goes through the shortcut and not straight to the action, so a wrong, missing or
        // disabled shortcut makes the test fail as well.
        Canvas().setFocus();
        const QKeySequence key = Command(name)->shortcut();
        QTest::keySequence(&canvas.window, key);
    }
    // Reads the table afresh on each call and is empty when no row has that name. The result is a
    // value, so an earlier one does not follow later changes.
    std::optional<TPlacedObject> Row(const QString& name) {
        return FindObject(canvas.frames, name.toStdString());
    }
    // The names come in the canvas's drawing order, from the back to the front.
    QStringList BoxNames() {
        QStringList names;
        for (const TRectBox* box : Canvas().Boxes())
            names << box->Name();
        return names;
    }
    QString Focused() { return canvas.controller->FocusedObjectName(); }

    // Declared before the controller, which refers to its window, tables and canvas, and so
    // destroyed after it.
    testing::CanvasFixture canvas;
    std::unique_ptr<TObjectCommandsController> objects;
    // With this answer a new object stays. A test sets Cancelled to have it taken back.
    TPropertiesResult pageAnswer = TPropertiesResult::NoPage;
    QStringList pagesShown;
    QStringList messages;
    // One label for each recorded edit, in order, so its size tells how many steps a command made.
    QStringList edits;
    QString chosenPicture;
};

// The fixture is a class apart from the test base, so a test can create a second one beside its
// own.
class ObjectCommandsTest : public ::testing::Test, protected ObjectCommandsFixture {};

TEST_F(ObjectCommandsTest, TheInsertMenuAddsACaptionBesideThePointerAndAHighlightBox) {
    // Frame 2 of the sample holds four objects, from back to front a highlight box, a caption, an
    // image and a click box. Other tests pick them by these positions; frame 3 starts empty.
    canvas.controller->OpenFrame(2);
    QMenu* insert = objects->InsertMenu();
    ASSERT_TRUE(canvas.window.menuBar()->actions().contains(insert->menuAction()));
    // The menu opens and its first entry is chosen with the keyboard.
    insert->popup(canvas.window.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(insert->isVisible());
    QTest::keyClick(insert, Qt::Key_Down);
    QTest::keyClick(insert, Qt::Key_Return);
    QTRY_VERIFY(!insert->isVisible());

    // The end pointer (170, 85) is right of the middle and in the upper half.
    const QString caption = Focused();
    ASSERT_FALSE(caption.isEmpty());
    const TPlacedObject row = *Row(caption);
    EXPECT_EQ(row.type, static_cast<int>(Kind::Caption));
    // The caption lies on the roomier side of the pointer: 170 - 150 = 20 across and 85 + 6 = 91
    // down.
    EXPECT_EQ(QPoint(row.left, row.top), QPoint(20, 91));
    // Field reads the current row, so the table has to be moved to the caption's row first.
    canvas.frames.GotoBookmark(row.row);
    EXPECT_EQ(canvas.frames.Field(TFrameField::Image).AsString(), "windows2.bmp");
    ASSERT_NE(Canvas().Box(caption), nullptr);
    EXPECT_GT(Canvas().Box(caption)->Rect().width(), 8);  // drawn at its style's size
    EXPECT_EQ(pagesShown, QStringList{caption + " new"});

    Press("AddHilightBox2");
    const QString box = Focused();
    EXPECT_EQ(Row(box)->type, static_cast<int>(Kind::HighlightBox));
    EXPECT_EQ(Canvas().Box(box)->Rect(), QRect(100, 100, 100, 100));
    // The sample's four and the two just added.
    EXPECT_EQ(BoxNames().size(), 6);
    EXPECT_EQ(edits, (QStringList{Text("EditAddObject"), Text("EditAddObject")}));
    EXPECT_EQ(canvas.modifiedMarks, 2);
}

TEST_F(ObjectCommandsTest, ThreeHighlightBoxesStepAlongTheDiagonal) {
    canvas.controller->OpenFrame(3);
    for (int i = 0; i < 3; ++i)
        Press("AddHilightBox2");
    QList<QPoint> at;
    for (const TRectBox* box : Canvas().Boxes())
        at << box->Rect().topLeft();
    // The first box lands at (100, 100) and the next ones 15 further right and down, so new boxes
    // do not cover one another exactly.
    EXPECT_EQ(at, (QList<QPoint>{{100, 100}, {115, 115}, {130, 130}}));
}

TEST_F(ObjectCommandsTest, CommandsWaitForTheFrameEditorPage) {
    canvas.controller->OpenFrame(3);
    canvas.pages->setCurrentIndex(0);
    EXPECT_FALSE(Command("AddHilightBox2")->isEnabled());
    // A direct call passes by the disabled action, so this checks that the method itself refuses
    // away from the editor page.
    objects->AddHilightBox2Click();
    canvas.pages->setCurrentWidget(canvas.editorPage);
    EXPECT_TRUE(Canvas().Boxes().empty());
    EXPECT_TRUE(Command("AddHilightBox2")->isEnabled());
}

TEST_F(ObjectCommandsTest, ANewClickBoxWhosePageIsCancelledGoesAgain) {
    canvas.controller->OpenFrame(3);
    // The box exists while its page is asked for. The cancel has to remove it again and end the
    // edit unrecorded.
    pageAnswer = TPropertiesResult::Cancelled;
    Press("AddClickZone1");
    EXPECT_EQ(pagesShown.size(), 1);
    EXPECT_TRUE(Canvas().Boxes().empty());
    EXPECT_TRUE(edits.isEmpty());
    pageAnswer = TPropertiesResult::Accepted;
    Press("textBox");
    EXPECT_EQ(Canvas().Boxes().size(), 1u);
    EXPECT_EQ(edits.size(), 1);
}

TEST_F(ObjectCommandsTest, ARolloverCaptionBringsItsAreaAlong) {
    canvas.controller->OpenFrame(3);
    Press("RolloverCaption1");
    ASSERT_EQ(Canvas().Boxes().size(), 2u);
    const TPlacedObject caption = *Row(BoxNames()[0]);
    // The area comes second and takes the focus; the caption is the first box.
    const TPlacedObject area = *Row(Focused());
    EXPECT_EQ(caption.type, static_cast<int>(Kind::RolloverCaption));
    EXPECT_EQ(area.type, static_cast<int>(Kind::RolloverArea));
    // The link holds the caption's unique id, not its name, so it does not depend on a name that
    // can change.
    EXPECT_EQ(area.link, caption.uniqueId);
    EXPECT_EQ(edits.size(), 1);  // one step
}

TEST_F(ObjectCommandsTest, PropertiesWithNothingFocusedSaysSoEnterOpensThePage) {
    canvas.controller->OpenFrame(2);
    // An empty name takes the focus from whichever box had it.
    Canvas().FocusBox({});
    Press("Properties1");
    EXPECT_EQ(messages, QStringList{Text("NothingFocused")});
    EXPECT_TRUE(pagesShown.isEmpty());
    const QString box = Canvas().Boxes()[0]->Name();
    Canvas().FocusBox(box);
    // Sent to the canvas and not to the window: Enter is handled there, apart from the command's
    // own shortcut.
    QTest::keyClick(&Canvas(), Qt::Key_Return);
    EXPECT_EQ(pagesShown, QStringList{box});
    // The context-menu key also opens it.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(&Canvas(), &key);
    EXPECT_EQ(pagesShown.size(), 2);
}

TEST_F(ObjectCommandsTest, AnObjectCopiedToAnotherFrameKeepsItsPlaceAndOnItsOwnMovesTen) {
    canvas.controller->OpenFrame(2);
    const QString highlight = Canvas().Boxes()[0]->Name();
    Canvas().FocusBox(highlight);
    Press("Copy2");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard carries the object in the program's own format and also a PNG, which is the
    // box's size, for programs that know nothing of objects.
    ASSERT_TRUE(data->hasFormat(QString::fromUtf8(kObjectClipMimeType.data())));
    EXPECT_TRUE(data->hasFormat("image/png"));
    EXPECT_EQ(QImage::fromData(data->data("image/png")).size(), QSize(80, 50));

    canvas.controller->OpenFrame(3);
    Press("Paste2");
    ASSERT_EQ(Canvas().Boxes().size(), 1u);
    // The same rectangle as on frame 2, since nothing lies under it on the new frame.
    EXPECT_EQ(Canvas().Boxes()[0]->Rect(), QRect(150, 100, 80, 50));
    EXPECT_EQ(Row(Focused())->frameNumber, 3);
    // Duplicate on its own frame: ten pixels on.
    Press("duplicateItem");
    ASSERT_EQ(Canvas().Boxes().size(), 2u);
    // The box pasted at (150, 100) has its duplicate at (160, 110), with the size unchanged.
    EXPECT_EQ(Canvas().Box(Focused())->Rect(), QRect(160, 110, 80, 50));
    // Duplicating is recorded under the paste label, so both steps read alike.
    EXPECT_EQ(edits, (QStringList{Text("EditPasteObject"), Text("EditPasteObject")}));
}

TEST_F(ObjectCommandsTest, ACutObjectLeavesItsFrameWhenPasted) {
    canvas.controller->OpenFrame(2);
    const QString image = Canvas().Boxes()[2]->Name();
    Canvas().FocusBox(image);
    Press("Cut1");
    EXPECT_EQ(Canvas().Boxes().size(), 4u);  // until the paste
    // The paste goes to another frame, so the removal has to reach a frame that is not open.
    canvas.controller->OpenFrame(1);
    Press("Paste2");
    EXPECT_EQ(Canvas().Boxes().size(), 1u);
    // The old name is gone from the whole table; the pasted object has a name of its own.
    EXPECT_FALSE(Row(image).has_value());
    canvas.controller->OpenFrame(2);
    // One of the four objects has left the frame.
    EXPECT_EQ(Canvas().Boxes().size(), 3u);
}

TEST_F(ObjectCommandsTest, CopyAndCutFlashTheHandlesWhiteAndYellowThenBlack) {
    canvas.controller->OpenFrame(2);
    const struct {
        const char* command;
        QColor flash;
    } cases[] = {{"Copy2", Qt::white}, {"Cut1", Qt::yellow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The pointer is used after the command, so this relies on copy and cut leaving the
        // canvas's boxes in place.
        const TRectBox* box = Canvas().Boxes()[0];
        Canvas().FocusBox(box->Name());
        ASSERT_EQ(box->HandleColour(), QColor(Qt::black));
        Press(c.command);
        EXPECT_EQ(box->HandleColour(), c.flash);
        // The flash ends by a timer, so the colour is polled for up to two seconds. The next case
        // starts from black only after this wait.
        QTRY_COMPARE_WITH_TIMEOUT(box->HandleColour(), QColor(Qt::black), 2000);
    }
}

TEST_F(ObjectCommandsTest, AnotherProgramPastesTheObjectWithItsPictureOrAPlainPicture) {
    canvas.controller->OpenFrame(2);
    Canvas().FocusBox(Canvas().Boxes()[2]->Name());  // the image
    Press("Copy2");
    // Another program with a project of its own.
    {
        // A second window and project in the same process; the two fixtures have nothing in common
        // here but the clipboard.
        ObjectCommandsFixture other;
        other.canvas.controller->OpenFrame(3);
        other.Press("Paste2");
        ASSERT_EQ(other.Canvas().Boxes().size(), 1u);
        const std::string folder = other.canvas.engine.Folders().ProjectFolder();
        other.canvas.frames.GotoBookmark(other.Row(other.Focused())->row);
        // The row holds the bare file name, so the project folder is put before it.
        EXPECT_TRUE(std::filesystem::exists(
            folder + other.canvas.frames.Field(TFrameField::Image).AsString()));
        EXPECT_EQ(other.Canvas().Boxes()[0]->Rect(), QRect(240, 150, 40, 30));

        // A picture from anywhere else becomes an image object.
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        // This replaces the copied object, so there is no object format left on the clipboard and
        // the paste must fall back to the plain picture.
        QApplication::clipboard()->setImage(picture);
        other.Press("Paste2");
        ASSERT_EQ(other.Canvas().Boxes().size(), 2u);
        EXPECT_EQ(other.Row(other.Focused())->type, static_cast<int>(Kind::Image));
        EXPECT_EQ(other.Canvas().Box(other.Focused())->Rect().size(), QSize(24, 16));

        // Our own type with garbled data pastes nothing and says why.
        auto* garbled = new QMimeData;
        // The text claims a version of its own, and the paste has to turn it down with the message
        // about versions.
        garbled->setData(QString::fromUtf8(kObjectClipMimeType.data()), "Vidlomar object 7\n");
        // The clipboard takes ownership of the data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(garbled);
        other.Press("Paste2");
        EXPECT_EQ(other.Canvas().Boxes().size(), 2u);
        EXPECT_EQ(other.messages, QStringList{Text("ObjectClipOtherVersion")});
    }
}

TEST_F(ObjectCommandsTest, DeletingAClickBoxTakesItsCaptionsAlong) {
    canvas.controller->OpenFrame(2);
    const QString clickBox = Canvas().Boxes()[3]->Name();
    ASSERT_TRUE(CreateFeedbackCaptions(canvas.engine.Operations(), clickBox.toStdString(),
                                       ClickBoxFeedbackTexts(), {}, TParagraphAlign::Left));
    // The captions were made through the engine, behind the canvas's back, so the frame is
    // reloaded before its boxes are counted: 4 + 2 = 6.
    canvas.controller->ReloadFrame();
    ASSERT_EQ(Canvas().Boxes().size(), 6u);
    Canvas().FocusBox(clickBox);
    Canvas().setFocus();
    QTest::keyClick(&Canvas(), Qt::Key_Delete);
    // The click box and its two captions go, 6 - 3 = 3, and the check on edits below shows that
    // this is a single step.
    EXPECT_EQ(Canvas().Boxes().size(), 3u);
    EXPECT_FALSE(Row(clickBox).has_value());
    EXPECT_EQ(edits, QStringList{Text("EditDeleteObject")});
}

TEST_F(ObjectCommandsTest, ThePopUpRestacksAndHidesWhatTheKindDoesNotOffer) {
    canvas.controller->OpenFrame(2);
    const QString highlight = Canvas().Boxes()[0]->Name();
    // The middle of the highlight box: it starts at (150, 100) and is 80 x 50, so 150 + 40 and 100
    // + 25. The event wants viewport coordinates, hence the mapping.
    const QPoint inside = Canvas().mapFromScene(QPointF(190, 125));
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside);
    QApplication::sendEvent(Canvas().viewport(), &click);
    QMenu* popup = objects->ObjectPopup();
    QTRY_VERIFY(popup->isVisible());
    // The right click has also moved the focus to the box under the pointer, which the pop-up's
    // commands then act on.
    EXPECT_EQ(Focused(), highlight);
    EXPECT_TRUE(Command("SendToBack1")->isVisible());
    EXPECT_FALSE(Command("MergeImageIntoFrame1")->isVisible());
    popup->close();

    // Tag 1 brings the box to the front: it is drawn last and renamed.
    Command("SendToBack1")->trigger();
    EXPECT_EQ(BoxNames().last(), Focused());
    // The old name is no longer valid after restacking; the focus follows the box, so Focused()
    // gives the new one.
    EXPECT_NE(Focused(), highlight);
    EXPECT_EQ(Row(Focused())->subFrameId, 5);
    // Bring forward on the front one changes nothing and records nothing.
    edits.clear();
    Command("BringForward1")->trigger();
    EXPECT_EQ(Row(Focused())->subFrameId, 5);
    EXPECT_TRUE(edits.isEmpty());
    Command("BringtoFront1")->trigger();  // tag 0: to the back
    EXPECT_EQ(BoxNames().first(), Focused());

    // An image offers merging; a caption stacking but not attaching.
    Canvas().FocusBox(BoxNames()[2]);
    // Called directly, this sets the entries for the focused object without opening the menu.
    objects->UpdateObjectPopup();
    EXPECT_TRUE(Command("MergeImageIntoFrame1")->isVisible());
    const QString caption = BoxNames()[1];
    Canvas().FocusBox(caption);
    objects->UpdateObjectPopup();
    EXPECT_FALSE(objects->AttachMenu()->menuAction()->isVisible());
    EXPECT_TRUE(Command("SendToBack1")->isVisible());
}

TEST_F(ObjectCommandsTest, AttachToListsTheOtherObjectsAndSetsTheLink) {
    canvas.controller->OpenFrame(2);
    const QString image = Canvas().Boxes()[2]->Name();
    const QString highlight = Canvas().Boxes()[0]->Name();
    Canvas().FocusBox(image);
    QMenu* attach = objects->AttachMenu();
    attach->popup(canvas.window.mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(attach->isVisible());
    // Read after the menu is visible. The image itself is missing from the labels, as an object
    // cannot be attached to itself.
    QStringList labels;
    for (QAction* item : attach->actions())
        labels << item->text();
    EXPECT_EQ(labels, (QStringList{"HighlightBox 1", QString::fromUtf8("تسمية توضيحية 1"),
                                   "ClickBox 1", "&Detach"}));
    // Detach is ticked while the object has no link.
    EXPECT_TRUE(attach->actions().last()->isChecked());
    attach->actions().first()->trigger();
    attach->close();
    // The first entry was the highlight box, and the link is its unique id.
    EXPECT_EQ(Row(image)->link, Row(highlight)->uniqueId);
    // Detaching by key empties the link and makes the second recorded step.
    Press("mi0");
    EXPECT_FALSE(Row(image)->link.has_value());
    EXPECT_EQ(edits.size(), 2);
}

TEST_F(ObjectCommandsTest, MergingAnImageBurnsItIntoThePictureAndRemovesTheBox) {
    canvas.controller->OpenFrame(2);
    const QString image = Canvas().Boxes()[2]->Name();
    Canvas().FocusBox(image);
    Press("MergeImageIntoFrame1");
    EXPECT_FALSE(Row(image).has_value());
    EXPECT_EQ(Canvas().Boxes().size(), 3u);
    TBitmap picture;
    canvas.frameFiles.LoadFramePicture(2, picture);
    // Pixels take three bytes, so column 250 starts at byte 750. The image covers 240 to 279
    // across and 150 to 179 down, so (250, 160) lies inside it and (10, 10) well outside.
    EXPECT_EQ(picture.Row(160)[250 * 3], 90);  // the stamp's grey
    EXPECT_EQ(picture.Row(10)[10 * 3], 170);   // the frame's own
    // The picture as it was goes to the clipboard.
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(250, 160), QColor(170, 170, 170));
}

TEST_F(ObjectCommandsTest, AnImageComesFromAPictureFileAndABadOneIsRefused) {
    canvas.controller->OpenFrame(3);
    const std::string folder = canvas.folder.File("pictures");
    std::filesystem::create_directories(folder);
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QString::fromStdString(folder + "/logo.png")));
    // The file starts like a bitmap but has no header after that, so it must be refused for its
    // content. The temporary stream closes at the end of the statement, before the command reads
    // the file.
    std::ofstream(folder + "/broken.bmp") << "BM not a picture";
    chosenPicture = QString::fromStdString(folder + "/broken.bmp");
    Press("AddImage1");
    EXPECT_EQ(messages.size(), 1);
    // The refusal gives one message and leaves no half-made object behind.
    EXPECT_TRUE(Canvas().Boxes().empty());
    chosenPicture = QString::fromStdString(folder + "/logo.png");
    Press("RolloverImage1");
    ASSERT_EQ(Canvas().Boxes().size(), 2u);  // the image and its area
    EXPECT_EQ(Canvas().Boxes()[0]->Rect().size(), QSize(30, 20));
    // The PNG is kept in the project folder as a bitmap under the same base name.
    EXPECT_TRUE(std::filesystem::exists(canvas.engine.Folders().ProjectFolder() + "logo.bmp"));
}

// The canvas project in a home and a config folder of their own, with the
// shipped caption styles, for a main window.
class MainWindowHome {
  public:
    // The variables have to be set before a main window is made, so tests declare this object
    // first. It is then destroyed after the window, and the variables stay valid until the window
    // is gone.
    MainWindowHome() {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        file = sample::WriteSampleProject(folder.File("home") + "/", testing::CanvasProject());
        std::filesystem::copy(std::filesystem::path(VIDLOMAR_SHIPPED_BUILD_DIR) / "images",
                              folder.File("home/images"), std::filesystem::copy_options::recursive);
    }
    ~MainWindowHome() {
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    testing::TempFolder folder;
    std::string file;
};

// The main window: Enter opens the object's page of the options dialog, and
// the objects added on the canvas are in the movie built from the project.
TEST(MainWindowObjects, AddedObjectsOpenTheirPagesAndReachTheMovie) {
    MainWindowHome home;
    testing::TempFolder& folder = home.folder;
    {
        TCommandLine line({});
        TMainWindow window(line);
        ASSERT_TRUE(window.OpenProject(QString::fromStdString(home.file)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Canvas().OpenFrame(3);
        TFrameCanvas& view = window.Canvas().Canvas();
        view.setFocus();
        // Adds the highlight box whose rectangle is looked for in the movie further down.
        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_EQ(view.Boxes().size(), 1u);
        const QString box = view.Boxes()[0]->Name();

        // Stays -1 if no dialog opens, so the check on the page fails then too.
        int page = -1;
        // The dialog runs inside the key press below, so the handler has to be connected first.
        // The timer's click comes when the dialog's event loop is running.
        QObject::connect(&window.OptionsPages(), &TOptionsController::DialogOpening,
                         [&page](TFProjectOptions* dialog) {
                             page = dialog->CurrentPage();
                             QTimer::singleShot(0, dialog,
                                                [dialog] { dialog->Button1()->click(); });
                         });
        view.FocusBox(box);
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(page, 5);

        const std::string movie = folder.File("out/Canvas.swf");
        std::filesystem::create_directories(folder.File("out"));
        // Whatever the build has to say goes to standard error.
        TstdMessage::SetUnattended(true);
        window.Builds().ExportUnattended(movie);
        TstdMessage::SetUnattended(false);
        const std::string bytes = ReadFileBytes(movie);
        // A view into bytes, which must stay alive and unchanged while the tags are read.
        const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            bytes.size());
        const swfdump::TSwfHeader header = swfdump::ReadHeader(data);
        int boxes = 0;
        for (const swfdump::TSwfTag& tag :
             swfdump::ReadTags(data.subspan(header.size), header.size)) {
            if (tag.code != 32)  // DefineShape3: the highlight box's rectangle
                continue;
            swfdump::TBitReader bits(tag.content);
            // Skips the shape's id. The bounding rectangle follows: five bits give the width of
            // its fields, then come four signed values of that width.
            bits.U16();
            const int width = static_cast<int>(bits.UBits(5));
            // Declarators in one declaration are initialised from left to right, so the bits are
            // read in their stored order, minimum before maximum.
            const int xMin = bits.SBits(width), xMax = bits.SBits(width);
            // The values are in twips, twenty to a pixel: 2060 gives 103. The check allows 2
            // pixels in position and 4 in size.
            const int yMin = bits.SBits(width), yMax = bits.SBits(width);
            // At (100, 100) + 3, 100 x 100, its frame line around it.
            if (std::abs(xMin / 20 - 103) <= 2 && std::abs(yMin / 20 - 103) <= 2 &&
                std::abs((xMax - xMin) / 20 - 100) <= 4 && std::abs((yMax - yMin) / 20 - 100) <= 4)
                ++boxes;
        }
        EXPECT_EQ(boxes, 1);
    }
}

// Counts clearly red pixels; the limits leave room for smoothed letter edges that are not pure
// red. The area has to lie inside the picture. Its bottom() and right() are the last row and
// column still in it, hence the <= in both loops: 100 wide from 100 ends at 199.
int RedPixels(const QImage& picture, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
        }
    }
    return count;
}

// A caption from the Insert menu opens its page at once, with the images
// folder's styles; what is typed there shows on the canvas after OK, and its
// size, colour, alignment and style are what the next caption starts with.
// A new caption whose page is cancelled is gone.
TEST(MainWindowObjects, ANewCaptionTakesWhatItsPageSaysAndGoesWhenItsPageIsCancelled) {
    MainWindowHome home;
    TCommandLine line({});
    TMainWindow window(line);
    ASSERT_TRUE(window.OpenProject(QString::fromStdString(home.file)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Canvas().OpenFrame(3);
    TFrameCanvas& view = window.Canvas().Canvas();
    view.setFocus();

    QList<int> pages;
    // The handler holds this by reference, so one connection serves both dialogs and the test
    // changes the script between them.
    std::function<void(TFProjectOptions*)> answer;
    QObject::connect(&window.OptionsPages(), &TOptionsController::DialogOpening,
                     [&](TFProjectOptions* dialog) {
                         pages << dialog->CurrentPage();
                         QTimer::singleShot(0, dialog, [&answer, dialog] { answer(dialog); });
                     });
    answer = [](TFProjectOptions* dialog) {
        TCaptionPage* page = dialog->CaptionPage();
        // findText gives -1 for a missing entry, so this shows that the copied images folder
        // supplied the style.
        EXPECT_GE(page->StyleBar()->StyleList()->findText("box"), 0);
        testing::Type(page->Editor(), "Hello");
        // Selects the typed text, so that the size, colour and alignment set next apply to it.
        QTest::keyClick(page->Editor(), Qt::Key_A, Qt::ControlModifier);
        testing::TypeInto(page->FormatBar()->SizeList(), "14");
        auto* colour = page->findChild<QAbstractButton*>("textColour");
        testing::PickColour([colour] { colour->click(); }, QColor(255, 0, 0));
        QTest::mouseClick(page->findChild<QToolButton*>("alignCenter"), Qt::LeftButton);
        QComboBox* styles = page->StyleBar()->StyleList();
        styles->setCurrentIndex(styles->findText("box"));
        // Setting the index from code does not emit activated, which stands for a user's choice,
        // so it is emitted by hand.
        emit styles->activated(styles->currentIndex());
        dialog->Button1()->click();
    };
    // The key press returns after the dialog has closed, so the pages and boxes can be checked at
    // once.
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(pages, QList<int>{kCaptionTextPage});
    ASSERT_EQ(view.Boxes().size(), 1u);
    const TRectBox* box = view.Boxes()[0];
    // The canvas makes its boxes anew when the next caption comes and goes.
    const QString firstName = box->Name();
    const std::optional<TPlacedObject> row =
        FindObject(window.FramesTable(), firstName.toStdString());
    ASSERT_TRUE(row);
    window.FramesTable().GotoBookmark(row->row);
    EXPECT_EQ(CaptionFromRow(window.FramesTable(), 0, TCaptionUse::Editor).RichText.PlainText(),
              "Hello");
    // Centre, as clicked on the page, is stored as 1; the remembered alignment below uses the same
    // number.
    EXPECT_EQ(window.FramesTable().Field(TFrameField::TextAlign).AsInteger(), 1);
    EXPECT_TRUE(window.FramesTable().Field(TFrameField::Image).AsString().starts_with("box"));
    // Red inside the box shows that the text was drawn in the chosen colour and not just stored.
    EXPECT_GT(RedPixels(window.Canvas().RenderedFrame(false), box->Rect()), 40);
    // Kept for the next caption: the project's font, the preferences' default
    // for new movies, the last alignment.
    const TProjectSettings& project = window.Engine()->Settings().Project();
    EXPECT_EQ(project.FontSize, 14);
    // The bytes run blue, green, red, so this is the pure red picked on the page, the same value
    // as 0x0000FF in the second dialog.
    EXPECT_EQ(project.FontColor, "$0000FF");
    // Read from the file, so the preferences must already be saved while the window is still open.
    const TIniFile preferences = LoadIniFile(home.folder.File("home/reelPrefs.ini"));
    EXPECT_EQ(preferences.ReadInteger("Movie", "FontSize", 0), 14);
    EXPECT_EQ(TUserRegistry(TUserRegistry::DefaultPath()).ReadInteger("LastAlignment", 0), 1);

    QString cancelled;
    answer = [&cancelled, &window](TFProjectOptions* dialog) {
        TCaptionPage* page = dialog->CaptionPage();
        // Noted while the page is open, because after the cancel the object can no longer be asked
        // for its name.
        cancelled = window.Canvas().FocusedObjectName();
        const TTextStyle shown = page->FormatBar()->ShownStyle();
        // The size is in half points: 14 points are 28.
        EXPECT_EQ(shown.SizeHalfPoints, 28);
        EXPECT_EQ(shown.Color, 0x0000FFu);
        EXPECT_EQ(page->FormatBar()->Alignment(), TParagraphAlign::Center);
        EXPECT_EQ(page->StyleBar()->StyleName(), "box");
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    window.activateWindow();
    view.setFocus();
    // Focus returns to the canvas some time after the dialog closes, and the shortcut is sent once
    // it is there.
    QTRY_VERIFY(view.hasFocus());
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(pages, (QList<int>{kCaptionTextPage, kCaptionTextPage}));
    // A name here proves that the second script ran and that the caption existed while its page
    // was open; otherwise the next check would pass for nothing.
    ASSERT_FALSE(cancelled.isEmpty());
    EXPECT_FALSE(FindObject(window.FramesTable(), cancelled.toStdString()));
    ASSERT_EQ(view.Boxes().size(), 1u);
    // The box left is the first caption, so the cancel removed the new object and not its
    // neighbour.
    EXPECT_EQ(view.Boxes()[0]->Name(), firstName);
}

}  // namespace
}  // namespace vidlomar
