/*
 * Tests of the options dialog, driven through the controller that opens it, through single pages
 * and through the main window. A test writes values into the project settings or preferences,
 * opens a page, works its controls from a zero-delay timer while the opening call is still
 * waiting, and then compares what was stored. The controller announces a dialog with DialogOpening
 * before it runs, and that signal is the hook by which a test reaches a dialog it did not create.
 * Message texts are read back from captured stderr, and pictures and projects are written to a
 * temporary home folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <variant>

#include "app/demo_project.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "main_window/export_controller.h"
#include "main_window/frame_audio_controller.h"
#include "main_window/main_window.h"
#include "main_window/options_controller.h"
#include "options/message_page.h"
#include "options/playback_controls_page.h"
#include "options/project_options.h"
#include "preferences/options.h"
#include "project/project_settings.h"
#include "strings/string_table.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Holds one controller with the engine and preferences it edits, plus counters raised by its
// callbacks. The members are built before SetUp runs, so the environment set there is not yet in
// place while their constructors run.
class OptionsDialogTest : public ::testing::Test {
  protected:
    // Points the home and configuration folders into the temporary folder, so a test neither reads
    // nor changes the user's own files.
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        // QImage::save does not create missing folders, so Picture needs this one to exist first.
        std::filesystem::create_directories(folder.File("home/graphics"));
        // With this on, messages raised by a page do not wait for a click, and several tests look
        // for their texts on stderr.
        TstdMessage::SetUnattended(true);
    }
    // The flag and the environment belong to the process, not to the fixture, so without this they
    // would carry over into the next test run in the same process.
    void TearDown() override {
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Runs `open` with `drive` called on the dialog once it is on screen.
    void Drive(const std::function<void()>& open, std::function<void(TFProjectOptions*)> drive) {
        // The driver is copied into the handler and again into the timer, so it does not depend on
        // the parameter of Drive. The handler is called for a dialog opened at any time until the
        // disconnect below.
        QMetaObject::Connection connection = QObject::connect(
            &controller, &TOptionsController::DialogOpening, [drive](TFProjectOptions* dialog) {
                // The signal comes before the dialog runs its event loop. A zero timer fires from
                // inside that loop, when the controls are live and a click can close the dialog.
                // Giving the dialog as the context drops the call if the dialog is destroyed
                // first.
                QTimer::singleShot(0, dialog, [dialog, drive] {
                    // An ASSERT that fails in a driver returns from the driver alone. The check
                    // after it then cancels the dialog, so the opening call still returns and the
                    // test does not hang.
                    drive(dialog);
                    // A dialog the driver left open is cancelled.
                    if (dialog->isVisible())
                        dialog->done(QDialog::Rejected);
                });
            });
        // The call has to last until the dialog is closed: the drivers capture locals of the test
        // by reference, and the tests read their results straight after Drive.
        open();
        // Without this, a second Drive in the same test would run the earlier driver on the new
        // dialog as well.
        QObject::disconnect(connection);
    }
    // Writes a plain grey bitmap into the graphics folder. The name carries the style and the
    // part, as in Steel-preview.bmp, and the width matters where a controller is measured against
    // the movie. ASSERT_TRUE needs a function that returns void.
    void Picture(const std::string& name, int widthPx) {
        QImage picture(widthPx, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(
            picture.save(QString::fromStdString(folder.File("home/graphics/" + name)), "BMP"));
    }

    // The order of the members matters: the controller is given the window, engine and options and
    // its callbacks use the counters, so it is declared last, built last and destroyed first.
    testing::TempFolder folder;
    QWidget window;
    TCaptureEngine engine;
    TOptions options;
    // Raised by the callbacks given to the controller below, once for each call.
    int modified = 0;
    int preferencesSaved = 0;
    TOptionsController controller{&window,
                                  engine,
                                  options,
                                  {.projectModified = [this] { ++modified; },
                                   .refreshCaption = [] {},
                                   .savePreferences = [this] { ++preferencesSaved; },
                                   .setEditorKeys = {}}};
};

using TValue = std::variant<bool, std::string, int>;

// What a control shows, as the type its key holds.
TValue Shown(QWidget* control) {
    // The kind of control decides the alternative of the result: text for line edits and memos,
    // bool for buttons, the index for lists. A row's expected value must have the same type,
    // because variants holding different alternatives never compare equal.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText().toStdString();
    // QAbstractButton covers check boxes and radio buttons alike.
    if (auto* box = qobject_cast<QAbstractButton*>(control))
        return box->isChecked();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex();
    // An empty initialiser gives the first alternative of the variant, so a control of another
    // kind reads as false.
    return {};
}

// Sets a control much as a user would, so that the page's handlers run. The value must hold the
// type that belongs to the control; std::get throws std::bad_variant_access otherwise.
void Change(QWidget* control, const TValue& value) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(QString::fromStdString(std::get<std::string>(value)));
        // setText does not send editingFinished, which a user causes by leaving the field, so it
        // is sent by hand for pages that act on it.
        emit line->editingFinished();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText(QString::fromStdString(std::get<std::string>(value)));
    } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
        // click() sends clicked, which setChecked would not. It also toggles a check box, so it is
        // left out when the box already has the wanted state.
        if (box->isChecked() != std::get<bool>(value))
            box->click();
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setCurrentIndex(std::get<int>(value));
    }
}

// Runs one table over six pages. For each row the key is set to the first value, the page is
// opened and must show it, the control is changed, OK is clicked, and the key must then hold the
// second value.
TEST_F(OptionsDialogTest, EachPageShowsWhatItsKeyHoldsAndOkStoresItBack) {
    // Both styles used at the end of this test get a play button picture. Steel also gets a
    // preview, which the preview label is expected to show there.
    Picture("Steel-playbuttonup.bmp", 30);
    Picture("Steel-preview.bmp", 200);
    Picture("BlueBUTTONS-playbuttonup.bmp", 30);
    TProjectSettings& project = engine.Settings().Project();
    using P = TProjectSettings;
    // The helpers from here on turn a pointer to member into a reader and a writer with one common
    // type, so keys of different types and owners fit one table. The field is captured by value
    // because it is a parameter and is gone once the helper returns.
    const auto text = [&](std::string P::*field) {
        return std::pair{std::function<TValue()>([&project, field] { return project.*field; }),
                         std::function<void(TValue)>([&project, field](TValue v) {
                             project.*field = std::get<std::string>(v);
                         })};
    };
    const auto flag = [&](bool P::*field) {
        return std::pair{std::function<TValue()>([&project, field] { return project.*field; }),
                         std::function<void(TValue)>(
                             [&project, field](TValue v) { project.*field = std::get<bool>(v); })};
    };
    // A box that shows the inverse of its key.
    const auto inverse = [&](bool P::*field) {
        // The row for playBetweenFrames shows the effect: writing false stores StopButtons as
        // true, and after the box is ticked StopButtons is false, which reads back as true.
        return std::pair{std::function<TValue()>([&project, field] { return !(project.*field); }),
                         std::function<void(TValue)>(
                             [&project, field](TValue v) { project.*field = !std::get<bool>(v); })};
    };
    // Like flag, but for a key in the preferences instead of the project.
    const auto option = [&](bool TOptions::*field) {
        return std::pair{std::function<TValue()>([this, field] { return options.*field; }),
                         std::function<void(TValue)>(
                             [this, field](TValue v) { options.*field = std::get<bool>(v); })};
    };
    // The FTP keys sit one level deeper, in the FTP part of the preferences.
    const auto ftp = [&](std::string TFTPSettings::*field) {
        return std::pair{std::function<TValue()>([this, field] { return options.FTP.*field; }),
                         std::function<void(TValue)>([this, field](TValue v) {
                             options.FTP.*field = std::get<std::string>(v);
                         })};
    };
    const auto ftpFlag = [&](bool TFTPSettings::*field) {
        return std::pair{std::function<TValue()>([this, field] { return options.FTP.*field; }),
                         std::function<void(TValue)>(
                             [this, field](TValue v) { options.FTP.*field = std::get<bool>(v); })};
    };
    TOptionsController* pages = &controller;
    const std::function<void()> info = [pages] { pages->ProjectDetails1Execute(); };
    const std::function<void()> startEnd = [pages] { pages->MovieStartEndExecute(); };
    const std::function<void()> playback = [pages] { pages->PlaybackControlsExecute(); };
    const std::function<void()> recording = [pages] { pages->RecordingOptions1Execute(); };
    const std::function<void()> files = [pages] { pages->AskFileOptions(); };
    const std::function<void()> upload = [pages] { pages->AskFtpSettings(); };
    // The upload page refuses OK while details such as the user name are missing. With these
    // filled in first, a row that changes one field can still close the dialog.
    options.FTP = {.Server = "ftp.example.com", .Port = "21", .Username = "u", .Password = "p"};
    project.Name = "Demo";

    // One row is a control and its key: how to open the page, the page number expected, the object
    // name of the control, the reader and writer, and the values before and after. The two values
    // differ in each row, so a page that stored nothing would be noticed.
    const struct {
        std::function<void()> open;
        int page;
        const char* control;
        std::pair<std::function<TValue()>, std::function<void(TValue)>> key;
        // A string literal lands in the std::string alternative, not in bool, because the
        // variant's converting constructor rules out narrowing a pointer to bool.
        TValue before;
        TValue after;
    } rows[] = {
        {info, kMovieInfoPage, "movieName", text(&P::Name), "Demo", "Invoices"},
        {info, kMovieInfoPage, "author", text(&P::Author), "Amal", "Huda"},
        {info, kMovieInfoPage, "company", text(&P::Company), "Qomva", "Nour"},
        {info, kMovieInfoPage, "email", text(&P::Email), "a@example.org", "h@example.org"},
        {info, kMovieInfoPage, "website", text(&P::Website), "www.example.org", "example.net"},
        {info, kMovieInfoPage, "copyright", text(&P::Copyright), "2024", "2025 Nour"},
        {info, kMovieInfoPage, "description", text(&P::Description), "first", "second\nline"},
        {startEnd, kMovieStartEndPage, "fadeIn", flag(&P::MovieFadeIn), true, false},
        {startEnd, kMovieStartEndPage, "fadeOnLast", flag(&P::MovieFadeOut), false, true},
        {startEnd, kMovieStartEndPage, "displayScore", flag(&P::DisplayScore), true, false},
        {startEnd, kMovieStartEndPage, "loopMovie", flag(&P::LoopMovie), false, true},
        {startEnd, kMovieStartEndPage, "closeBrowser", flag(&P::CloseBrowser), false, true},
        {startEnd, kMovieStartEndPage, "goToUrl", flag(&P::GoToURL), false, true},
        {startEnd, kMovieStartEndPage, "loadingScreen", flag(&P::LoadingScreen), true, false},
        {playback, kPlaybackControlsPage, "playBetweenFrames", inverse(&P::StopButtons), false,
         true},
        {recording, kRecordingOptionsPage, "cameraSounds", option(&TOptions::CameraSounds), true,
         false},
        {recording, kRecordingOptionsPage, "keyboardSounds", option(&TOptions::MouseSounds), false,
         true},
        {recording, kRecordingOptionsPage, "autoCapture", option(&TOptions::AutoCapture), true,
         false},
        {recording, kRecordingOptionsPage, "keystrokeCapture", option(&TOptions::KeystrokeCapture),
         false, true},
        {recording, kRecordingOptionsPage, "resizeCapture", option(&TOptions::ResizeRepos), true,
         false},
        {recording, kRecordingOptionsPage, "hideCapture", option(&TOptions::HideCapture), false,
         true},
        {files, kFileOptionsPage, "filename", text(&P::ExportFileName), "Demo", "Invoices 2"},
        {files, kFileOptionsPage, "exp_full", option(&TOptions::ExportFullScreen), false, true},
        {files, kFileOptionsPage, "exp_ppc", option(&TOptions::ExportPocketPC), true, false},
        {files, kFileOptionsPage, "exp_html", option(&TOptions::ExportHTML), true, false},
        {files, kFileOptionsPage, "exp_view", option(&TOptions::ExportAndView), false, true},
        {upload, kFtpSettingsPage, "ftpServer", ftp(&TFTPSettings::Server), "ftp.example.com",
         "files.example.net"},
        {upload, kFtpSettingsPage, "ftpPort", ftp(&TFTPSettings::Port), "21", "2121"},
        {upload, kFtpSettingsPage, "ftpDirectory", ftp(&TFTPSettings::Directory), "/www",
         "/www/demo"},
        {upload, kFtpSettingsPage, "ftpUsername", ftp(&TFTPSettings::Username), "u", "amal"},
        {upload, kFtpSettingsPage, "ftpPassword", ftp(&TFTPSettings::Password), "p", "s3cret"},
        {upload, kFtpSettingsPage, "ftpFilename", text(&P::ExportFileName), "Invoices 2", "Movie"},
        {upload, kFtpSettingsPage, "ftpRequireTls", ftpFlag(&TFTPSettings::RequireTls), false,
         true},
    };
    // The rows share one project and one set of preferences, so changes add up from row to row.
    // Each row writes its own key first and so does not rely on what the previous one left there.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        // The key is written before the page opens, since the page is expected to show what it
        // holds at that moment.
        row.key.second(row.before);
        bool shown = false;
        bool closed = false;
        Drive(row.open, [&](TFProjectOptions* dialog) {
            EXPECT_EQ(dialog->CurrentPage(), row.page);
            auto* control = dialog->findChild<QWidget*>(row.control);
            // If the control is not found, the driver returns here with shown and closed still
            // false, so the checks after Drive fail too.
            ASSERT_NE(control, nullptr);
            shown = Shown(control) == row.before;
            Change(control, row.after);
            dialog->Button1()->click();
            // Taken right after the click, before Drive cancels a dialog that is still open. This
            // tells a dialog accepted by OK from one that refused and was closed by Drive.
            closed = !dialog->isVisible();
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(row.key.first() == row.after);
    }
    // The counts run over all rows together, so they show that each callback was reached at least
    // once, not which row reached it.
    EXPECT_GT(modified, 0);
    EXPECT_GT(preferencesSaved, 0);

    // The style and place lists select the project's values and store the choice.
    project.Playbackstyle = "Steel";
    // The place is stored as the index in the list: 4 must select entry 4, and choosing entry 6
    // must store 6.
    project.Playbackcontrolpos = 4;
    Drive(playback, [](TFProjectOptions* dialog) {
        auto* style = dialog->findChild<QComboBox*>("playbackStyle");
        auto* place = dialog->findChild<QComboBox*>("playbackControl");
        EXPECT_EQ(style->currentText(), "Steel");
        EXPECT_EQ(place->currentIndex(), 4);
        EXPECT_FALSE(dialog->findChild<QLabel*>("preview")->pixmap().isNull());
        style->setCurrentText("BlueBUTTONS");
        place->setCurrentIndex(6);
        dialog->Button1()->click();
    });
    EXPECT_EQ(project.Playbackstyle, "BlueBUTTONS");
    EXPECT_EQ(project.Playbackcontrolpos, 6);
}

// Covers a new movie, frames added to a project, and a new movie that is cancelled. The first two
// must show different pages of the book and different headings; the third must give no setup
// although a choice was made before Cancel.
TEST_F(OptionsDialogTest, TheRecordingSetUpIsTheCaptureOptionsPage) {
    const struct {
        bool newMovie;
        const char* bookPage;
        const char* heading;
        bool ok;
    } rows[] = {{true, "newMoviePage", "RecordNewHeading", true},
                {false, "intoProjectPage", "RecordMoreHeading", true},
                {true, "newMoviePage", "RecordNewHeading", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bookPage);
        // Stays empty when the dialog is cancelled, which is how the caller tells Cancel from a
        // setup.
        std::optional<TRecordingSetup> setup;
        Drive([&] { setup = controller.AskRecordingSetup(row.newMovie); },
              [&](TFProjectOptions* dialog) {
                  EXPECT_EQ(dialog->CurrentPage(), kCaptureOptionsPage);
                  auto* book = dialog->findChild<QStackedWidget*>("captureBook");
                  ASSERT_NE(book, nullptr);
                  EXPECT_EQ(book->currentWidget()->objectName(), row.bookPage);
                  EXPECT_EQ(dialog->findChild<QLabel*>("l_title")->text(), Text(row.heading));
                  if (row.newMovie)
                      dialog->findChild<QRadioButton*>("capturePocketPc")->click();
                  else
                      dialog->findChild<QRadioButton*>("appendAtEnd")->click();
                  (row.ok ? dialog->Button1() : dialog->Button2())->click();
              });
        // This is an ASSERT because the checks below read the setup; they also skip the cancelled
        // row, which has none.
        ASSERT_EQ(setup.has_value(), row.ok);
        if (setup && row.newMovie)
            EXPECT_EQ(setup->kind, TRecordingSetup::TKind::PocketPc);
        if (setup && !row.newMovie)
            EXPECT_FALSE(setup->insertAfterCurrent);
    }
}

// Follows a name through the page: an empty field disables OK, and "my.movie" is accepted but
// comes back as "mymovie", with the message about invalid characters on stderr. The name and
// description are passed as variables that the call fills in on OK.
TEST_F(OptionsDialogTest, TheProjectNameLosesTheCharactersAFileNameCannotHold) {
    std::string name = "Draft";
    std::string description;
    ::testing::internal::CaptureStderr();
    Drive([&] { controller.AskProjectDetails(name, description); },
          [](TFProjectOptions* dialog) {
              auto* pname = dialog->findChild<QLineEdit*>("pname");
              EXPECT_TRUE(dialog->Button1()->isEnabled());
              pname->clear();
              EXPECT_FALSE(dialog->Button1()->isEnabled());
              pname->setText("my.movie");
              emit pname->editingFinished();
              dialog->findChild<QPlainTextEdit*>("pdesc")->setPlainText("about");
              dialog->Button1()->click();
          });
    // GetCapturedStderr also ends the capture. GoogleTest allows one stderr capture at a time, so
    // each CaptureStderr needs its matching call before the next.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("InvalidNameCharacters")),
              std::string::npos);
    EXPECT_EQ(name, "mymovie");
    EXPECT_EQ(description, "about");
}

// Stop has no key of its own here: it is the state in which looping, closing the browser and going
// to an address are all off. The project starts with GoToURL on, so the choice has something to
// clear.
TEST_F(OptionsDialogTest, TheStopRadioClearsEveryOtherEnd) {
    TProjectSettings& project = engine.Settings().Project();
    project.GoToURL = true;
    project.EndURL = "https://example.org";
    Drive([&] { controller.MovieStartEndExecute(); },
          [](TFProjectOptions* dialog) {
              // The address field follows the choice at once, while the dialog is still open:
              // enabled with GoToURL, disabled after the click on stop.
              EXPECT_TRUE(dialog->findChild<QLineEdit*>("goUrl")->isEnabled());
              dialog->findChild<QRadioButton*>("RadioButton2")->click();
              EXPECT_FALSE(dialog->findChild<QLineEdit*>("goUrl")->isEnabled());
              dialog->Button1()->click();
          });
    EXPECT_FALSE(project.LoopMovie);
    EXPECT_FALSE(project.CloseBrowser);
    EXPECT_FALSE(project.GoToURL);
}

// Starts without a port and a user name. The empty port must be offered as 21, while the missing
// user name makes the first OK fail with a message and leaves the dialog open for a second try.
TEST_F(OptionsDialogTest, FtpDetailsAreCheckedAndTheFolderTakesSlashes) {
    options.FTP = {.Server = "ftp.example.com", .Port = "", .Username = "", .Password = "p"};
    engine.Settings().Project().Name = "Demo";
    ::testing::internal::CaptureStderr();
    bool stayedOpen = false;
    Drive([&] { controller.AskFtpSettings(); },
          [&](TFProjectOptions* dialog) {
              EXPECT_EQ(dialog->findChild<QLineEdit*>("ftpPort")->text(), "21");
              EXPECT_EQ(dialog->findChild<QLineEdit*>("ftpPassword")->echoMode(),
                        QLineEdit::Password);
              // This local is the line edit and hides the fixture's temporary folder of the same
              // name inside the driver.
              auto* folder = dialog->findChild<QLineEdit*>("ftpDirectory");
              folder->setText("\\www\\demo");
              // The conversion is expected on editingFinished, before OK: \www\demo must already
              // read /www/demo in the field on the next line.
              emit folder->editingFinished();
              EXPECT_EQ(folder->text(), "/www/demo");
              dialog->Button1()->click();  // no user name
              // Noted between the two clicks, because the second OK closes the dialog and the
              // refusal could no longer be seen afterwards.
              stayedOpen = dialog->isVisible();
              dialog->findChild<QLineEdit*>("ftpUsername")->setText("amal");
              dialog->Button1()->click();
          });
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("FtpDetailsMissing")),
              std::string::npos);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(options.FTP.Directory, "/www/demo");
    EXPECT_EQ(options.FTP.Username, "amal");
}

// With the name "untitled" and no export name, neither can serve as the upload name, so the page
// must offer the base name of the loaded project file, here "demo".
TEST_F(OptionsDialogTest, AnUntitledMovieIsUploadedUnderItsProjectFilesName) {
    TFrames frames;
    frames.Open();
    engine.Operations().SetFramesTable(&frames);
    ASSERT_TRUE(engine.ProjectFile().LoadProject(
        testing::WriteDemoProject(folder.File("home"), "demo"), frames));
    // Set after the load, so that these values replace whatever names the project file brought
    // with it.
    engine.Settings().Project().Name = "untitled";
    engine.Settings().Project().ExportFileName.clear();
    QString offered;
    Drive([&] { controller.AskFtpSettings(); },
          [&](TFProjectOptions* dialog) {
              // The driver just reads the field. It leaves the dialog open and Drive cancels it.
              offered = dialog->findChild<QLineEdit*>("ftpFilename")->text();
          });
    EXPECT_EQ(offered, "demo");
}

// Works on the page alone, without dialog or controller. Steel has the progresstransbuttonup
// picture and Round has not, so switching from Steel to Round must hide the progress bar box.
TEST_F(OptionsDialogTest, AStyleWithoutAProgressBarPictureHidesItsBox) {
    Picture("Steel-playbuttonup.bmp", 30);
    Picture("Steel-progresstransbuttonup.bmp", 30);
    Picture("Round-playbuttonup.bmp", 30);
    Picture("Round-preview.bmp", 700);
    // The page writes into this object as its controls change, so it is declared before the page
    // and outlives it.
    TProjectSettings project;
    project.Playbackstyle = "Steel";
    project.Playbackcontrolpos = 0;
    TPlaybackControlsPage page;
    // The last argument is the movie's width. Round's preview is 700 wide against 640, which is
    // what makes ConfirmAccept refuse further down.
    page.Load(project, QString::fromStdString(folder.File("home/graphics")), 640);
    page.show();
    auto* progress = page.findChild<QCheckBox*>("showProgressBar");
    // isVisibleTo asks whether the box would show if the page did, so the answer does not depend
    // on the page being on screen.
    EXPECT_TRUE(progress->isVisibleTo(&page));
    progress->click();
    EXPECT_TRUE(project.ShowProgressBar);  // stored at once
    auto* style = page.findChild<QComboBox*>("playbackStyle");
    style->setCurrentText("Round");
    EXPECT_FALSE(progress->isVisibleTo(&page));
    // A controller as wide as the movie is refused.
    page.findChild<QComboBox*>("playbackControl")->setCurrentIndex(2);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(page.ConfirmAccept());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("ControllerTooLarge")),
              std::string::npos);
    // A style is listed once however many pictures it has, and the names come sorted: Round before
    // Steel, although Steel was written first.
    EXPECT_EQ(PlaybackStyles(QString::fromStdString(folder.File("home/graphics"))),
              (QStringList{"Round", "Steel"}));
}

// Checks two things on dialogs made without the controller: which help topic F1 asks for on a
// page, and how the message page reports its answer.
TEST_F(OptionsDialogTest, F1OpensThePagesHelpTopicAndTheMessagePageAsks) {
    TFProjectOptions dialog;
    QSignalSpy help(&dialog, &TFProjectOptions::HelpRequested);
    const struct {
        int page;
        const char* topic;
    } topics[] = {{kProjectNamePage, "Movies/Saving_Movies"},
                  {kFtpSettingsPage, "Movies/Publishing_Movies_to_a_Web_Site"},
                  {19, "Movies/Analyzing_bandwidth"},
                  {kMovieStartEndPage, "Displaying_movies/Changing_movie_start_and_end_options"},
                  {kPlaybackControlsPage, "Displaying_movies/Adding_playback_controls"},
                  {kRecordingOptionsPage, "Movies/Recording_options"}};
    for (const auto& row : topics) {
        dialog.ShowPage("t", "s", row.page);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key directly and returns after it is handled, so the dialog needs
        // neither focus nor to be shown, and the spy can be read at once.
        QApplication::sendEvent(&dialog, &f1);
        // An ASSERT, because takeLast on an empty list is not allowed.
        ASSERT_FALSE(help.isEmpty());
        // takeLast also removes the signal, so the next row cannot pass on an old one and the spy
        // is empty again for the message page.
        EXPECT_EQ(help.takeLast().at(0).toString(), row.topic);
    }
    // The message page has no help topic, so F1 must send no signal there.
    dialog.ShowPage("t", "s", kMessagePage);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &f1);
    EXPECT_TRUE(help.isEmpty());

    // Without a cancel caption only Button2 shows, carrying the OK caption.
    TFProjectOptions question;
    // Set up before ShowMessagePage, which does not return until the question is answered; the
    // timer fires while it waits.
    QTimer::singleShot(0, &question, [&question] {
        EXPECT_FALSE(question.Button1()->isVisible());
        EXPECT_EQ(question.Button2()->text(), "Fine");
        EXPECT_FALSE(question.findChild<QWidget*>("introPanel")->isVisible());
        EXPECT_EQ(question.findChild<QLabel*>("Label24")->text(), "Go on?");
        // Closing is refused while Button2 is disabled.
        question.Button2()->setEnabled(false);
        question.reject();
        EXPECT_TRUE(question.isVisible());
        question.Button2()->setEnabled(true);
        question.Button2()->click();
    });
    // The result tells which button was clicked, not what its caption says: Button2 gives false
    // even when it carries the OK caption, and Button1 in the next question gives true.
    EXPECT_FALSE(question.ShowMessagePage("t", "s", "", "Fine", "Go on?"));
    TFProjectOptions yesNo;
    QTimer::singleShot(0, &yesNo, [&yesNo] { yesNo.Button1()->click(); });
    EXPECT_TRUE(yesNo.ShowMessagePage("t", "s", "No", "Yes", "Go on?"));
}

// The folder comes from the last export, so /home/amal/Movies/Old.swf gives /home/amal/Movies/ and
// takes precedence over the export folder in the preferences. The file name does not come from
// there: it is Demo, not Old.
TEST_F(OptionsDialogTest, FileOptionsStartAtTheLastExportAndAProjectorsHaveNoPageBoxes) {
    TProjectSettings& project = engine.Settings().Project();
    project.Name = "Demo";
    // No export name yet, and no project file to take it from: the name.
    project.ExportFileName = "";
    project.LastExport = "/home/amal/Movies/Old.swf";
    options.ExportDirectory = "/elsewhere/";
    for (const bool projector : {false, true}) {
        SCOPED_TRACE(projector ? "projector" : "movie");
        // The driver closes nothing, so both passes end in a cancel and the second starts from the
        // same project and preferences as the first.
        Drive([&] { controller.AskFileOptions(projector); },
              [projector](TFProjectOptions* dialog) {
                  EXPECT_EQ(dialog->findChild<QLineEdit*>("filename")->text(), "Demo");
                  EXPECT_EQ(dialog->findChild<QLineEdit*>("fileDirectory")->text(),
                            "/home/amal/Movies/");
                  for (const char* box : {"exp_ppc", "exp_html"})
                      EXPECT_EQ(dialog->findChild<QCheckBox*>(box)->isVisibleTo(dialog), !projector)
                          << box;
                  EXPECT_EQ(dialog->findChild<QCheckBox*>("exp_view")->text(),
                            Text(projector ? "ExportRunProjectorBox" : "ExportAndViewBox"));
              });
    }
}

// Opens the same options twice, first to cancel and then to accept. The cancelled pass must leave
// 70, the ticked box and "Course" in place, because the second pass expects to find them again.
TEST_F(OptionsDialogTest, ScormOptionsAreThePackagesAndOkKeepsThemInTheProject) {
    TProjectSettings& project = engine.Settings().Project();
    project.Name = "Demo";
    project.ExportFileName = "Course";
    project.ScormPassMark = 70;
    project.ScormCompletedAtEnd = true;
    options.ExportHTML = true;
    options.ExportAndView = true;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        // Starts as the opposite of the expected answer, so the check below cannot pass unless the
        // call really sets it.
        bool answered = !ok;
        Drive([&] { answered = controller.AskScormOptions(); },
              [ok](TFProjectOptions* dialog) {
                  EXPECT_EQ(dialog->findChild<QLineEdit*>("filename")->text(), "Course");
                  // The package has its own page: no page or view boxes.
                  for (const char* box : {"exp_full", "exp_ppc", "exp_html", "exp_view"})
                      EXPECT_FALSE(dialog->findChild<QCheckBox*>(box)->isVisibleTo(dialog)) << box;
                  auto* passMark = dialog->findChild<QSpinBox*>("scormPassMark");
                  auto* completed = dialog->findChild<QCheckBox*>("scormCompletedAtEnd");
                  ASSERT_TRUE(passMark && completed);
                  EXPECT_TRUE(passMark->isVisibleTo(dialog));
                  EXPECT_EQ(passMark->value(), 70);
                  EXPECT_TRUE(completed->isChecked());
                  // Out of range stays in range.
                  passMark->setValue(150);
                  // QSpinBox limits setValue to its range, so 150 becomes the maximum of 100. The
                  // 50 set next is inside the range and is the value that OK must store.
                  EXPECT_EQ(passMark->value(), 100);
                  passMark->setValue(50);
                  completed->setChecked(false);
                  dialog->findChild<QLineEdit*>("filename")->setText("Course 2");
                  (ok ? dialog->Button1() : dialog->Button2())->click();
              });
        EXPECT_EQ(answered, ok);
        // OK stores 50, an unticked box and "Course 2"; Cancel leaves all three as they were,
        // though the driver changed the controls in both passes.
        EXPECT_EQ(project.ScormPassMark, ok ? 50 : 70);
        EXPECT_EQ(project.ScormCompletedAtEnd, !ok);
        EXPECT_EQ(project.ExportFileName, ok ? "Course 2" : "Course");
        // The hidden page boxes are not the user's answer.
        EXPECT_TRUE(options.ExportHTML);
        EXPECT_TRUE(options.ExportAndView);
    }
}

TEST_F(OptionsDialogTest, TheHtmlCodeDialogShowsThePageReadOnlyAndItsOkCopiesIt) {
    // Arabic text and line breaks are in the sample because the page has to come through the memo
    // and the clipboard unchanged.
    const QString page = "<!DOCTYPE html>\n<title>فيلم</title>\n";
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "finish");
        // Reset on each pass: the text left by an earlier copy would hide whether Finish touches
        // the clipboard.
        QGuiApplication::clipboard()->setText("before");
        Drive([&] { controller.ShowHtmlCode(Text("HtmlCodeHeading"), page); },
              [copy, page](TFProjectOptions* dialog) {
                  EXPECT_EQ(dialog->CurrentPage(), kTextPage);
                  EXPECT_EQ(dialog->findChild<QLabel*>("l_title")->text(), Text("HtmlCodeHeading"));
                  EXPECT_EQ(dialog->findChild<QLabel*>("l_description")->text(),
                            Text("HtmlCodeText"));
                  auto* memo = dialog->findChild<QPlainTextEdit*>("htmlMemo");
                  EXPECT_EQ(memo->toPlainText(), page);
                  EXPECT_TRUE(memo->isReadOnly());
                  EXPECT_EQ(dialog->Button1()->text(), Text("ButtonCopyToClipboard"));
                  EXPECT_EQ(dialog->Button2()->text(), Text("ButtonFinish"));
                  (copy ? dialog->Button1() : dialog->Button2())->click();
              });
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copy ? page : "before");
    }
}

// Checks the shortcuts in a main window with no project open, then follows two commands to the
// dialogs they open.
TEST_F(OptionsDialogTest, TheMainWindowOpensThePagesWithTheirKeys) {
    std::filesystem::create_directories(folder.File("home/Projects"));
    TCommandLine line({});
    TMainWindow main(line);
    const TMainWindowUi& ui = main.Ui();
    const struct {
        QAction* command;
        QKeySequence key;
        // Whether the command is enabled while no project is open, which is the state of the
        // window in this test.
        bool withoutProject;
    } commands[] = {
        {ui.aboutItem, QKeySequence("Ctrl+F1"), true},
        {ui.recordingOptionsItem, QKeySequence("Ctrl+Alt+R"), true},
        {ui.projectDetailsItem, QKeySequence("Ctrl+I"), false},
        {ui.movieStartEndItem, QKeySequence("Ctrl+Shift+E"), false},
        {ui.playbackControlsItem, QKeySequence("Ctrl+Shift+B"), false},
        {ui.saveAsItem, QKeySequence("Ctrl+Shift+S"), false},
        {ui.exportItem, QKeySequence("Ctrl+E"), false},
        {ui.previewItem, QKeySequence("F9"), false},
        {ui.htmlCodeItem, QKeySequence("Ctrl+U"), false},
        {ui.copyHtmlItem, QKeySequence("Ctrl+Shift+C"), false},
        {ui.multiExportItem, QKeySequence("Ctrl+Shift+M"), true},
        {main.FrameAudio().FrameAudioAction(), QKeySequence("F5"), false},
        {main.FrameAudio().AudioPreferencesAction(), QKeySequence("Ctrl+F5"), false},
    };
    for (const auto& row : commands) {
        SCOPED_TRACE(row.command->objectName().toStdString());
        EXPECT_EQ(row.command->shortcut(), row.key);
        EXPECT_EQ(row.command->isEnabled(), row.withoutProject);
    }
    // The recording commands that open the capture options page.
    EXPECT_EQ(ui.newItem->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(ui.recordNewFramesItem->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(ui.additionalFramesItem->shortcut(), QKeySequence("Ctrl+Shift+R"));
    QList<int> opened;
    // The connection is kept so that it can be removed before the export part. Otherwise both
    // handlers would run for the next dialog, its page would be noted twice, and the check made
    // for the about page would be applied to it.
    const QMetaObject::Connection aboutOpens =
        QObject::connect(&main.OptionsPages(), &TOptionsController::DialogOpening,
                         [&opened](TFProjectOptions* dialog) {
                             opened << dialog->CurrentPage();
                             QTimer::singleShot(0, dialog, [dialog] {
                                 // The about page has no use for a second button: Button1 is
                                 // hidden and Button2 closes it.
                                 EXPECT_FALSE(dialog->Button1()->isVisibleTo(dialog));
                                 dialog->Button2()->click();
                             });
                         });
    ui.aboutItem->trigger();
    EXPECT_EQ(opened, QList<int>{kAboutPage});
    // The export command starts with the export choice; Cancel ends it.
    QObject::disconnect(aboutOpens);
    QObject::connect(&main.OptionsPages(), &TOptionsController::DialogOpening,
                     [&opened](TFProjectOptions* dialog) {
                         opened << dialog->CurrentPage();
                         QTimer::singleShot(0, dialog, [dialog] { dialog->Button2()->click(); });
                     });
    // Called directly because the export command is disabled without a project, and
    // QAction::trigger does nothing on a disabled action.
    main.Exports().MovieExportExecute();
    // The list gains a single page, which shows that after Cancel on the export choice no further
    // page was opened.
    EXPECT_EQ(opened, (QList<int>{kAboutPage, kExportChoicePage}));
}

}  // namespace
}  // namespace vidlomar
