/*
 * Puts a TInvisibleForm, the red frame around a capture area, on an X server and checks its
 * geometry, texts, keys, buttons and mouse handling. Every test builds its own form, places it
 * with SetGeometryPx or ShowAt, acts on it and compares. Qt events are enough for keys and
 * buttons, while the desktop tests click and drag with xdotool so that the server picks the window
 * that gets them. The server follows Qt with a delay, so its rectangles are often waited for.
 * Sizes rest on a frame 2 pixels wide: a 300 by 200 window captures 296 by 196.
 */
#include "invisible_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "qt_x11.h"
#include "record/record_test_support.h"
#include "support/window_manager.h"
#include "x11/x11_window_shape.h"

namespace vidlomar {
namespace {

using testing::kWaitMs;
using testing::Point;
using testing::ServerRect;
using testing::Xdotool;

// The texts are compared whole, so leading and doubled spaces count. On a window with frame lines
// the size text and one of the two hints are joined with nothing between them.
const QString kAutoHint =
    QString::fromUtf8(" أضغط على  ابدأ  لكي يتم تسجيل عملك  بينما تستعمل الفأر ولوحة المفاتيح");
const QString kManualHint = QString::fromUtf8(
    "أضغط زر (ابدأ) ، ثم أضغط مفتاح ( برينت سكرين ) من لوحة المفاتيح لتسجيل عملك");
// %1 is filled first: arg(296).arg(196) starts the text with 296x196, the captured size and not
// the window's.
const QString kSizeFormat = QString::fromUtf8("%1x%2   نافذة الحجم والموقع");
const QString kCustomSizeText = QString::fromUtf8("     بإمكانك تحـديد مقاس ودقــة عملك");

// Returns void because ASSERT_TRUE needs it. A failure leaves only this helper, and the calling
// test runs on, already marked as failed.
void ShowAt(TInvisibleForm& form, QRect geometry) {
    form.SetGeometryPx(geometry.x(), geometry.y(), geometry.width(), geometry.height());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

QString LabelText(TInvisibleForm& form) {
    return form.LabelText();
}

// True if some rectangle covers the point, counted from the window's corner. An empty shape holds
// no point.
bool ShapeHolds(const std::vector<TScreenRect>& shape, QPoint point) {
    for (const TScreenRect& r : shape)
        if (QRect(r.left, r.top, r.widthPx, r.heightPx).contains(point))
            return true;
    return false;
}

// Asks the server, not Qt, which parts of the window take the mouse; clicks outside them go to
// what lies underneath.
std::vector<TScreenRect> InputShapeOf(TInvisibleForm& form) {
    return InputShape(QtX11Connection(), static_cast<xcb_window_t>(form.winId()));
}

TEST(InvisibleForm, HasTheFrameLinesPanelAndGripWhereTheyBelong) {
    TInvisibleForm form;
    ShowAt(form, {100, 100, 400, 300});
    const auto geometryOf = [&form](const char* name) {
        return form.findChild<QWidget*>(name)->geometry();
    };
    // The top and bottom lines take the full width; the side lines fill only the 296 rows between
    // them, so no corner is covered twice: 2 + 296 + 2 = 300.
    EXPECT_EQ(geometryOf("frameTop"), QRect(0, 0, 400, 2));
    EXPECT_EQ(geometryOf("frameBottom"), QRect(0, 298, 400, 2));
    EXPECT_EQ(geometryOf("frameLeft"), QRect(0, 2, 2, 296));
    EXPECT_EQ(geometryOf("frameRight"), QRect(398, 2, 2, 296));
    EXPECT_EQ(geometryOf("instructionPanel"), QRect(10, 10, 218, 99));
    EXPECT_EQ(geometryOf("sizeLabel"), QRect(8, 39, 201, 54));
    EXPECT_EQ(geometryOf("customSizePanel"), QRect(4, 68, 209, 29));
    // The grip ends one pixel short of the right and bottom edges: 383 + 16 = 399 and 282 + 17 =
    // 299.
    EXPECT_EQ(geometryOf("sizeGrip"), QRect(400 - 17, 300 - 18, 16, 17));
    EXPECT_EQ(form.findChild<QWidget*>("frameTop")->palette().color(QPalette::Window),
              QColor(255, 0, 0));
    EXPECT_EQ(form.findChild<QWidget*>("frameBottom")->palette().color(QPalette::Window),
              QColor(0xEC, 0, 0));
    EXPECT_EQ(form.findChild<QToolButton*>("startButton")->text(), QString::fromUtf8("ابدأ"));
    EXPECT_EQ(form.findChild<QToolButton*>("cancelButton")->text(),
              QString::fromUtf8("إلغاء الأمر"));
    EXPECT_EQ(form.findChild<QToolButton*>("tipsButton")->text(), QString::fromUtf8("تلميحات"));
    EXPECT_EQ(form.findChild<QPushButton*>("applyButton")->text(), QString::fromUtf8("&تطبيق"));
    EXPECT_EQ(form.CaptureRect(), QRect(102, 102, 396, 296));
    EXPECT_TRUE(form.Adjusting());
}

struct TLabelCase {
    const char* name;
    bool autoCapture;
    bool fullScreen;
};

class InvisibleFormLabel : public ::testing::TestWithParam<TLabelCase> {};

// The form is never shown, so the text has to follow SetGeometryPx and not the first display. Full
// screen, with HideFrameLines called, leaves the hint alone without a size; otherwise a second
// resize must renew the numbers, 500 by 400 giving 496 by 396.
TEST_P(InvisibleFormLabel, SaysTheSizeAndWhatToPress) {
    const TLabelCase& c = GetParam();
    TInvisibleForm form;
    form.SetAutoCapture(c.autoCapture);
    if (c.fullScreen) {
        form.SetGeometryPx(0, 0, 1280, 1024);
        form.HideFrameLines();
    } else {
        form.SetGeometryPx(50, 60, 300, 200);
    }
    const QString hint = c.autoCapture ? kAutoHint : kManualHint;
    EXPECT_EQ(LabelText(form), c.fullScreen ? hint : kSizeFormat.arg(296).arg(196) + hint);
    if (!c.fullScreen) {
        form.SetGeometryPx(50, 60, 500, 400);
        EXPECT_EQ(LabelText(form), kSizeFormat.arg(496).arg(396) + hint);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InvisibleFormLabel,
                         ::testing::Values(TLabelCase{"AutomaticCapture", true, false},
                                           TLabelCase{"PrintScreenCapture", false, false},
                                           TLabelCase{"FullScreenAutomatic", true, true},
                                           TLabelCase{"FullScreenPrintScreen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the panel open, its own text wins over a change of capture mode. The mode is still
// remembered: after the resize the label ends in the manual hint, chosen while the panel was open.
TEST(InvisibleForm, ALabelOfTheCustomSizePanelStaysWhileItIsOpen) {
    TInvisibleForm form;
    form.SetGeometryPx(50, 60, 300, 200);
    form.OpenCustomSize();
    EXPECT_EQ(LabelText(form), kCustomSizeText);
    EXPECT_EQ(form.findChild<QLineEdit*>("widthEdit")->text(), "296");
    EXPECT_EQ(form.findChild<QLineEdit*>("heightEdit")->text(), "196");
    form.SetAutoCapture(false);
    EXPECT_EQ(LabelText(form), kCustomSizeText);
    // Any resize closes the panel, and the label says the size again.
    form.SetGeometryPx(50, 60, 320, 200);
    // isVisibleTo asks whether the panel would show if the form did; isVisible is false for
    // anything in a form that was never shown.
    EXPECT_FALSE(form.findChild<QWidget*>("customSizePanel")->isVisibleTo(&form));
    EXPECT_EQ(LabelText(form), kSizeFormat.arg(316).arg(196) + kManualHint);
}

// Qt delivers a held-back resize event when a widget is first shown. That one must not close the
// panel as a later resize does.
TEST(InvisibleForm, TheCustomSizeOpenedBeforeShowingStaysOpen) {
    TInvisibleForm form;
    form.SetGeometryPx(50, 60, 300, 200);
    form.OpenCustomSize();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.findChild<QWidget*>("customSizePanel")->isVisible());
}

TEST(InvisibleForm, ThePopUpMenuOpensTheCustomSizePanel) {
    TInvisibleForm form;
    ShowAt(form, {50, 60, 300, 200});
    QString itemText;
    // Queued before the event is sent: itemText is compared straight after sendEvent, so the menu
    // has to run its own event loop inside that call, and this timer is what acts on it there.
    QTimer::singleShot(0, [&itemText] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        itemText = menu->actions().value(0)->text();
        menu->actions().value(0)->trigger();
        // trigger() runs the action but leaves the menu open, and the nested loop ends when the
        // menu closes.
        menu->close();
    });
    QWidget* label = form.findChild<QWidget*>("sizeLabel");
    QContextMenuEvent click(QContextMenuEvent::Mouse, {20, 20}, label->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(label, &click);
    EXPECT_EQ(itemText, QString::fromUtf8("أختر المقاس المطلوب"));
    EXPECT_TRUE(form.findChild<QWidget*>("customSizePanel")->isVisible());
    EXPECT_EQ(LabelText(form), kCustomSizeText);
}

struct TFieldCase {
    const char* name;
    const char* typed;
    const char* normal;
};

class InvisibleFormCustomField : public ::testing::TestWithParam<TFieldCase> {};

// The limits are 64 and 1600: 20 becomes 64 and 5000 becomes 1600, while both limits and 777 stay.
// Letters, or no text at all, become 256.
TEST_P(InvisibleFormCustomField, LeavingTheFieldNormalisesIt) {
    const TFieldCase& c = GetParam();
    TInvisibleForm form;
    ShowAt(form, {50, 60, 300, 200});
    form.OpenCustomSize();
    // A field gets its focus events only in the active window, so without this the leaving of the
    // field would not be noticed.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* width = form.findChild<QLineEdit*>("widthEdit");
    auto* height = form.findChild<QLineEdit*>("heightEdit");
    width->setFocus();
    // OpenCustomSize has filled in 296, which the typed text could otherwise join.
    width->clear();
    QTest::keyClicks(width, QString::fromUtf8(c.typed));
    height->setFocus();
    EXPECT_EQ(width->text(), QString::fromUtf8(c.normal));
}

INSTANTIATE_TEST_SUITE_P(Cases, InvisibleFormCustomField,
                         ::testing::Values(TFieldCase{"BelowTheSmallest", "20", "64"},
                                           TFieldCase{"Letters", "abcd", "256"},
                                           TFieldCase{"AboveTheLargest", "5000", "1600"},
                                           TFieldCase{"Empty", "", "256"},
                                           TFieldCase{"InRange", "777", "777"},
                                           TFieldCase{"TheSmallest", "64", "64"},
                                           TFieldCase{"TheLargest", "1600", "1600"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields mean the captured size and the frame adds 4: 640 gives 644, and 9 is raised to 64 and
// gives 68. The corner stays at (50, 60), and the label names the captured 640 by 64.
TEST(InvisibleForm, ApplySizesTheWindowToTheFieldsPlusTheFrame) {
    TInvisibleForm form;
    ShowAt(form, {50, 60, 300, 200});
    form.OpenCustomSize();
    auto* width = form.findChild<QLineEdit*>("widthEdit");
    auto* height = form.findChild<QLineEdit*>("heightEdit");
    width->setText("640");
    height->setText("9");  // Apply takes the normalised value too
    QTest::mouseClick(form.findChild<QPushButton*>("applyButton"), Qt::LeftButton);
    EXPECT_EQ(form.geometry(), QRect(50, 60, 644, 68));
    EXPECT_FALSE(form.findChild<QWidget*>("customSizePanel")->isVisibleTo(&form));
    EXPECT_EQ(LabelText(form), kSizeFormat.arg(640).arg(64) + kAutoHint);
    EXPECT_TRUE(
        QTest::qWaitFor([&form] { return ServerRect(form).size() == QSize(644, 68); }, kWaitMs));
}

// Here 64 is the least for the whole window. In the panel's fields it is the least for the
// captured area, which makes a window of 68.
TEST(InvisibleForm, ResizingBelowTheSmallestLeavesSixtyFourSquare) {
    TInvisibleForm form;
    form.SetGeometryPx(50, 60, 10, 10);
    EXPECT_EQ(form.size(), QSize(64, 64));
    EXPECT_EQ(form.findChild<QWidget*>("sizeGrip")->geometry(), QRect(64 - 17, 64 - 18, 16, 17));
}

struct TKeyCase {
    const char* name;
    QRect start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QRect end;
};

class InvisibleFormKeys : public ::testing::TestWithParam<TKeyCase> {};

// Plain keys move and Shift sizes. Moves stop one pixel short of the screen edge: x 1 does not go
// left, and 979 + 300 = 1279 does not go right. Narrowing stops at 129, so 130 loses a pixel and
// 129 does not; widening stops at the screen's 1280.
TEST_P(InvisibleFormKeys, MoveOrSizeByOnePixelWithinTheRules) {
    const TKeyCase& c = GetParam();
    TInvisibleForm form;
    ShowAt(form, c.start);
    // Created after the form is placed, so that signals from the placing are not counted.
    QSignalSpy moved(&form, &TInvisibleForm::CaptureMoved);
    QTest::keyClick(&form, c.key, c.modifiers);
    EXPECT_EQ(form.geometry(), c.end);
    // A move tells the capture area's origin, not the window's: a window at (9, 10) is reported as
    // (11, 12). For keys that only size or do nothing, the signal is not checked.
    if (c.end.topLeft() != c.start.topLeft()) {
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved.at(0).at(0).toPoint(), c.end.topLeft() + QPoint(2, 2));
    }
    EXPECT_TRUE(QTest::qWaitFor([&form, &c] { return ServerRect(form) == c.end; }, kWaitMs));
}

// The test screen is 1280 × 1024.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvisibleFormKeys,
    ::testing::Values(
        TKeyCase{"LeftMoves", {10, 10, 300, 200}, Qt::Key_Left, {}, {9, 10, 300, 200}},
        TKeyCase{"LeftAtLeftOneStays", {1, 10, 300, 200}, Qt::Key_Left, {}, {1, 10, 300, 200}},
        TKeyCase{"RightMoves", {10, 10, 300, 200}, Qt::Key_Right, {}, {11, 10, 300, 200}},
        TKeyCase{"RightToTheScreenEdgeStays",
                 {979, 10, 300, 200},
                 Qt::Key_Right,
                 {},
                 {979, 10, 300, 200}},
        TKeyCase{"UpAtTopOneStays", {10, 1, 300, 200}, Qt::Key_Up, {}, {10, 1, 300, 200}},
        TKeyCase{"DownMoves", {10, 10, 300, 200}, Qt::Key_Down, {}, {10, 11, 300, 200}},
        TKeyCase{
            "DownToTheScreenEdgeStays", {10, 823, 300, 200}, Qt::Key_Down, {}, {10, 823, 300, 200}},
        TKeyCase{"ShiftLeftNarrows",
                 {10, 10, 300, 200},
                 Qt::Key_Left,
                 Qt::ShiftModifier,
                 {10, 10, 299, 200}},
        TKeyCase{"ShiftLeftOn129WideStays",
                 {10, 10, 129, 200},
                 Qt::Key_Left,
                 Qt::ShiftModifier,
                 {10, 10, 129, 200}},
        TKeyCase{"ShiftLeftOn130WideNarrows",
                 {10, 10, 130, 200},
                 Qt::Key_Left,
                 Qt::ShiftModifier,
                 {10, 10, 129, 200}},
        TKeyCase{"ShiftRightWidens",
                 {10, 10, 300, 200},
                 Qt::Key_Right,
                 Qt::ShiftModifier,
                 {10, 10, 301, 200}},
        TKeyCase{"ShiftRightAsWideAsTheScreenStays",
                 {0, 10, 1280, 200},
                 Qt::Key_Right,
                 Qt::ShiftModifier,
                 {0, 10, 1280, 200}},
        TKeyCase{"ShiftUpOn129HighStays",
                 {10, 10, 300, 129},
                 Qt::Key_Up,
                 Qt::ShiftModifier,
                 {10, 10, 300, 129}},
        TKeyCase{"ShiftDownHeightens",
                 {10, 10, 300, 200},
                 Qt::Key_Down,
                 Qt::ShiftModifier,
                 {10, 10, 300, 201}},
        TKeyCase{"ControlLeftMovesLikeLeft",
                 {10, 10, 300, 200},
                 Qt::Key_Left,
                 Qt::ControlModifier,
                 {9, 10, 300, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// One key would move and the other would size, both well within the limits, so HideAdjusting is
// what must stop them.
TEST(InvisibleForm, KeysDoNothingOnceThePanelIsHidden) {
    TInvisibleForm form;
    ShowAt(form, {10, 10, 300, 200});
    form.HideAdjusting();
    QTest::keyClick(&form, Qt::Key_Left);
    QTest::keyClick(&form, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form.geometry(), QRect(10, 10, 300, 200));
}

// The rectangle is handed over in screen pixels with the frame taken off: 100 + 2 = 102 for the
// corner, 400 - 4 = 396 for the width.
TEST(InvisibleForm, StartHidesThePanelAndGripAndHandsOverTheCaptureRect) {
    TInvisibleForm form;
    ShowAt(form, {100, 100, 400, 300});
    QSignalSpy started(&form, &TInvisibleForm::StartClicked);
    QTest::mouseClick(form.findChild<QToolButton*>("startButton"), Qt::LeftButton);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toRect(), QRect(102, 102, 396, 296));
    EXPECT_FALSE(form.Adjusting());
    EXPECT_FALSE(form.findChild<QWidget*>("sizeGrip")->isVisible());
    // Only the four lines are left of the window, on the server too.
    const std::vector<TScreenRect> shape = InputShapeOf(form);
    // Points count from the window's corner: these two lie on the top and right lines.
    EXPECT_TRUE(ShapeHolds(shape, {1, 1}));
    EXPECT_TRUE(ShapeHolds(shape, {399, 150}));
    EXPECT_FALSE(ShapeHolds(shape, {50, 50}));    // where the panel was
    EXPECT_FALSE(ShapeHolds(shape, {390, 290}));  // where the grip was
}

// Tips leaves the form working, so Cancel can be clicked after it. Cancelling must also stop
// topTimer.
TEST(InvisibleForm, CancelAndTipsTellTheSession) {
    TInvisibleForm form;
    ShowAt(form, {100, 100, 400, 300});
    QSignalSpy cancelled(&form, &TInvisibleForm::CancelClicked);
    QSignalSpy help(&form, &TInvisibleForm::HelpRequested);
    QTest::mouseClick(form.findChild<QToolButton*>("tipsButton"), Qt::LeftButton);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toString(), "Movies/Recording_tips_and_tricks");
    QTest::mouseClick(form.findChild<QToolButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(form.findChild<QTimer*>("topTimer")->isActive());
}

// Without frame lines there is no border to take off, so the captured area is all of 1280 by 1024.
// Before Start the panel takes clicks and the corner does not; afterwards the input shape is empty
// and clicks go through everywhere.
TEST(InvisibleForm, FullScreenCapturesTheWholeWindowAndAfterStartTakesNoClick) {
    TInvisibleForm form;
    form.HideFrameLines();
    ShowAt(form, {0, 0, 1280, 1024});
    EXPECT_EQ(form.CaptureRect(), QRect(0, 0, 1280, 1024));
    EXPECT_TRUE(form.Adjusting());
    EXPECT_EQ(form.findChild<QWidget*>("instructionPanel")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(ShapeHolds(InputShapeOf(form), {50, 50}));
    EXPECT_FALSE(ShapeHolds(InputShapeOf(form), {1, 1}));
    QTest::mouseClick(form.findChild<QToolButton*>("startButton"), Qt::LeftButton);
    EXPECT_TRUE(InputShapeOf(form).empty());
}

// With and without a window manager: the manager reparents the window into a
// frame of its own, which must let the clicks through too.
class InvisibleFormDesktop : public ::testing::TestWithParam<bool> {
  protected:
    // The manager runs before a test opens its first window, and the fixture holds it until the
    // test's own windows are gone. If it does not run, the test body is skipped.
    void SetUp() override {
        if (GetParam()) {
            manager_ = std::make_unique<testing::WindowManager>(std::getenv("DISPLAY"));
            ASSERT_TRUE(manager_->Running());
        }
    }
    std::unique_ptr<testing::WindowManager> manager_;
};

TEST_P(InvisibleFormDesktop, ClicksInsideTheFrameReachTheWindowUnderneath) {
    testing::TClickCounter below({200, 200, 500, 400}, "Below");
    ASSERT_TRUE(below.WaitExposed());
    // Read back and not assumed, since a manager may have put the window elsewhere.
    const QRect belowRect = below.ScreenRect();
    TInvisibleForm form;
    // A manager places a new window where it likes; once shown it goes where it is put.
    ShowAt(form, {0, 0, 600, 500});
    // With the lower window at (200, 200) the frame is at (150, 150) and reaches 50 pixels beyond
    // it on each side.
    const QRect frame(belowRect.topLeft() - QPoint(50, 50), QSize(600, 500));
    form.SetGeometryPx(frame.x(), frame.y(), frame.width(), frame.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ServerRect(form) == frame; }, kWaitMs));

    // On the panel the window takes the click itself.
    QSignalSpy help(&form, &TInvisibleForm::HelpRequested);
    QWidget* tips = form.findChild<QWidget*>("tipsButton");
    const QPoint onTips = frame.topLeft() + tips->mapTo(&form, tips->rect().center());
    ASSERT_TRUE(Xdotool("mousemove " + Point(onTips.x(), onTips.y()) + " click 1"));
    ASSERT_TRUE(QTest::qWaitFor([&help] { return help.count() == 1; }, kWaitMs));
    // No press below means something only once the tips click has arrived, hence the wait before
    // it.
    EXPECT_EQ(below.Presses(), 0);

    // Inside the frame, away from the panel, the window below gets it.
    const QPoint inside = frame.center() + QPoint(100, 100);
    // For a frame at (150, 150) the point is (549, 499), or (399, 349) from the frame's corner:
    // clear of panel, lines and grip, yet still over the lower window.
    ASSERT_TRUE(belowRect.contains(inside)) << belowRect << " " << frame;
    EXPECT_FALSE(ShapeHolds(InputShapeOf(form), inside - frame.topLeft()));
    ASSERT_TRUE(Xdotool("mousemove " + Point(inside.x(), inside.y()) + " click 1"));
    EXPECT_TRUE(QTest::qWaitFor([&below] { return below.Presses() == 1; }, kWaitMs));
}

// Drags with the mouse: the pointer goes down on `from`, moves on until the
// window follows (a manager starts its move when it has the request) and
// comes up at `to`.
void Drag(QPoint from, QPoint to, const std::function<bool()>& followed) {
    ASSERT_TRUE(Xdotool("mousemove " + Point(from.x(), from.y()) + " mousedown 1"));
    int wiggle = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The pointer alternates between two columns so that each poll is a real movement; set
            // again on the same spot, it would give the window nothing to follow.
            Xdotool("mousemove " + Point(to.x() + (wiggle++ % 2), to.y()));
            return followed();
        },
        kWaitMs));
    ASSERT_TRUE(Xdotool("mousemove " + Point(to.x(), to.y()) + " mouseup 1"));
}

TEST_P(InvisibleFormDesktop, DraggingAFrameLineMovesTheWindowAndTellsTheNewOrigin) {
    TInvisibleForm form;
    std::vector<bool> hookCalls;
    form.SetMouseWatchHook([&hookCalls](bool watching) { hookCalls.push_back(watching); });
    ShowAt(form, {300, 300, 400, 300});
    const QRect start = ServerRect(form);
    QSignalSpy moved(&form, &TInvisibleForm::CaptureMoved);
    const QPoint from = start.topLeft() + QPoint(200, 0);  // on the top line
    const QPoint to = from + QPoint(-150, -100);
    Drag(from, to, [&] { return ServerRect(form).y() < start.y() - 50; });
    ASSERT_TRUE(QTest::qWaitFor([&moved] { return moved.count() == 1; }, kWaitMs));
    const QRect end = ServerRect(form);
    // One pixel of slack, as much as the wiggle in Drag.
    EXPECT_NEAR(end.x(), start.x() - 150, 1);
    EXPECT_NEAR(end.y(), start.y() - 100, 1);
    EXPECT_EQ(end.size(), start.size());
    EXPECT_EQ(moved.at(0).at(0).toPoint(), end.topLeft() + QPoint(2, 2));
    // The hook gets false first and true last, so mouse watching is off during the drag and on
    // again afterwards. It was set before ShowAt, so showing the form must not call it.
    EXPECT_EQ(hookCalls, (std::vector<bool>{false, true}));
}

TEST_P(InvisibleFormDesktop, TheGripSizesTheWindowNoSmallerThanSixtyFourSquare) {
    TInvisibleForm form;
    form.SetAutoCapture(false);
    std::vector<bool> hookCalls;
    form.SetMouseWatchHook([&hookCalls](bool watching) { hookCalls.push_back(watching); });
    ShowAt(form, {300, 300, 400, 300});
    const QRect start = ServerRect(form);
    QSignalSpy moved(&form, &TInvisibleForm::CaptureMoved);
    QWidget* grip = form.findChild<QWidget*>("sizeGrip");
    const QPoint from = start.topLeft() + grip->geometry().center();
    // Ten pixels from the corner asks for far less than 64, so the drag has to end on the limit
    // with the corner unmoved.
    const QPoint to = start.topLeft() + QPoint(10, 10);
    Drag(from, to, [&] { return ServerRect(form).width() < 100; });
    ASSERT_TRUE(QTest::qWaitFor([&moved] { return moved.count() == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form.size() == QSize(64, 64); }, kWaitMs));
    EXPECT_EQ(ServerRect(form), QRect(start.topLeft(), QSize(64, 64)));
    EXPECT_EQ(LabelText(form), kSizeFormat.arg(60).arg(60) + kManualHint);
    // Automatic capture is off: the mouse watching is left alone.
    EXPECT_TRUE(hookCalls.empty());
}

// Another program's window opened over the frame is covered again by it once
// the frame's window has lost the focus, so the frame lines stay visible.
TEST_P(InvisibleFormDesktop, AWindowOpenedOverTheFrameGoesBelowItAgain) {
    TInvisibleForm form;
    ShowAt(form, {100, 100, 400, 300});
    testing::TClickCounter over({150, 150, 200, 150}, "Over");
    ASSERT_TRUE(over.WaitExposed());
    xcb_connection_t* x11 = QtX11Connection();
    const auto formWindow = static_cast<xcb_window_t>(form.winId());
    // The form may come back on top only after a while, so both indexes are read anew at each try;
    // the higher one is nearer the top.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return testing::StackingIndex(x11, formWindow) >
                   testing::StackingIndex(x11, over.Window());
        },
        kWaitMs))
        << testing::StackingIndex(x11, formWindow) << " "
        << testing::StackingIndex(x11, over.Window());
}

INSTANTIATE_TEST_SUITE_P(Desktops, InvisibleFormDesktop, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "WithWindowManager" : "Bare");
                         });

}  // namespace
}  // namespace vidlomar
