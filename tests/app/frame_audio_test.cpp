// The frame audio commands driven through their real pages on a demo project:
// the files they leave are measured by ffmpeg, and the built movie carries the
// narration a frame was given.
#include "editing/frame_audio.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAudioDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/demo_project.h"
#include "audio/audio_file_names.h"
#include "audio/mp3_conversion.h"
#include "audio/mp3_info.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "main_window/frame_audio_controller.h"
#include "main_window/movie_build_controller.h"
#include "options/audio_conversion_page.h"
#include "options/audio_progress.h"
#include "options/frame_audio_page.h"
#include "options/project_options.h"
#include "paths/shipped_resources.h"
#include "preferences/options.h"
#include "store/audio/wav_fixtures.h"
#include "strings/string_table.h"
#include "support/ffprobe.h"
#include "support/temp_folder.h"
#include "swf_reader.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Lets the movie be built without the main window. Exception texts land in `errors`, which the
// build test expects to be empty.
class BuildWindow final : public TBuildWindow {
  public:
    QWidget* Widget() override { return &widget; }
    QString ProductName() const override { return "Vidlomar"; }
    void ShowPanel(const QString&, const QString&) override {}
    void HandleException(const std::string& message) override { errors.push_back(message); }
    bool CommandLineRun() const override { return true; }
    QWidget widget;
    std::vector<std::string> errors;
};

// Holds a loaded demo project and a real TFrameAudioController. The main window's part is played
// by lambdas: they report the selected frame and a count of two frames, and record the frames
// shown and the changes marked.
class FrameAudioControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        // Unattended message boxes do not wait for a click but write to stderr, where the tests
        // about errors capture the text.
        TstdMessage::SetUnattended(true);
        projectFile = testing::WriteDemoProject(folder.File("home"));
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
        // Comes last, when the frames the commands work on are loaded.
        controller.SetProjectOpen(true);
    }
    void TearDown() override {
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
    }
    // Runs `open` with `drive` called on each dialog once it is on screen;
    // a dialog the driver left open is cancelled.
    void Drive(const std::function<void()>& open, std::function<void(TFProjectOptions*)> drive) {
        // The opening command blocks until its dialog closes, so the driver cannot simply be
        // called after it. The signal queues it with a zero timer, which fires in the dialog's own
        // event loop. The timer is bound to `dialog` and falls away if that is destroyed first.
        const auto connection = QObject::connect(&controller, &TFrameAudioController::DialogOpening,
                                                 [drive](TFProjectOptions* dialog) {
                                                     QTimer::singleShot(0, dialog, [dialog, drive] {
                                                         drive(dialog);
                                                         if (dialog->isVisible())
                                                             dialog->done(QDialog::Rejected);
                                                     });
                                                 });
        open();
        // Without this, the driver of an earlier call would run again on the next dialog.
        QObject::disconnect(connection);
    }
    void OpenFrameAudio(std::function<void(TFrameAudioPage*, TFProjectOptions*)> drive) {
        Drive([this] { controller.frameAudioExecute(); },
              [drive](TFProjectOptions* dialog) { drive(dialog->FrameAudioPage(), dialog); });
    }
    // Moves the table to the frame, because the name is made from that row's FrameID together with
    // the frame number and the project version. The result has no extension; callers add ".mp3" or
    // ".wav". The table stays on that row afterwards.
    std::string Base(int frameNumber) {
        engine.Operations().LocateFrame(frameNumber);
        return FrameAudioBase(engine.Folders().ProjectFolder(),
                              frames.Field(TFrameField::FrameID).AsInteger(), frameNumber,
                              engine.Settings().Project().Version);
    }
    double RowValue(int frameNumber, TFrameField field) {
        engine.Operations().LocateFrame(frameNumber);
        return frames.Field(field).AsFloat();
    }
    std::string Input(const std::string& name, const std::string& bytes) {
        const std::string path = folder.File(name);
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A tone of `seconds` at 44.1 kHz stereo, as a sound editor saves it.
    std::string CdWav(const std::string& name, double seconds) {
        return Input(name, testing::PcmWav(2, 44100, 16, testing::ToneData(2, 44100, 16, seconds)));
    }
    // An MP3 that ffmpeg encodes, mono at 22.05 kHz.
    std::string FfmpegMp3(const std::string& name, double seconds) {
        const std::string path = folder.File(name);
        const std::string command = "ffmpeg -v error -y -f lavfi -i sine=frequency=330:duration=" +
                                    std::to_string(seconds) + " -ar 22050 -ac 1 -b:a 32k '" + path +
                                    "'";
        // A missing or failing ffmpeg shows up here and not as a puzzling error in the page that
        // opens the file.
        EXPECT_EQ(std::system(command.c_str()), 0);
        return path;
    }

    testing::TempFolder folder;
    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    // Goes up with each markModified call, so the tests can tell how many saves reached the
    // project.
    int modified = 0;
    std::vector<int> shown;
    // Takes references to `engine` and `frames`, so it stays below them.
    TFrameAudioController controller{{.window = nullptr,
                                      .movieMenu = nullptr,
                                      .frameNumber = [this] { return selected; },
                                      .frameCount = [] { return 2; },
                                      .showFrame = [this](int n) { shown.push_back(n); },
                                      .markModified = [this] { ++modified; },
                                      .setEditorKeys = {}},
                                     engine,
                                     frames};
    // Read through `this` each time the controller asks for the frame, so a test picks the frame
    // by setting it before it opens the dialog.
    int selected = 1;
};

TEST_F(FrameAudioControllerTest, AWavAndAnMp3OpenedOnFramesBecomeTheirClipsOnOk) {
    const std::string wav = CdWav("talk.wav", 2.2);
    const std::string mp3 = FfmpegMp3("music.mp3", 3.3);
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        EXPECT_EQ(dialog->CurrentPage(), kFrameAudioPage);
        EXPECT_EQ(page->FrameNumber(), 1);
        auto* format = page->findChild<QLabel*>("formatPanel");
        EXPECT_EQ(format->text(), "[" + QString::fromStdString(Str("AudioFormatNone")) + "]");
        EXPECT_TRUE(page->OpenAudioFile(QString::fromStdString(wav)));
        // Opening a WAV gives the working copy both forms: the file itself and an MP3 made from
        // it.
        EXPECT_EQ(format->text(), "WAV,MP3");
        // The tone of 2.2 seconds is counted as 2.00, and OK stores the same 2.0 as MP3Time,
        // although the clip decodes to its full length.
        EXPECT_EQ(page->findChild<QLabel*>("lengthPanel")->text(), "2.00");
        page->findChild<QCheckBox*>("audioPause")->click();
        dialog->Button1()->click();
    });
    EXPECT_NEAR(testing::FfmpegDecodedSeconds(Base(1) + ".mp3"), 2.2, 0.1);
    // The WAV is kept byte for byte beside the MP3, so the original sound is still at hand.
    EXPECT_EQ(ReadFileBytes(Base(1) + ".wav"), ReadFileBytes(wav));
    EXPECT_DOUBLE_EQ(RowValue(1, TFrameField::MP3Time), 2.0);
    EXPECT_DOUBLE_EQ(RowValue(1, TFrameField::AudioPause), 1.0);
    // One OK marks the project as changed once, although it stores two files and two fields.
    EXPECT_EQ(modified, 1);

    selected = 2;
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        EXPECT_TRUE(page->OpenAudioFile(QString::fromStdString(mp3)));
        EXPECT_EQ(page->findChild<QLabel*>("formatPanel")->text(), "MP3");
        dialog->Button1()->click();
    });
    // An MP3 is taken over as it is, not encoded again, and therefore leaves no WAV beside it.
    EXPECT_EQ(ReadFileBytes(Base(2) + ".mp3"), ReadFileBytes(mp3));
    EXPECT_NEAR(testing::FfmpegDecodedSeconds(Base(2) + ".mp3"), 3.3, 0.1);
    // As the reader measures it: ffmpeg's first frame is a tag frame of a
    // higher bit rate, and the length is taken from that rate.
    EXPECT_DOUBLE_EQ(RowValue(2, TFrameField::MP3Time),
                     static_cast<double>(ReadMp3Info(Base(2) + ".mp3").LengthMs) / 1000);
    EXPECT_FALSE(fs::exists(Base(2) + ".wav"));
    // No working copy is left in the project folder.
    EXPECT_FALSE(fs::exists(engine.Folders().ProjectFolder() + "tempSound.mp3"));
}

TEST_F(FrameAudioControllerTest, CancelKeepsTheClipClearAndOkRemovesItAndThePauseBoxIsStored) {
    const std::string wav = CdWav("talk.wav", 1.2);
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        page->OpenAudioFile(QString::fromStdString(wav));
        dialog->Button1()->click();
    });
    const std::string clip = ReadFileBytes(Base(1) + ".mp3");
    // This driver leaves the dialog open, so Drive cancels it. Clear has emptied only the working
    // copy, and the clip in the project must be unchanged.
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions*) {
        page->findChild<QPushButton*>("clearBtn")->click();
        EXPECT_EQ(page->WorkingCopy().Holds(), TWorkingAudio::None);
    });
    EXPECT_EQ(ReadFileBytes(Base(1) + ".mp3"), clip);
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        auto* pause = page->findChild<QCheckBox*>("audioPause");
        pause->setChecked(true);
        // Clearing unticks the pause box too, since there is nothing left to wait for.
        page->findChild<QPushButton*>("clearBtn")->click();
        EXPECT_FALSE(pause->isChecked());
        // Without audio the box does not stay ticked.
        pause->click();
        EXPECT_FALSE(pause->isChecked());
        dialog->Button1()->click();
    });
    // OK after Clear deletes the clip and sets both fields back to 0, so the row does not describe
    // a sound that is gone.
    EXPECT_FALSE(FrameAudioFile(Base(1)).has_value());
    EXPECT_DOUBLE_EQ(RowValue(1, TFrameField::MP3Time), 0.0);
    EXPECT_DOUBLE_EQ(RowValue(1, TFrameField::AudioPause), 0.0);
}

TEST_F(FrameAudioControllerTest, NextAndPreviousSaveTheFrameAndOpenTheNeighbour) {
    const std::string wav = CdWav("talk.wav", 1.2);
    std::vector<int> pages;
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        // Each dialog that opens adds its frame, and the length of the list tells the driver which
        // step it is at. The list is captured by reference because Drive copies the driver.
        pages.push_back(page->FrameNumber());
        EXPECT_EQ(dialog->windowTitle(), QString::fromStdString(Str("AudioHeading")).trimmed());
        if (pages.size() == 1) {
            page->OpenAudioFile(QString::fromStdString(wav));
            // Saves the new clip to frame 1 and opens the page again for frame 2.
            page->findChild<QPushButton*>("nextBtn")->click();
        } else if (pages.size() == 2) {
            // The last frame has no next one: ">" saves and ends.
            EXPECT_EQ(page->WorkingCopy().Holds(), TWorkingAudio::None);
            // Frame 2 has no clip of its own. Going back saves it as it is and returns to frame 1.
            page->findChild<QPushButton*>("prevBtn")->click();
        } else if (pages.size() == 3) {
            // Frame 1 comes back with the clip that the first click stored, which shows that
            // moving on had saved it.
            EXPECT_EQ(page->WorkingCopy().Holds(), TWorkingAudio::WavAndMp3);
            // There is no frame before the first, so this click saves and ends, and no fourth page
            // is opened.
            page->findChild<QPushButton*>("prevBtn")->click();
        }
    });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
    // Only real moves show a frame: to 2 and back to 1. The click that ends the dialog adds none.
    EXPECT_EQ(shown, (std::vector<int>{2, 1}));
    EXPECT_TRUE(fs::exists(Base(1) + ".mp3"));
    // Each of the three clicks saved its frame, including the one that had no neighbour to go to.
    EXPECT_EQ(modified, 3);
}

TEST_F(FrameAudioControllerTest, BadFilesAreToldAndTheFrameKeepsItsClip) {
    const std::string wav = CdWav("talk.wav", 1.2);
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        page->OpenAudioFile(QString::fromStdString(wav));
        dialog->Button1()->click();
    });
    const std::string clip = ReadFileBytes(Base(1) + ".mp3");
    // Each row pairs an unusable file with the key of the message it must raise. The 4000 letters
    // "x" contain no MP3 frame, and fast.wav is built properly but claims a rate of 50,000,000 Hz.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {Input("broken.wav", "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0garbage"), "AudioWavUnreadable"},
        {Input("fake.mp3", std::string(4000, 'x')), "AudioNotMp3"},
        {Input("nothing.wav", ""), "AudioFileEmpty"},
        {Input("fast.wav", testing::PcmWav(1, 50000000, 16, std::string(400, '\1'))),
         "AudioWavUnreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ::testing::internal::CaptureStderr();
        OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
            EXPECT_FALSE(page->OpenAudioFile(QString::fromStdString(c.path)));
            // A refused file leaves the working copy as it was, still holding the frame's WAV and
            // MP3, so the OK that follows stores the same clip again.
            EXPECT_EQ(page->findChild<QLabel*>("formatPanel")->text(), "WAV,MP3");
            dialog->Button1()->click();
        });
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str(c.reason)), std::string::npos);
        EXPECT_EQ(ReadFileBytes(Base(1) + ".mp3"), clip);
    }
}

TEST_F(FrameAudioControllerTest, RecordingWithoutAnInputDeviceSaysSoAndChangesNothing) {
    ::testing::internal::CaptureStderr();
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions*) {
        // A null device stands for a computer without a microphone, so the result does not depend
        // on the machine the test runs on.
        page->SetInputDevice([] { return QAudioDevice(); });
        auto* record = page->findChild<QPushButton*>("recordBtn");
        record->click();
        // The record button springs back with its first caption and the other buttons stay usable,
        // so the page does not get stuck in a recording that never began.
        EXPECT_FALSE(record->isChecked());
        EXPECT_EQ(record->text(), QString::fromStdString(Str("AudioRecord")));
        EXPECT_TRUE(page->findChild<QPushButton*>("openBtn")->isEnabled());
    });
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("AudioNoInputDevice")),
              std::string::npos);
    EXPECT_FALSE(FrameAudioFile(Base(1)).has_value());
}

TEST_F(FrameAudioControllerTest, PlayListensToTheWorkingClipInsideTheProgram) {
    const std::string wav = CdWav("talk.wav", 1.2);
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions*) {
        auto* play = page->findChild<QPushButton*>("playBtn");
        // There is nothing to play until a file has been opened.
        EXPECT_FALSE(play->isEnabled());
        page->OpenAudioFile(QString::fromStdString(wav));
        // A failing ASSERT leaves only this lambda; Drive still closes the dialog afterwards.
        ASSERT_TRUE(play->isEnabled());
        play->click();
        ASSERT_NE(page->Player(), nullptr);
        // The player is given the working MP3, so a clip can be heard before OK has stored it.
        EXPECT_EQ(page->Player()->source().toLocalFile(),
                  QString::fromStdString(page->WorkingCopy().Mp3Path()));
        // The player reads the clip whether or not a sound card plays it.
        QTRY_VERIFY_WITH_TIMEOUT(page->Player()->mediaStatus() != QMediaPlayer::LoadingMedia &&
                                     page->Player()->mediaStatus() != QMediaPlayer::NoMedia,
                                 10000);
        // InvalidMedia also ends the wait above, so it has to be ruled out separately.
        EXPECT_NE(page->Player()->mediaStatus(), QMediaPlayer::InvalidMedia);
    });
}

// Adds a clip to both frames, so that a conversion has more than one file to work through and can
// be stopped in between.
class ReencodingTest : public FrameAudioControllerTest {
  protected:
    void SetUp() override {
        FrameAudioControllerTest::SetUp();
        for (const int n : {1, 2}) {
            selected = n;
            // The lengths differ, 2.0 seconds for frame 1 and 3.0 for frame 2, so clips that were
            // swapped would be noticed.
            const std::string wav = CdWav("talk" + std::to_string(n) + ".wav", 1.0 + n);
            OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
                page->OpenAudioFile(QString::fromStdString(wav));
                dialog->Button1()->click();
            });
        }
    }
    // Page 17 with the rate of `kbps` chosen; `progress` sees its window.
    void Convert(int kbps, std::function<void(TAudioProgress*)> progress,
                 std::function<void(TFProjectOptions*)> after = {}) {
        Drive([this] { controller.AudioPreferences1Execute(); },
              [&](TFProjectOptions* dialog) {
                  TAudioConversionPage* page = dialog->AudioConversionPage();
                  EXPECT_EQ(dialog->CurrentPage(), kAudioConversionPage);
                  auto* rates = page->findChild<QComboBox*>("bitrate");
                  // The page offers 14 rates and starts at 16 kbit/s, so the tests' 48 and 128 are
                  // real changes.
                  EXPECT_EQ(rates->count(), 14);
                  EXPECT_EQ(page->BitRateKbps(), 16);
                  // Looks the rate up by its value, not its place in the list. A rate that is not
                  // offered would give -1 and clear the choice.
                  rates->setCurrentIndex(rates->findData(kbps));
                  // Connected before the click, because the progress window opens and the whole
                  // conversion runs while OK is being handled. When click returns, the work is
                  // done or cancelled.
                  const auto watch =
                      QObject::connect(page, &TAudioConversionPage::ProgressOpened, page, progress);
                  dialog->Button1()->click();
                  QObject::disconnect(watch);
                  // Runs before Drive cancels a dialog that was left open, so it can still see
                  // whether OK closed it.
                  if (after)
                      after(dialog);
              });
    }
};

TEST_F(ReencodingTest, EveryFramesClipIsEncodedAgainAtTheChosenBitRate) {
    std::vector<int> steps;
    Convert(48, [&](TAudioProgress* progress) {
        QObject::connect(progress, &TAudioProgress::Stepped, progress,
                         [&](int done) { steps.push_back(done); });
    });
    // Stepped reports how many clips are done: 1 after the first frame and 2 after the second.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        // ffprobe gives bits per second, so 48 kbit/s reads as 48000.
        EXPECT_EQ(testing::FfprobeFields(Base(n) + ".mp3", "stream=bit_rate")["bit_rate"], "48000");
        EXPECT_NEAR(testing::FfmpegDecodedSeconds(Base(n) + ".mp3"), 1.0 + n, 0.1);
    }
}

TEST_F(ReencodingTest, CancelLeavesEveryOldClipWholeAndThePageOpen) {
    const std::string before1 = ReadFileBytes(Base(1) + ".mp3");
    const std::string before2 = ReadFileBytes(Base(2) + ".mp3");
    bool stayedOpen = false;
    ::testing::internal::CaptureStderr();
    Convert(
        128,
        [&](TAudioProgress* progress) {
            // Cancels when one of the two clips is done. The first must stay old as well, so new
            // clips may not replace any old one until the whole run has succeeded.
            QObject::connect(progress, &TAudioProgress::Stepped, progress, [progress](int done) {
                if (done == 1)
                    progress->findChild<QPushButton*>()->click();
            });
        },
        [&](TFProjectOptions* dialog) { stayedOpen = dialog->isVisible(); });
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("AudioConvertCancelled")),
              std::string::npos);
    // A cancelled conversion keeps the page up, so another rate can be tried or the page left.
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ReadFileBytes(Base(1) + ".mp3"), before1);
    EXPECT_EQ(ReadFileBytes(Base(2) + ".mp3"), before2);
    // The half-finished run must not leave its ".new" files among the project's own.
    for (const auto& entry : fs::directory_iterator(engine.Folders().ProjectFolder()))
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
}

// The movie built from the project carries frame 2's clip as a sound, byte
// for byte, and ffmpeg decodes that sound to the clip's length.
TEST_F(FrameAudioControllerTest, TheBuiltMovieCarriesTheFramesNarration) {
    // The fixture puts no page template into home, and this is the one test here that exports a
    // movie.
    fs::copy_file(ShippedFolder() + "standard.htm", folder.File("home/standard.htm"));
    selected = 2;
    const std::string wav = CdWav("talk.wav", 2.6);
    OpenFrameAudio([&](TFrameAudioPage* page, TFProjectOptions* dialog) {
        page->OpenAudioFile(QString::fromStdString(wav));
        dialog->Button1()->click();
    });
    const std::string clip = ReadFileBytes(Base(2) + ".mp3");
    BuildWindow window;
    TOptions options;
    // Click and key sounds would be stored in the movie too. With both off, the narration is the
    // only sound and the count of one below is exact.
    options.RecordClicks = false;
    options.PlayKeyClicks = false;
    TFrameFiles files{engine};
    TMovieBuildController builds{window, engine, frames, options, files};
    fs::create_directories(folder.File("out"));
    const std::string movie = folder.File("out/Demo.swf");
    builds.ExportUnattended(movie);
    ASSERT_TRUE(window.errors.empty());
    const std::string bytes = ReadFileBytes(movie);
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    const swfdump::TSwfHeader header = swfdump::ReadHeader(data);
    std::vector<std::string> sounds;
    // The tags start right behind the header, whose length is not fixed, so the reader's own
    // figure is used to skip it.
    for (const swfdump::TSwfTag& tag :
         swfdump::ReadTags(std::span<const uint8_t>(data).subspan(header.size), header.size)) {
        // Nine bytes come before the MP3 data: two for the id, one for the format, four for the
        // sample count and two for the seek samples.
        if (tag.code == 14)  // DefineSound: id, format, sample count, seek samples, the MP3
            sounds.emplace_back(tag.content.begin() + 9, tag.content.end());
    }
    ASSERT_EQ(sounds.size(), 1u);
    // Equal bytes show that the build embeds the stored clip and does not encode it again.
    EXPECT_EQ(sounds[0], clip);
    // Written out as a file of its own, so that ffmpeg can confirm the sound plays for the 2.6
    // seconds of the tone.
    const std::string extracted = Input("extracted.mp3", sounds[0]);
    EXPECT_NEAR(testing::FfmpegDecodedSeconds(extracted), 2.6, 0.1);
}

}  // namespace
}  // namespace vidlomar
