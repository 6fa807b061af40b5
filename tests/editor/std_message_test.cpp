/*
 * Message box tests that run with nobody at the screen: one goes through the static unattended
 * mode, the others drive a real box through its child widgets, found by object name.
 */
#include "dialogs/std_message.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vidlomar {
namespace {

TEST(StdMessage, UnattendedAnswersWithTheDefaultButtonAndWritesToStderr) {
    TstdMessage::SetUnattended(true);
    ::testing::internal::CaptureStderr();
    const int answer =
        TstdMessage::Show(nullptr, "Title", "Heading", "Some text", {"Yes", "No"}, 1);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The switch is static and would outlast this test, so it goes back before the checks.
    TstdMessage::SetUnattended(false);
    EXPECT_EQ(answer, 1);
    EXPECT_NE(printed.find("Title"), std::string::npos);
    EXPECT_NE(printed.find("Some text"), std::string::npos);
}

TEST(StdMessage, ReturnsThePressedButtonAndTreatsClosingAsTheLast) {
    TstdMessage box(nullptr, "Title", "Heading", "Text", {"OK", "Cancel"});
    EXPECT_EQ(box.findChild<QLabel*>("heading")->text(), "Heading");
    // Queued first because Execute() blocks; the click then runs from its event loop.
    QTimer::singleShot(0, &box, [&box] { box.findChild<QPushButton*>("button0")->click(); });
    EXPECT_EQ(box.Execute(), 0);
    // Closing without a button gives the last index, here 1 of 0 and 1.
    QTimer::singleShot(0, &box, [&box] { box.reject(); });
    EXPECT_EQ(box.Execute(), 1);
}

TEST(StdMessage, OptOutCheckBox) {
    TstdMessage box(nullptr, "T", "", "Text", {"OK"});
    EXPECT_FALSE(box.OptOutChecked());
    box.SetOptOutText("Do not show again");
    box.findChild<QCheckBox*>("optOut")->setChecked(true);
    EXPECT_TRUE(box.OptOutChecked());
}

}  // namespace
}  // namespace vidlomar
