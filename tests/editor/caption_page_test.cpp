/*
 * Drives the caption page as a user would, with keys, clicks and typed list entries, and then
 * checks what reached the project. Each test prepares the shared context, opens the page for a
 * named caption, changes it and confirms or cancels the dialog. The row is read again from the
 * frames afterwards, so the checks see stored values and not the state of the widgets. Where looks
 * matter, the stored caption is rendered and its pixels are counted.
 */
#include "options/caption_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <filesystem>

#include "caption/caption_editor.h"
#include "caption/qt_caption_renderer.h"
#include "caption_project.h"
#include "dialogs/std_message.h"
#include "editing/caption_properties.h"
#include "editing/caption_timing.h"
#include "editing/object_lookup.h"
#include "frames/caption_row.h"
#include "options/caption_format_bar.h"
#include "options/caption_style_bar.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "page_input.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

using testing::kRollover;
using testing::kSecond;
using testing::kSuccess;
using testing::kWelcome;
using testing::PickColour;
using testing::Type;
using testing::TypeInto;

// The limits leave room for slightly smoothed letter edges, but a pixel blended halfway with a
// white ground has green and blue near 128 and is not counted.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

bool Dark(QRgb pixel) {
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The start values lie beyond any column of a picture, so the first match sets both ends. With no
// match they would give a huge negative width, which is why Width tests the count first.
struct TPixels {
    int count = 0;
    int left = 1 << 30;
    int right = -1;
    int Width() const { return count == 0 ? 0 : right - left + 1; }
};

// Only the horizontal extent is kept, because the tests compare how wide words are drawn and how
// many pixels they cover.
TPixels Find(const QImage& image, bool (*match)(QRgb)) {
    TPixels found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixel(x, y))) {
                ++found.count;
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
            }
        }
    }
    return found;
}

// Chooses `text` in `list` as a click on it does.
void Activate(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand after the index is set.
    emit list->activated(index);
}

// Each test gets a project of its own. The context points into that project, so it must not
// outlive it, and a test changes the context before calling Open, which passes it on. The
// unattended setting of the message dialogs is static and outlasts a test, so TearDown takes it
// back.
class CaptionPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TstdMessage::SetUnattended(true);
        context = {.frames = &project.frames,
                   .operations = &project.engine.Operations(),
                   .frameCount = 2,
                   .captionStyle = {.FontName = "Tahoma", .SizeHalfPoints = 20},
                   .imagesFolder = QString::fromStdString(project.ImagesFolder())};
    }
    void TearDown() override { TstdMessage::SetUnattended(false); }

    // A missing caption records a failure and yields empty fields, so the calling test carries on
    // instead of reading an empty optional.
    TCaptionFields Row(const char* name) {
        const auto fields = ReadCaption(project.frames, name);
        EXPECT_TRUE(fields) << name;
        return fields.value_or(TCaptionFields{});
    }
    TRichText RowText(const char* name) { return ReadRtf(Row(name).Description); }
    // The row drawn as the canvas and the movie draw it.
    QImage Rendered(const char* name, TQtCaptionRenderer& renderer) {
        // CaptionFromRow is given no name, so the frames have to stand on the wanted row first.
        EXPECT_TRUE(LocateObject(project.frames, name));
        TCaption caption = CaptionFromRow(project.frames, 0, TCaptionUse::Movie);
        return TQtCaptionRenderer::ToImage(renderer.RenderCaption(caption));
    }
    // Draws a variation of a caption in a given style and size, so that two pictures differ only
    // by their text.
    QImage RenderedText(const TRichText& text, const std::string& style, int width, int height,
                        TQtCaptionRenderer& renderer) {
        TCaption caption;
        caption.RichText = text;
        caption.StyleImage = style;
        caption.WidthPx = width;
        caption.HeightPx = height;
        return TQtCaptionRenderer::ToImage(renderer.RenderCaption(caption));
    }
    // An ASSERT in this helper leaves only the helper: the calling test goes on after a failure.
    // Waiting for the window to be exposed matters because the tests send keys to the widget that
    // has the focus.
    void Open(TFProjectOptions& dialog, const char* name) {
        ASSERT_TRUE(dialog.OpenObjectPage(name, context));
        ASSERT_EQ(dialog.CurrentPage(), kCaptionTextPage);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    testing::CaptionProjectFixture project;
    TObjectPageContext context;
};

TEST_F(CaptionPageTest, ArabicAndLatinTypedWithBoldAndAColourAreStoredAndDrawnByTheRenderer) {
    TFProjectOptions dialog;
    Open(dialog, kWelcome);
    TCaptionPage* page = dialog.CaptionPage();
    TCaptionEditor* editor = page->Editor();
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(page->Heading(), Text("CaptionHeading"));

    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Type(editor, QString::fromUtf8("Hello مرحبا"));
    // "Hello" leads its line: Home and five steps right select it.
    QTest::keyClick(editor, Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor->textCursor().selectedText(), "Hello");
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    auto* colour = page->findChild<QAbstractButton*>("textColour");
    PickColour([colour] { colour->click(); }, QColor(255, 0, 0));
    EXPECT_TRUE(page->findChild<QToolButton*>("boldBtn")->isChecked());

    // The display time follows the text: 11 characters at 12 a second.
    const std::string plain = "Hello مرحبا";
    // Times are stored in twentieths of a second. 11 / 12 is 0.917 seconds or 18.3 units, which
    // becomes 18 and is shown as 0.90. The Arabic letters take two bytes each in UTF-8, so
    // counting bytes would give 16 and a longer time.
    EXPECT_EQ(page->findChild<QComboBox*>("captionTiming")->currentText(), "0.90");
    // The preview is the renderer's picture of the caption as it stands.
    QTRY_VERIFY(Find(page->PreviewPicture(), Reddish).count > 10);

    // Ctrl+Return in the editor confirms the dialog, where a plain Return belongs to the text.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(page->Confirmed().Stored);

    // The row: the bold red word and the plain Arabic one.
    const TRichText text = RowText(kWelcome);
    ASSERT_EQ(text.Paragraphs.size(), 1u);
    const auto& runs = text.Paragraphs[0].Runs;
    // Runs split where the style changes. Only the five letters were selected, so the space stays
    // with the plain Arabic run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text, "Hello");
    EXPECT_TRUE(runs[0].Style.Bold);
    EXPECT_EQ(runs[0].Style.Color, 0x0000FFu);
    EXPECT_EQ(runs[0].Style.FontName, "Tahoma");
    EXPECT_EQ(runs[1].Text, " مرحبا");
    EXPECT_FALSE(runs[1].Style.Bold);
    EXPECT_EQ(runs[1].Style.Color, 0u);
    EXPECT_EQ(Row(kWelcome).Timing, CaptionAutoTiming(plain, 50));
    EXPECT_EQ(Row(kWelcome).Timing, 18);

    // The renderer draws it: red letters, bold wider than plain, and the
    // Arabic word beside them.
    TQtCaptionRenderer renderer(project.ImagesFolder());
    const QImage drawn = Rendered(kWelcome, renderer);
    const TCaptionFields row = Row(kWelcome);
    const TPixels red = Find(drawn, Reddish);
    EXPECT_GT(red.count, 20);
    // The copy differs from the stored text only in weight and is drawn in the same box, so a
    // wider red span can come only from the bold letters.
    TRichText plainHello = text;
    plainHello.Paragraphs[0].Runs[0].Style.Bold = false;
    const TPixels plainRed =
        Find(RenderedText(plainHello, row.Image, row.Width, row.Height, renderer), Reddish);
    EXPECT_GT(red.Width(), plainRed.Width());
    // The caption picture may hold dark pixels of its own. Drawing the same caption without its
    // last run gives the count to compare with, and the surplus of more than 30 must come from the
    // Arabic word.
    TRichText helloAlone = text;
    helloAlone.Paragraphs[0].Runs.pop_back();
    EXPECT_GT(
        Find(drawn, Dark).count,
        Find(RenderedText(helloAlone, row.Image, row.Width, row.Height, renderer), Dark).count +
            30);
}

TEST_F(CaptionPageTest, TheKeyboardWalksThePageAndEscapeKeepsTheRow) {
    TFProjectOptions dialog;
    Open(dialog, kRollover);
    TCaptionPage* page = dialog.CaptionPage();
    // A rollover caption: its own heading, no display time.
    EXPECT_EQ(page->Heading(), Text("RolloverCaptionHeading"));
    EXPECT_FALSE(page->findChild<QWidget*>("captionTiming")->isVisibleTo(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), page->Editor());
    EXPECT_TRUE(page->StyleBar()->VariantButton(2)->isChecked());
    // The focus may be on the named control or on a direct child of it; both count as having
    // reached that stop.
    const auto owner = [page](const char* name) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* control = page->findChild<QWidget*>(name);
        return focus == control || (focus && focus->parentWidget() == control);
    };
    // Each group of buttons is one stop of Tab; arrows move within it.
    for (const char* next :
         {"fontList", "sizeList", "boldBtn", "italicBtn", "underlineBtn", "textColour", "alignLeft",
          "styleList", "variant1", "captionTransition"}) {
        // The key goes to whichever widget has the focus at that moment, so the names must stand
        // in the exact Tab order and one wrong stop upsets those after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(owner(next)) << next << " has not the focus but "
                                 << QApplication::focusWidget()->objectName().toStdString();
    }
    auto* right = page->findChild<QToolButton*>("alignRight");
    page->findChild<QToolButton*>("alignLeft")->setFocus();
    // Two steps from alignLeft end on alignRight, so one button lies between them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), right);
    QTest::keyClick(right, Qt::Key_Space);
    EXPECT_TRUE(right->isChecked());
    page->Editor()->setFocus();
    Type(page->Editor(), "x");
    // By now both the alignment and the text have been changed on the page. Escape must drop both,
    // which is why the row is checked for its old text and its old alignment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(RowText(kRollover).PlainText(), "Tip");
    EXPECT_EQ(Row(kRollover).TextAlign, 0);

    // OK keeps a rollover caption's time, whatever its text.
    TFProjectOptions again;
    Open(again, kRollover);
    Type(again.CaptionPage()->Editor(), " and more text to read");
    again.Button1()->click();
    // The text now has 25 characters, which at 12 a second would be over 41 units. A stored 40
    // therefore shows that the time was not worked out again.
    EXPECT_EQ(Row(kRollover).Timing, 40);
    EXPECT_EQ(RowText(kRollover).PlainText(), "Tip and more text to read");
}

// Walks through three ways of changing the look: a listed style applied to all captions, a style
// with fewer variants than the one before, and a custom picture. The second dialog reopens the row
// the first one stored, so the order of the parts matters.
TEST_F(CaptionPageTest, AStyleAndVariantGoToAllCaptionsOfTheKindAndTheCaptionIsSizedAnew) {
    context.autoSizeCaptions = true;
    TFProjectOptions dialog;
    Open(dialog, kWelcome);
    TCaptionStyleBar* styles = dialog.CaptionPage()->StyleBar();
    auto* applyAll = dialog.CaptionPage()->findChild<QCheckBox*>("applyStyleToAll");
    EXPECT_EQ(styles->StyleList()->currentText(), "windows");
    EXPECT_FALSE(applyAll->isVisibleTo(&dialog));
    Activate(styles->StyleList(), "rounded");
    EXPECT_EQ(styles->StyleImage(), "rounded1.bmp");
    EXPECT_TRUE(applyAll->isVisibleTo(&dialog));
    // Ctrl+3 presses the third button from the left: the variant tagged 3.
    QTest::keyClick(dialog.CaptionPage()->Editor(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(styles->StyleImage(), "rounded3.bmp");
    EXPECT_TRUE(styles->VariantButton(3)->isChecked());
    applyAll->click();
    dialog.Button1()->click();

    const TCaptionPage& page = *dialog.CaptionPage();
    EXPECT_EQ(page.Confirmed().NewCaptionStyle, "rounded");
    // The count is of the other captions that were changed, here kSecond and kRollover; the page's
    // own caption is not among them.
    EXPECT_EQ(page.Confirmed().StyledCaptions, 2);
    // Applying to all passes on the style but not the variant. The page chose variant 3, yet the
    // rollover caption, which had variant 2, becomes rounded2.bmp, and the success caption keeps
    // its picture because it is of another kind.
    const struct {
        const char* name;
        const char* image;
    } expected[] = {{kWelcome, "rounded3.bmp"},
                    {kSecond, "rounded4.bmp"},
                    {kRollover, "rounded2.bmp"},
                    {kSuccess, "success1.bmp"}};
    for (const auto& e : expected)
        EXPECT_EQ(Row(e.name).Image, e.image) << e.name;
    // Sized to its text in the new style, as the renderer sizes it.
    TQtCaptionRenderer renderer(project.ImagesFolder());
    TCaption sized;
    sized.RichText = RowText(kWelcome);
    sized.StyleImage = "rounded3.bmp";
    sized.WidthPx = 200;
    sized.HeightPx = 60;
    // With AutoSize set, RenderCaption writes the fitted size back into the caption it is given.
    // The later comparison with 200 x 60 proves that a fitting took place, since otherwise the
    // start size might match by chance.
    sized.AutoSize = true;
    renderer.RenderCaption(sized);
    EXPECT_EQ(Row(kWelcome).Width, sized.WidthPx);
    EXPECT_EQ(Row(kWelcome).Height, sized.HeightPx);
    EXPECT_NE(QSize(sized.WidthPx, sized.HeightPx), QSize(200, 60));

    // A style without variants 3 to 5: their buttons go, variant 1 is pressed.
    namespace fs = std::filesystem;
    const std::string images = project.ImagesFolder();
    // A style's name is its file name without the variant digit and the extension, so these two
    // copies make a style "twopart" that has variants 1 and 2 only.
    fs::copy_file(images + "rounded1.bmp", images + "twopart1.bmp");
    fs::copy_file(images + "rounded2.bmp", images + "twopart2.bmp");
    TFProjectOptions second;
    Open(second, kWelcome);
    TCaptionStyleBar* bar = second.CaptionPage()->StyleBar();
    EXPECT_TRUE(bar->VariantButton(3)->isChecked());
    Activate(bar->StyleList(), "twopart");
    // Variant 3 was pressed before, but there is no twopart3.bmp, so the choice falls back to
    // variant 1.
    EXPECT_EQ(bar->StyleImage(), "twopart1.bmp");
    EXPECT_TRUE(bar->VariantButton(1)->isChecked());
    for (const int tag : {3, 4, 5})
        EXPECT_FALSE(bar->VariantButton(tag)->isVisibleTo(&second)) << tag;
    EXPECT_TRUE(bar->VariantButton(2)->isVisibleTo(&second));

    // A custom picture only from the images folder; it takes its own size.
    const std::string outside = project.folder.File("logo.bmp");
    // The same picture under the same name lies outside and inside the images folder, so only the
    // place can decide which one is accepted.
    fs::copy_file(images + "callout1.bmp", outside);
    fs::copy_file(images + "callout1.bmp", images + "logo.bmp");
    EXPECT_FALSE(bar->ChooseCustomStyle(QString::fromStdString(outside)));
    // A refused picture must leave the earlier choice as it was.
    EXPECT_EQ(bar->StyleImage(), "twopart1.bmp");
    EXPECT_TRUE(bar->ChooseCustomStyle(QString::fromStdString(images + "logo.bmp")));
    EXPECT_EQ(bar->StyleList()->currentText(), "<Custom>");
    EXPECT_FALSE(second.CaptionPage()->findChild<QWidget*>("variantBar")->isVisibleTo(&second));
    second.Button1()->click();
    EXPECT_EQ(Row(kWelcome).Image, "logo.bmp");
    EXPECT_TRUE(second.CaptionPage()->Confirmed().CustomStyleChosen);
    EXPECT_EQ(second.CaptionPage()->Confirmed().NewCaptionStyle, "");
}

TEST_F(CaptionPageTest, ANewCaptionTakesTheProjectFontAndTheLastAlignmentAndIsSized) {
    // The row holds a placeholder in 8 point Arial. That differs from the project font set below,
    // so the test can tell which of the two the page took.
    ASSERT_TRUE(WriteCaption(
        project.frames, kSecond,
        {.Description = testing::CaptionBlob("نقر مزدوج لتحرير (تعديل) العنوان", "Arial", 16),
         .Timing = 40,
         .Image = "windows1.bmp"}));
    // For a new object the page takes font and alignment from the context instead of the row: 24
    // half points show as 12 in the size list, not the 8 of the placeholder.
    context.newObject = true;
    context.captionStyle = {.FontName = "Arial", .SizeHalfPoints = 24, .Color = 0xFF0000};
    context.captionAlign = TParagraphAlign::Right;
    TFProjectOptions dialog;
    Open(dialog, kSecond);
    TCaptionPage* page = dialog.CaptionPage();
    EXPECT_TRUE(page->findChild<QToolButton*>("alignRight")->isChecked());
    EXPECT_EQ(page->FormatBar()->SizeList()->currentText(), "12");
    // Typing replaces the placeholder.
    Type(page->Editor(), "Hi");
    dialog.Button1()->click();

    const TRichText text = RowText(kSecond);
    ASSERT_EQ(text.Paragraphs.size(), 1u);
    EXPECT_EQ(text.Paragraphs[0].Align, TParagraphAlign::Right);
    ASSERT_EQ(text.Paragraphs[0].Runs.size(), 1u);
    EXPECT_EQ(text.Paragraphs[0].Runs[0].Text, "Hi");
    EXPECT_EQ(text.Paragraphs[0].Runs[0].Style,
              (TTextStyle{.FontName = "Arial", .SizeHalfPoints = 24, .Color = 0xFF0000}));
    // In the row's own alignment field, 2 stands for right.
    EXPECT_EQ(Row(kSecond).TextAlign, 2);
    EXPECT_EQ(page->Confirmed().Alignment, TParagraphAlign::Right);
    EXPECT_EQ(page->Confirmed().CaptionFont.FontName, "Arial");
    // The style name comes from the row's picture, windows1.bmp, without its variant digit.
    EXPECT_EQ(page->Confirmed().NewCaptionStyle, "windows");
    EXPECT_GT(Row(kSecond).Width, 0);
    EXPECT_GT(Row(kSecond).Height, 0);
}

TEST_F(CaptionPageTest, BadTimesSizesAndFontsKeepTheRuleUnderArabicAndGerman) {
    // Stored times are twentieths of a second, so 1.50 gives 30. Values are held between 0.10 and
    // 600.00 seconds, which are 2 and 12000. A single comma, point or Arabic separator is read as
    // the decimal mark, but "1.234,5" with two marks is no number and falls back to 2 seconds.
    const struct {
        const char* typed;
        const char* shown;
        int32_t stored;
    } times[] = {
        {"abc", "2.00", 40},  // no number: 2 seconds
        {"", "2.00", 40},
        {"-5", "5.00", 100},  // only digits and separators are kept
        {"1000000000", "600.00", 12000},
        {"1,5", "1.50", 30},
        {"1.5", "1.50", 30},
        {"١٫٥", "1.50", 30},
        {"0", "0.10", 2},
        {"3s", "3.00", 60},
        {"1.234,5", "2.00", 40},
    };
    // Sizes are whole points held between 5 and 40, so -3 becomes 5 and 60 becomes 40. Text that
    // is not a whole number, such as 12.5, gives 10, which is also the size each entry starts
    // from.
    const struct {
        const char* typed;
        int points;
    } sizes[] = {
        {"60", 40},         {"2", 5},   {"abc", 10},  {"", 10},     {"-3", 5},
        {"1000000000", 40}, {"١٢", 12}, {"12,5", 10}, {"12.5", 10},
    };
    // The two languages differ from each other in digits and decimal marks, yet each entry must
    // give the same result. The list always shows Latin digits and a point, so the expected
    // strings hold for both.
    for (const char* locale : {"ar_EG", "de_DE"}) {
        QLocale::setDefault(QLocale(locale));
        for (const auto& entry : times) {
            SCOPED_TRACE(std::string(locale) + " time '" + entry.typed + "'");
            TFProjectOptions dialog;
            Open(dialog, kWelcome);
            auto* list = dialog.CaptionPage()->findChild<QComboBox*>("captionTiming");
            TypeInto(list, QString::fromUtf8(entry.typed));
            EXPECT_EQ(list->currentText().toStdString(), entry.shown);
            dialog.Button1()->click();
            EXPECT_EQ(Row(kWelcome).Timing, entry.stored);
        }
        for (const auto& entry : sizes) {
            SCOPED_TRACE(std::string(locale) + " size '" + entry.typed + "'");
            TFProjectOptions dialog;
            Open(dialog, kSecond);
            auto* list = dialog.CaptionPage()->FormatBar()->SizeList();
            TypeInto(list, QString::fromUtf8(entry.typed));
            EXPECT_EQ(list->currentText().toStdString(), std::to_string(entry.points));
            dialog.Button1()->click();
            const TRichText text = RowText(kSecond);
            for (const TTextRun& run : text.Paragraphs.at(0).Runs)
                EXPECT_EQ(run.Style.SizeHalfPoints, entry.points * 2);
            // Back to 10 points for the next entry.
            TCaptionFields fields = Row(kSecond);
            // The whole row is read and only the text replaced, so the other fields go back as
            // they were.
            fields.Description = testing::CaptionBlob("Second");
            ASSERT_TRUE(WriteCaption(project.frames, kSecond, fields));
        }
    }
    // The default locale holds for the whole process, so it is put back before the font checks and
    // later tests.
    QLocale::setDefault(QLocale::c());

    // Font names: one this machine lacks is kept and its stand-in named; what
    // the rich text cannot hold is taken out; blanks change nothing.
    const struct {
        // In RTF braces group text, a backslash starts a control word and a semicolon ends a font
        // table entry, so a name holding them would break the stored text. "Bad;{Name}\" is
        // therefore stored as BadName.
        const char* typed;
        const char* stored;
    } fonts[] = {
        {"NoSuchFont Pro", "NoSuchFont Pro"},
        {"Bad;{Name}\\", "BadName"},
        {"   ", "Tahoma"},
    };
    for (const auto& entry : fonts) {
        SCOPED_TRACE(entry.typed);
        TCaptionFields fields = Row(kSecond);
        fields.Description = testing::CaptionBlob("Second");
        ASSERT_TRUE(WriteCaption(project.frames, kSecond, fields));
        TFProjectOptions dialog;
        Open(dialog, kSecond);
        // The spy has to exist before the font is typed, or it could miss the drawing that the
        // change sets off.
        QSignalSpy drawn(dialog.CaptionPage(), &TCaptionPage::PreviewDrawn);
        TypeInto(dialog.CaptionPage()->FormatBar()->FontList(), entry.typed);
        // A font this machine lacks is named with the one that stands in.
        auto* notes = dialog.CaptionPage()->findChild<QLabel*>("captionNotes");
        // Which fonts are installed depends on the machine, so the note is checked only where the
        // font is really absent.
        if (!QFontDatabase::hasFamily(entry.stored)) {
            EXPECT_TRUE(notes->isVisibleTo(&dialog));
            EXPECT_TRUE(notes->text().contains(entry.stored)) << notes->text().toStdString();
        }
        // Blanks leave the font as it was, so no new drawing is owed and waiting for one could run
        // out of time.
        if (std::string_view(entry.typed) != "   ")
            QTRY_VERIFY(drawn.count() > 0);
        EXPECT_FALSE(dialog.CaptionPage()->PreviewPicture().isNull());
        dialog.Button1()->click();
        EXPECT_EQ(RowText(kSecond).Paragraphs.at(0).Runs.at(0).Style.FontName, entry.stored);
    }
}

TEST_F(CaptionPageTest, AMegabytePasteWithControlCharactersIsCleanedCutAndTold) {
    QString big;
    // The piece mixes unwanted control characters (1, 7 and escape) with the tab and line ends
    // that have to stay, so both halves of the cleaning are tested.
    const QString piece = QString::fromUtf8("abc\x01\x07 مرحبا\r\n\t\x1b[0m");
    while (big.size() < 1024 * 1024)
        big += piece;
    QApplication::clipboard()->setText(big);
    TFProjectOptions dialog;
    Open(dialog, kWelcome);
    TCaptionEditor* editor = dialog.CaptionPage()->Editor();
    QSignalSpy drawn(dialog.CaptionPage(), &TCaptionPage::PreviewDrawn);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Qt counts the separator that ends the last paragraph as a character, so one is taken off
    // before comparing with the limit.
    QTRY_COMPARE(editor->document()->characterCount() - 1, kMaxCaptionCharacters);
    auto* notes = dialog.CaptionPage()->findChild<QLabel*>("captionNotes");
    EXPECT_TRUE(notes->isVisibleTo(&dialog));
    EXPECT_TRUE(notes->text().contains(Text("CaptionPasteControls")));
    EXPECT_TRUE(notes->text().contains(WithNumber(Text("CaptionPasteCut"), kMaxCaptionCharacters)));
    // Drawing a caption of the greatest length can take longer than the usual wait, so this one
    // allows ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() > 0, 10000);
    dialog.Button1()->click();

    const std::string plain = RowText(kWelcome).PlainText();
    // The text is UTF-8 and char may be signed, in which case the bytes of Arabic letters are
    // negative. Without the cast they would fail the comparison with 0x20.
    for (const char c : plain)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n');
    // The two control characters stood between "abc" and the space; finding the words joined by
    // just that space shows that they went without leaving anything in their place.
    EXPECT_NE(plain.find("abc مرحبا"), std::string::npos);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    // The time of so long a text is the longest a list takes.
    EXPECT_EQ(Row(kWelcome).Timing, 12000);
    // The cut text must still be long in the row, so a store that kept only its beginning would
    // fail here.
    EXPECT_GT(Row(kWelcome).Description.size(), 10000u);
}

}  // namespace
}  // namespace vidlomar
