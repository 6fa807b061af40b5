/*
 * Checks the recording tray and its sounds where there is neither a system tray nor an audio
 * device. The tray tests change the state through the tray's own calls and then look at its
 * fallback window: the tooltip, the child labels and the click signal. The sound test goes by the
 * file chosen for a sound and by the play counts, so nothing has to be heard.
 */
#include "recording_tray.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "recording_sounds.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The test X server has no system tray: the stand-in window shows instead.
TEST(RecordingTray, WithoutASystemTrayAControlWindowShowsThePictureHintAndTakesTheClick) {
    TRecordingTray tray;
    ASSERT_TRUE(tray.UsesFallbackWindow());
    QWidget* window = tray.FallbackWindow();
    EXPECT_FALSE(window->isVisible());
    tray.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->toolTip(),
              QString("Press the \"Pause\" key to pause recording or click to finish"));

    tray.ShowFrameCount(3);
    EXPECT_EQ(tray.Hint(), QString("صوّر مفتاح مهلة إستعمال فلم للتوقّف  3  إنقر لإنهاء هذا"));
    EXPECT_EQ(window->toolTip(), tray.Hint());
    // Found by object name, so the names "trayText" and "trayPicture" in the window must stay as
    // these tests spell them.
    auto* text = window->findChild<QLabel*>("trayText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("3"));

    // The spy counts only what is emitted after it is made, so it has to come before the click.
    QSignalSpy clicked(&tray, &TRecordingTray::Clicked);
    QTest::mouseClick(window, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    tray.Hide();
    EXPECT_FALSE(window->isVisible());
}

TEST(RecordingTray, EachStateHasAPictureOfItsOwn) {
    TRecordingTray tray(TRecordingTray::TPlace::FallbackWindow);
    auto* picture = tray.FallbackWindow()->findChild<QLabel*>("trayPicture");
    ASSERT_NE(picture, nullptr);
    std::vector<QImage> images;
    for (const TTrayPicture state : {TTrayPicture::Recording, TTrayPicture::Capturing,
                                     TTrayPicture::Finishing, TTrayPicture::Paused}) {
        tray.SetPicture(state);
        EXPECT_EQ(tray.Picture(), state);
        const QImage image = picture->pixmap().toImage();
        ASSERT_FALSE(image.isNull());
        // Drawn, not blank: the centre is not the corner's colour.
        EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), image.pixel(0, 0));
        // Each picture is compared with those of the states before it, so the four states give six
        // pairs.
        for (const QImage& other : images)
            EXPECT_NE(image, other);
        images.push_back(image);
    }
}

TEST(RecordingSounds, PlaysTheShippedFilesAndIsSilentWithoutThem) {
    TRecordingSounds shipped(QStringList{VIDLOMAR_SHIPPED_BUILD_DIR});
    EXPECT_TRUE(shipped.SourceFile(TRecordingSound::Camera).endsWith("/CAMERA.wav"));
    EXPECT_TRUE(shipped.SourceFile(TRecordingSound::Click).endsWith("/CLICK.wav"));
    shipped.Play(TRecordingSound::Camera);  // no audio device here: silence
    EXPECT_EQ(shipped.PlayCount(TRecordingSound::Camera), 1);

    TRecordingSounds none(QStringList{"/nonexistent-folder"});
    EXPECT_TRUE(none.SourceFile(TRecordingSound::Camera).isEmpty());
    none.Play(TRecordingSound::Click);
    none.Play(TRecordingSound::Click);
    // Both calls count although no file was found: the count is of requests, kept apart for each
    // sound.
    EXPECT_EQ(none.PlayCount(TRecordingSound::Click), 2);
    EXPECT_EQ(none.PlayCount(TRecordingSound::Camera), 0);
}

}  // namespace
}  // namespace vidlomar
