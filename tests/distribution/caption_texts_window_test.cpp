// The caption text commands in the main window with the sample open: the
// export as text and as an HTML table (read by Python's html.parser and by
// headless Chromium), the import of edited texts (re-rendered, auto-sized,
// undoable), files that do not fit the movie, and the spelling check in its
// dialog with Hunspell's suggestions.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/sample_window.h"
#include "build_texts.h"
#include "caption/caption.h"
#include "caption/qt_caption_renderer.h"
#include "captions/caption_rows.h"
#include "captions/spelling_dialog.h"
#include "editing/object_lookup.h"
#include "frames/caption_row.h"
#include "fs/file_bytes.h"
#include "help/help_window.h"
#include "main_window/caption_texts_controller.h"
#include "main_window/edit_history.h"
#include "main_window/export_controller.h"
#include "main_window/movie_build_controller.h"
#include "options/export_choice_page.h"
#include "strings/ui_text.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Answers the next file dialog with `path` typed into its name field and,
// when given, the filter `filter`.
void AnswerFileDialog(QObject* owner, const QString& path, const QString& filter = {}) {
    // Call this before the command that opens the dialog, as the command does not return until the
    // dialog is closed. The timer belongs to `owner` and goes with it if no dialog ever comes.
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path, filter] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (!name)
            return;
        // The filter is chosen before the dialog is accepted, so that it is in force when the
        // command reads the answer.
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        name->setText(path);
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
        poll->deleteLater();
    });
    poll->start();
}

// Runs the command through the shell and returns its standard output. The exit status is not
// looked at: a command that fails shows up as output that differs from what the test expects.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n = 0;
    // Adds exactly the bytes read, so zero bytes and a short last block come through unchanged.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// What the tests compare of a caption. Two maps of these are equal only if no text and no size
// differs.
struct TCaptionState {
    std::string text;
    int width = 0;
    int height = 0;
    bool operator==(const TCaptionState&) const = default;
};

class CaptionTextsWindowTest : public testing::SampleWindowTest {
  protected:
    TCaptionTextsController& Texts() { return window->CaptionTexts(); }
    std::map<std::string, TCaptionState> Captions() {
        std::map<std::string, TCaptionState> state;
        for (const TCaptionRow& row : CaptionRows(Table(), false)) {
            // The fields below are read from the table's current row, so the caption has to be
            // located first.
            EXPECT_TRUE(LocateObject(Table(), row.Name));
            state[row.Name] = {row.PlainText, Table().Field(TFrameField::Width).AsInteger(),
                               Table().Field(TFrameField::Height).AsInteger()};
        }
        return state;
    }
    // Imports `bytes` as a file; the text of the message the import shows.
    QString Import(const std::string& bytes, QString* heading = nullptr) {
        // Each import gets a file of its own, edited1.txt, edited2.txt and so on, so none reads
        // what an earlier one wrote.
        const std::string path = folder.File("edited" + std::to_string(++imports_) + ".txt");
        std::ofstream(path, std::ios::binary) << bytes;
        AnswerFileDialog(window.get(), QString::fromStdString(path));
        QString told;
        // The box's heading and text, read as it shows, then its first button.
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        // Runs beside the file dialog's timer; the cast lets it pass over the file dialog and wait
        // for the message. `told` is a local of Import, which is still alive because the trigger
        // below returns only after the message is closed.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &told, heading] {
            auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
            if (!box)
                return;
            told = box->findChild<QLabel*>("text")->text();
            if (heading)
                *heading = box->findChild<QLabel*>("heading")->text();
            // Clicked last, since the click closes the box whose labels were just read.
            box->findChild<QPushButton*>("button0")->click();
            poll->deleteLater();
        });
        poll->start();
        Texts().ImportCaptionsItem()->trigger();
        return told;
    }
    int imports_ = 0;
};

TEST_F(CaptionTextsWindowTest, TheCaptionsGoOutAsTextAndAsAnHtmlTable) {
    const std::vector<TCaptionRow> onStage = CaptionRows(Table(), true);
    // The tests use the first two captions for changed texts and the third for one that stays.
    ASSERT_GE(onStage.size(), 3u);

    // The export choice's captions entry, a name without extension, the text filter.
    const std::string textPath = folder.File("out/review");
    fs::create_directories(folder.File("out"));
    AnswerFileDialog(window.get(), QString::fromStdString(textPath), Text("CaptionsTextFilter"));
    QString told;
    // Armed together with the file dialog's answer, because both dialogs open within the one
    // export call.
    testing::AnswerNextMessage(window.get(), 0, &told);
    window->Exports().ExportMovie(TExportKind::Captions);
    // The rollover's Arabic-Indic digits are not in code page 1256.
    EXPECT_EQ(told, Text("CaptionsLostCharacters"));
    const std::string text = Cp1256ToUtf8(ReadFileBytes(textPath + ".txt"));
    // Each text goes through the code page and back, so characters it lacks become "?" here just
    // as in the file.
    std::string expected;
    for (const TCaptionRow& row : onStage)
        expected += "Frame " + std::to_string(row.FrameNumber) + " - " +
                    Cp1256ToUtf8(Utf8ToCp1256(row.PlainText)) + "\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("Frame 1 - مرحباً! يعرض هذا الفيلم"), std::string::npos);

    // The table through its menu item and key.
    const std::string htmlPath = folder.File("out/table.htm");
    AnswerFileDialog(window.get(), QString::fromStdString(htmlPath));
    window->activateWindow();
    // The key press reaches the menu's shortcut only when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    // The keyboard shortcut need not finish the export before keyClick returns, so the test waits
    // up to 5 seconds for the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(htmlPath); }, 5000));
    const std::string rows = Output("python3 " VIDLOMAR_CHECK_HTML " " + htmlPath);
    // Builds the list as the script prints it, for example [["1", "one"], ["2", "two"]] and a
    // newline.
    std::string expectedRows = "[";
    for (size_t i = 0; i < onStage.size(); ++i) {
        std::string cell = onStage[i].PlainText;
        // The search goes on from the same place after a replacement; this ends because the
        // inserted backslash and n hold no line break.
        for (size_t at = 0; (at = cell.find("\r\n", at)) != std::string::npos;)
            cell.replace(at, 2, "\\n");
        expectedRows += (i ? ", [\"" : "[\"") + std::to_string(i + 1) + "\", \"" + cell + "\"]";
    }
    expectedRows += "]\n";
    EXPECT_EQ(rows, expectedRows);

    // Chromium reads the same table, the Arabic text whole.
    const std::string dom =
        Output("chromium --headless --no-sandbox --disable-gpu --dump-dom file://" + htmlPath +
               " 2>/dev/null");
    size_t cells = 0;
    // Moving on by one keeps the search from finding the same cell again. Three captions give six
    // cells, a number and a text for each.
    for (size_t at = 0; (at = dom.find("<td>", at)) != std::string::npos; ++at)
        ++cells;
    EXPECT_EQ(cells, 2 * onStage.size());
    EXPECT_NE(dom.find("<td>مرحباً! يعرض هذا الفيلم القصير"), std::string::npos);
    // The digits that the code page file loses are whole here, as the table is written in UTF-8.
    EXPECT_NE(dom.find("٣٬٦٨٥٫٥٠"), std::string::npos);
}

TEST_F(CaptionTextsWindowTest, AnExistingFileIsOverwrittenOnlyWhenAllowedAndNeverWhenReadOnly) {
    const std::string path = folder.File("table.htm");
    std::ofstream(path) << "old";
    // Exports to the file that is already there and returns the overwrite question; button 0 is
    // Yes and 1 is No.
    const auto exportTo = [&](int button) {
        AnswerFileDialog(window.get(), QString::fromStdString(path));
        QString told;
        testing::AnswerNextMessage(window.get(), button, &told);
        Texts().CaptionTableItem()->trigger();
        return told;
    };
    // No keeps the file; Yes writes it.
    EXPECT_EQ(exportTo(1).toStdString(), BuildText("CaptionsOverwrite", "table.htm"));
    EXPECT_EQ(ReadFileBytes(path), "old");
    exportTo(0);
    EXPECT_TRUE(ReadFileBytes(path).starts_with("<!DOCTYPE html>"));
    // A read-only file is not replaced, though its folder would let a rename through.
    std::ofstream(path, std::ios::trunc) << "kept";
    // No write bit is left for anyone, while the folder itself stays writable.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    AnswerFileDialog(window.get(), QString::fromStdString(path));
    // Yes to the overwrite question, then OK to the error box; each box once.
    QStringList told;
    auto* poll = new QTimer(window.get());
    poll->setInterval(10);
    // One timer answers both boxes. `last` keeps it from clicking a box twice while that box is
    // still closing; being a QPointer, it turns null when the box is destroyed, so a new box at
    // the same address is not taken for the old one.
    QObject::connect(poll, &QTimer::timeout, poll,
                     [&told, poll, last = QPointer<QWidget>()]() mutable {
                         auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
                         if (!box || box == last)
                             return;
                         last = box;
                         told << box->findChild<QLabel*>("text")->text();
                         box->findChild<QPushButton*>("button0")->click();
                         // Two texts mean that both boxes are answered, and the timer is no longer
                         // needed.
                         if (told.size() == 2)
                             poll->deleteLater();
                     });
    poll->start();
    Texts().CaptionTableItem()->trigger();
    // An assert, because told[1] below would be out of range with fewer boxes.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], Text("CaptionsReadOnly"));
    EXPECT_EQ(ReadFileBytes(path), "kept");
}

TEST_F(CaptionTextsWindowTest, ImportedTextsShowRenderedAndSizedAndCanBeUndone) {
    const std::vector<TCaptionRow> onStage = CaptionRows(Table(), true);
    const std::map<std::string, TCaptionState> before = Captions();
    std::string edited;
    for (size_t i = 0; i < onStage.size(); ++i) {
        std::string line = "Frame " + std::to_string(onStage[i].FrameNumber) + " - ";
        // The "-" inside the text shows that only the first one on the line separates the frame
        // from the caption.
        if (i == 0)
            line += "Hello - and welcome to the new invoices";
        else if (i == 1)
            line += "أهلاً بكم";
        else
            line += onStage[i].PlainText;  // unchanged
        edited += line + "\r\n";
    }
    // Captions with characters outside the code page come back with "?" but count as unchanged, so
    // the message tells of 2 texts.
    const QString told = Import(Utf8ToCp1256(edited));
    EXPECT_EQ(told, QString::fromStdString(Str("CaptionsImported")).replace("%s", "2"));

    const std::map<std::string, TCaptionState> after = Captions();
    EXPECT_EQ(after.at(onStage[0].Name).text, "Hello - and welcome to the new invoices");
    EXPECT_EQ(after.at(onStage[1].Name).text, "أهلاً بكم");
    // Compares size as well as text, so a caption that was not edited must not be sized anew
    // either.
    EXPECT_EQ(after.at(onStage[2].Name), before.at(onStage[2].Name));
    // Each changed caption has the size its new text needs.
    TQtCaptionRenderer renderer(Engine().Folders().ImagesFolder());
    // Renders the caption afresh from its row and compares the stored size with the result.
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(LocateObject(Table(), onStage[i].Name));
        TCaption caption = CaptionFromRow(Table(), 0, TCaptionUse::Editor);
        // Forced on, so that the renderer works out the size from the text whatever the row says.
        caption.AutoSize = true;
        renderer.RenderCaption(caption);
        EXPECT_EQ(after.at(onStage[i].Name).width, caption.WidthPx);
        EXPECT_EQ(after.at(onStage[i].Name).height, caption.HeightPx);
    }
    // Shows that the size really moved; the comparison above would also hold for a text that needs
    // the old size.
    EXPECT_NE(after.at(onStage[1].Name).width, before.at(onStage[1].Name).width);
    // The font stays the caption's.
    ASSERT_TRUE(LocateObject(Table(), onStage[1].Name));
    TCaption arabic = CaptionFromRow(Table(), 0, TCaptionUse::Editor);
    EXPECT_EQ(arabic.RichText.Paragraphs[0].Runs[0].Style.FontName, "Tahoma");
    EXPECT_EQ(arabic.RichText.Paragraphs[0].Align, TParagraphAlign::Right);

    // A single undo must bring back the whole import, both texts and both sizes, and a single redo
    // must apply it again.
    window->History().Undo();
    EXPECT_EQ(Captions(), before);
    window->History().Redo();
    EXPECT_EQ(Captions(), after);
}

TEST_F(CaptionTextsWindowTest, AFileThatDoesNotFitTheMovieChangesNothing) {
    const std::vector<TCaptionRow> onStage = CaptionRows(Table(), true);
    const std::map<std::string, TCaptionState> before = Captions();
    std::string lines;
    // The frame numbers are right and each text is new, so if a case were accepted by mistake, the
    // captions would visibly change.
    for (const TCaptionRow& row : onStage)
        lines += "Frame " + std::to_string(row.FrameNumber) + " - changed\r\n";
    std::string utf16 = "\xFF\xFE";
    // The lines are plain ASCII, so a zero after each byte makes them little-endian UTF-16, as the
    // mark in front says.
    for (const char c : lines) {
        utf16 += c;
        utf16 += '\0';
    }
    struct Case {
        const char* what;
        std::string bytes;
        // The key of the expected message text, or null for a file that is accepted but changes
        // nothing.
        const char* reason;
    };
    // The first case keeps one line: the cut is 2 past the first line break's position, so the
    // break stays in. In the binary case the literal is split after \x7F, as the E of ELF would be
    // read as a hex digit.
    const std::vector<Case> cases = {
        {"fewer", lines.substr(0, lines.find("\r\n") + 2), "CaptionsImportCount"},
        {"more", lines + "Frame 8 - extra\r\n", "CaptionsImportCount"},
        {"UTF-16", utf16, "CaptionsImportNotText"},
        {"binary",
         "Frame 1 - \x7F"
         "ELF\x02\x01\x01",
         "CaptionsImportNotText"},
        {"a 1 MB line", "Frame 1 - " + std::string(1 << 20, 'x') + "\r\n" + lines,
         "CaptionsImportLineTooLong"},
        {"nothing new", Utf8ToCp1256([&] {
             // The same layout the export writes, with each caption's present text.
             std::string same;
             for (const TCaptionRow& row : onStage)
                 same +=
                     "Frame " + std::to_string(row.FrameNumber) + " - " + row.PlainText + "\r\n";
             return same;
         }()),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString heading;
        const QString told = Import(c.bytes, &heading);
        if (c.reason) {
            // The shown message has values in place of its placeholders, so only the part before
            // %1 is compared, and at most 12 characters of it.
            EXPECT_TRUE(told.startsWith(Text(c.reason).section("%1", 0, 0).left(12)))
                << told.toStdString();
            EXPECT_EQ(heading, Text("CaptionsImportNothing"));
        } else {
            // With nothing to change, this sentence is the message itself; for a file that is
            // refused it is the heading above the reason.
            EXPECT_EQ(told, Text("CaptionsImportNothing"));
        }
        EXPECT_EQ(Captions(), before);
    }
    // Neither a refused file nor one without changes may leave an undo step.
    EXPECT_FALSE(window->History().CanUndo());
}

TEST_F(CaptionTextsWindowTest, SpellingSuggestsAndReplacesInEnglishAndArabic) {
    const std::vector<TCaptionRow> onStage = CaptionRows(Table(), true);
    std::string edited;
    for (size_t i = 0; i < onStage.size(); ++i)
        edited += "Frame " + std::to_string(onStage[i].FrameNumber) + " - " +
                  (i == 0   ? "Click teh button"
                   : i == 1 ? "اختر العمبل من القائمة"
                            : onStage[i].PlainText) +
                  "\r\n";
    // Written as UTF-8 this time, unlike the import test above, so the misspelt Arabic word does
    // not pass through the code page.
    Import(edited);
    // The import's own step is dropped, so the undo at the end can only take back what the
    // spelling check did.
    window->History().Clear();

    std::map<QString, QStringList> suggested;
    // The dialog is created inside the command, so its signal can be connected only once the
    // controller announces it. The inner connection has the dialog as its context and ends with
    // it.
    QObject::connect(
        &Texts(), &TCaptionTextsController::SpellingDialogOpened,
        [&suggested](TSpellingDialog* dialog) {
            QObject::connect(
                dialog, &TSpellingDialog::Asking, dialog,
                [dialog, &suggested](const QString& word) {
                    auto* list = dialog->findChild<QListWidget*>("suggestions");
                    QStringList items;
                    for (int i = 0; i < list->count(); ++i)
                        items << list->item(i)->text();
                    suggested[word] = items;
                    // F1 there opens the page on caption texts and spelling.
                    EXPECT_EQ(THelpWindow::TopicOf(dialog->findChild<QLineEdit*>("changeTo")),
                              "Movies/Caption_texts_and_spelling");
                    // Only the two planted words have a wanted replacement; any other word gives
                    // an empty string and is ignored.
                    const QString wanted = word == "teh"      ? "the"
                                           : word == "العمبل" ? "العميل"
                                                              : QString();
                    if (wanted.isEmpty()) {
                        dialog->findChild<QPushButton*>("ignoreButton")->click();
                        return;
                    }
                    const auto found = list->findItems(wanted, Qt::MatchExactly);
                    // Without the wanted suggestion the button is clicked all the same, so that
                    // the check goes on, and the expectations after it report the missing word.
                    if (!found.isEmpty())
                        list->setCurrentItem(found.front());
                    dialog->findChild<QPushButton*>("replaceButton")->click();
                });
        });
    QString told;
    testing::AnswerNextMessage(window.get(), 0, &told);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F7);
    // The closing message fills `told`, so a text in it means that the check is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 20000));
    ASSERT_TRUE(suggested.contains("teh"));
    EXPECT_TRUE(suggested["teh"].contains("the"));
    ASSERT_TRUE(suggested.contains("العمبل"));
    EXPECT_TRUE(suggested["العمبل"].contains("العميل"));
    const std::map<std::string, TCaptionState> after = Captions();
    EXPECT_EQ(after.at(onStage[0].Name).text, "Click the button");
    EXPECT_EQ(after.at(onStage[1].Name).text, "اختر العميل من القائمة");
    // The count of errors found leads the closing message.
    EXPECT_GE(told.section(' ', 0, 0).toInt(), 2) << told.toStdString();
    // Leaves out the two characters of the placeholder where the count stands.
    EXPECT_TRUE(told.endsWith(Text("SpellingDone").mid(2))) << told.toStdString();
    // One step puts both back.
    window->History().Undo();
    // The misspelling is back, which shows that the undo reached the text from before the check
    // and not the sample's first text.
    EXPECT_EQ(Captions().at(onStage[0].Name).text, "Click teh button");
}

TEST_F(CaptionTextsWindowTest, AMissingDictionaryIsNamedByItsPackage) {
    const std::string empty = folder.File("no-dictionaries");
    fs::create_directories(empty);
    ::setenv("DICPATH", empty.c_str(), 1);
    QString told;
    testing::AnswerNextMessage(window.get(), 0, &told);
    // Returns after the message has been answered, so DICPATH can be unset right away, before
    // other tests in this process need their dictionaries.
    Texts().SpellingItem()->trigger();
    ::unsetenv("DICPATH");
    // The sample has captions in both languages, so one message must name both packages.
    EXPECT_TRUE(told.contains("hunspell-en-us")) << told.toStdString();
    EXPECT_TRUE(told.contains("hunspell-ar")) << told.toStdString();
}

}  // namespace
}  // namespace vidlomar
