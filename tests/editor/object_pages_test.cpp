/*
 * Works the object pages of TFProjectOptions through their widgets, keys and menus, and checks
 * what OK or Escape leaves in the frames table. The fixture writes a small project, has the engine
 * load it into a table and passes that table to the dialogs in a context, so loader, dialogs and
 * checks share the same rows. OpenObjectPage fills a page from the named object's row and OK
 * writes the row back, which the tests then find by its canvas name. Times are stored in
 * twentieths of a second and shown in seconds, and what a field means depends on the kind of
 * object.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <variant>

#include "dialogs/std_message.h"
#include "editing/object_lookup.h"
#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "options/image_page.h"
#include "options/object_page_fields.h"
#include "options/project_options.h"
#include "page_input.h"
#include "sample_project_writer.h"
#include "strings/string_table.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using F = TFrameField;
using TCell = std::variant<int32_t, bool, std::string>;
using testing::PickColour;
using testing::Type;
using testing::TypeInto;

constexpr int kKind(TObjectKind kind) {
    return static_cast<int>(kind);
}

// The names the canvas boxes of the demo's first frame carry.
const QString kHighlight = "Frame1.2";
// The numbers start at 2 and follow the order of the objects in WriteProject, so an object put in
// between renames those after it. The captions made later in the test take 8 and 9.
const QString kRolloverArea = "Frame1.3";
const QString kImage = "Frame1.4";
const QString kRolloverImage = "Frame1.5";
const QString kClickBox = "Frame1.6";
const QString kEntryBox = "Frame1.7";

// The demo project with one object of each kind the pages edit on its
// first frame.
std::string WriteProject(const std::string& home) {
    sample::TSampleProject project;
    project.name = "Demo";
    for (const uint8_t shade : {40, 200}) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(64, 48, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(), shade);
        project.frames.push_back(std::move(frame));
    }
    TBitmap stamp(8, 8, 24);
    // The tests lean on these starting values. The highlight box's startTime of 4 is 0.20 seconds
    // and its timing of 100 is 5 seconds. The text entry box uses fullColor for its frame, so
    // ticking "show frame" once is expected to leave false, and its description holds the correct
    // entry.
    project.frames[0].objects = {
        {.type = kKind(TObjectKind::HighlightBox),
         .width = 20,
         .height = 20,
         .startTime = 4,
         .timing = 100,
         .transparency = 50,
         .fillColour = 0xE1E1E1,
         .frameColour = 0x00FF80,
         .frameWidth = 2},
        {.type = kKind(TObjectKind::RolloverArea),
         .width = 20,
         .height = 20,
         .transition = "No Transition",
         .transparency = 100,
         .frameWidth = 2},
        {.type = kKind(TObjectKind::Image),
         .width = 8,
         .height = 8,
         .timing = 0,
         .transparency = 100,
         .image = "stamp.bmp",
         .picture = stamp},
        {.type = kKind(TObjectKind::RolloverImage),
         .width = 8,
         .height = 8,
         .transparency = 100,
         .image = "stamp.bmp"},
        {.type = kKind(TObjectKind::ClickBox),
         .width = 20,
         .height = 20,
         .endTime = 10,
         .transition = "",
         .transparency = 100,
         .frameColour = 0x808080,
         .frameWidth = 1},
        {.type = kKind(TObjectKind::TextEntryBox),
         .width = 40,
         .height = 12,
         .endTime = 0,
         .transition = "",
         .transparency = 50,
         .image = "entrybox.bmp",
         .description = "Harbor",
         .fullColor = true},
    };
    return sample::WriteSampleProject(home, project);
}

// Reads the table's current row, so the object must have been located first. Only the type held by
// `like` matters, not its value; it has to suit the field, and a number is read when it is neither
// bool nor text.
TCell Cell(TFrames& frames, F field, const TCell& like) {
    if (std::holds_alternative<bool>(like))
        return frames.Field(field).AsBoolean();
    if (std::holds_alternative<std::string>(like))
        return frames.Field(field).AsString();
    return frames.Field(field).AsInteger();
}

// Triggers the item without opening the menu. It looks at the top level of the menu and takes the
// first item with exactly this text; a missing item is a failure that lets the test run on.
void ChooseFromMenu(QPushButton* button, const QString& item) {
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == item) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no menu item " << item.toStdString();
}

class ObjectPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        // This switch is static and outlives the fixture, so TearDown turns it back.
        TstdMessage::SetUnattended(true);
        projectFile = WriteProject(folder.File("home/"));
        // The engine's operations get the same table that LoadProject fills below and the dialogs
        // edit.
        engine.Operations().SetFramesTable(&frames);
        frames.Open();
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
        // The context holds bare pointers to the fixture's table and to the engine's operations,
        // which must outlive the dialogs opened with it. The movies fill the movie list in this
        // order, so index 1 there is Invoices.
        context = {.frames = &frames,
                   .operations = &engine.Operations(),
                   .frameCount = 2,
                   .movies = {"Demo", "Invoices"},
                   .projectFolder = QString::fromStdString(engine.Folders().ProjectFolder())};
    }
    void TearDown() override {
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
    }
    // The table stays on the object's row afterwards, so a direct field access that follows reads
    // the same object.
    TCell Read(const QString& name, F field, const TCell& like) {
        EXPECT_TRUE(LocateObject(frames, name.toStdString()));
        return Cell(frames, field, like);
    }

    testing::TempFolder folder;
    std::string projectFile;
    TCaptureEngine engine;
    TFrames frames;
    TObjectPageContext context;
};

struct TExpected {
    F field;
    TCell value;
};

TEST_F(ObjectPagesTest, EachPageTakesItsFieldsFromTheWidgetsAndOkWritesTheRow) {
    const QString picture = QString::fromStdString(folder.File("other.png"));
    QImage other(6, 4, QImage::Format_RGB32);
    other.fill(Qt::blue);
    ASSERT_TRUE(other.save(picture));
    using D = TFProjectOptions;
    // Within the page shown: the click box and text entry pages name their
    // action editors alike.
    const auto find = [](D* d, const char* name) {
        QWidget* control = d->PageAt(d->CurrentPage())->findChild<QWidget*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    };
    const auto list = [find](D* d, const char* name) {
        return qobject_cast<QComboBox*>(find(d, name));
    };
    const auto click = [find](D* d, const char* name) {
        qobject_cast<QAbstractButton*>(find(d, name))->click();
    };
    // From here on the helpers return a step and do not act at once: the step runs later, on the
    // dialog of its own row. Names and values are captured by copy, since the helper call is over
    // by then.
    const auto colour = [find](const char* name, QColor c) {
        return [find, name, c](D* d) {
            PickColour([&] { qobject_cast<QAbstractButton*>(find(d, name))->click(); }, c);
        };
    };
    const auto typed = [list](const char* name, const char* text) {
        return [list, name, text](D* d) { TypeInto(list(d, name), QString::fromUtf8(text)); };
    };
    const auto pick = [list](const char* name, int index) {
        return [list, name, index](D* d) { list(d, name)->setCurrentIndex(index); };
    };
    const auto tick = [click](const char* name) { return [click, name](D* d) { click(d, name); }; };
    const auto edit = [find](const char* name, const char* text) {
        return [find, name, text](D* d) {
            auto* line = qobject_cast<QLineEdit*>(find(d, name));
            line->setFocus();
            line->clear();
            Type(line, QString::fromUtf8(text));
            // QLineEdit sends this signal by itself on Enter or when the focus leaves. Neither has
            // happened here, so it is sent by hand to tell the page that the text is finished.
            emit line->editingFinished();
        };
    };
    const auto menu = [find](const char* name, const char* key) {
        return [find, name, key](D* d) {
            ChooseFromMenu(qobject_cast<QPushButton*>(find(d, name)),
                           QString::fromStdString(Str(key)));
        };
    };
    const auto menuItem = [find](const char* name, const char* text) {
        return [find, name, text](D* d) {
            ChooseFromMenu(qobject_cast<QPushButton*>(find(d, name)), text);
        };
    };
    // The steps run in the order given, which matters: the action is picked first, and the frame,
    // address or movie that belongs to it after.
    const auto all = [](std::vector<std::function<void(D*)>> steps) {
        return [steps](D* d) {
            for (const auto& step : steps)
                step(d);
        };
    };
    // Replaces the first four characters of the label with the frame number and two blanks, the
    // form in which the row stores a jump to frame 2.
    const std::string toFrame2 = "2  " + Str("GoToFrameLabel").substr(4);

    // The rows run from top to bottom against the same table without a reset, so a later row for
    // an object starts from what the earlier ones saved. The click box's Action2, for example, is
    // 5 after the attempts row and 1 after the next.
    const struct {
        QString object;
        // Kinds can share a page: a rollover area opens the highlight box page and a rollover
        // image the image page.
        int page;
        const char* what;
        std::function<void(D*)> change;
        // Values as the table stores them. Times are twentieths: 3.5 seconds give 70, 1.25 give
        // 25, and Static gives -1. Colours keep red in the low byte, so pure red is 0x0000FF. A
        // frame width of 30 is cut to 25. One action can fill several fields: going to frame 2
        // sets Action to 1, Cursor to 2 and the label in Transition.
        std::vector<TExpected> expected;
    } rows[] = {
        {kHighlight,
         kHighlightBoxPage,
         "frame colour",
         colour("frameCol", QColor(255, 0, 0)),
         {{F::FrameColour, 0x0000FF}}},
        {kHighlight,
         kHighlightBoxPage,
         "fill colour",
         colour("fillCol", QColor(0, 0, 255)),
         {{F::FillColour, 0xFF0000}}},
        {kHighlight,
         kHighlightBoxPage,
         "frame width",
         typed("frameWidth", "7"),
         {{F::FrameWidth, 7}}},
        {kHighlight,
         kHighlightBoxPage,
         "transparency",
         typed("transparency", "30"),
         {{F::Transparency, 30}}},
        {kHighlight, kHighlightBoxPage, "display time", typed("timing", "3.5"), {{F::Timing, 70}}},
        {kHighlight,
         kHighlightBoxPage,
         "appear after",
         typed("startTime", "1.25"),
         {{F::StartTime, 25}}},
        {kHighlight,
         kHighlightBoxPage,
         "transition",
         pick("transition", 2),
         {{F::Transition, std::string("Fade Out Only")}}},
        {kRolloverArea,
         kHighlightBoxPage,
         "rollover frame width",
         typed("frameWidth", "30"),
         {{F::FrameWidth, 25}}},
        {kImage,
         kImagePage,
         "image transparency",
         typed("imageTransparency", "40"),
         {{F::Transparency, 40}}},
        {kImage, kImagePage, "static", pick("imageTiming", 10), {{F::Timing, -1}}},
        {kImage,
         kImagePage,
         "image appear after",
         typed("imageStartTime", "0.5"),
         {{F::StartTime, 10}}},
        {kImage,
         kImagePage,
         "image transition",
         pick("imageTransition", 3),
         {{F::Transition, std::string("No Transition")}}},
        {kImage,
         kImagePage,
         "transparent background",
         tick("transparentBack"),
         {{F::AudioPause, true}}},
        {kImage,
         kImagePage,
         "picture",
         [picture](D* d) { d->ImagePage()->ChoosePicture(picture); },
         {{F::Image, std::string("Frame1.4.png")}}},
        {kRolloverImage,
         kImagePage,
         "rollover image transparency",
         typed("imageTransparency", "70"),
         {{F::Transparency, 70}}},
        {kClickBox,
         kClickBoxPage,
         "go to frame",
         all({pick("actionList", 1), pick("frameList", 1)}),
         {{F::Action, 1}, {F::Cursor, 2}, {F::Transition, toFrame2}}},
        {kClickBox,
         kClickBoxPage,
         "go to the first frame",
         all({pick("actionList", 1), pick("frameList", 0)}),
         {{F::Cursor, 1}, {F::Transition, Str("GoToNextFrameLabel")}}},
        {kClickBox,
         kClickBoxPage,
         "url and window",
         all({pick("actionList", 3), edit("urlEdit", "www.example.org"),
              menu("windowBtn", "WindowNew")}),
         {{F::Action, 3}, {F::Transition, std::string("http://www.example.org")}, {F::URLWin, 1}}},
        {kClickBox,
         kClickBoxPage,
         "go to movie",
         all({pick("actionList", 2), pick("movieList", 1)}),
         {{F::Action, 2},
          {F::Transition, std::string("Invoices.htm")},
          {F::Parameter, std::string("Invoices")}}},
        {kClickBox,
         kClickBoxPage,
         "javascript",
         all({pick("actionList", 4),
              [find](D* d) {
                  find(d, "scriptEdit")->setFocus();
                  // The row keeps this text twice, as typed in Parameter and with "javascript:"
                  // before it in Transition.
                  QTest::keyClicks(find(d, "scriptEdit"), "go()");
              }}),
         {{F::Action, 4},
          {F::Transition, std::string("javascript:go()")},
          {F::Parameter, std::string("go()")}}},
        {kClickBox,
         kClickBoxPage,
         "show score",
         pick("actionList", 6),
         {{F::Action, 6},
          {F::Transition, std::string("Show Score")},
          {F::Parameter, std::string("fsCommand:Score")}}},
        {kClickBox, kClickBoxPage, "stop audio", tick("stopAudio"), {{F::StraightPath, true}}},
        {kClickBox,
         kClickBoxPage,
         "pause until clicked",
         tick("pauseUntilClick"),
         {{F::FullColor, true}, {F::EndTime, 1}}},
        {kClickBox,
         kClickBoxPage,
         "attempts and the last one's action",
         all({tick("trackResponse"), pick("attempts", 3), pick("actionList2", 5),
              edit("emailEdit2", "mailto:help@example.org")}),
         {{F::AudioPause, true},
          {F::MouseX, 3},
          {F::Action2, 5},
          {F::URL2, std::string("help@example.org")},
          {F::Parameter2, std::string("help@example.org")}}},
        {kClickBox,
         kClickBoxPage,
         "the last one goes to a frame",
         all({pick("actionList2", 1), pick("frameList2", 1)}),
         {{F::Action2, 1}, {F::URLWin2, 2}}},
        {kEntryBox,
         kTextEntryBoxPage,
         "correct entry",
         edit("correctEntry", "أمل Amal"),
         {{F::Description, std::string("أمل Amal")}}},
        {kEntryBox, kTextEntryBoxPage, "password", tick("password"), {{F::StraightPath, true}}},
        {kEntryBox, kTextEntryBoxPage, "show frame", tick("showFrame"), {{F::FullColor, false}}},
        {kEntryBox, kTextEntryBoxPage, "case", tick("caseSensitive"), {{F::Active, true}}},
        {kEntryBox,
         kTextEntryBoxPage,
         "tracking and attempts",
         all({tick("entryTrackResponse"), pick("entryAttempts", 2)}),
         {{F::AudioPause, true}, {F::FrameColour, 2}}},
        {kEntryBox,
         kTextEntryBoxPage,
         "font family and size",
         all({menu("fontBtn", "FontSerif"), menuItem("fontBtn", "16")}),
         {{F::MouseX, 1}, {F::Sounds, 16}}},
        {kEntryBox,
         kTextEntryBoxPage,
         "font colour",
         [](D* d) {
             // The font colour is a menu entry and not a button of the page, so its action is
             // looked up in the whole dialog and triggered directly.
             PickColour([d] { d->findChild<QAction*>("fontColourItem")->trigger(); },
                        QColor(0, 128, 0));
         },
         {{F::MP3Time, 0x008000}}},
        {kEntryBox,
         kTextEntryBoxPage,
         "show score",
         pick("actionList", 6),
         {{F::Action, 6}, {F::Parameter, std::string("FSCommand:Score")}}},
    };
    // Collects what was checked, for the comparison after saving and loading. There the value
    // serves only to tell Cell the type.
    std::vector<std::tuple<QString, F, TCell>> stored;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TFProjectOptions dialog;
        ASSERT_TRUE(dialog.OpenObjectPage(row.object, context));
        EXPECT_EQ(dialog.CurrentPage(), row.page);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        row.change(&dialog);
        EXPECT_TRUE(dialog.Button1()->isEnabled());
        // Enter is OK.
        QTest::keyClick(dialog.Button1(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        for (const TExpected& e : row.expected) {
            // The entry box's font colour is read as a floating point number, for which Cell has
            // no accessor; 0x008000 is 32768 and exact as a float. The `continue` also keeps it
            // out of the comparison after reloading.
            if (e.field == F::MP3Time) {
                EXPECT_TRUE(LocateObject(frames, row.object.toStdString()));
                EXPECT_EQ(frames.Field(F::MP3Time).AsFloat(), std::get<int32_t>(e.value));
                continue;
            }
            EXPECT_EQ(Read(row.object, e.field, e.value), e.value) << FrameFieldName(e.field);
            stored.emplace_back(row.object, e.field, e.value);
        }
    }
    // The picture picked was copied into the project as the object's name.
    EXPECT_TRUE(std::filesystem::exists(engine.Folders().ProjectFolder() + "Frame1.4.png"));

    // Ticking the captions box of the click box made both captions, linked to it.
    TFProjectOptions captions;
    ASSERT_TRUE(captions.OpenObjectPage(kClickBox, context));
    // The box's text tells what a click will do: add the captions while there are none, delete
    // both once they exist.
    auto* feedback = captions.PageAt(kClickBoxPage)->findChild<QCheckBox*>("feedbackCaptions");
    EXPECT_EQ(feedback->text().toStdString(), Str("FeedbackAddBox"));
    feedback->click();
    captions.Button1()->click();
    TFProjectOptions again;
    ASSERT_TRUE(again.OpenObjectPage(kClickBox, context));
    EXPECT_EQ(again.PageAt(kClickBoxPage)
                  ->findChild<QCheckBox*>("feedbackCaptions")
                  ->text()
                  .toStdString(),
              Str("FeedbackDeleteBothBox"));
    // The new captions take the numbers after the entry box's 7, the failure caption first.
    // FillColour tells them apart: 1 is failure, 2 is success.
    ASSERT_TRUE(LocateObject(frames, "Frame1.8"));
    EXPECT_EQ(frames.Field(F::FillColour).AsInteger(), 1);
    EXPECT_EQ(frames.Field(F::Image).AsString(), "failure1.bmp");
    ASSERT_TRUE(LocateObject(frames, "Frame1.9"));
    EXPECT_EQ(frames.Field(F::FillColour).AsInteger(), 2);

    // What the rows hold is what a save writes and a load reads back.
    engine.ProjectFile().SaveProject(projectFile, frames);
    // A second table and engine, so that the values compared below come from the file and not from
    // memory.
    TFrames reloaded;
    reloaded.Open();
    TCaptureEngine second;
    second.Operations().SetFramesTable(&reloaded);
    ASSERT_TRUE(second.ProjectFile().LoadProject(projectFile, reloaded));
    for (const auto& [object, field, value] : stored) {
        SCOPED_TRACE(object.toStdString() + " " + std::string(FrameFieldName(field)));
        ASSERT_TRUE(LocateObject(reloaded, object.toStdString()));
        // A later row of the table may have changed the field again.
        EXPECT_EQ(Cell(reloaded, field, value), Read(object, field, value));
    }
    // The loop compares the two tables with each other and would pass if both had lost a value.
    // This field is therefore checked against its known number, set by the second of the two rows
    // that change it.
    ASSERT_TRUE(LocateObject(reloaded, "Frame1.6"));
    EXPECT_EQ(reloaded.Field(F::Action2).AsInteger(), 1);
}

TEST_F(ObjectPagesTest, TheKeyboardAloneWorksThePagesAndEscapeKeepsTheRow) {
    TFProjectOptions dialog;
    ASSERT_TRUE(dialog.OpenObjectPage(kHighlight, context));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QWidget*>("frameCol"));
    // Tab walks the fields in their order.
    for (const char* next : {"fillCol", "frameWidth", "transparency", "timing", "startTime"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // An editable list may have the focus in the line edit inside it, whose parent is then the
        // control looked for.
        EXPECT_TRUE(focus == dialog.findChild<QWidget*>(next) ||
                    focus->parentWidget() == dialog.findChild<QWidget*>(next))
            << next;
    }
    // After the loop the focus is in startTime. The 9 typed there must be dropped by Escape,
    // leaving the 4 that WriteProject gave.
    QTest::keyClicks(QApplication::focusWidget(), "9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Read(kHighlight, F::StartTime, 0), TCell(4));

    // A rollover area has no times; an attached object's appear-after is off.
    TFProjectOptions rollover;
    ASSERT_TRUE(rollover.OpenObjectPage(kRolloverArea, context));
    // This dialog is not shown, so isVisible would be false whatever the page does; isVisibleTo
    // tells whether the control would appear along with the dialog.
    EXPECT_FALSE(rollover.findChild<QWidget*>("timing")->isVisibleTo(&rollover));
    ASSERT_TRUE(LocateObject(frames, kHighlight.toStdString()));
    frames.Edit();
    // Setting Link is what makes the box an attached object. The dialog opened next reads the row,
    // so the change is posted first.
    frames.Field(F::Link).SetInteger(7);
    frames.Post();
    TFProjectOptions attached;
    ASSERT_TRUE(attached.OpenObjectPage(kHighlight, context));
    EXPECT_FALSE(attached.findChild<QWidget*>("startTime")->isEnabled());

    // The click box: focus on the action list, OK off until a frame is chosen.
    TFProjectOptions click;
    ASSERT_TRUE(click.OpenObjectPage(kClickBox, context));
    click.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&click));
    auto* actions = click.PageAt(kClickBoxPage)->findChild<QComboBox*>("actionList");
    EXPECT_EQ(QApplication::focusWidget(), actions);
    QTest::keyClick(actions, Qt::Key_Down);  // go to frame
    EXPECT_EQ(actions->currentIndex(), 1);
    EXPECT_FALSE(click.Button1()->isEnabled());
    click.PageAt(kClickBoxPage)->findChild<QComboBox*>("frameList")->setCurrentIndex(1);
    EXPECT_TRUE(click.Button1()->isEnabled());
    click.reject();

    // A row gone when OK is pressed drops the values.
    TFProjectOptions gone;
    ASSERT_TRUE(gone.OpenObjectPage(kEntryBox, context));
    ASSERT_TRUE(LocateObject(frames, kEntryBox.toStdString()));
    // Deletes the current row, the one just located, while the dialog filled from it is still
    // open. OK must then close the dialog without bringing the row back.
    frames.Delete();
    gone.Button1()->click();
    EXPECT_FALSE(gone.isVisible());
    EXPECT_FALSE(LocateObject(frames, kEntryBox.toStdString()));
}

TEST_F(ObjectPagesTest, BadEntriesKeepTheRuleOfTheirListUnderArabicAndGerman) {
    // The lists differ in their answer to text that is not a number: times go back to the stored
    // value, frame width falls to 1 and transparency to 0. A number out of range is moved to the
    // nearest limit, even 99999999999999, which does not fit in 32 bits. Dot, comma and the Arabic
    // separator all serve as the decimal point of a time, but 1.234,5, which has two separators,
    // is refused.
    const struct {
        const char* control;
        const char* typed;
        F field;
        int32_t stored;  // before: timing 100, start 4, width 2, transparency 50
        // The text in the list after correction, which agrees with the stored number: -5 becomes
        // 0.1 seconds, 2 twentieths, and shows as 0.10; 2.525 becomes 50 twentieths and shows as
        // 2.50. Times show a decimal point under both locales.
        const char* shown;
    } entries[] = {
        {"timing", "abc", F::Timing, 100, "5.00"},  // no number: unchanged
        {"timing", "", F::Timing, 100, "5.00"},
        {"timing", "-5", F::Timing, 2, "0.10"},  // kept within 0.1 .. 600 s
        {"timing", "1000000000", F::Timing, 12000, "600.00"},
        {"timing", "1,5", F::Timing, 30, "1.50"},
        {"timing", "1.5", F::Timing, 30, "1.50"},
        {"timing", "١٫٥", F::Timing, 30, "1.50"},
        {"timing", "2.525", F::Timing, 50, "2.50"},  // 50.5 twentieths: half to even
        {"timing", "3s", F::Timing, 100, "5.00"},
        {"timing", "1.234,5", F::Timing, 100, "5.00"},
        {"startTime", "-1", F::StartTime, 0, "0.00"},
        {"startTime", "x", F::StartTime, 4, "0.20"},
        {"frameWidth", "30", F::FrameWidth, 25, "25"},
        {"frameWidth", "abc", F::FrameWidth, 1, "1"},
        {"frameWidth", "-3", F::FrameWidth, 1, "1"},
        {"frameWidth", "1000000000", F::FrameWidth, 25, "25"},
        {"frameWidth", "99999999999999", F::FrameWidth, 25, "25"},
        {"frameWidth", "", F::FrameWidth, 1, "1"},
        {"frameWidth", "٣", F::FrameWidth, 3, "3"},
        {"frameWidth", "2,5", F::FrameWidth, 1, "1"},
        {"transparency", "150", F::Transparency, 100, "100"},
        {"transparency", "7a", F::Transparency, 0, "0"},
    };
    // German writes a decimal comma and groups digits with the dot, and Arabic has digits and
    // separators of its own; the results must be the same under both.
    for (const char* locale : {"ar_EG", "de_DE"}) {
        QLocale::setDefault(QLocale(locale));
        for (const auto& entry : entries) {
            SCOPED_TRACE(std::string(locale) + " " + entry.control + " '" + entry.typed + "'");
            ASSERT_TRUE(LocateObject(frames, kHighlight.toStdString()));
            // The previous entry's OK has written this row, so the starting values are put back
            // before the next dialog reads them.
            frames.Edit();
            frames.Field(F::Timing).SetInteger(100);
            frames.Field(F::StartTime).SetInteger(4);
            frames.Field(F::FrameWidth).SetInteger(2);
            frames.Field(F::Transparency).SetInteger(50);
            frames.Post();
            TFProjectOptions dialog;
            ASSERT_TRUE(dialog.OpenObjectPage(kHighlight, context));
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto* list = dialog.findChild<QComboBox*>(entry.control);
            TypeInto(list, QString::fromUtf8(entry.typed));
            // The correction already shows once the text is entered, before OK is pressed.
            EXPECT_EQ(list->currentText().toStdString(), entry.shown);
            dialog.Button1()->click();
            EXPECT_EQ(Read(kHighlight, entry.field, 0), TCell(entry.stored));
        }
    }
    // The default locale belongs to the whole program, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace vidlomar
