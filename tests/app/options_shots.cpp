// Screenshots of every page of the options dialog on a screen of a given
// size, and of the help window, for looking at them: options_shots WIDTH
// HEIGHT FOLDER. Starts an
// Xvfb of its own; not run by the test suite.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/mp3_conversion.h"
#include "audio/wav_stream.h"
#include "audio/wav_writer.h"
#include "caption/caption.h"
#include "editing/object_lookup.h"
#include "editing/object_properties.h"
#include "frames/frames.h"
#include "help/help_window.h"
#include "options/about_page.h"
#include "options/audio_conversion_page.h"
#include "options/export_choice_page.h"
#include "options/file_options_page.h"
#include "options/frame_audio_page.h"
#include "options/frame_timing_page.h"
#include "options/ftp_settings_page.h"
#include "options/message_page.h"
#include "options/movie_info_page.h"
#include "options/movie_preferences_page.h"
#include "options/movie_start_end_page.h"
#include "options/object_page_fields.h"
#include "options/playback_controls_page.h"
#include "options/project_name_page.h"
#include "options/project_options.h"
#include "options/text_page.h"
#include "paths/home_folder.h"
#include "project/project_settings.h"
#include "recording_options_page.h"
#include "recording_setup_page.h"
#include "strings/ui_text.h"
#include "support/shots_display.h"

using namespace vidlomar;

// Builds made-up movie data in memory, fills each options page from it, and saves a picture of the
// whole screen for each page. The project settings, the frames table and two helper lambdas are
// shared by the steps in main, which run strictly in order, since later shots use rows, files and
// settings made by earlier ones. Simple pages are filled by a lambda handed to shoot and shown
// through own; object pages are opened by row name from the table instead. The help window comes
// last and is photographed by a loop of its own.
constexpr const char* TInvisibleFormTipsTopic = "Movies/Recording_tips_and_tricks";

int main(int argc, char** argv) {
    // Made before QApplication, because Qt connects to the X display while the application object
    // is being constructed.
    const testing::ShotsDisplay display(argc, argv, 3, "options_shots WIDTH HEIGHT FOLDER");
    // argv[3] is read only after this check, so a wrong command line ends here and not at a
    // missing argument.
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const int width = display.WidthPx();
    const int height = display.HeightPx();
    QApplication app(argc, argv);
    // Set before any dialog exists, so that every widget created later takes the right-to-left
    // layout from the application.
    app.setLayoutDirection(Qt::RightToLeft);
    const QString folder = argv[3];
    // Creates missing parent folders too, and also succeeds when the folder is already there, so a
    // second run can write into the same place.
    QDir().mkpath(folder);

    // Captured by reference in the lambdas below; a value changed by one shot is therefore seen by
    // the ones after it.
    TProjectSettings project;
    project.Name = "فاتورة المبيعات";
    project.Folder = "04417";
    project.Author = "أمل";
    project.Company = "Qomva";
    project.Email = "amal@example.org";
    project.Website = "www.example.org";
    project.Copyright = "2025";
    project.Description = "كيف تُنشأ فاتورة جديدة وتُرسل إلى العميل";
    project.Playbackstyle = "Steel";
    project.Playbackcontrolpos = 6;
    project.GoToURL = true;
    project.EndURL = "https://www.example.org/next";

    // Takes one picture. A new dialog is made for each call and destroyed at its end, so no page
    // state carries over from shot to shot. The fill function runs before show(), so the window
    // first appears with its page already chosen. The index only numbers the file; the page itself
    // is chosen inside fill.
    const auto shoot = [&](int index, const QString& name, auto&& fill) {
        TFProjectOptions dialog;
        fill(dialog);
        dialog.show();
        // A late window is reported on standard error but does not stop the run; the screen is
        // still grabbed and saved, so one slow page does not cost the remaining pictures.
        if (!QTest::qWaitForWindowExposed(&dialog))
            std::fprintf(stderr, "[shots] a window was not shown in time\n");
        // Exposed only means that the window is on screen. The wait keeps the event loop running,
        // so pending layout and paint events are handled before the grab.
        QTest::qWait(200);
        // Window 0 stands for the whole screen, so the picture shows how much of the given screen
        // size the dialog takes up.
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        // With a width of 1024, a height of 768, index 2 and the name "audio" this gives
        // FOLDER/1024x768-02-audio.png. The index is padded to two digits so that the files sort
        // in numeric order.
        const QString file = QString("%1/%2x%3-%4-%5.png")
                                 .arg(folder)
                                 .arg(width)
                                 .arg(height)
                                 .arg(index, 2, 10, QChar('0'))
                                 .arg(name);
        screen.save(file);
        // Paths go to standard output and warnings to standard error, so the list of pictures can
        // be piped on its own.
        std::printf("%s\n", file.toUtf8().constData());
    };
    // Shows a page under the heading and description it supplies itself. The page parameter is
    // generic so that one helper serves all the page classes; page and index must belong together,
    // as nothing here checks that they match.
    const auto own = [](TFProjectOptions& dialog, auto* page, int index) {
        dialog.ShowPage(page->Heading(), page->Description(), index);
    };
    shoot(0, "name", [&](TFProjectOptions& d) {
        d.ProjectNamePage()->Load(QString::fromStdString(project.Name),
                                  QString::fromStdString(project.Description), "04417");
        own(d, d.ProjectNamePage(), kProjectNamePage);
    });
    // A frame with narration, its files in a folder of their own.
    const QString audioFolder = QDir::tempPath() + "/vidlomar-shots-audio/";
    QDir().mkpath(audioFolder);
    // A base path without extension: the sound files made from it are Frame3.wav and Frame3.mp3,
    // and the audio page is given the same base.
    const std::string frameBase = (audioFolder + "Frame3").toStdString();
    {
        // 44100 samples of a square wave. The sign flips every 25 samples: samples 0 to 24 are
        // -9000, 25 to 49 are 9000, and so on, which makes a period of 50 samples.
        std::vector<int16_t> tone(11025 * 4);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(9000 * ((i / 25) % 2 ? 1 : -1));
        WriteWavFile(frameBase + ".wav", kRecordingFormat, tone);
        // Reads the WAV file written just above, so the two calls cannot change places.
        EncodeMp3(frameBase + ".wav", frameBase + ".mp3", "16000", "-b 16 -m m -q 0");
    }
    shoot(2, "audio", [&](TFProjectOptions& d) {
        TFrameAudioPage* page = d.FrameAudioPage();
        page->Load(3, frameBase, true,
                   {QString::fromUtf8("انقر على «فاتورة جديدة» لبدء فاتورة"),
                    "Type the customer's name, then press Save."});
        // findChild looks the meter up by object name and gives null when there is no such child,
        // so this name has to stay the same as the one the page sets.
        own(d, page, kFrameAudioPage);
        // As while recording: the meter shows the level.
        page->findChild<QProgressBar*>("levelMeter")->setValue(62);
    });
    shoot(17, "audioconversion", [&](TFProjectOptions& d) {
        // Seven default-constructed jobs are enough to give the page a list that is not empty.
        d.AudioConversionPage()->Load(std::vector<TReencodeJob>(7));
        own(d, d.AudioConversionPage(), kAudioConversionPage);
        // Button texts are set after the page is shown in the dialog, here and in the other shots,
        // so that they are the last change before show().
        d.Button1()->setText(Text("AudioConvertButton"));
    });
    shoot(3, "about", [&](TFProjectOptions& d) {
        own(d, d.AboutPage(), kAboutPage);
        // Hiding the first button leaves the second, relabelled as OK, to close the page.
        d.Button1()->setVisible(false);
        d.Button2()->setText(Text("ButtonOk"));
    });
    shoot(7, "info", [&](TFProjectOptions& d) {
        d.MovieInfoPage()->Load(project);
        own(d, d.MovieInfoPage(), kMovieInfoPage);
    });
    shoot(8, "message", [&](TFProjectOptions& d) {
        d.MessagePage()->SetText(QString::fromUtf8("هل تريد أن تنهي هذه الجلسة المسجّلة ؟"));
        d.MessagePage()->SetIntroVisible(false);
        // Does not go through own: the heading is the product name and the description is left
        // empty.
        d.ShowPage(Text("ProductName"), {}, kMessagePage);
        d.Button1()->setText(Text("ButtonYes"));
        d.Button2()->setText(Text("ButtonNo"));
    });
    shoot(9, "text", [&](TFProjectOptions& d) {
        d.TextPage()->Load(Text("JavaScriptHeading"), Text("JavaScriptText"),
                           "function rd1() {\n  alert(\"مرحبا\");\n}", true);
        own(d, d.TextPage(), kTextPage);
    });
    shoot(10, "preferences", [&](TFProjectOptions& d) {
        // These assignments change the shared project, not a copy. The info page was shot before
        // them, while the start/end and playback pages further down load the project with them in
        // place.
        project.KeySpeed = 5;
        project.CaptionSpeed = 50;
        project.MouseSpeed = 100;
        project.FrameEffect = 1;
        project.ClickColor = 0x0030E0;
        d.MoviePreferencesPage()->Load(ReadMoviePreferences(project));
        own(d, d.MoviePreferencesPage(), kMoviePreferencesPage);
        d.Button1()->setText(Text("ButtonOk"));
    });
    shoot(16, "timing", [&](TFProjectOptions& d) {
        d.FrameTimingPage()->Load(10, 150);
        own(d, d.FrameTimingPage(), kFrameTimingPage);
        d.Button1()->setText(Text("ButtonOk"));
    });
    shoot(13, "export", [&](TFProjectOptions& d) {
        own(d, d.ExportChoicePage(), kExportChoicePage);
        d.Button1()->setText(Text("ButtonNext"));
    });
    shoot(14, "files", [&](TFProjectOptions& d) {
        d.FileOptionsPage()->Load({.FileName = project.Name, .Directory = "/home/amal/Movies"});
        own(d, d.FileOptionsPage(), kFileOptionsPage);
    });
    // Uses the same index and page as the shot before; only the name keeps the two files apart.
    // ForScorm is applied after Load, on a page already filled.
    shoot(14, "scorm", [&](TFProjectOptions& d) {
        d.FileOptionsPage()->Load({.FileName = project.Name, .Directory = "/home/amal/Movies"});
        d.FileOptionsPage()->ForScorm(80, true);
        own(d, d.FileOptionsPage(), kFileOptionsPage);
    });
    shoot(15, "ftp", [&](TFProjectOptions& d) {
        d.FtpSettingsPage()->Load({.Server = "ftp.example.com",
                                   .Port = "21",
                                   .Username = "amal",
                                   .Password = "secret",
                                   .Directory = "/www/demo"},
                                  "Invoice");
        own(d, d.FtpSettingsPage(), kFtpSettingsPage);
    });
    shoot(22, "capture", [&](TFProjectOptions& d) {
        // The pages above come from the dialog's accessors, but this one is created here and has
        // to be put into its slot with SetPage before own can show that slot. Nothing here deletes
        // it; its lifetime is left to the dialog.
        auto* page = new TRecordingSetupPage(TRecordingSetupPage::NewMovie);
        d.SetPage(kCaptureOptionsPage, page);
        own(d, page, kCaptureOptionsPage);
    });
    shoot(23, "startend", [&](TFProjectOptions& d) {
        // The folder name is appended without a separator, so HomeFolder() has to end in a slash.
        // The same holds for the graphics and images folders below.
        d.MovieStartEndPage()->Load(project, QString::fromStdString(HomeFolder() + "Preloaders"));
        own(d, d.MovieStartEndPage(), kMovieStartEndPage);
        d.Button1()->setText(Text("ButtonOk"));
    });
    shoot(24, "playback", [&](TFProjectOptions& d) {
        d.PlaybackControlsPage()->Load(project, QString::fromStdString(HomeFolder() + "graphics"),
                                       640);
        own(d, d.PlaybackControlsPage(), kPlaybackControlsPage);
        d.Button1()->setText(Text("ButtonOk"));
    });
    // The object pages, on rows of a table of their own.
    TFrames frames;
    frames.Open();
    // Adds one row for an object of frame 3 and commits it with Post. All kinds get the same broad
    // set of values; where a field is set twice, the later value is the one posted.
    const auto object = [&frames](int sub, TObjectKind kind, const std::string& image) {
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(3);
        frames.Field(TFrameField::FrameID).SetInteger(3);
        frames.Field(TFrameField::SubFrameID).SetInteger(sub);
        // Sub 4 becomes "Frame3.4". Captions are located and object pages opened by this name, so
        // its form must match the row names listed further down.
        frames.Field(TFrameField::Name).SetString("Frame3." + std::to_string(sub));
        frames.Field(TFrameField::Type).SetInteger(static_cast<int>(kind));
        frames.Field(TFrameField::FrameColour).SetInteger(0x0030E0);
        frames.Field(TFrameField::FillColour).SetInteger(0x00E0FF);
        frames.Field(TFrameField::FrameWidth).SetInteger(3);
        frames.Field(TFrameField::Transparency).SetInteger(70);
        frames.Field(TFrameField::Timing).SetInteger(100);
        frames.Field(TFrameField::Transition).SetString("Fade In & Out");
        frames.Field(TFrameField::Image).SetString(image);
        frames.Field(TFrameField::Description).SetString("Harbor Lane Bakery");
        frames.Field(TFrameField::AudioPause).SetBoolean(true);
        frames.Field(TFrameField::MouseX).SetInteger(3);
        // Overrides the colour set above. For a text entry box this field carries the small number
        // 3 and not a colour; the other kinds get 0x0030E0 again.
        frames.Field(TFrameField::FrameColour)
            .SetInteger(kind == TObjectKind::TextEntryBox ? 3 : 0x0030E0);
        frames.Field(TFrameField::Action).SetInteger(3);
        // Overrides the effect name set above. Click boxes and text entry boxes keep a web address
        // in this field: sub 5, a click box, ends with the address, while sub 2, a highlight box,
        // keeps "Fade In & Out".
        frames.Field(TFrameField::Transition)
            .SetString(kind == TObjectKind::ClickBox || kind == TObjectKind::TextEntryBox
                           ? "https://www.example.org/help"
                           : "Fade In & Out");
        frames.Field(TFrameField::Action2).SetInteger(1);
        frames.Field(TFrameField::URLWin2).SetInteger(2);
        frames.Post();
    };
    // Ends in a slash because file names are appended to it directly. It is also the project
    // folder given to the object pages, and holds the picture that the image object names.
    const QString pictureFolder = QDir::tempPath() + "/vidlomar-shots/";
    QDir().mkpath(pictureFolder);
    QImage stamp(64, 64, QImage::Format_RGB32);
    stamp.fill(QColor(52, 168, 92));
    stamp.save(pictureFolder + "stamp.bmp");
    object(2, TObjectKind::HighlightBox, "");
    object(3, TObjectKind::RolloverArea, "");
    object(4, TObjectKind::Image, "stamp.bmp");
    object(5, TObjectKind::ClickBox, "");
    object(6, TObjectKind::TextEntryBox, "entrybox.bmp");
    // Captions in both scripts, a word bold and coloured.
    const auto caption = [&](int sub, TObjectKind kind, const std::string& image) {
        object(sub, kind, image);
        // Sizes count half points, so 20 is 10-point text.
        TTextStyle plain{.FontName = "Tahoma", .SizeHalfPoints = 20};
        TTextStyle marked = plain;
        marked.Bold = true;
        marked.Color = 0x0000C0;
        TCaption text;
        text.RichText.Paragraphs = {
            {TParagraphAlign::Right,
             {{"مرحباً بك في ", plain}, {"فاتورة المبيعات", marked}, {"، انقر Save للحفظ", plain}}}};
        // Finds the row by name before Edit, so that the changes go to this caption whatever row
        // is current.
        LocateObject(frames, "Frame3." + std::to_string(sub));
        frames.Edit();
        // The description of a caption is the saved rich text as bytes, not a readable string as
        // in the other rows.
        frames.Field(TFrameField::Description).SetBytes(text.SaveToBlob());
        frames.Field(TFrameField::TextAlign).SetInteger(2);
        frames.Field(TFrameField::Width).SetInteger(0);
        frames.Post();
    };
    caption(7, TObjectKind::Caption, "windows3.bmp");
    caption(8, TObjectKind::RolloverCaption, "rounded1.bmp");
    // Holds a pointer to the table, not a copy, so the table must outlive each dialog opened with
    // this context. The frame count of 12 is given separately and does not follow from the rows,
    // which all belong to frame 3.
    const TObjectPageContext context{
        .frames = &frames,
        .frameCount = 12,
        .movies = {"فاتورة المبيعات", "Invoices"},
        .projectFolder = pictureFolder,
        .captionStyle = {.FontName = "Tahoma", .SizeHalfPoints = 20},
        .imagesFolder = QString::fromStdString(HomeFolder() + "images/")};
    // Each entry gives the file number, the file name and the table row to open. Numbers repeat
    // where two kinds share one, such as 5 for "highlight" and "rolloverarea", so the names must
    // differ or one picture would overwrite the other.
    const struct {
        int index;
        const char* name;
        const char* row;
    } objects[] = {{5, "highlight", "Frame3.2"},      {5, "rolloverarea", "Frame3.3"},
                   {6, "image", "Frame3.4"},          {11, "clickbox", "Frame3.5"},
                   {25, "textentry", "Frame3.6"},     {4, "caption", "Frame3.7"},
                   {4, "rollovercaption", "Frame3.8"}};
    for (const auto& o : objects)
        shoot(o.index, o.name, [&](TFProjectOptions& d) { d.OpenObjectPage(o.row, context); });
    shoot(26, "recording", [&](TFProjectOptions& d) {
        auto* page = new TRecordingOptionsPage;
        d.SetPage(kRecordingOptionsPage, page);
        own(d, page, kRecordingOptionsPage);
    });
    // The help window at its contents and at the recording tips.
    for (const auto& [name, topic] :
         {std::pair{"help-contents", ""}, std::pair{"help-tips", TInvisibleFormTipsTopic}}) {
        // This is a window of its own and not an options dialog, so shoot cannot be used; its
        // waits and grab are repeated here, and the file name has no index, as in
        // 1024x768-help-tips.png.
        THelpWindow* help = THelpWindow::ShowTopic(topic);
        if (!QTest::qWaitForWindowExposed(help))
            std::fprintf(stderr, "[shots] a window was not shown in time\n");
        QTest::qWait(200);
        const QString file =
            QString("%1/%2x%3-%4.png").arg(folder).arg(width).arg(height).arg(name);
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        std::printf("%s\n", file.toUtf8().constData());
    }
    return 0;
}
