/*
 * Drives the frame timing page, the movie preferences page and the frame commands of
 * TFrameTimingController on a project of two small frames, and checks what reaches the table, the
 * settings and the files. The fixture writes and loads the project, then gives the controller
 * callbacks that return its selected and open fields or add to its counters. Dialogs block their
 * caller, so Run queues drivers first; each dialog that announces itself takes the next driver and
 * is operated from a timer inside its own event loop. Two tests also save the project and load it
 * into a second engine to compare the stored values.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>

#include "caption/caption.h"
#include "dialogs/std_message.h"
#include "editor/page_input.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "main_window/frame_timing_controller.h"
#include "main_window/options_controller.h"
#include "options/project_options.h"
#include "preferences/options.h"
#include "project/project_settings.h"
#include "rtf/rich_text.h"
#include "sample_project_writer.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using F = TFrameField;
using testing::PickColour;
using testing::TypeInto;
using TDriver = std::function<void(TFProjectOptions*)>;

// The demo's two frames, the first with a caption and a rollover caption
// and a keystroke typed on it.
std::string WriteProject(const std::string& home) {
    sample::TSampleProject project;
    project.name = "Demo";
    // The shade also sets the pointer: 40 puts it at 4, 4 and 200 at 20, 20. Aligning frame 2 with
    // the previous frame is later checked against that 4.
    for (const uint8_t shade : {40, 200}) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(64, 48, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(), shade);
        frame.mouseX = shade / 10;
        frame.mouseY = shade / 10;
        project.frames.push_back(std::move(frame));
    }
    // The keystroke picture is the frame with its first 30 bytes changed, ten pixels at 24 bits,
    // so it differs from the frame it was typed on.
    TBitmap typed = project.frames[0].picture;
    std::fill(typed.Pixels.begin(), typed.Pixels.begin() + 30, 250);
    project.frames[0].keystrokes = {typed};
    // The object list is empty on the first pass, which makes the first text a caption and the
    // second a rollover caption. Both get the time 7, which retiming at the new speed does not
    // produce, so a changed time shows at once.
    for (const char* text : {"Click Save to keep it", "حفظ الملف"}) {
        TCaption caption;
        caption.RichText = RichTextFromPlain(text, {}, TParagraphAlign::Left);
        project.frames[0].objects.push_back(
            {.type =
                 static_cast<int>(project.frames[0].objects.empty() ? TObjectKind::Caption
                                                                    : TObjectKind::RolloverCaption),
             .width = 60,
             .height = 20,
             .timing = 7,
             .description = caption.SaveToBlob()});
    }
    return sample::WriteSampleProject(home, project);
}

// Each test gets a fresh folder, project, engine and controller. The tests steer the controller
// through selected and open and read the effects from the counters, from the table or from the
// project settings.
class FrameTimingPagesTest : public ::testing::Test {
  protected:
    // The order counts: the home folder is set before the project is written, and the table is
    // opened and given to the engine before the project is loaded into it. The controller comes
    // last, when there is a project for it to show.
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        // A static switch shared by the whole process, which is why TearDown turns it off again.
        TstdMessage::SetUnattended(true);
        projectFile = WriteProject(folder.File("home/"));
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
        // A known starting point for the caption speed test, whose slider has to open at 50.
        engine.Settings().Project().CaptionSpeed = 50;
        timing = std::make_unique<TFrameTimingController>(
            TFrameTimingController::TParts{.window = &window,
                                           .movieMenu = window.menuBar()->addMenu("Movie"),
                                           .pages = &pages,
                                           .selectedFrame = [this] { return selected; },
                                           .openFrame = [this] { return open; },
                                           .reloadFrame = [this] { ++reloads; },
                                           .markModified = [this] { ++modified; },
                                           .refreshCaption = {},
                                           .savePreferences = [this] { ++preferencesSaved; },
                                           .beginEdit = {}},
            engine, frames, frameFiles, options);
        timing->ProjectShown(true);
        connection = QObject::connect(&pages, &TOptionsController::DialogOpening,
                                      [this](TFProjectOptions* dialog) {
                                          // Counted even when no driver is queued, so that a test
                                          // can prove that a command opened nothing.
                                          ++dialogs;
                                          if (drivers.empty())
                                              return;
                                          // Copied out and removed before the dialog runs, so that
                                          // a second dialog opened by the same command finds its
                                          // own driver at the front.
                                          TDriver drive = drivers.front();
                                          drivers.pop_front();
                                          // The signal is sent before the dialog is shown. The
                                          // zero timer fires once its event loop runs, and the
                                          // wait makes sure that keys and clicks reach a visible
                                          // window.
                                          QTimer::singleShot(0, dialog, [dialog, drive] {
                                              EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                                              drive(dialog);
                                              // A driver that did not close its dialog would leave
                                              // the command waiting forever; rejecting it lets the
                                              // test go on and report its failures.
                                              if (dialog->isVisible())
                                                  dialog->done(QDialog::Rejected);
                                          });
                                      });
    }
    void TearDown() override {
        // The handler uses the fixture's members, so it is cut off before they are destroyed.
        QObject::disconnect(connection);
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
    }
    // Runs `command` with the dialogs it opens driven in turn by `drive`.
    void Run(const std::function<void()>& command, std::deque<TDriver> drive) {
        drivers = std::move(drive);
        command();
        // A driver left over means that fewer dialogs opened than expected. It is dropped
        // afterwards so that it cannot operate a dialog of a later command.
        EXPECT_TRUE(drivers.empty()) << "a dialog did not open";
        drivers.clear();
    }
    // Moves the table to the row of the frame and leaves it there. A field that was never set
    // comes back as an empty TValue, which is different from a stored 0.
    TValue FrameRow(int number, F field) {
        EXPECT_TRUE(engine.Operations().LocateFrame(number));
        return frames.Field(field).Value();
    }
    // Timing of the caption rows, in table order.
    std::vector<int32_t> CaptionTimes() {
        std::vector<int32_t> times;
        // Lifts any range left on the table, so that the walk goes over all its rows and not just
        // those of one frame.
        frames.CancelRange();
        for (frames.First(); !frames.Eof(); frames.Next()) {
            // Frame rows have no type; only rows of objects on a frame do, and the captions are
            // the only objects in this project.
            if (!frames.Field(F::Type).IsNull())
                times.push_back(frames.Field(F::Timing).AsInteger());
        }
        return times;
    }
    TProjectSettings& Project() { return engine.Settings().Project(); }
    // The project saved, then read back into `second` and `reloaded`.
    void SaveAndReload(TCaptureEngine& second, TFrames& reloaded) {
        engine.ProjectFile().SaveProject(projectFile, frames);
        reloaded.Open();
        second.Operations().SetFramesTable(&reloaded);
        ASSERT_TRUE(second.ProjectFile().LoadProject(projectFile, reloaded));
    }

    // The order of the members matters: frameFiles and pages are built from members declared above
    // them, and destruction in reverse order ends the controller before the pages, engine and
    // table it was given.
    testing::TempFolder folder;
    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles frameFiles{engine};
    TOptions options;
    QMainWindow window;
    // Frame numbers from 1, handed out by the callbacks; 0 means that no frame is selected, or
    // that none is open in the editor.
    int selected = 1;
    int open = 0;
    // Raised by the callbacks. The tests compare them with an earlier value, or just with 0, so
    // extra calls do not matter.
    int reloads = 0;
    int modified = 0;
    int preferencesSaved = 0;
    int dialogs = 0;
    TOptionsController pages{&window, engine, options, {}};
    std::unique_ptr<TFrameTimingController> timing;
    std::deque<TDriver> drivers;
    QMetaObject::Connection connection;
};

// An entry of the timing list without the marks that keep it left to right.
std::string Entry(const QListWidgetItem* item) {
    // These two characters are the Unicode left-to-right isolate and the mark that ends it. They
    // are invisible but would make the comparison with plain text fail.
    return item->text().remove(QChar(0x2066)).remove(QChar(0x2069)).toStdString();
}

// Looks only on the page being shown, so a control of the same name on another page is not picked
// up by mistake.
template <class T>
T* Find(TFProjectOptions* dialog, const char* name) {
    T* control = dialog->PageAt(dialog->CurrentPage())->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Each row stores a percent for frame 2, opens the page, lets its driver choose and compares the
// percent stored afterwards. The list has 20 entries in steps of 10, from 10% to 200%, each with
// the seconds it makes of the movie's time per frame.
TEST_F(FrameTimingPagesTest, TheTimingPageListsTheMovieSecondsAndStoresTheChosenPercent) {
    // FPS holds fifths of a second per frame: 10 is 2 seconds, so 150% reads 3.00 and 10% reads
    // 0.20.
    Project().FPS = 10;
    selected = 2;
    const auto ok = [](TFProjectOptions* d) { d->Button1()->click(); };
    const struct {
        const char* name;
        int32_t before;
        TDriver choose;
        int32_t stored;
    } rows[] = {
        {"keys", 150,
         [](TFProjectOptions* d) {
             auto* list = Find<QListWidget>(d, "timingList");
             EXPECT_EQ(d->focusWidget(), list);
             // The fifteenth entry at 2 s a frame.
             EXPECT_EQ(Entry(list->currentItem()), "150% (3.00 ثانية/ثوان)");
             // One entry down from 150% is 160%.
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);  // Enter is OK
         },
         160},
        {"double-click", 0,
         [](TFProjectOptions* d) {
             auto* list = Find<QListWidget>(d, "timingList");
             // A stored 0 matches no entry, so the page opens without a selection.
             EXPECT_TRUE(list->selectedItems().isEmpty());  // never set
             EXPECT_EQ(list->count(), 20);
             EXPECT_EQ(Entry(list->item(0)), "010% (0.20 ثانية/ثوان)");
             QListWidgetItem* last = list->item(19);
             // The entry must be in view before its rectangle is taken, or the clicks would miss
             // the viewport.
             list->scrollToItem(last);
             const QPoint at = list->visualItemRect(last).center();
             // A double-click begins with the click the user makes first.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         200},
        {"no selection", 70,
         [](TFProjectOptions* d) {
             // OK without a selection stores 0, which gives the frame the state that opens without
             // a selection.
             Find<QListWidget>(d, "timingList")->clearSelection();
             d->Button1()->click();
         },
         0},
        {"escape", 90,
         [](TFProjectOptions* d) {
             // The End key moves the choice to the last entry first, so the kept 90 proves that
             // Escape throws a real change away.
             QTest::keyClick(Find<QListWidget>(d, "timingList"), Qt::Key_End);
             QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
         },
         90},
        {"end", 90,
         [ok](TFProjectOptions* d) {
             EXPECT_EQ(d->CurrentPage(), kFrameTimingPage);
             QTest::keyClick(Find<QListWidget>(d, "timingList"), Qt::Key_Home);
             ok(d);
         },
         10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine.Operations().LocateFrame(2);
        // A value is written to the current row between Edit and Post, so the row is located
        // first.
        frames.Edit();
        frames.Field(F::Timing).SetInteger(row.before);
        frames.Post();
        const int before = modified;
        Run([this] { timing->Actions().frameTiming->trigger(); }, {row.choose});
        EXPECT_EQ(FrameRow(2, F::Timing), TValue(row.stored));
        // Only a percent that differs from the old one may mark the project as modified; the row
        // left with Escape keeps 90 and must not.
        EXPECT_EQ(modified > before, row.stored != row.before);
    }
    // Frame 1 must still be empty, not 0: the page has to write to the selected frame alone.
    EXPECT_EQ(FrameRow(1, F::Timing), TValue{});  // never set

    // Saved and read back.
    TFrames reloaded;
    TCaptureEngine second;
    SaveAndReload(second, reloaded);
    ASSERT_TRUE(second.Operations().LocateFrame(2));
    // The last row above, which pressed Home, left 10% in frame 2.
    EXPECT_EQ(reloaded.Field(F::Timing).AsInteger(), 10);

    // No frame found: no dialog.
    selected = 7;
    const int opened = dialogs;
    timing->FrameTimingExecute();
    EXPECT_EQ(dialogs, opened);
}

// Each row changes one control and presses OK, then reads the setting behind it. The rows share
// one project and their changes add up, so the values read back at the end are the last ones
// stored.
TEST_F(FrameTimingPagesTest, ThePreferencesPageTakesEachFieldFromItsWidget) {
    using P = TProjectSettings;
    // Taken before the rows run, as the test only expects the check box to turn the value over,
    // whatever it was.
    const bool exactBefore = Project().ExactPictures;
    // Returns a function, not a number, so that the setting is read after the dialog has closed
    // and not while the table of rows is built.
    const auto value = [this](int P::*field) {
        return std::function([this, field] { return Project().*field; });
    };
    const struct {
        const char* control;
        std::function<int()> stored;
        TDriver change;
        int expected;
    } rows[] = {
        {"secsPerFrame", value(&P::FPS),
         [](TFProjectOptions* d) {
             // The list offers 30 times, ending at 12.00, and its first entry stores 2. In fifths
             // of a second that is 0.40, so the steps are 0.4 apart. A comma is accepted as the
             // decimal sign: "3,2" is shown as 3.20 and stored as 3.2 * 5 = 16.
             auto* list = Find<QComboBox>(d, "secsPerFrame");
             EXPECT_EQ(d->focusWidget(), list);
             EXPECT_EQ(list->currentText(), "2.00");
             EXPECT_EQ(list->count(), 30);
             EXPECT_EQ(list->itemText(29), "12.00");
             TypeInto(list, "3,2");
             EXPECT_EQ(list->currentText(), "3.20");
         },
         16},
        {"secsPerFrame list", value(&P::FPS),
         [](TFProjectOptions* d) { Find<QComboBox>(d, "secsPerFrame")->setCurrentIndex(0); }, 2},
        {"mspeed", value(&P::MouseSpeed),
         [](TFProjectOptions* d) { QTest::keyClick(Find<QSlider>(d, "mspeed"), Qt::Key_Home); },
         50},
        {"kspeed", value(&P::KeySpeed),
         [](TFProjectOptions* d) { QTest::keyClick(Find<QSlider>(d, "kspeed"), Qt::Key_End); }, 2},
        {"playeffect", value(&P::FrameEffect),
         [](TFProjectOptions* d) { Find<QComboBox>(d, "playeffect")->setCurrentIndex(2); }, 2},
        {"jpegQual", value(&P::JpegQuality),
         [](TFProjectOptions* d) { QTest::keyClick(Find<QSlider>(d, "jpegQual"), Qt::Key_End); },
         95},
        {"visClick", value(&P::ClickColor),
         [](TFProjectOptions* d) {
             // Colours are stored with red in the lowest byte: red 12, green 34, blue 56 in
             // hexadecimal becomes 0x563412. The background colour below follows the same rule, so
             // 00, 80, FF becomes 0xFF8000.
             PickColour([d] { Find<QPushButton>(d, "visClick")->click(); },
                        QColor(0x12, 0x34, 0x56));
         },
         0x563412},
        {"exactPictures", [this] { return Project().ExactPictures ? 1 : 0; },
         [exactBefore](TFProjectOptions* d) {
             auto* box = Find<QCheckBox>(d, "exactPictures");
             EXPECT_EQ(box->isChecked(), exactBefore);
             // The space bar goes to the box itself, so this also shows that it can be used from
             // the keyboard.
             box->setFocus();
             QTest::keyClick(box, Qt::Key_Space);
         },
         exactBefore ? 0 : 1},
        {"backColor", value(&P::BackColor),
         [](TFProjectOptions* d) {
             // Enter on the panel opens the colour dialog.
             auto* panel = Find<QPushButton>(d, "backColor");
             panel->setFocus();
             PickColour([panel] { QTest::keyClick(panel, Qt::Key_Return); }, QColor(0, 0x80, 0xFF));
         },
         0xFF8000},
    };
    Project().KeySpeed = 7;  // no slider position: 30 on OK
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        const int before = modified;
        Run([this] { timing->Actions().moviePreferences->trigger(); },
            {[&row](TFProjectOptions* d) {
                EXPECT_EQ(d->CurrentPage(), kMoviePreferencesPage);
                row.change(d);
                // Presses OK for the rows whose driver only changed a control and left the page
                // open.
                if (d->isVisible())
                    d->Button1()->click();
            }});
        EXPECT_EQ(row.stored(), row.expected);
        EXPECT_GT(modified, before);
        // Checked on the first row only, where the 7 set above meets its first OK; a later row
        // gives the key speed a value of its own.
        if (std::string(row.control) == "secsPerFrame") {
            EXPECT_EQ(Project().KeySpeed, 30);
        }
    }
    // Changes on this page ask for the movie to be rebuilt, and the values chosen are also kept as
    // the defaults for movies.
    EXPECT_TRUE(engine.UserFlags().CompleteRebuild());
    EXPECT_EQ(options.MovieDefaults.MouseSpeed, 50);

    // Cancel stores nothing.
    const TProjectSettings kept = Project();
    Run([this] { timing->Actions().moviePreferences->trigger(); }, {[](TFProjectOptions* d) {
            TypeInto(Find<QComboBox>(d, "secsPerFrame"), "9");
            QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
        }});
    EXPECT_EQ(Project(), kept);

    TFrames reloaded;
    TCaptureEngine second;
    SaveAndReload(second, reloaded);
    const TProjectSettings& read = second.Settings().Project();
    // 2 and not 16: the second row, which picked the first list entry, ran after the typed one.
    EXPECT_EQ(read.FPS, 2);
    EXPECT_EQ(read.MouseSpeed, 50);
    EXPECT_EQ(read.KeySpeed, 2);
    EXPECT_EQ(read.FrameEffect, 2);
    EXPECT_EQ(read.JpegQuality, 95);
    EXPECT_EQ(read.ClickColor, 0x563412);
    EXPECT_EQ(read.BackColor, 0xFF8000);
    EXPECT_EQ(read.ExactPictures, !exactBefore);
}

// A changed speed opens two dialogs in turn, the preferences and then the question about the
// captions, so those runs queue two drivers. An unchanged speed must open the first dialog only.
TEST_F(FrameTimingPagesTest, ANewCaptionSpeedRetimesTheCaptionsOnlyWhenAskedTo) {
    ASSERT_EQ(CaptionTimes(), (std::vector<int32_t>{7, 7}));
    const auto speed = [](Qt::Key key) {
        return [key](TFProjectOptions* d) {
            auto* slider = Find<QSlider>(d, "captionSpeed");
            // The End key is a change only if the slider starts below its end, which is why the
            // project's speed is put back to 50 before each run.
            EXPECT_EQ(slider->value(), 50);
            QTest::keyClick(slider, key);
            d->Button1()->click();
        };
    };
    const auto answer = [](bool yes) {
        // The first button is Yes and the second No.
        return [yes](TFProjectOptions* d) {
            EXPECT_EQ(d->CurrentPage(), kMessagePage);
            (yes ? d->Button1() : d->Button2())->click();
        };
    };
    // No: the times stay, the speed is stored.
    Run([this] { timing->moviePreferencesExecute(); }, {speed(Qt::Key_End), answer(false)});
    // The answer decides about the captions that exist already; the new speed is stored either
    // way.
    EXPECT_EQ(Project().CaptionSpeed, 100);
    EXPECT_EQ(CaptionTimes(), (std::vector<int32_t>{7, 7}));
    Project().CaptionSpeed = 50;
    // Yes: 21 and 9 characters at 24 a second.
    Run([this] { timing->moviePreferencesExecute(); }, {speed(Qt::Key_End), answer(true)});
    // Each caption is timed by its own text: 21 / 24 is 0.875 seconds and 9 / 24 is 0.375. Twenty
    // times these is 17.5 and 7.5, which round up to 18 and 8.
    EXPECT_EQ(CaptionTimes(), (std::vector<int32_t>{18, 8}));
    EXPECT_EQ(options.MovieDefaults.CaptionSpeed, 100);
    EXPECT_GT(preferencesSaved, 0);
    // The same speed again asks nothing.
    Project().CaptionSpeed = 50;
    Run([this] { timing->moviePreferencesExecute(); },
        {[](TFProjectOptions* d) { d->Button1()->click(); }});
    // The speed in use is 50 again while the times still belong to 100, so times that stay at 18
    // and 8 prove that nothing was recalculated.
    EXPECT_EQ(CaptionTimes(), (std::vector<int32_t>{18, 8}));
}

TEST_F(FrameTimingPagesTest, BadSecondsKeepTheRuleUnderArabicAndGerman) {
    // The rule is the same for each locale. Text that is not a number falls back to 2.00; numbers
    // are held between 0.10 and 60.00, and comma and point both count as the decimal sign. FPS
    // takes fifths of a second, rounded: 1.5 * 5 = 7.5 gives 8, 0.1 * 5 = 0.5 gives 1 and 60 * 5
    // gives 300.
    const struct {
        const char* typed;
        const char* shown;
        int fps;
    } entries[] = {
        {"abc", "2.00", 10},          {"", "2.00", 10},   {"-5", "0.10", 1},
        {"1000000000", "60.00", 300}, {"1,5", "1.50", 8}, {"1.5", "1.50", 8},
        {"١٫٥", "1.50", 8},           {"3s", "2.00", 10}, {"99999999999999999999", "60.00", 300},
    };
    for (const char* locale : {"ar_EG", "de_DE"}) {
        // German writes decimals with a comma, and a locale may bring digits of its own; the field
        // must still show plain digits and a point.
        QLocale::setDefault(QLocale(locale));
        for (const auto& entry : entries) {
            SCOPED_TRACE(std::string(locale) + " '" + entry.typed + "'");
            // 25 is 5.00 seconds, which none of the entries leads to, so a result cannot be the
            // old value left in place.
            Project().FPS = 25;
            Run([this] { timing->moviePreferencesExecute(); }, {[&entry](TFProjectOptions* d) {
                    auto* list = Find<QComboBox>(d, "secsPerFrame");
                    TypeInto(list, QString::fromUtf8(entry.typed));
                    EXPECT_EQ(list->currentText().toStdString(), entry.shown);
                    d->Button1()->click();
                }});
            EXPECT_EQ(Project().FPS, entry.fps);
        }
    }
    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    QLocale::setDefault(QLocale::c());
}

// Runs the commands one after another on frame 2, so a row can depend on those before it: the
// sound is 2 when Shift+F4 is first pressed, which makes it 1, and the second press makes it 0.
TEST_F(FrameTimingPagesTest, TheFrameCommandsSetTheRowWithTheirKeys) {
    selected = 2;
    const TFrameTimingActions& a = timing->Actions();
    const struct {
        QAction* command;
        const char* key;
        F field;
        // The value expected in the field once the command has run. Aligning with the previous
        // frame gives 4, the pointer position of frame 1, in place of frame 2's own 20.
        TValue value;
    } commands[] = {
        {a.straightPath, "Ctrl+Alt+L", F::StraightPath, true},
        {a.mouseVisible, "Ctrl+Alt+H", F::MouseActive, false},
        {a.clicks[2], "Shift+F3", F::Sounds, int32_t{2}},
        {a.mouseAudio, "Shift+F4", F::Sounds, int32_t{1}},  // double, then none
        {a.mouseAudio, "Shift+F4", F::Sounds, int32_t{0}},  // single
        {a.clicks[1], "Shift+F1", F::Sounds, int32_t{1}},
        {a.clicks[0], "Shift+F2", F::Sounds, int32_t{0}},
        {a.pointerShapes[7], "", F::Cursor, int32_t{7}},
        {a.alignPrevious, "Ctrl+[", F::MouseX, int32_t{4}},
        {a.frameTiming, "Ctrl+T", F::Timing, TValue{}},  // cancelled: never set
    };
    // Keys only reach the window's shortcuts when the window is shown and exposed.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The timing page that Ctrl+T opens is cancelled.
    drivers = {[](TFProjectOptions* d) { d->Button2()->click(); }};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command->objectName().toStdString());
        EXPECT_EQ(c.command->shortcut(), QKeySequence(c.key));
        EXPECT_TRUE(c.command->isEnabled());
        // The pointer shapes have no key, so that command is triggered by hand.
        if (c.key[0] != '\0')
            QTest::keySequence(&window, QKeySequence(c.key));
        else
            c.command->trigger();
        EXPECT_EQ(FrameRow(2, c.field), c.value);
    }
    // The ticks and the tool button follow the frame.
    timing->UpdateFrameCommands();
    EXPECT_TRUE(a.straightPath->isChecked());
    EXPECT_FALSE(a.mouseVisible->isChecked());
    EXPECT_TRUE(a.pointerShapes[7]->isChecked());
    EXPECT_TRUE(a.clicks[0]->isChecked());
    EXPECT_FALSE(a.alignNext->isEnabled());  // the last frame
    // Frame 1 was not touched by the loop, so the ticks must turn over when the selection moves to
    // it, and the two align commands swap places.
    selected = 1;
    timing->UpdateFrameCommands();
    EXPECT_FALSE(a.straightPath->isChecked());
    EXPECT_TRUE(a.mouseVisible->isChecked());
    EXPECT_FALSE(a.alignPrevious->isEnabled());
    EXPECT_TRUE(a.alignNext->isEnabled());
    EXPECT_TRUE(drivers.empty());
    EXPECT_EQ(a.frameTiming->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(a.moviePreferences->shortcut(), QKeySequence("Ctrl+Shift+P"));
    EXPECT_EQ(a.removeKeystrokes->shortcut(), QKeySequence("Ctrl+Shift+K"));
    // No frame: the commands are off and change nothing.
    selected = 0;
    timing->UpdateFrameCommands();
    EXPECT_FALSE(a.straightPath->isEnabled());
    const int before = modified;
    // Called past the disabled action, so the method itself has to notice that there is no frame.
    timing->MouseStraightPathExecute(true);
    EXPECT_EQ(modified, before);
}

// Removal needs a frame open in the editor, not just a selected one, and the question has to be
// answered with OK. The keystrokes are those the project was written with on frame 1.
TEST_F(FrameTimingPagesTest, KeystrokesAreRemovedFromTheOpenFrameAfterTheQuestion) {
    const std::string records = frameFiles.KeystrokePath(1);
    ASSERT_TRUE(std::filesystem::exists(records));
    timing->UpdateFrameCommands();
    EXPECT_FALSE(timing->Actions().removeKeystrokes->isEnabled());  // the frame editor only
    open = 1;
    timing->UpdateFrameCommands();
    EXPECT_TRUE(timing->Actions().removeKeystrokes->isEnabled());
    const auto answer = [](bool ok) {
        return [ok](TFProjectOptions* d) {
            EXPECT_EQ(d->CurrentPage(), kMessagePage);
            // Both buttons close the question; only the first one lets the files go.
            EXPECT_EQ(d->Button1()->text().toStdString(), "موافق");
            (ok ? d->Button1() : d->Button2())->click();
        };
    };
    Run([this] { timing->removeKeystrokesClick(); }, {answer(false)});
    EXPECT_TRUE(std::filesystem::exists(records));
    Run([this] { timing->removeKeystrokesClick(); }, {answer(true)});
    EXPECT_FALSE(std::filesystem::exists(records));
    // The count is kept in a file of its own and has to go together with the records.
    EXPECT_FALSE(std::filesystem::exists(frameFiles.KeystrokeCountPath(1)));
    // None left: told so, nothing asked.
    const int opened = dialogs;
    timing->removeKeystrokesClick();
    // Only dialogs announced by the options pages are counted, so an unchanged number shows that
    // the question was not asked again.
    EXPECT_EQ(dialogs, opened);
}

// Builds a second controller on the same engine and table, because the fixture's own has no menu
// items for the pointer or its effects.
TEST_F(FrameTimingPagesTest, TheMovieShowsThePointerOrNotAndTheEffectsFollow) {
    QAction showMouse("show");
    showMouse.setCheckable(true);
    std::vector<QAction*> effects;
    for (int i = 0; i < 4; ++i)
        effects.push_back(new QAction(&window));
    // The controller is declared after showMouse and so is destroyed before it; the effect items
    // belong to the fixture's window. Parts not named here keep their defaults.
    TFrameTimingController own({.window = nullptr,
                                .showMouseItem = &showMouse,
                                .mouseEffectItems = effects,
                                .pages = &pages,
                                .selectedFrame = [] { return 1; },
                                .openFrame = [] { return 1; },
                                .reloadFrame = [this] { ++reloads; },
                                .markModified = [this] { ++modified; }},
                               engine, frames, frameFiles, options);
    EXPECT_FALSE(showMouse.isEnabled());
    // Set before the project is shown, since ProjectShown is where the item takes its tick from
    // the setting and the effects are turned off.
    Project().ShowMouse = false;
    own.ProjectShown(true);
    EXPECT_FALSE(showMouse.isChecked());
    for (QAction* effect : effects)
        EXPECT_FALSE(effect->isEnabled());
    const int reloaded = reloads;
    // One trigger has to do three things: store the setting, turn the effects on and load the
    // frame again so that the pointer appears.
    showMouse.trigger();
    EXPECT_TRUE(Project().ShowMouse);
    for (QAction* effect : effects)
        EXPECT_TRUE(effect->isEnabled());
    EXPECT_GT(reloads, reloaded);
}

}  // namespace
}  // namespace vidlomar
