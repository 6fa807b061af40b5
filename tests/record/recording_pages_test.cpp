/*
 * Drives the two recording pages first on their own and then inside the options dialog. Child
 * widgets are found by object name and clicked as a user would, and the result is read back
 * through the page's accessors or the dialog's buttons. A fake window lister gives most window
 * tests fixed rectangles, while one test runs a window manager and a second window on the real
 * display. In the dialog tests the page's acceptability must reach the Save button, so the page
 * and the dialog are checked as a pair.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "options/page_index.h"
#include "options/project_options.h"
#include "record/record_test_support.h"
#include "recording_options_page.h"
#include "recording_setup_page.h"
#include "strings/ui_text.h"
#include "support/window_manager.h"

namespace vidlomar {
namespace {

using testing::kWaitMs;

// The options dialog with `page` in place `index`, opened there as the
// recording commands open it.
template <class Page>
Page* Host(TFProjectOptions& dialog, Page* page, int index) {
    // The page has to be in its place before ShowPage opens that index. The typed pointer goes
    // back to the caller so that a test can keep using the members of its own page class.
    dialog.SetPage(index, page);
    dialog.ShowPage(page->Heading(), page->Description(), index);
    return page;
}

// One window fully on the screen, one that crosses its edge and one beyond it. The screen must
// reach past 1200 by 900 but end before 3000 for these three to mean what their titles say.
std::vector<TTopWindow> FakeWindows() {
    return {{0x100, "Editor", {100, 50, 300, 200}},
            {0x200, "Half off the screen", {1200, 900, 300, 200}},
            {0x300, "Off the screen", {3000, 3000, 300, 200}}};
}

TEST(RecordingSetupPage, NewMovieOffersTheWindowsOnTheScreen) {
    TRecordingSetupPage page(TRecordingSetupPage::NewMovie);
    page.SetWindowLister(FakeWindows);
    auto* list = page.findChild<QListWidget*>("windowList");
    // Two of the three fake windows remain: a window partly on the screen is still offered, the
    // one at 3000,3000 is dropped.
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith("Editor"));
    EXPECT_EQ(page.Kind(), TRecordingSetup::TKind::Custom);
    EXPECT_TRUE(page.Acceptable());

    QSignalSpy acceptable(&page, &TDialogPage::AcceptableChanged);
    page.findChild<QRadioButton*>("captureWindow")->click();
    EXPECT_FALSE(page.Acceptable());  // no window chosen yet
    list->setCurrentRow(1);
    EXPECT_TRUE(page.Acceptable());
    // One signal for losing acceptability when the window kind is clicked and one for regaining it
    // when a row is chosen. A repeated signal is tolerated, hence at least two.
    EXPECT_GE(acceptable.count(), 2);
    EXPECT_EQ(page.Kind(), TRecordingSetup::TKind::ProgramWindow);
    const TRecordingSetup setup = page.Setup();
    EXPECT_EQ(setup.kind, TRecordingSetup::TKind::ProgramWindow);
    // The rectangle comes back as the lister gave it, not clipped to the part that is on the
    // screen.
    EXPECT_EQ(setup.windowRect, QRect(1200, 900, 300, 200));
    EXPECT_EQ(page.Heading(), QString::fromUtf8("تسجيل فيلم جديـد"));
    EXPECT_EQ(page.Description(), QString::fromUtf8("أختر حجم الشاشـة المناسب لعملك"));
}

TEST(RecordingSetupPage, WithoutWindowsTheWindowKindCannotBeChosen) {
    TRecordingSetupPage page(TRecordingSetupPage::NewMovie);
    // The kind is set before the empty list arrives, so the page has to fall back to Custom by
    // itself. Otherwise it would keep a kind that has no window to choose.
    page.SetKind(TRecordingSetup::TKind::ProgramWindow);
    page.SetWindowLister([] { return std::vector<TTopWindow>{}; });
    EXPECT_FALSE(page.findChild<QRadioButton*>("captureWindow")->isEnabled());
    EXPECT_EQ(page.Kind(), TRecordingSetup::TKind::Custom);
    EXPECT_TRUE(page.Acceptable());
}

TEST(RecordingSetupPage, ListsTheDesktopsWindowsButNotTheProgramsOwn) {
    testing::WindowManager manager(std::getenv("DISPLAY"));
    ASSERT_TRUE(manager.Running());
    testing::TClickCounter other({100, 100, 320, 200}, "Other program");
    ASSERT_TRUE(other.WaitExposed());
    TFProjectOptions dialog;
    auto* page =
        Host(dialog, new TRecordingSetupPage(TRecordingSetupPage::NewMovie), kCaptureOptionsPage);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = page->findChild<QListWidget*>("windowList");
    // The manager lists the dialog once it has taken it; it must not be offered.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The list is read again on each poll, because windows reach the window manager's list
            // some time after they are shown. A count of 1 means the other program's window is
            // there and the dialog is not.
            page->RefreshWindows();
            return list->count() == 1;
        },
        kWaitMs));
    EXPECT_TRUE(list->item(0)->text().startsWith("Other program"));
    list->setCurrentRow(0);
    EXPECT_EQ(page->ChosenWindowRect(), other.ScreenRect());
}

TEST(RecordingSetupPage, FramesIntoTheProjectGoAfterTheCurrentFrameOrAtTheEnd) {
    TRecordingSetupPage page(TRecordingSetupPage::IntoProject);
    EXPECT_EQ(page.BookPage(), TRecordingSetupPage::IntoProject);
    EXPECT_TRUE(page.InsertAfterCurrent());
    page.findChild<QRadioButton*>("appendAtEnd")->click();
    EXPECT_FALSE(page.InsertAfterCurrent());
    EXPECT_FALSE(page.Setup().insertAfterCurrent);
    // The setter must move the radio buttons too, since the accessor and the set-up are both
    // expected to agree with what the user sees.
    page.SetInsertAfterCurrent(true);
    EXPECT_TRUE(page.findChild<QRadioButton*>("insertAfterCurrent")->isChecked());
    EXPECT_TRUE(page.Setup().insertAfterCurrent);
}

// Each box carries its own key: one field on at a time, then all but one.
TEST(RecordingOptionsPage, EachBoxCarriesItsOwnKey) {
    // Pointers to members let one loop reach six different fields. The two arrays run in parallel,
    // so entry i of one must match entry i of the other; MouseSounds belongs to the box named
    // keyboardSounds.
    bool TRecordingOptions::*fields[] = {
        &TRecordingOptions::CameraSounds, &TRecordingOptions::MouseSounds,
        &TRecordingOptions::AutoCapture,  &TRecordingOptions::KeystrokeCapture,
        &TRecordingOptions::ResizeRepos,  &TRecordingOptions::HideCapture};
    const char* boxes[] = {"cameraSounds",     "keyboardSounds", "autoCapture",
                           "keystrokeCapture", "resizeCapture",  "hideCapture"};
    TRecordingOptionsPage page;
    for (const bool on : {true, false}) {
        for (size_t i = 0; i < std::size(fields); ++i) {
            TRecordingOptions options;
            // The other fields get the opposite value first. With on true and i at 2, AutoCapture
            // alone is set, so a box wired to a neighbouring field shows the wrong state.
            for (auto field : fields)
                options.*field = !on;
            options.*fields[i] = on;
            page.SetOptions(options);
            EXPECT_EQ(page.findChild<QCheckBox*>(boxes[i])->isChecked(), on) << boxes[i];
            // Reading the whole structure back also catches a box that loads correctly but is
            // stored into a different field.
            EXPECT_EQ(page.Options(), options) << boxes[i];
        }
    }
    // The user's tick goes back into the field.
    page.SetOptions({});
    page.findChild<QCheckBox*>("hideCapture")->click();
    EXPECT_TRUE(page.Options().HideCapture);
}

TEST(RecordingPagesInTheOptionsDialog, TheSetUpShowsWithSaveAndCancel) {
    TFProjectOptions dialog;
    auto* page =
        Host(dialog, new TRecordingSetupPage(TRecordingSetupPage::NewMovie), kCaptureOptionsPage);
    page->SetWindowLister(FakeWindows);
    EXPECT_EQ(dialog.CurrentPage(), kCaptureOptionsPage);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("تسجيل فيلم جديـد"));
    EXPECT_EQ(dialog.findChild<QLabel*>("l_title")->text(), QString::fromUtf8("تسجيل فيلم جديـد"));
    auto* save = dialog.findChild<QPushButton*>("Button1");
    EXPECT_EQ(save->text(), QString::fromUtf8("&حفظ"));
    EXPECT_TRUE(save->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("Button2")->text(), QString::fromUtf8("إلغاء الأمر"));
    page->SetKind(TRecordingSetup::TKind::ProgramWindow);
    // Changing the kind in the page is enough to disable Save: the dialog follows the page's
    // acceptability without being asked to refresh.
    EXPECT_FALSE(save->isEnabled());
    page->findChild<QListWidget*>("windowList")->setCurrentRow(0);
    EXPECT_TRUE(save->isEnabled());

    QSignalSpy help(&dialog, &TFProjectOptions::HelpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toString(), "Movies/Recording_tips_and_tricks");

    // Showing the page lists the windows again and keeps the chosen one.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    EXPECT_TRUE(save->isEnabled());
    // Row 0 was chosen before the dialog was shown, so its rectangle has to survive the new
    // listing. If the choice were lost, Save would be disabled and the click below would do
    // nothing.
    EXPECT_EQ(page->ChosenWindowRect(), QRect(100, 50, 300, 200));
    save->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
}

TEST(RecordingPagesInTheOptionsDialog, FramesIntoTheProjectHaveTheirOwnHeading) {
    TFProjectOptions dialog;
    Host(dialog, new TRecordingSetupPage(TRecordingSetupPage::IntoProject), kCaptureOptionsPage);
    EXPECT_EQ(dialog.findChild<QLabel*>("l_title")->text(), Text("RecordMoreHeading"));
    EXPECT_EQ(dialog.findChild<QLabel*>("l_description")->text(), Text("RecordMoreText"));
    // Nothing has to be chosen on this page first, so it can be accepted as soon as it opens.
    EXPECT_TRUE(dialog.Button1()->isEnabled());
}

TEST(RecordingPagesInTheOptionsDialog, TheOptionsPageHasItsOwnHelpTopic) {
    TFProjectOptions dialog;
    Host(dialog, new TRecordingOptionsPage, kRecordingOptionsPage);
    QSignalSpy help(&dialog, &TFProjectOptions::HelpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toString(), "Movies/Recording_options");
}

}  // namespace
}  // namespace vidlomar
