/*
 * Runs three menu commands on the movie's captions: importing their texts from a file, exporting
 * them as a table and checking their spelling. Import and spelling follow the same path: read the
 * caption rows, open an edit step, store each changed text, close the step, mark the project
 * modified and reload the open frame. Import checks the whole file against the movie before it
 * writes anything, while spelling stores each caption as soon as the user is done with it. The
 * callbacks in TParts are optional, and each is tested before it is called.
 */
#include "main_window/caption_texts_controller.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <algorithm>
#include <exception>

#include "build_texts.h"
#include "captions/caption_rows.h"
#include "captions/caption_text_import.h"
#include "captions/caption_texts_export.h"
#include "captions/spell_checker.h"
#include "captions/spelling_dialog.h"
#include "dialogs/std_message.h"
#include "editing/caption_defaults.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// `owner` becomes the action's parent and deletes it.
QAction* NewAction(QObject* owner, const char* name, const char* textKey, QKeySequence key) {
    auto* action = new QAction(Text(textKey), owner);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QString PartText(const char* key, const QString& value) {
    return QString::fromStdString(BuildText(key, value.toStdString()));
}

}  // namespace

TCaptionTextsController::TCaptionTextsController(TParts parts, TCaptureEngine& engine,
                                                 TFrames& frames, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), engine_(engine), frames_(frames) {
    importItem_ =
        NewAction(this, "Captions1", "MenuImportCaptions", Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    tableItem_ = NewAction(this, "ExportCaptionTable1", "MenuExportCaptionTable",
                           Qt::CTRL | Qt::ALT | Qt::Key_T);
    spellingItem_ = NewAction(this, "Spelling1", "MenuSpelling", Qt::Key_F7);
    if (parts_.importMenu)
        parts_.importMenu->addAction(importItem_);
    if (parts_.fileMenu) {
        const QList<QAction*> items = parts_.fileMenu->actions();
        const qsizetype at = items.indexOf(parts_.after);
        // Goes directly behind the `after` item: with that at index 2 of 5, it is inserted before
        // item 3. If `after` is missing or last, the null position makes Qt append it.
        parts_.fileMenu->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr,
                                      tableItem_);
    }
    if (parts_.movieMenu) {
        parts_.movieMenu->addSeparator();
        parts_.movieMenu->addAction(spellingItem_);
    }
    // Adding the actions to the window as well lets their shortcuts work even when a menu was not
    // given.
    if (parts_.window) {
        for (QAction* action : {importItem_, tableItem_, spellingItem_})
            parts_.window->addAction(action);
    }
    connect(importItem_, &QAction::triggered, this, &TCaptionTextsController::Captions1Click);
    connect(tableItem_, &QAction::triggered, this,
            &TCaptionTextsController::ExportCaptionTable1Click);
    connect(spellingItem_, &QAction::triggered, this, &TCaptionTextsController::Spelling1Click);
    // The commands need a project's captions, so they start disabled until SetProjectOpen(true).
    SetProjectOpen(false);
}

void TCaptionTextsController::SetProjectOpen(bool open) {
    for (QAction* action : {importItem_, tableItem_, spellingItem_})
        action->setEnabled(open);
}

int TCaptionTextsController::Message(const QString& title, const QString& heading,
                                     const QString& text, const QStringList& buttons) {
    // When showMessage is set it takes the place of the dialog, and its return value is passed on
    // as the button chosen.
    if (parts_.showMessage)
        return parts_.showMessage(title, heading, text, buttons);
    return TstdMessage::Show(parts_.window, title, heading, text, buttons);
}

int TCaptionTextsController::IndentPx() const {
    return engine_.Settings().Project().Indent;
}

void TCaptionTextsController::ExportCaptionTable1Click() {
    ExportCaptionTexts(parts_.window, engine_, frames_, true);
}

// For import failures found before any caption is written, so the heading can state that nothing
// changed.
void TCaptionTextsController::ShowNothingChanged(const QString& reason) {
    Message(Text("WarningTitle"), Text("CaptionsImportNothing"), reason, {Text("ButtonOk")});
}

void TCaptionTextsController::Captions1Click() {
    const QString folder = QString::fromStdString(engine_.Folders().ProjectsFolder());
    const QString filter = Text("CaptionsImportFilter");
    const QString path = parts_.chooseOpenFile
                             ? parts_.chooseOpenFile(Text("CaptionsImportTitle"), folder, filter)
                             : QFileDialog::getOpenFileName(
                                   parts_.window, Text("CaptionsImportTitle"), folder, filter);
    // The path is empty when the user cancels the file dialog.
    if (path.isEmpty())
        return;
    TParsedCaptionFile parsed;
    try {
        const TReadableFile file(path.toStdString());
        // The size is tested before reading, so an oversized file is never loaded into memory. The
        // problem is noted in `parsed` and goes through the plan like one found by the parser.
        if (file.Size() > kMaxCaptionFileBytes)
            parsed.Problem = TCaptionFileProblem::TooLarge;
        else
            parsed = ParseCaptionTextFile(file.Read(0, file.Size()));
    } catch (const TFileError& failure) {
        ShowNothingChanged(QString::fromUtf8(failure.what()));
        return;
    }
    const std::vector<TCaptionRow> captions = CaptionRows(frames_, true);
    const TCaptionImportPlan plan = PlanCaptionImport(parsed, captions);
    // Every problem case returns before beginEdit is called, so a refused file leaves neither a
    // changed row nor an edit step behind.
    switch (plan.Problem) {
        case TCaptionFileProblem::None:
            break;
        case TCaptionFileProblem::TooLarge:
            ShowNothingChanged(Text("CaptionsImportTooLarge"));
            return;
        case TCaptionFileProblem::NotText:
            ShowNothingChanged(Text("CaptionsImportNotText"));
            return;
        case TCaptionFileProblem::LineTooLong:
            ShowNothingChanged(Text("CaptionsImportLineTooLong").arg(plan.Line));
            return;
        case TCaptionFileProblem::CountDiffers:
            ShowNothingChanged(
                Text("CaptionsImportCount").arg(plan.FileCaptions).arg(plan.MovieCaptions));
            return;
        case TCaptionFileProblem::FrameDiffers:
            ShowNothingChanged(Text("CaptionsImportFrame")
                                   .arg(plan.Line)
                                   .arg(plan.FileFrame)
                                   .arg(plan.MovieFrame));
            return;
    }
    // A file that matches the movie already ends here too, without opening an edit step.
    if (plan.Changes.empty()) {
        Message(Text("WarningTitle"), {}, Text("CaptionsImportNothing"), {Text("ButtonOk")});
        return;
    }
    // Each frame once, in order of first appearance: changes in frames 7, 7 and 9 give 7 and 9.
    // The edit step is told of them before any row is written.
    std::vector<int32_t> frameIds;
    for (const TCaptionTextChange& change : plan.Changes)
        if (std::find(frameIds.begin(), frameIds.end(), change.FrameID) == frameIds.end())
            frameIds.push_back(change.FrameID);
    // Without beginEdit this is an empty function, which is why endEdit is tested before use.
    const auto endEdit = parts_.beginEdit ? parts_.beginEdit(Text("EditImportCaptions"), frameIds)
                                          : std::function<void(bool)>();
    const TTextStyle fallback = ProjectCaptionTextStyle(engine_.Settings());
    int changed = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const TCaptionTextChange& change : plan.Changes) {
        TRichText old;
        // A caption whose text cannot be read is skipped, and one that is not stored is not
        // counted, so `changed` may be lower than the number of planned changes.
        if (!ReadCaptionText(frames_, change.Name, old))
            continue;
        if (StoreCaptionText(frames_, change.Name, ReplacedText(old, change.Text, fallback),
                             parts_.renderer, IndentPx()))
            ++changed;
    }
    // Qt stacks override cursors, so each set needs its own restore. It comes before the message,
    // which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    // Called even when nothing was stored: the step must be ended, and false ends it without
    // recording.
    if (endEdit)
        endEdit(changed > 0);
    if (changed > 0 && parts_.markModified)
        parts_.markModified();
    if (parts_.reloadFrame)
        parts_.reloadFrame();
    Message(Text("ProductName"), {}, PartText("CaptionsImported", QString::number(changed)),
            {Text("ButtonOk")});
}

void TCaptionTextsController::Spelling1Click() {
    // Read before the panel is changed, as both ways out below put this heading back.
    const QString heading = parts_.panelHeading ? parts_.panelHeading() : QString();
    if (parts_.showPanel)
        parts_.showPanel(Text("SpellingHeading").trimmed(), {});
    TSpellChecker checker;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool started = checker.Start();
    QApplication::restoreOverrideCursor();
    // Packages can be missing even though the checker started. Then the user is only warned and
    // the check goes on with what there is; if it did not start, the message is an error and the
    // command ends.
    const std::vector<std::string> missing = checker.MissingPackages();
    if (!missing.empty()) {
        QStringList packages;
        for (const std::string& package : missing)
            packages << QString::fromStdString(package);
        Message(Text(started ? "WarningTitle" : "ErrorTitle"), Text("SpellingNoDictionary"),
                Text(started ? "SpellingSomeDictionariesMissing" : "SpellingDictionariesMissing")
                    .arg(packages.join(" ")),
                {Text("ButtonOk")});
    }
    if (!started) {
        if (parts_.showPanel)
            parts_.showPanel(heading, {});
        return;
    }
    const std::vector<TCaptionRow> captions = CaptionRows(frames_, false);
    TSpellingDialog dialog(parts_.window);
    emit SpellingDialogOpened(&dialog);
    // No frames are named, because which captions will change is not known until the user answers.
    // touchFrame reports them one at a time instead.
    const auto endEdit =
        parts_.beginEdit ? parts_.beginEdit(Text("EditSpelling"), {}) : std::function<void(bool)>();
    int errors = 0;
    int changed = 0;
    // Cancelling stops before the next caption. Corrections stored up to then stay and belong to
    // the same edit step.
    for (size_t i = 0; i < captions.size() && !checker.Cancelled(); ++i) {
        TRichText text;
        if (!ReadCaptionText(frames_, captions[i].Name, text))
            continue;
        // Progress counts from 1: the first of 20 captions shows as 1 of 20.
        dialog.SetProgress(static_cast<int>(i) + 1, static_cast<int>(captions.size()));
        // Corrections are made in `text` itself, which is stored below when Changed is set.
        const TSpellCheckResult result = checker.CheckText(text, dialog);
        errors += result.Errors;
        if (!result.Changed)
            continue;
        // Must come before the store, so that the frame is reported while its row still holds the
        // old text.
        if (parts_.touchFrame)
            parts_.touchFrame(captions[i].FrameID);
        if (StoreCaptionText(frames_, captions[i].Name, text, nullptr, IndentPx()))
            ++changed;
    }
    // Reached after a full run and after a cancel alike, so a checker that started is stopped
    // either way.
    checker.Stop();
    if (endEdit)
        endEdit(changed > 0);
    if (changed > 0 && parts_.markModified)
        parts_.markModified();
    if (parts_.reloadFrame)
        parts_.reloadFrame();
    if (parts_.showPanel)
        parts_.showPanel(heading, {});
    // Reports the errors found, not the captions changed, so the number can be above zero when
    // nothing was stored.
    Message(Text("ProductName"), {}, QString::fromStdString(BuildText("SpellingDone", errors)),
            {Text("ButtonOk")});
}

}  // namespace vidlomar
