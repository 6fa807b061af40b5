/*
 * Drives the frame canvas with simulated mouse and key events and checks that three things agree:
 * what the canvas shows, what the project's rows hold and which edits were recorded. An event
 * changes a box or pointer on the canvas, the controller writes it to the row, and the fixture
 * counts the edits and keeps their merge keys. Other tests rewrite files or rows behind the canvas
 * and check that the next opening shows the new state. The last test does without the fixture and
 * looks at the canvas inside a complete main window.
 */
#include "main_window/canvas_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/canvas_fixture.h"
#include "app/demo_project.h"
#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "command_line/command_line.h"
#include "engine/frame_operations.h"
#include "framefiles/frame_picture_file.h"
#include "fs/file_bytes.h"
#include "main_window/main_window.h"
#include "rtf/rich_text.h"

namespace vidlomar {
namespace {

// Each test starts with frame 2 of a three-frame project open. Its four boxes are, in order, a
// highlight, a caption, an image and a click box; the tests refer to them by index through NameOf.
class CanvasControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas.controller->OpenFrame(2);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use indices
        // 0 to 3 without checking.
        ASSERT_EQ(Canvas().Boxes().size(), 4u);
    }
    TFrameCanvas& Canvas() { return canvas.controller->Canvas(); }
    QString NameOf(size_t index) { return Canvas().Boxes().at(index)->Name(); }
    // The view point of frame pixel `at`.
    QPoint ViewPoint(QPointF at) { return Canvas().mapFromScene(at); }
    // Drags with the left button between two points given in frame pixels. Each point is mapped to
    // the view when it is used, so the same numbers work at any zoom and scroll position. The stop
    // halfway gives the canvas more than one move, as a real drag does.
    void Drag(QPointF from, QPointF to) {
        QWidget* viewport = Canvas().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, ViewPoint(from));
        QTest::mouseMove(viewport, ViewPoint((from + to) / 2));
        QTest::mouseMove(viewport, ViewPoint(to));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, ViewPoint(to));
    }
    // At 100 % one frame pixel is one view pixel, so the drags in the tests land exactly on the
    // numbers they name. The zoom is set after the window is on screen and has its final layout.
    void ShowAt100() {
        canvas.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas.window));
        Canvas().SetZoom(1.0);
    }

    testing::CanvasFixture canvas;
};

// Compares the boxes with the rows of frame 2, then opens a frame without objects and one that
// does not exist.
TEST_F(CanvasControllerTest, OpenFrameShowsOneBoxPerObjectRowWhereTheRowSays) {
    EXPECT_EQ(canvas.pages->currentWidget(), canvas.editorPage);
    EXPECT_EQ(canvas.controller->OpenFrameNumber(), 2);
    EXPECT_EQ(canvas.window.windowTitle(), QString::fromUtf8("P - إطـار 2  من  3 "));
    EXPECT_EQ(Canvas().FrameSize(), QSize(testing::kCanvasFrameWidth, testing::kCanvasFrameHeight));
    // A hint is the object's name and its size in pixels. The order here is the order of the
    // boxes.
    const QStringList hints = {"HighlightBox 1 (80x50)",
                               QString::fromUtf8("تسمية توضيحية 1 (160x60)"),
                               QString::fromUtf8("صورة 1 (40x30)"), "ClickBox 1 (60x40)"};
    for (size_t i = 0; i < Canvas().Boxes().size(); ++i) {
        const TRectBox* box = Canvas().Boxes()[i];
        SCOPED_TRACE(box->Name().toStdString());
        EXPECT_EQ(box->Rect(), canvas.RowRect(box->Name()));
        EXPECT_EQ(box->HintText(), hints[static_cast<int>(i)]);
    }
    // The pointer comes from frame 1's position to this frame's.
    EXPECT_TRUE(Canvas().Pointers().visible);
    EXPECT_EQ(Canvas().Pointers().start, QPoint(60, 30));
    EXPECT_EQ(Canvas().Pointers().end, QPoint(170, 85));

    // The first frame has no earlier one for the pointer to come from, so no pointers are shown.
    canvas.controller->OpenFrame(1);
    EXPECT_TRUE(Canvas().Boxes().empty());
    EXPECT_FALSE(Canvas().Pointers().visible);
    canvas.controller->OpenFrame(9);
    // The project has three frames. Asking for the ninth leaves no frame open, which reads as 0.
    EXPECT_EQ(canvas.controller->OpenFrameNumber(), 0);
}

// Each case starts from the rectangle the one before it left, so their order matters.
TEST_F(CanvasControllerTest, DragsMoveAndSizeBoxesIntoTheirRowsOneEditEach) {
    ShowAt100();
    const QString highlight = NameOf(0);
    // The highlight starts at 150,100 with size 80x50. The first drag moves it by 30,20 to
    // 180,120. Its corner is then at 260,170, and pulling that by 20,10 gives 100x60. The left
    // handle, halfway down the edge at 180,150, goes 10 to the left: x becomes 170 and the width
    // 110, while the right edge stays. The last drag asks for 400 to the right but stops at 210,
    // where 210 + 110 reaches the frame's width of 320.
    const struct {
        const char* label;
        QPointF from;
        QPointF to;
        QRect expected;
    } cases[] = {
        {"move from inside", {190, 125}, {220, 145}, {180, 120, 80, 50}},
        {"bottom-right handle", {260, 170}, {280, 180}, {180, 120, 100, 60}},
        {"left handle", {180, 150}, {170, 150}, {170, 120, 110, 60}},
        {"dragged off the frame stays inside", {200, 140}, {600, 140}, {210, 120, 110, 60}},
    };
    int drags = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Drag(c.from, c.to);
        ++drags;
        EXPECT_EQ(Canvas().FocusedName(), highlight);
        EXPECT_EQ(Canvas().Box(highlight)->Rect(), c.expected);
        EXPECT_EQ(canvas.RowRect(highlight), c.expected);
        // A drag is one edit however many moves it had.
        EXPECT_EQ(canvas.editsRecorded, drags);
    }
    EXPECT_GT(canvas.modifiedMarks, 0);
    // A click that moves nothing records nothing.
    Drag({230, 140}, {230, 140});
    EXPECT_EQ(canvas.editsRecorded, drags);
    // Drags never merge.
    for (const QString& key : canvas.mergeKeys)
        EXPECT_TRUE(key.isEmpty());
}

// Arrow keys move the focused box by one pixel, and with Shift they change its size: Right makes
// it wider, Up makes it lower. The other keys are answered with signals that ask for something to
// be done.
TEST_F(CanvasControllerTest, KeysMoveSizeWalkAndAskForTheFocusedBox) {
    ShowAt100();
    QSignalSpy activated(canvas.controller.get(), &TCanvasController::ObjectActivated);
    QSignalSpy step(canvas.controller.get(), &TCanvasController::StepRequested);
    QSignalSpy deleted(canvas.controller.get(), &TCanvasController::DeleteRequested);
    const QString highlight = NameOf(0);
    canvas.controller->FocusObject(highlight);
    Canvas().setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QRect expected;
    } cases[] = {
        {Qt::Key_Right, {}, {151, 100, 80, 50}},
        {Qt::Key_Up, {}, {151, 99, 80, 50}},
        {Qt::Key_Left, {}, {150, 99, 80, 50}},
        {Qt::Key_Down, {}, {150, 100, 80, 50}},
        {Qt::Key_Right, Qt::ShiftModifier, {150, 100, 81, 50}},
        {Qt::Key_Up, Qt::ShiftModifier, {150, 100, 81, 49}},
    };
    for (const auto& c : cases) {
        QTest::keyClick(&Canvas(), c.key, c.modifiers);
        EXPECT_EQ(canvas.RowRect(highlight), c.expected) << c.key;
        EXPECT_EQ(Canvas().Box(highlight)->Rect(), c.expected) << c.key;
    }
    // Every key press is recorded as an edit of its own; joining them into one undo step is left
    // to the merge key.
    EXPECT_EQ(canvas.editsRecorded, 6);
    // One run of keys on one box: the edits may merge into one step.
    ASSERT_EQ(canvas.mergeKeys.size(), 6u);
    // An empty key means "do not merge", as for drags, so six equal keys prove nothing unless the
    // first has text.
    EXPECT_FALSE(canvas.mergeKeys[0].isEmpty());
    EXPECT_EQ(std::count(canvas.mergeKeys.begin(), canvas.mergeKeys.end(), canvas.mergeKeys[0]), 6);

    QTest::keyClick(&Canvas(), Qt::Key_Tab);
    EXPECT_EQ(canvas.controller->FocusedObjectName(), NameOf(1));
    // Another box is another run; back on the first, a new one.
    QTest::keyClick(&Canvas(), Qt::Key_Down);
    canvas.controller->FocusObject(highlight);
    QTest::keyClick(&Canvas(), Qt::Key_Up);
    ASSERT_EQ(canvas.mergeKeys.size(), 8u);
    // Edits 6 and 7 are the one on the second box and the first one after coming back. The return
    // gets a new key although the box is the same, so undo does not join the two runs across the
    // edit between them.
    EXPECT_NE(canvas.mergeKeys[6], canvas.mergeKeys[0]);
    EXPECT_NE(canvas.mergeKeys[7], canvas.mergeKeys[0]);
    EXPECT_NE(canvas.mergeKeys[7], canvas.mergeKeys[6]);
    QTest::keyClick(&Canvas(), Qt::Key_Tab);
    // The Tab above went from box 0 to 1; three more go to 2, 3 and back to 0.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&Canvas(), Qt::Key_Tab);
    EXPECT_EQ(canvas.controller->FocusedObjectName(), highlight);  // wrapped

    QTest::keyClick(&Canvas(), Qt::Key_Return);
    QTest::keyClick(&Canvas(), Qt::Key_PageDown);
    QTest::keyClick(&Canvas(), Qt::Key_PageUp);
    QTest::keyClick(&Canvas(), Qt::Key_Delete);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toString(), highlight);
    // Page Down asks for the next frame and Page Up for the previous one, as steps of 1 and -1.
    ASSERT_EQ(step.count(), 2);
    EXPECT_EQ(step[0][0].toInt(), 1);
    EXPECT_EQ(step[1][0].toInt(), -1);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted[0][0].toString(), highlight);
}

// The end pointer belongs to the open frame's row, and the start pointer to the row of the frame
// before. Dragging either must write to its own frame alone.
TEST_F(CanvasControllerTest, DraggedPointersGoIntoTheirFramesRowsInsideTheFrame) {
    ShowAt100();
    // Reads the rows through the engine and not the canvas, so that a pointer moved only on screen
    // is noticed.
    const auto position = [this](int frameNumber) {
        TFrameOperations& operations = canvas.engine.Operations();
        return QPoint(operations.FrameValueAsInteger(frameNumber, TFrameSelector::MouseX),
                      operations.FrameValueAsInteger(frameNumber, TFrameSelector::MouseY));
    };
    // Held inside the arrow, a few pixels from its tip.
    const QPoint grip(3, 8);
    // The pointer's position is the point of release minus the grip: 250,200 gives 247,192.
    // Released at 1,2 it would be at -2,-6 and is held at 0,0. Released on the last pixel,
    // 319,239, it gives 316,231 and needs no correction.
    const struct {
        const char* label;
        bool end;
        QPoint to;  // where the grip is let go
        int frameNumber;
        QPoint expected;
    } cases[] = {
        {"the end pointer is this frame's", true, {250, 200}, 2, {247, 192}},
        {"the start pointer is the previous frame's", false, {40, 60}, 1, {37, 52}},
        {"near the corner it stays inside", true, {1, 2}, 2, {0, 0}},
        {"on the last pixel", true, {319, 239}, 2, {316, 231}},
    };
    int edits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Taken from where the pointer is now, since the cases before may have moved it.
        const QPoint from = (c.end ? Canvas().Pointers().end : Canvas().Pointers().start) + grip;
        EXPECT_EQ(Canvas().PointerAt(ViewPoint(from)),
                  c.end ? TCanvasPointer::End : TCanvasPointer::Start);
        Drag(from, c.to);
        EXPECT_EQ(position(c.frameNumber), c.expected);
        EXPECT_EQ(c.end ? Canvas().Pointers().end : Canvas().Pointers().start, c.expected);
        EXPECT_EQ(canvas.editsRecorded, ++edits);
    }
    EXPECT_GT(canvas.modifiedMarks, 0);
    EXPECT_EQ(position(3), QPoint(220, 110));  // untouched

    // Let go off the picture: nothing changes and it shows where it was.
    const QPoint end = Canvas().Pointers().end;
    // The frame is 320 wide, so x 330 is outside it. A pointer released there goes back and
    // records no edit, unlike a box, which is held at the edge.
    Drag(end + grip, {330, 100});
    EXPECT_EQ(position(2), end);
    EXPECT_EQ(Canvas().Pointers().end, end);
    EXPECT_EQ(Canvas().PointerAt(ViewPoint(end + grip)), TCanvasPointer::End);
    EXPECT_EQ(canvas.editsRecorded, edits);
    // The boxes keep their rows.
    for (const TRectBox* box : Canvas().Boxes())
        EXPECT_EQ(box->Rect(), canvas.RowRect(box->Name()));
}

// What a step finds ready must be what the files and rows say now.
TEST_F(CanvasControllerTest, PicturesReadAheadAndCaptionsKeptNeverShowAnOldState) {
    ShowAt100();
    const auto shownPixel = [this] {
        // A point near the lower left corner that no object of frame 2 covers, so it shows the
        // frame's own picture.
        return canvas.controller->RenderedFrame(false).pixel(5, 230);
    };
    // Frame 3's picture was read ahead while frame 2 showed; it is rewritten
    // (as an undo or a replaced picture rewrites it) before the step.
    TBitmap white(testing::kCanvasFrameWidth, testing::kCanvasFrameHeight, 24);
    // With 24 bits a pixel, every byte at 250 makes each pixel the grey 250, which none of the
    // project's pictures has at the point read.
    std::fill(white.Pixels.begin(), white.Pixels.end(), 250);
    WriteFramePictureFile(canvas.frameFiles.FramePicturePath(3), white);
    canvas.controller->OpenFrame(3);
    EXPECT_EQ(shownPixel(), qRgb(250, 250, 250));
    // Frame 2's neighbours were read ahead the same way: unchanged, shown.
    canvas.controller->OpenFrame(2);
    EXPECT_EQ(shownPixel(), qRgb(170, 170, 170));
    canvas.controller->OpenFrame(1);
    EXPECT_EQ(shownPixel(), qRgb(60, 60, 60));

    // The caption drawn on frame 2 is kept: opened again, it is not drawn
    // again and looks the same.
    canvas.controller->OpenFrame(2);
    const QString caption = NameOf(1);
    const QImage drawn = Canvas().Box(caption)->Picture()->Object().picture;
    // Two null pictures would compare as equal below and prove nothing.
    ASSERT_FALSE(drawn.isNull());
    const int rendered = canvas.controller->CaptionsRendered();
    canvas.controller->OpenFrame(1);
    canvas.controller->OpenFrame(2);
    // The count shows that the kept picture was used. Equal pictures alone would not, as drawing
    // again gives the same result.
    EXPECT_EQ(canvas.controller->CaptionsRendered(), rendered);
    EXPECT_EQ(Canvas().Box(caption)->Picture()->Object().picture, drawn);

    // Another text, another size or its style file rewritten: drawn anew.
    const auto edit = [this, &caption](const std::function<void()>& change) {
        // Finds the caption's row by its name among the rows of the open frame, as the fields act
        // on the current row.
        for (canvas.frames.First(); !canvas.frames.Eof(); canvas.frames.Next()) {
            if (canvas.frames.Field(TFrameField::Name).AsString() == caption.toStdString())
                break;
        }
        canvas.frames.Edit();
        change();
        canvas.frames.Post();
        // The change goes around the controller, which sees it only when the frame is loaded
        // again.
        canvas.controller->ReloadFrame();
    };
    TTextStyle style;
    style.FontName = "Tahoma";
    style.SizeHalfPoints = 20;
    TCaption other;
    other.RichText = RichTextFromPlain("Another text", style, TParagraphAlign::Left);
    // Only the text changes here and the size stays, so a kept picture told apart by size alone
    // would be caught.
    edit([&] { canvas.frames.Field(TFrameField::Description).SetBytes(other.SaveToBlob()); });
    EXPECT_EQ(canvas.controller->CaptionsRendered(), rendered + 1);
    const QImage retyped = Canvas().Box(caption)->Picture()->Object().picture;
    EXPECT_NE(retyped, drawn);
    edit([&] { canvas.frames.Field(TFrameField::Width).SetInteger(200); });
    EXPECT_EQ(canvas.controller->CaptionsRendered(), rendered + 2);
    // The caption was 160 wide. The picture must be drawn at the new width and not stretched from
    // the old one.
    EXPECT_EQ(Canvas().Box(caption)->Picture()->Object().picture.width(), 200);
    const std::string styleFile = canvas.engine.Folders().ImagesFolder() + "windows1.bmp";
    const std::string styleBytes = ReadFileBytes(styleFile);
    // Writes back the same bytes. The caption is drawn again even so: rewriting the file is
    // enough, whatever it holds.
    WriteFileAtomically(styleFile, styleBytes);
    canvas.controller->ReloadFrame();
    EXPECT_EQ(canvas.controller->CaptionsRendered(), rendered + 3);
}

// Zoom belongs to the view. Rectangles stay in frame pixels at every zoom and nothing is marked as
// modified.
TEST_F(CanvasControllerTest, ZoomChangesTheViewNeverTheRows) {
    ShowAt100();
    const QString highlight = NameOf(0);
    const QRect before = canvas.RowRect(highlight);
    for (const double zoom : {2.0, 0.5, 1.0}) {
        Canvas().SetZoom(zoom);
        EXPECT_EQ(Canvas().Zoom(), zoom);
        EXPECT_EQ(canvas.RowRect(highlight), before);
        EXPECT_EQ(Canvas().Box(highlight)->Rect(), before);
    }
    EXPECT_EQ(canvas.modifiedMarks, 0);
    // At 200 % a drag of 20 screen pixels moves the box by 10 frame pixels.
    Canvas().SetZoom(2.0);
    // Mapped after the zoom is set, as the same frame point lies elsewhere in the view at 200 %.
    // The events are sent directly because Drag takes frame pixels, and this test needs view
    // pixels.
    const QPoint from = ViewPoint({190, 125});
    QWidget* viewport = Canvas().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(20, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(20, 0));
    EXPECT_EQ(canvas.RowRect(highlight), before.translated(10, 0));
    // Ctrl + 0 fits a frame smaller than the view at 100 %.
    QTest::keyClick(&Canvas(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(Canvas().FitsWindow());
    // Fitting does not enlarge a small frame: it stops at 100 %.
    EXPECT_EQ(Canvas().Zoom(), 1.0);
}

// Reads single pixels at points chosen inside one object each, or outside them all, and compares
// them with the known greys of the pictures.
TEST_F(CanvasControllerTest, RenderedFrameShowsTheObjectsAsTheMovieDrawsThem) {
    const QImage frame = canvas.controller->RenderedFrame(false);
    ASSERT_EQ(frame.size(), QSize(testing::kCanvasFrameWidth, testing::kCanvasFrameHeight));
    // The screen of frame 2 is grey 170; the image's picture grey 90.
    EXPECT_EQ(frame.pixel(5, 230), qRgb(170, 170, 170));
    EXPECT_EQ(frame.pixel(260, 165), qRgb(90, 90, 90));
    // The highlight's fill 0x00E0FF (BGR) at half opacity over grey 170.
    const QRgb fill = frame.pixel(190, 125);
    // In BGR order 0x00E0FF is red 255, green 224 and blue 0. Half of each with half of 170 gives
    // about 212, 197 and 85; the margin of 2 allows for rounding.
    EXPECT_NEAR(qRed(fill), (255 + 170) / 2, 2);
    EXPECT_NEAR(qGreen(fill), (224 + 170) / 2, 2);
    EXPECT_NEAR(qBlue(fill), 170 / 2, 2);
    // The click box is not drawn in the movie's picture of the frame.
    EXPECT_EQ(frame.pixel(60, 170), qRgb(170, 170, 170));
}

}  // namespace
}  // namespace vidlomar

namespace vidlomar {
namespace {

// Opens a frame in the real main window, where the canvas must sit on the editor page, and tries
// the zoom keys. The demo project has two frames of 64x48.
TEST(MainWindowCanvas, OpenFrameShowsTheCanvasOnTheEditorPage) {
    testing::TempFolder folder;
    ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    const std::string file = testing::WriteDemoProject(folder.File("home"));
    {
        // The block ends the window's life before the environment variables are removed and the
        // temporary folder goes away.
        TCommandLine line({});
        TMainWindow window(line);
        ASSERT_TRUE(window.OpenProject(QString::fromStdString(file)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Canvas().OpenFrame(2);
        EXPECT_EQ(window.Ui().pages->currentWidget(), window.Ui().editorPage);
        EXPECT_EQ(window.Canvas().Canvas().parentWidget(), window.Ui().editorPage);
        EXPECT_EQ(window.Canvas().Canvas().FrameSize(), QSize(64, 48));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("فيدلومار - إطـار 2  من  2 "));
        window.Canvas().Canvas().setFocus();
        QTest::keyClick(&window.Canvas().Canvas(), Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(window.Canvas().Canvas().Zoom(), 1.25);
        QTest::keyClick(&window.Canvas().Canvas(), Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(window.Canvas().Canvas().Zoom(), 1.0);
        // Ctrl + 1 sets 100 % as a fixed zoom. Ctrl + 0 can show the same 100 %, but there the
        // canvas goes on fitting the window.
        EXPECT_FALSE(window.Canvas().Canvas().FitsWindow());
    }
    ::unsetenv("VIDLOMAR_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vidlomar
